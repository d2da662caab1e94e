// Loading scenes from files: values and references, templates and overrides, background
// loads, objects that survive, refused scenes and unknown names.
#include <glm/gtc/epsilon.hpp>

#include <set>

#include "SceneTestSupport.h"

using namespace scenetest;
using platform::demo::DemoGreeter;
using platform::demo::DemoSpinner;

namespace {

// The template most tests here place. The lid names its parent by name and comes after it. Several
// tests compare against the speeds 10 and 30, so changing them here means changing those too.
const char* kCrate = R"({"objects": [
  {"name": "Crate", "components": {"DemoSpinner": {"speed": 10}}},
  {"parent": "Crate", "name": "Lid", "pos": [0, 1, 0], "components": {"DemoSpinner": {"speed": 30, "axis": "X"}}}
]})";

TEST_F(SceneFixture, EveryFieldKindIsReadAsWritten) {
    // A points at B and B/C, which are listed after it, so references can be resolved only once
    // the objects have been created.
    put("S.json", R"({"objects": [
      {"name": "A", "tag": "Enemy", "layer": 4, "pos": [1, 2, 3], "rot": [0, 90, 0], "scale": [2, 2, 2],
       "components": {"Probe": {
         "count": 7, "speed": 0.5, "big": 1e10, "on": true, "label": "hi", "v2": [1, 2], "v3": [1, 2, 3],
         "v4": [1, 2, 3, 4], "q": [0, 90, 0], "colour": "#ff000080", "mode": "Fast", "target": "B/C",
         "peer": "B", "mesh": "Cube", "sound": "any-sound", "spawn": "Crate", "counts": [3, 4],
         "points": ["B", "B/C", null]}}},
      {"name": "B", "components": {"SubProbe": {"mode": 0, "colour": [0, 1, 0]}}},
      {"parent": "B", "name": "C", "active": false}
    ]})");
    put("templates/Crate.json", kCrate);
    // The streamed message is evaluated only when the assertion fails. front() relies on a failed
    // load having logged at least one error.
    ASSERT_TRUE(start().loadSceneNow("S")) << sink->errors().front();

    auto* a = world->find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Enemy");
    EXPECT_EQ(a->layer(), 4);
    EXPECT_EQ(a->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(a->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(a->transform().localScale(), glm::vec3(2));
    auto* p = a->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_EQ(p->speed, 0.5f);
    EXPECT_EQ(p->big, 1e10);
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->v2, glm::vec2(1, 2));
    EXPECT_EQ(p->v4, glm::vec4(1, 2, 3, 4));
    // A quarter turn about y takes -z to -x. The rotated vector is compared because a quaternion
    // and its negative are the same rotation.
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(p->q * glm::vec3(0, 0, -1), glm::vec3(-1, 0, 0), 1e-5f)));
    EXPECT_EQ(p->colour.r, 1.f);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(p->colour.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(p->mode, Mode::Fast);
    EXPECT_EQ(p->mesh.name, "Cube");
    EXPECT_EQ(p->sound.name, "any-sound");
    EXPECT_EQ(p->spawn.name, "Crate");
    EXPECT_EQ(p->counts, (std::vector<int>{3, 4}));

    // References, including to an inactive object and to a subclass of the field's class.
    auto* b = world->find("B");
    auto* c = b->findChild("C");
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(p->target.get(), c);
    // The file names only the object; the field's type picks the component on it, and a derived
    // class will do.
    EXPECT_EQ(p->peer.get(), b->getComponent<SubProbe>());
    ASSERT_EQ(p->points.size(), 3u);
    EXPECT_EQ(p->points[0].get(), b);
    EXPECT_EQ(p->points[1].get(), c);
    // A null in the list keeps its place as an empty reference, so the size stays 3 and later
    // entries would not shift.
    EXPECT_FALSE(p->points[2]);
    // Enum fields accept the number as well as the name.
    EXPECT_EQ(b->getComponent<SubProbe>()->mode, Mode::Off);
    // awake ran after the whole scene existed, with references set.
    EXPECT_TRUE(p->awakeSawTarget);
    // A is the first object in the file, yet its awake already counted B and C.
    EXPECT_EQ(p->awakeSawObjects, 3u);
    EXPECT_TRUE(sink->errors().empty());
}

