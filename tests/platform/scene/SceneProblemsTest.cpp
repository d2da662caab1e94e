// Every kind of problem a scene file can have, with the exact line it gives. A file with
// a problem is refused whole.
#include "SceneTestSupport.h"

using namespace scenetest;

namespace {

// The same test body serves every row: it writes these files, checks S and then loads it.
struct BadCase {
    // gtest appends this to the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    std::string scene;                                       // S.json
    std::vector<std::pair<std::string, std::string>> extra;  // more files
    // Compared as a whole vector, so a missing, extra or reordered line fails the row.
    std::vector<std::string> lines;                          // the report, in order
};

// gtest finds this by argument-dependent lookup, so it has to stay in BadCase's namespace. Without
// it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// Becomes templates/Box.json in BadOverrides: a root and a child, both with a DemoSpinner and
// neither with a Probe. An override can thus hit a real object with a wrong field, a missing
// object, or a real object without the component.
const std::string kLid = R"({"objects": [
  {"name": "Box", "components": {"DemoSpinner": {}}},
  {"parent": "Box", "name": "Lid", "components": {"DemoSpinner": {}}}
]})";

// Pastes the fields unchanged between the braces of A's Probe, so they must be comma-separated
// JSON members. B has no components: the path "B" therefore resolves as a target, while the same
// path in peer fails with "object 'B' has no Probe".
std::string one(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": {"Probe": {)" + fields +
           R"(}}}, {"name": "B"}]})";
}

