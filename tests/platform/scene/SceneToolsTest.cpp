// --validate over a folder and --scene-dump of a loaded scene.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "SceneTestSupport.h"

using namespace scenetest;

namespace {

// Runs f(FILE*) and returns what it wrote.
template <class F>
std::string captured(F&& f, int* rc) {
    // The functions under test write to a FILE*, so a real stream is needed; this one is a
    // temporary file that vanishes when closed.
    std::FILE* tmp = std::tmpfile();
    *rc = f(tmp);
    // C requires a flush or a reposition between writing and reading one stream, and the read must
    // start at the beginning, not where f stopped.
    std::fflush(tmp);
    std::rewind(tmp);
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, tmp)) > 0;) out.append(buf, n);
    std::fclose(tmp);
    return out;
}

// Taken from __FILE__, so the fault files are read from the source tree, which must be there when
// the test runs.
std::filesystem::path here() {
    return std::filesystem::path(__FILE__).parent_path();
}

TEST(Validate, DemoFilesAreSound) {
    // Only the demo's own files: the game's files need the game's components, and CI checks
    // them all through `korvane --validate`.
    ComponentRegistry registry;
    demo::registerSceneDemo(registry);
    FileSceneSource source(repoScenes(), registry);
    // front() runs only when the check fails, which is when the list has an entry.
    EXPECT_TRUE(source.listProblems().empty()) << source.listProblems().front();
    const auto list = source.buildList();
    EXPECT_NE(std::find(list.begin(), list.end(), "Demo"), list.end());
    EXPECT_EQ(source.check("Demo"), std::vector<std::string>{});
    EXPECT_EQ(source.templates().check("DemoCrate"), std::vector<std::string>{});

    // validateScenes covers a whole folder, so the two demo files are copied into one that holds
    // no other scene or template; hence the 1 and 1 in the summary below.
    auto folder = std::make_shared<MemoryFolder>();
    folder->put("build.list", "Demo\n");
    for (auto* f : {"Demo.json", "templates/DemoCrate.json"})
        folder->put(f, *DiskFolder(repoScenes()).read(f));
    int rc = -1;
    std::string out =
        captured([&](std::FILE* f) { return validateScenes(folder, registry, nullptr, f); }, &rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(out, "scenes ok: 1 scene(s), 1 template(s) in (memory), no problems\n");
}

// The report is one string compared in full: ten lines, each ended by a newline. Demo.json's lines
// stand on both sides of the DemoLoop one, so the order is not simply file by file. DemoLoop nests
// itself, the shortest possible cycle.
TEST(Validate, PlantedFaultsGiveOneLineEach) {
    ComponentRegistry registry;
    demo::registerSceneDemo(registry);
    int rc = -1;
    std::string out = captured(
        [&](std::FILE* f) {
            return validateScenes(here() / "data" / "faults", registry, nullptr, f);
        },
        &rc);
    // Ten problems still give 1: the code says whether there were any, not how many.
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out,
              "Broken.json: line 3, column 22: malformed JSON: syntax error while parsing object - "
              "unexpected string "
              "literal; expected '}'\n"
              "Demo.json: Sun: DemoGreter: unknown component\n"
              "Demo.json: Greeter: DemoGreeter.greting: unknown field (fields: greeting, watch, "
              "friends, spawn)\n"
              "Demo.json: Props/CrateD: template: unknown template 'DemoBox'\n"
              "templates/DemoLoop.json: DemoLoop/Inner: template: cyclic template nesting: "
              "DemoLoop -> DemoLoop\n"
              "Demo.json: Greeter: DemoGreeter.watch: no object 'Props/CrateC/Lid' in this scene\n"
              "Demo.json: Greeter: DemoGreeter.friends[1]: expected an object path, got 3\n"
              "Demo.json: Greeter: DemoGreeter.spawn: unknown template 'DemoCrat'\n"
              "Demo.json: Props/CrateB/Lid: DemoSpinner.axis: \"W\" is not one of X, Y, Z\n"
              "Demo.json: Pointer: DemoGreeter.friends[0]: 'Twin' names 2 objects; a reference "
              "needs a unique path\n");
}

TEST(Validate, MissingFolderIsOneLine) {
    ComponentRegistry registry;
    int rc = -1;
    std::string out = captured(
        [&](std::FILE* f) { return validateScenes("/nonexistent/scenes", registry, nullptr, f); },
        &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out, "/nonexistent/scenes: not a folder\n");
}

TEST(Dump, ShowsTheHierarchyWithFieldValues) {
    Log log;
    ComponentRegistry registry;
    demo::registerSceneDemo(registry);
    World world(log);
    FileSceneSource source(repoScenes(), registry);
    int rc = -1;
    std::string out =
        captured([&](std::FILE* f) { return dumpScene(world, source, "Demo", f); }, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_NE(out.find("scene Demo (7 objects)\n"), std::string::npos) << out;
    // Each level indents by two: Greeter is a root, so its fields start after 4 spaces, while
    // CrateB sits one level down and has them after 6, and Lid after 8. The search text spans
    // whole lines, so nothing may come between them.
    EXPECT_NE(out.find("Greeter  tag=Player\n"
                       "  [DemoGreeter]\n"
                       "    greeting = \"Hello\"\n"
                       "    watch = -> DemoSpinner on Props/CrateB/Lid\n"
                       "    friends = [-> Props/CrateA, -> Sun]\n"
                       "    spawn = template \"DemoCrate\"\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  CrateB  pos=(2, 0, 0)\n"
                       "    [DemoSpinner]\n"
                       "      speed = 10\n"
                       "      axis = Y\n"
                       "    Lid  pos=(0, 0.5, 0)\n"
                       "      [DemoSpinner]\n"
                       "        speed = 90\n"
                       "        axis = X\n"),
              std::string::npos)
        << out;
    // rc still holds 0 from the first dump, so the 1 below comes from this call; an unknown scene
    // must write nothing to the stream.
    EXPECT_EQ(captured([&](std::FILE* f) { return dumpScene(world, source, "Nope", f); }, &rc), "");
    EXPECT_EQ(rc, 1);
}

}  // namespace
