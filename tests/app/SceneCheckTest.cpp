// What `korvane --validate` knows of the game's clips: every property the clips animate has
// a binding once the components are registered, and a scene that plays a clip animating an
// unknown property is refused with its file, object and field. Also the edges of the list
// and of template fan-out.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Engine.h"
#include "app/Registry.h"
#include "art/Art.h"
#include "frontend/FrontendArt.h"

namespace app::test {
namespace {

namespace fs = std::filesystem;

// Strips three levels from this source's own path: the file name leaves tests/app, then tests,
// then the root that holds assets. Moving this file to another depth means changing the count.
fs::path sourceDir() {
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// Runs the validator with its report sent to a temporary file and returns that text whole, so
// tests can compare it exactly; the exit code comes back through rc.
std::string validated(std::shared_ptr<const platform::SceneFolder> folder,
                      const platform::ComponentRegistry& registry,
                      const platform::AssetCatalog* assets, int& rc) {
    std::FILE* tmp = std::tmpfile();
    rc = platform::validateScenes(std::move(folder), registry, assets, tmp);
    // The stream stands at its end after the writing, so without this the loop below would read
    // nothing.
    std::rewind(tmp);
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, tmp)) > 0;) out.append(buf, n);
    std::fclose(tmp);
    return out;
}

// Each test gets fresh libraries holding the game's components, art and shipped clips. The asset
// names are left empty here: a test that needs them calls fillAssetCatalog itself, after adding
// any clip of its own.
struct SceneCheck : ::testing::Test {
    platform::ComponentRegistry registry;
    platform::MeshLibrary meshes;
    platform::TextureLibrary textures;
    platform::ClipLibrary clips;
    platform::SoundBank sounds;
    platform::AssetNames assets;
    SceneCheck() {
        registerAllComponents(registry);
        art::registerArt(meshes, textures, clips);
        std::vector<std::string> errors;
        clips.loadDirectory((sourceDir() / "assets" / "clips").string(), errors);
        // The streamed message is evaluated only on failure, so front() is never called on an
        // empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
};

TEST_F(SceneCheck, EveryPropertyTheGameClipsAnimateIsBound) {
    fillAssetCatalog(assets, meshes, textures, clips, sounds);
    size_t properties = 0;
    for (auto& n : clips.names()) {
        // An empty string means the catalog has nothing against the clip.
        EXPECT_EQ(assets.problem(platform::AssetKind::Clip, n), "") << n;
        properties += clips.find(n)->properties.size();
    }
    // Without this the loop would also pass with no clips at all, or with none that animates a
    // property.
    EXPECT_GT(properties, 0u) << "the clip files were not read";
}

TEST_F(SceneCheck, AClipOnAnUnknownPropertyIsASceneErrorWithFileObjectAndField) {
    platform::AnimationClip glow;
    glow.name = "glowPulse";
    glow.length = 1;
    glow.properties.push_back({"", "glow", {{0, 0.f}, {1, 1.f}}});
    ASSERT_TRUE(clips.add(glow));
    fillAssetCatalog(assets, meshes, textures, clips, sounds);

    auto folder = std::make_shared<platform::MemoryFolder>();
    folder->put("build.list", "Menu\n");
    folder->put("Menu.json", R"({"objects": [
        {"name": "Canvas", "components": {"Canvas": {}, "RectTransform": {}}},
        {"parent": "Canvas", "name": "Logo", "components": {"RectTransform": {}, "Image": {},
         "Animator": {"clips": ["fadeIn", "glowPulse"]}}}]})");
    int rc = -1;
    std::string out = validated(folder, registry, &assets, rc);
    EXPECT_EQ(rc, 1);
    // The whole report is compared, so fadeIn at index 0 must raise nothing and glowPulse at index
    // 1 gives the clips[1] in the message.
    EXPECT_EQ(out,
              "Menu.json: Canvas/Logo: Animator.clips[1]: clip 'glowPulse' animates unknown "
              "property 'glow'\n");
}

TEST_F(SceneCheck, AListWithNoSceneIsRefused) {
    auto folder = std::make_shared<platform::MemoryFolder>();
    // A comment and a blank line: the file exists and has text, yet names no scene.
    folder->put("build.list", "# the missions come later\n\n");
    int rc = -1;
    EXPECT_EQ(validated(folder, registry, nullptr, rc),
              "build.list: lists no scene; the game would have nothing to start\n");
    EXPECT_EQ(rc, 1);
}

TEST_F(SceneCheck, TemplateFanOutIsRefusedBeforeAnythingIsBuilt) {
    // Eight levels of ten placements each: 10^8 objects, counted rather than made.
    auto folder = std::make_shared<platform::MemoryFolder>();
    folder->put("build.list", "Big\n");
    // The list opens with Root, so each placement brings its own leading comma; the ten hang under
    // Root as P0 to P9.
    auto tenOf = [](const std::string& t) {
        std::string objs;
        for (int i = 0; i < 10; ++i)
            objs += R"(, {"parent": "Root", "name": "P)" + std::to_string(i) +
                    R"(", "template": ")" + t + R"("})";
        return R"({"objects": [{"name": "Root"})" + objs + "]}";
    };
    // T0 to T6 each place the next template ten times and T7 is a single leaf, so T0 alone expands
    // to 10^7 leaves, ten times the limit of 1000000.
    for (int level = 0; level < 8; ++level)
        folder->put("templates/T" + std::to_string(level) + ".json",
                    level == 7 ? std::string(R"({"objects": [{"name": "Leaf"}]})")
                               : tenOf("T" + std::to_string(level + 1)));
    folder->put("Big.json", R"({"objects": [{"name": "Top", "template": "T0"}]})");
    platform::FileSceneSource source(folder, registry);
    EXPECT_EQ(
        source.check("Big"),
        std::vector<std::string>{"Big.json: too many objects: a scene expands to at most 1000000"});
}

}  // namespace
}  // namespace app::test