const std::vector<BadCase> kCases = {
    {"UnknownComponent",
     R"({"objects": [{"name": "A", "components": {"Prob": {}}}]})",
     {},
     {"S.json: A: Prob: unknown component"}},
    {"UnknownField",
     R"({"objects": [{"name": "A", "components": {"DemoSpinner": {"sped": 1}}}]})",
     {},
     {"S.json: A: DemoSpinner.sped: unknown field (fields: speed, axis)"}},
    {"WrongTypes",
     one(R"("count": "three", "speed": true, "on": 1, "label": 5, "v3": [1, 2], "colour": "#12345")"),
     {},
     {"S.json: A: Probe.count: expected an integer, got \"three\"",
      "S.json: A: Probe.speed: expected a number, got true",
      "S.json: A: Probe.on: expected true or false, got 1",
      "S.json: A: Probe.label: expected a string, got 5",
      "S.json: A: Probe.v3: expected [x, y, z], got an array of 2",
      "S.json: A: Probe.colour: expected [r, g, b], [r, g, b, a] or \"#rrggbb\", got \"#12345\""}},
    {"NumbersOutOfRange",
     one(R"("count": 3000000000, "counts": [1, 2.5])"),
     {},
     {"S.json: A: Probe.count: 3000000000 is out of range for an integer",
      "S.json: A: Probe.counts[1]: expected an integer, got 2.5"}},
    {"EnumOutOfRange",
     one(R"("mode": "Turbo")"),
     {},
     {"S.json: A: Probe.mode: \"Turbo\" is not one of Off, Slow, Fast"}},
    {"EnumIndexOutOfRange",
     one(R"("mode": 3)"),
     {},
     {"S.json: A: Probe.mode: 3 is out of range: 0..2 (Off, Slow, Fast)"}},
    {"DanglingObjectPath",
     one(R"("target": "B/C", "points": ["B", "Z"])"),
     {},
     {"S.json: A: Probe.target: no object 'B/C' in this scene",
      "S.json: A: Probe.points[1]: no object 'Z' in this scene"}},
    {"ReferenceToObjectWithoutTheClass",
     one(R"("peer": "B")"),
     {},
     {"S.json: A: Probe.peer: object 'B' has no Probe"}},
    {"UnknownTemplatePlaced",
     R"({"objects": [{"name": "X", "template": "Nope"}]})",
     {},
     {"S.json: X: template: unknown template 'Nope'"}},
    {"UnknownTemplateInField",
     one(R"("spawn": "Nope")"),
     {},
     {"S.json: A: Probe.spawn: unknown template 'Nope'"}},
    {"UnknownAsset",
     one(R"("mesh": "Sphere", "sound": "unchecked")"),
     {},
     {"S.json: A: Probe.mesh: unknown mesh 'Sphere'"}},
    {"DuplicatePathReferenced",
     R"({"objects": [{"name": "A", "components": {"Probe": {"target": "B"}}}, {"name": "B"}, {"name": "B"}]})",
     {},
     {"S.json: A: Probe.target: 'B' names 2 objects; a reference needs a unique path"}},
    {"DuplicatePathAsParent",
     R"({"objects": [{"name": "B"}, {"name": "B"}, {"parent": "B", "name": "C"}]})",
     {},
     {"S.json: B/C: parent: 'B' names 2 objects; a parent needs a unique path"}},
    {"DanglingParent",
     R"({"objects": [{"parent": "Nowhere", "name": "C"}]})",
     {},
     {"S.json: Nowhere/C: parent: no object 'Nowhere' in this file"}},
    {"CyclicTemplates",
     R"({"objects": [{"name": "X", "template": "Ping"}]})",
     {{"templates/Ping.json",
       R"({"objects": [{"name": "Ping"}, {"parent": "Ping", "name": "In", "template": "Pong"}]})"},
      {"templates/Pong.json",
       R"({"objects": [{"name": "Pong"}, {"parent": "Pong", "name": "In", "template": "Ping"}]})"}},
     {"templates/Pong.json: Pong/In: template: cyclic template nesting: Ping -> Pong -> Ping"}},
    {"MalformedJson",
     "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     {},
     {"S.json: line 2, column 16: malformed JSON: syntax error while parsing object key - "
      "unexpected '}'; "
      "expected string literal"}},
    {"UnknownObjectKey",
     R"({"objects": [{"name": "A", "postion": [1, 2, 3]}], "object": []})",
     {},
     {"S.json: object: unknown key (keys: objects)",
      "S.json: A: postion: unknown key (keys: name, parent, tag, layer, active, pos, rot, scale, "
      "components, "
      "template, set)"}},
    {"BadObjectValues",
     R"({"objects": [{"name": "A/B"}, {"name": "C", "layer": 40, "rot": "up"}, {"tag": "x"}]})",
     {},
     {"S.json: A/B: name: a name may not contain '/'",
      "S.json: C: layer: expected a layer number 0..31, got 40",
      "S.json: C: rot: expected [x, y, z], got \"up\"",
      "S.json: (object 3): name: an object needs a name"}},
    {"BadOverrides",
     R"({"objects": [{"name": "X", "template": "Box", "set": {"Lid/DemoSpinner.sped": 1, "Lud/DemoSpinner.speed": 1,
        "Lid/Probe.count": 1, "DemoSpinner.speed": "fast", "speed": 2}}]})",
     {{"templates/Box.json", kLid}},
     {"S.json: X/Lid: DemoSpinner.sped: unknown field",
      "S.json: X/Lud: DemoSpinner.speed: no object 'Lud' in template 'Box'",
      "S.json: X/Lid: Probe: the object has no Probe to override",
      "S.json: X: set: override 'speed' is not \"[path/]Component.field\"",
      "S.json: X: DemoSpinner.speed: expected a number, got \"fast\""}},
    {"ProblemInPlacedTemplate",
     R"({"objects": [{"name": "X", "template": "Box"}, {"name": "Y", "template": "Box"}]})",
     {{"templates/Box.json",
       R"({"objects": [{"name": "Box", "components": {"DemoSpinner": {"axis": "W"}}}]})"}},
     {"templates/Box.json: Box: DemoSpinner.axis: \"W\" is not one of X, Y, Z"}},
    {"TemplateWithTwoRoots",
     R"({"objects": [{"name": "X", "template": "Two"}]})",
     {{"templates/Two.json", R"({"objects": [{"name": "One"}, {"name": "Other"}]})"}},
     {"templates/Two.json: a template has exactly one root object; this one has 2"}},
    {"ListTooShort",
     R"({"objects": [{"name": "A", "components": {"Span": {"ends": ["B"]}}}, {"name": "B"},
                     {"name": "C", "components": {"Span": {}}},
                     {"name": "D", "template": "Pair", "set": {"Span.ends": []}}]})",
     {{"templates/Pair.json",
       R"({"objects": [{"name": "Pair", "components": {"Span": {"ends": ["Pair/L", "Pair/R"]}}},
                       {"parent": "Pair", "name": "L"}, {"parent": "Pair", "name": "R"}]})"}},
     {"S.json: A: Span.ends: needs at least 2 entries, has 1",
      "S.json: C: Span.ends: needs at least 2 entries, has 0",
      "S.json: D: Span.ends: needs at least 2 entries, has 0"}},
    {"RequiredReferenceLeftEmpty",
     R"({"objects": [{"name": "A", "components": {"Leash": {"length": 2}}},
                     {"name": "B", "components": {"Leash": {"anchor": null}}},
                     {"name": "C", "template": "Dog"},
                     {"name": "D", "template": "Dog", "set": {"Tail/Leash.anchor": ""}}]})",
     {{"templates/Dog.json",
       R"({"objects": [{"name": "Dog"}, {"parent": "Dog", "name": "Tail", "components": {"Leash": {}}}]})"}},
     {"S.json: A: Leash.anchor: required: the scene must set it",
      "S.json: B: Leash.anchor: required: the scene must set it",
      "S.json: C/Tail: Leash.anchor: required: the scene must set it",
      "S.json: D/Tail: Leash.anchor: required: the scene must set it"}},
    {"NotAnObject",
     "[1, 2]",
     {},
     {"S.json: expected an object with \"objects\", got an array of 2"}},
};