TEST_F(SceneFixture, TemplatePlacedWithOverridesAndNesting) {
    put("templates/Crate.json", kCrate);
    // A stack of two crates: a template that places another, and overrides into it.
    put("templates/Stack.json", R"({"objects": [
      {"name": "Stack", "components": {"Probe": {"target": "Stack/Top/Lid"}}},
      {"parent": "Stack", "name": "Top", "template": "Crate", "pos": [0, 2, 0], "set": {"Lid/DemoSpinner.speed": 5}}
    ]})");
    // Keys in "set" read path/Component.field, with the path relative to the placed root and left
    // out for the root itself. The lid in the stack is given a speed three times: 30 in the crate,
    // 5 where the stack places it, 6 here.
    put("S.json", R"({"objects": [
      {"name": "Plain", "template": "Crate"},
      {"name": "Tuned", "template": "Crate", "pos": [3, 0, 0], "tag": "Box",
       "set": {"DemoSpinner.speed": 1, "Lid/DemoSpinner.axis": "Z", "Lid/DemoSpinner.enabled": false}},
      {"template": "Stack", "set": {"Top/Lid/DemoSpinner.speed": 6, "Probe.points": ["Tuned/Lid"]}},
      {"name": "Watcher", "components": {"Probe": {"target": "Stack/Top/Lid"}}}
    ]})");
    ASSERT_TRUE(start().loadSceneNow("S")) << sink->errors().front();

    auto* plain = comp<DemoSpinner>("Plain/Lid");
    ASSERT_NE(plain, nullptr);
    // Tuned changed its own copy. The shared template, and so this one, keeps its values.
    EXPECT_EQ(plain->speed, 30);
    EXPECT_EQ(plain->axis, demo::Axis::X);
    EXPECT_EQ(world->find("Plain/Lid")->transform().localPosition(), glm::vec3(0, 1, 0));

    EXPECT_EQ(comp<DemoSpinner>("Tuned")->speed, 1);
    EXPECT_EQ(world->find("Tuned")->tag(), "Box");
    EXPECT_EQ(world->find("Tuned")->transform().localPosition(), glm::vec3(3, 0, 0));
    auto* tunedLid = comp<DemoSpinner>("Tuned/Lid");
    EXPECT_EQ(tunedLid->speed, 30);  // untouched by the override of another field
    EXPECT_EQ(tunedLid->axis, demo::Axis::Z);
    EXPECT_FALSE(tunedLid->enabled());

    // The outer override wins over the nested one; a template keeps its own name when placed
    // without one, and its inner references follow the copy.
    auto* stackLid = world->find("Stack/Top/Lid");
    ASSERT_NE(stackLid, nullptr);
    EXPECT_EQ(stackLid->getComponent<DemoSpinner>()->speed, 6);
    auto* stackProbe = comp<Probe>("Stack");
    // The template says Stack/Top/Lid, which must resolve to the lid of this very copy.
    EXPECT_EQ(stackProbe->target.get(), stackLid);
    ASSERT_EQ(stackProbe->points.size(), 1u);
    // An override written in the scene may refer to scene objects outside the template.
    EXPECT_EQ(stackProbe->points[0].get(), world->find("Tuned/Lid"));
    EXPECT_EQ(comp<Probe>("Watcher")->target.get(), stackLid);
    // Plain and Tuned have two objects each, the stack has three (Stack, Top, Lid), and Watcher is
    // one.
    EXPECT_EQ(world->objectCount(), 2u + 2u + 3u + 1u);
}

TEST_F(SceneFixture, InstantiateCopiesATemplateAtAPlace) {
    put("templates/Crate.json", kCrate);
    put("S.json", R"({"objects": [{"name": "Holder", "pos": [10, 0, 0]}]})");
    start().loadSceneNow("S");
    auto* holder = world->find("Holder");

    // The place is given in world space even with a parent: under a holder at x 10 the copy still
    // ends at x 1, not 11.
    GameObject* a = instantiate(*world, "Crate", glm::vec3(1, 2, 3),
                                glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)), holder);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Crate(Clone)");
    EXPECT_EQ(a->parent(), holder);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a->transform().position(), glm::vec3(1, 2, 3), 1e-5f)));
    // Ninety degrees about y turns the forward direction from -z to -x.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a->transform().forward(), glm::vec3(-1, 0, 0), 1e-5f)));
    EXPECT_EQ(a->findChild("Lid")->getComponent<DemoSpinner>()->speed, 30);

    // Without a place it keeps the template's own transform; copies are independent.
    GameObject* b = instantiate(*world, TemplateRef{"Crate"}, glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(b, nullptr);
    // Changing this copy must not write through to the template, so the next copy still starts at
    // 10.
    b->getComponent<DemoSpinner>()->speed = 99;
    GameObject* c = instantiate(*world, "Crate");
    EXPECT_EQ(c->getComponent<DemoSpinner>()->speed, 10);

    // A caller's batch lets it set a field before awake and start.
    world->beginBatch();
    // Inside the batch the copy exists complete with its components, but awake is held back until
    // endBatch(). The changed speed is therefore in place when awake runs.
    GameObject* d = instantiate(*world, "Crate");
    EXPECT_FALSE(d->getComponent<DemoSpinner>()->awoken_);
    d->getComponent<DemoSpinner>()->speed = 1;
    world->endBatch();
    EXPECT_TRUE(d->getComponent<DemoSpinner>()->awoken_);

    // Checked before the next call, which logs an error on purpose.
    EXPECT_TRUE(sink->errors().empty());
    EXPECT_EQ(instantiate(*world, "Nope"), nullptr);
    EXPECT_TRUE(sink->contains("cannot instantiate template 'Nope': there is no such template"));
}

