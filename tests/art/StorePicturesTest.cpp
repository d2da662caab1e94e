// The store's pictures rendered from their models through a real OpenGL context (SDL's
// offscreen driver); skipped where no GL 3.3 context can be had. KV_DUMP_PICTURES=DIR also
// writes every picture there, to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/Registry.h"
#include "art/Art.h"
#include "frontend/FrontendArt.h"
#include "frontend/MapPictures.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/core/Screen.h"
#include "platform/render/ModelShot.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneFiles.h"

namespace {

using platform::Bitmap;

// Both shares run from 0 to 1 and are read from the alpha channel alone, so the colours of a
// picture never change them.
struct Coverage {
    double clearCorners = 0;  // share of the four corner pixels fully clear
    double shown = 0;         // share of pixels more than half opaque
};

// Needs a picture with at least one pixel, since the count of shown pixels is divided by width
// times height.
Coverage coverage(const Bitmap& b) {
    Coverage c;
    int clear = 0;
    for (auto [x, y] :
         {std::pair{0, 0}, {b.width - 1, 0}, {0, b.height - 1}, {b.width - 1, b.height - 1}})
        clear += b.at(x, y)[3] == 0;
    // Quarters are exact in a double, so a caller can compare with 1.0 directly; three clear
    // corners out of four give 0.75.
    c.clearCorners = clear / 4.0;
    size_t shown = 0;
    // Pixels are four channels each with alpha last, so starting at 3 and stepping by 4 visits
    // alpha only. An alpha of 128 counts as shown, 127 does not.
    for (size_t i = 3; i < b.rgba.size(); i += 4) shown += b.rgba[i] > 127;
    c.shown = static_cast<double>(shown) / static_cast<double>(b.width * b.height);
    return c;
}

// Mean absolute difference over all channels, alpha included, scaled so that 0 is identical and 1
// is the most possible. If one channel of four differs by 255 in every pixel, the result is 0.25.
// Pictures of different sizes count as wholly different.
double difference(const Bitmap& a, const Bitmap& b) {
    if (a.width != b.width || a.height != b.height) return 1;
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / (255.0 * static_cast<double>(a.rgba.size()));
}

struct Pictures : ::testing::Test {
    void SetUp() override {
        platform::WindowOptions o;
        o.width = 64;
        o.height = 64;
        o.offscreen = true;
        o.vsync = false;
        std::string error;
        window = platform::Window::create(o, error);
        // Skipping in SetUp keeps the test body from running, but TearDown still runs, with both
        // pointers empty.
        if (!window) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
        art::registerArt(meshes, textures, clips);
        frontend::addFrontendTextures(textures);
        renderer = std::make_unique<platform::Renderer>(meshes, textures, window.get());
        // A fatal failure here also stops the test body, which would otherwise look at pictures
        // that were not drawn from models.
        ASSERT_TRUE(textures.canRenderShots());
    }
    void TearDown() override {
        // The renderer was built on the window, so it has to go while the window still exists.
        renderer.reset();
        window.reset();
    }
    std::unique_ptr<platform::Window> window;
    platform::MeshLibrary meshes;
    platform::TextureLibrary textures;
    platform::ClipLibrary clips;
    std::unique_ptr<platform::Renderer> renderer;
};

TEST_F(Pictures, StoreItemsAreRenderedModelsOnAClearGroundAndEachRifleIsItsOwn) {
    const char* dump = std::getenv("KV_DUMP_PICTURES");
    std::vector<Bitmap> rifles;
    for (const std::string name :
         {"fe_rifle_0", "fe_rifle_1", "fe_rifle_2", "fe_rifle_3", "fe_rifle_4", "fe_armour_0",
          "fe_armour_1", "fe_armour_2", "fe_armour_3", "fe_armour_4", "fe_kit_0", "fe_kit_1",
          "fe_kit_2", "fe_ammo_0", "fe_ammo_1", "fe_ammo_2"}) {
        const Bitmap* b = textures.find(name);
        // Fatal, because the lines below dereference the picture.
        ASSERT_NE(b, nullptr) << name;
        ASSERT_EQ(b->width, 384) << name << ": rendered, not the painting";
        const Coverage c = coverage(*b);
        EXPECT_EQ(c.clearCorners, 1.0) << name << ": the ground round the model is clear";
        // The two bounds catch a model that is missing or tiny and one that swamps the frame.
        EXPECT_GT(c.shown, 0.03) << name << ": the model fills some of the picture";
        EXPECT_LT(c.shown, 0.8) << name;
        // Only names that begin with the prefix are kept, and as copies, so the comparison below
        // does not lean on pointers into the texture library.
        if (name.rfind("fe_rifle_", 0) == 0) rifles.push_back(*b);
        if (dump) {
            std::string err;
            // The error text is not checked: a picture that cannot be written does not fail the
            // test.
            platform::writePng(std::string(dump) + "/" + name + ".png", *b, err);
        }
    }
    // Each pair is compared once, ten pairs for five rifles. The clear ground counts in the mean
    // too, so the limit of 0.01 is low.
    for (size_t i = 0; i < rifles.size(); ++i)
        for (size_t j = i + 1; j < rifles.size(); ++j)
            EXPECT_GT(difference(rifles[i], rifles[j]), 0.01)
                << "rifles " << i << " and " << j << " look alike";
}

TEST_F(Pictures, EachMissionPictureIsARenderOfItsOwnMap) {
    platform::ComponentRegistry registry;
    app::registerAllComponents(registry);
    platform::FileSceneSource source(platform::defaultScenesDir(), registry);
    const char* dump = std::getenv("KV_DUMP_PICTURES");
    std::vector<Bitmap> maps;
    for (int n = 1; n <= 9; ++n) {
        // A new shot for each level, so no parts carry over from the one before.
        platform::ModelShot shot;
        const std::string scene = "Level" + std::to_string(n);
        ASSERT_TRUE(frontend::missionMapShot(source, scene, 256, 144, shot)) << scene;
        EXPECT_GT(shot.parts.size(), 10u) << scene << ": the map's meshes are in the shot";
        Bitmap b;
        ASSERT_TRUE(textures.renderShot(shot, b)) << scene;
        ASSERT_EQ(b.width, 256);
        // Every pixel must be opaque, unlike the store items. The fatal check stops at the first
        // bad pixel instead of reporting up to 36864 of them.
        for (size_t i = 3; i < b.rgba.size(); i += 4) ASSERT_EQ(b.rgba[i], 255) << scene;
        maps.push_back(b);
        if (dump) {
            std::string err;
            platform::writePng(std::string(dump) + "/map_" + scene + ".png", b, err);
        }
    }
    // Index 0 holds Level1, hence the + 1 in the message. Alpha is 255 throughout and adds nothing
    // to the sum, so a mean of 0.02 asks for about 6.8 of 255 per colour channel.
    for (size_t i = 0; i < maps.size(); ++i)
        for (size_t j = i + 1; j < maps.size(); ++j)
            EXPECT_GT(difference(maps[i], maps[j]), 0.02)
                << "missions " << i + 1 << " and " << j + 1;
    // No such scene, or no scene source that can build one: no shot, and no failure.
    platform::ModelShot shot;
    EXPECT_FALSE(frontend::missionMapShot(source, "NoSuchLevel", 64, 36, shot));
}

}  // namespace