// The counterpart of RequiredReferenceLeftEmpty: Dog leaves anchor unset, which is no problem in
// the template itself, and the placement fills it. The override key has no path before
// Leash.anchor, so it applies to the template's root, which is called Rex in the scene.
TEST_F(SceneFixture, ATemplateLeavesARequiredReferenceToTheSceneThatPlacesIt) {
    put("templates/Dog.json", R"({"objects": [{"name": "Dog", "components": {"Leash": {}}}]})");
    put("S.json", R"({"objects": [{"name": "Post"},
                                  {"name": "Rex", "template": "Dog", "set": {"Leash.anchor": "Post"}}]})");
    start().loadSceneNow("S");
    // Both reports must be empty: the template alone may lack the reference, and the scene is
    // judged with its overrides applied.
    EXPECT_EQ(source->templates().check("Dog"), std::vector<std::string>{});
    EXPECT_EQ(source->check("S"), std::vector<std::string>{});
    ASSERT_NE(comp<Leash>("Rex"), nullptr);
    // "Post" is looked up among the scene's objects, not inside the template, and the reference
    // must lead to the very object the world holds.
    EXPECT_EQ(comp<Leash>("Rex")->anchor.get(), world->find("Post"));
}

class BadScene : public SceneFixture, public ::testing::WithParamInterface<BadCase> {};

// Tries each bad scene twice: check() must return the report, then a real load must log the same
// lines and change nothing.
TEST_P(BadScene, IsRefusedWithItsReport) {
    const BadCase& c = GetParam();
    put("S.json", c.scene);
    // One object in a valid scene gives the count of 1 below its meaning: anything left over from
    // S would raise it.
    put("Keep.json", R"({"objects": [{"name": "Current"}]})");
    for (auto& [path, text] : c.extra) put(path, text);
    start("Keep\nS\n").loadSceneNow("Keep");
    EXPECT_EQ(source->check("S"), c.lines);

    // Loading it is refused whole: the lines go to the log and the current scene stays.
    sink->clear();
    // Unlike loadSceneNow above, this is followed by a step, so the request has a frame to be
    // carried out in before the state is checked.
    world->loadScene("S");
    step();
    EXPECT_EQ(world->activeSceneName(), "Keep");
    EXPECT_NE(world->find("Current"), nullptr);
    EXPECT_EQ(world->objectCount(), 1u);
    // Looks for each line anywhere in the log, so unlike the comparison above this does not fix
    // their order. Streaming the line names the one that is missing.
    for (auto& l : c.lines) EXPECT_TRUE(sink->contains(l)) << l;
}

// Names each test after its row, for example Cases/BadScene.IsRefusedWithItsReport/UnknownField,
// so one row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, BadScene, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Passes if each input gets through load and check without a crash and no problem spans two lines.
// What the report says is left open.
TEST_F(SceneFixture, ArbitraryBytesNeverCrashTheLoader) {
    // A few shapes that once were easy to get wrong; the fuzzer covers the rest.
    const char* inputs[] = {
        "",
        "{",
        "null",
        "{\"objects\": null}",
        "{\"objects\": [null, 1, \"x\", []]}",
        "{\"objects\": [{\"name\": \"\\u0000\\n\"}]}",
        "{\"objects\": [{\"name\": \"A\", \"components\": []}]}",
        "{\"objects\": [{\"name\": \"A\", \"components\": {\"Probe\": {\"points\": [[[]]]}}}]}"};
    for (const char* in : inputs) {
        put("S.json", in);
        start();
        world->loadSceneNow("S");
        // The input with the escaped name matters most here: JSON turns its escapes into a real
        // NUL and a real line break, and a name copied raw into a problem would split the line.
        for (auto& l : source->check("S")) EXPECT_EQ(l.find('\n'), std::string::npos) << l;
    }
}

}  // namespace