TEST_F(SceneFixture, BrokenTemplateIsNeverHalfBuilt) {
    put("templates/Bad.json",
        R"({"objects": [{"name": "Bad", "components": {"Probe": {"count": "x"}}}]})");
    put("S.json", R"({"objects": []})");
    start().loadSceneNow("S");
    // Comparing the count shows that the failed attempt left no object behind, not even the root.
    size_t before = world->objectCount();
    EXPECT_EQ(instantiate(*world, "Bad"), nullptr);
    EXPECT_EQ(world->objectCount(), before);
    EXPECT_TRUE(
        sink->contains("templates/Bad.json: Bad: Probe.count: expected an integer, got \"x\""));
}

TEST_F(SceneFixture, BackgroundLoadProgressIsMonotonicAndSwitchesAtFrameEnd) {
    // Builds objects O0 to O49, each with its own number as count, so that a missing or mixed-up
    // object can be told by its value. The comma goes before each entry but the first.
    std::string objects;
    for (int i = 0; i < 50; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
                   R"(", "components": {"Probe": {"count": )" + std::to_string(i) + "}}}";
    put("Big.json", "{\"objects\": [" + objects + "]}");
    put("S.json", R"({"objects": [{"name": "Old"}]})");
    start("S\nBig\n").loadSceneNow("S");
    // Set after the first scene is in, so it governs the background load: 50 objects at 7 each
    // take 8 slices.
    source->objectsPerSlice = 7;

    auto op = world->loadSceneAsync("Big");
    std::vector<float> seen{op->progress()};
    int frames = 0;
    // The limit of 100 frames turns a load that never finishes into a failed test instead of a
    // hang.
    while (!op->isDone() && frames < 100) {
        // Checked before each step, so the old scene has to stay until the step that also
        // completes the operation.
        EXPECT_NE(world->find("Old"), nullptr) << "switched before the load was done";
        step();
        seen.push_back(op->progress());
        ++frames;
    }
    ASSERT_TRUE(op->isDone());
    // Eight slices alone would give 8; the stages before them push the count above it.
    EXPECT_GT(frames, 8);  // 50 objects at 7 a slice, after read, parse and expand
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress went backwards";
    // It advanced in steps as the work was done, not in one jump at the end.
    std::set<float> between;
    // A set keeps distinct values, so frames in which progress stood still do not count towards
    // the eight required.
    for (float p : seen)
        if (p > 0 && p < 0.9f) between.insert(p);
    EXPECT_GE(between.size(), 8u);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(world->activeSceneName(), "Big");
    EXPECT_EQ(world->find("Old"), nullptr);
    // Since 50 = 7 * 7 + 1, the last object sits alone in the final slice, the one most easily
    // lost.
    EXPECT_EQ(comp<Probe>("O49")->count, 49);
}

TEST_F(SceneFixture, SurvivingObjectsStayAcrossLoads) {
    put("S.json", R"({"objects": [{"name": "Keep"}, {"name": "Drop"}]})");
    put("T.json", R"({"objects": [{"name": "Fresh"}]})");
    start("S\nT\n").loadSceneNow("S");
    // Keep is marked while the old scene is active. The pointer is compared after the switch to
    // show that it is the same object and not a new one of that name.
    world->dontDestroyOnLoad(*world->find("Keep"));
    auto* kept = world->find("Keep");
    // This only requests the scene; the switch happens during the next step.
    world->loadScene("T");
    step();
    EXPECT_EQ(world->activeSceneName(), "T");
    EXPECT_EQ(world->find("Keep"), kept);
    EXPECT_EQ(world->find("Drop"), nullptr);
    EXPECT_NE(world->find("Fresh"), nullptr);
}

TEST_F(SceneFixture, UnknownOrBadSceneLeavesTheCurrentOne) {
    put("S.json", R"({"objects": [{"name": "Here"}]})");
    // Half is valid and stands before the faulty object, so a loader that built objects as it read
    // them would leave it in the world.
    put("Broken.json",
        R"({"objects": [{"name": "Half"}, {"name": "X", "components": {"Probe": {"target": "Nope"}}}]})");
    start("S\nBroken\n").loadSceneNow("S");

    // A name or index outside the scene list is refused at once with false. The list has two
    // entries, so 7 is out of range.
    EXPECT_FALSE(world->loadScene("Nowhere"));
    EXPECT_FALSE(world->loadScene(7));
    step();
    EXPECT_TRUE(sink->contains("cannot load scene 'Nowhere': it is not in the scene list"));

    // This scene is in the list and its file exists; the fault is in its contents and shows up as
    // a logged error after the step.
    world->loadScene("Broken");
    step();
    EXPECT_EQ(world->activeSceneName(), "S");
    EXPECT_NE(world->find("Here"), nullptr);
    EXPECT_EQ(world->find("Half"), nullptr) << "a bad scene was half-loaded";
    EXPECT_TRUE(sink->contains("Broken.json: X: Probe.target: no object 'Nope' in this scene"));

    auto op = world->loadSceneAsync("Broken");
    step(10);
    // A failed load is never done, so code that waits has to look at failed() as well as isDone().
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(op->failed()) << "a loading screen would wait for it for ever";
    EXPECT_EQ(world->activeSceneName(), "S");
    EXPECT_TRUE(world->loadSceneAsync("Nowhere")->failed());
    EXPECT_TRUE(world->loadSceneAsync(7)->failed());
    // Answers true the first time a text is asked about in a scene and false after that. Texts are
    // tracked separately.
    EXPECT_TRUE(world->firstInScene("a line"));
    EXPECT_FALSE(world->firstInScene("a line"));
    EXPECT_TRUE(world->firstInScene("another line"));
    // Reloading the scene that is already active counts as a new scene, so the remembered texts
    // are forgotten.
    auto good = world->loadSceneAsync("S");
    EXPECT_FALSE(good->failed());
    step(10);
    EXPECT_TRUE(good->isDone());
    EXPECT_FALSE(good->failed());
    EXPECT_TRUE(world->firstInScene("a line")) << "a new scene hears it again";
}

TEST_F(SceneFixture, SyncAndBackgroundLoadInOneFrameSwitchOnce) {
    put("S.json", R"({"objects": [{"name": "Here"}]})");
    put("A.json", R"({"objects": [{"name": "InA"}]})");
    put("B.json", R"({"objects": [{"name": "InB"}]})");
    start("S\nA\nB\n").loadSceneNow("S");
    auto before = world->sceneLoadCount();
    // Both loads are asked for in the same frame. The direct one wins although it came second, and
    // the background one is dropped.
    auto op = world->loadSceneAsync("B");
    world->loadScene("A");
    // Ten steps would give the background load time to finish and switch again if it were still
    // running.
    step(10);
    EXPECT_EQ(world->sceneLoadCount(), before + 1);
    EXPECT_EQ(world->activeSceneName(), "A");
    EXPECT_NE(world->find("InA"), nullptr);
    EXPECT_EQ(world->find("InB"), nullptr);
}

TEST_F(SceneFixture, BuildListGivesIndicesAndReportsItsOwnProblems) {
    put("A.json", "{}");
    put("B.json", "{}");
    start("# comment\nA\n\n  B  # trailing\nA\n../etc\nGhost\n");
    // Ghost keeps its place although its file is missing. That is reported as a problem of the
    // list, and again when someone tries to load it.
    EXPECT_EQ(source->buildList(), (std::vector<std::string>{"A", "B", "Ghost"}));
    EXPECT_EQ(world->sceneIndex("B"), 1);
    EXPECT_EQ(source->listProblems(), (std::vector<std::string>{
                                          "build.list: line 5: 'A' is listed twice",
                                          "build.list: line 6: '../etc' is not a plain scene name",
                                          "build.list: line 7: Ghost: no file Ghost.json",
                                      }));
    EXPECT_FALSE(world->loadSceneNow("Ghost"));
    EXPECT_TRUE(sink->contains("Ghost.json: no such file"));
}

TEST_F(SceneFixture, DemoSceneRunsAndGreets) {
    // Replaces the fixture's setup with the scenes kept in the repository. The new world and
    // source must both exist before install() joins them.
    folder = nullptr;
    world = std::make_unique<World>(log);
    source = std::make_unique<FileSceneSource>(repoScenes(), registry);
    source->install(*world);
    ASSERT_TRUE(world->loadSceneNow("Demo"));
    EXPECT_EQ(comp<DemoSpinner>("Props/CrateA/Lid")->speed, 30);
    // The greeting below quotes this speed, so changing it in the demo scene means changing both
    // checks.
    EXPECT_EQ(comp<DemoSpinner>("Props/CrateB/Lid")->speed, 90);
    step(10);
    // Ten frames pass but the line must appear exactly once, so greeting on each update would
    // fail.
    EXPECT_EQ(sink->count("Hello from Greeter; Props/CrateB/Lid spins at 90 deg/s; 2 friend(s)"),
              1u);
    EXPECT_TRUE(sink->errors().empty());
}

}  // namespace
