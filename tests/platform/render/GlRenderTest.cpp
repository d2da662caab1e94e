// Draws through a real OpenGL context (SDL's offscreen driver, no X server needed) and
// reads the pixels back. Skipped where no GL 3.3 context can be had.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include <imgui.h>

#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

// Mesa keeps allocations until exit in driver modules it has unloaded by then, so leak
// reports cannot be told apart by library: leak checking is off for this test program.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace platform {
namespace {

class GlRender : public ::testing::Test {
  protected:
    void SetUp() override {
        WindowOptions o;
        o.width = 160;
        o.height = 120;
        o.offscreen = true;
        o.vsync = false;
        std::string error;
        window = Window::create(o, error);
        if (!window) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
        window->bindScreen(&screen);
        world.setService(&screen);
        renderer = std::make_unique<Renderer>(meshes, textures, window.get());
        renderer->attach(world);

        auto& s = world.createObject("Settings").addComponent<RenderSettings>();
        s.skyColor = {0.2f, 0.4f, 0.8f, 1};
        s.ambientColor = {0.2f, 0.2f, 0.2f, 1};
        settings = &s;
        auto& sun = world.createObject("Sun");
        sun.transform().lookAt({0, 0, -1});  // shining along -Z, onto faces that look at the camera
        sun.addComponent<Light>().color = {0.8f, 0.8f, 0.8f, 1};
        auto& c = world.createObject("Camera");
        c.transform().setLocalPosition({0, 0, 5});
        camera = &c.addComponent<Camera>();
        camera->fieldOfView = 40;
    }
    void TearDown() override {
        stopGui();
        renderer.reset();
        window.reset();
    }

    MeshRenderer& cube(Color c) {
        auto& o = world.createObject("Cube");
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh.name = "cube";
        r.color = c;
        return r;
    }
    const Bitmap& draw() {
        renderer->captureNextFrame();
        world.frame(1.0 / 60);
        return renderer->capturedFrame();
    }
    // What the UI does each frame: let the renderer prepare, then build and close the frame,
    // with `paint` drawing into the background list.
    struct GuiPass : System {
        Renderer* r = nullptr;
        std::function<void(ImDrawList&)> paint;
        bool drivesGui() const override { return true; }
        void gui(World&) override {
            r->prepareGui();
            ImGui::NewFrame();
            paint(*ImGui::GetBackgroundDrawList());
            ImGui::Render();
        }
    };
    void startGui(std::function<void(ImDrawList&)> paint) {
        guiContext = ImGui::CreateContext();
        ImGui::GetIO().DisplaySize = ImVec2(160, 120);
        ImGui::GetIO().IniFilename = nullptr;
        guiPass.r = renderer.get();
        guiPass.paint = std::move(paint);
        world.addSystem(&guiPass);
    }
    void stopGui() {
        if (!guiContext) return;
        world.removeSystem(&guiPass);
        renderer->releaseGui();
        ImGui::DestroyContext(guiContext);
        guiContext = nullptr;
    }
    static glm::ivec3 px(const Bitmap& b, int x, int y) {
        const std::uint8_t* p = b.at(x, y);
        return {p[0], p[1], p[2]};
    }
    static void expectNear(glm::ivec3 got, glm::vec3 want, const char* what) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], want[i] * 255.0f, 3.0f) << what << " channel " << i;
    }

    Log log;
    World world{log};
    Screen screen;
    MeshLibrary meshes;
    TextureLibrary textures;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    RenderSettings* settings = nullptr;
    Camera* camera = nullptr;
    GuiPass guiPass;
    ImGuiContext* guiContext = nullptr;
};

TEST_F(GlRender, LitCubeOverTheSky) {
    cube({0.8f, 0.2f, 0.2f, 1});
    const Bitmap& img = draw();
    ASSERT_EQ(img.width, 160);
    ASSERT_EQ(img.height, 120);
    expectNear(px(img, 2, 2), {0.2f, 0.4f, 0.8f}, "sky");
    // The face towards the camera gets ambient plus the full sun: 0.8 * (0.2 + 0.8).
    expectNear(px(img, 80, 60), {0.8f, 0.2f, 0.2f}, "lit face");
    // Turned away from the sun only the ambient light is left.
    world.find("Sun")->transform().lookAt({0, 0, 10});
    expectNear(px(draw(), 80, 60), {0.16f, 0.04f, 0.04f}, "face in shade");
    // A camera that draws only the middle of the screen leaves black around it.
    camera->viewport = {0.25f, 0, 0.5f, 1};
    const Bitmap& narrow = draw();
    expectNear(px(narrow, 2, 2), {0, 0, 0}, "outside the camera's rectangle");
    expectNear(px(narrow, 42, 2), {0.2f, 0.4f, 0.8f}, "sky inside it");
    EXPECT_NE(renderer->gpuName(), "null");
}

TEST_F(GlRender, FogTexturesAndUnlitMaterials) {
    auto& c = cube({1, 1, 1, 1});
    Bitmap green(2, 2);
    for (size_t i = 0; i < green.rgba.size(); i += 4) green.rgba[i + 1] = green.rgba[i + 3] = 255;
    textures.add("green", green);
    c.texture.name = "green";
    expectNear(px(draw(), 80, 60), {0, 1, 0}, "textured");
    c.texture.name.clear();
    c.color = {0.5f, 0.5f, 0.5f, 1};
    c.unlit = true;
    settings->ambientColor = {0, 0, 0, 1};
    world.find("Sun")->transform().lookAt({0, 0, 10});
    expectNear(px(draw(), 80, 60), {0.5f, 0.5f, 0.5f}, "unlit ignores the lights");
    settings->fog = true;
    settings->fogColor = {1, 0.5f, 0};
    settings->fogStart = 0.5f;
    settings->fogEnd = 1.0f;  // the cube is 4.5 m away: all fog
    expectNear(px(draw(), 80, 60), {1, 0.5f, 0}, "fogged");
}

TEST_F(GlRender, BlurSoftensEdgesAndGradientSkyFades) {
    cube({1, 1, 1, 1});
    const Bitmap sharp = draw();
    // The cube's left edge on the middle row: the first pixel that is not sky.
    int edge = 0;
    while (edge < 160 && px(sharp, edge, 60) == px(sharp, 2, 60)) ++edge;
    ASSERT_GT(edge, 4);
    ASSERT_LT(edge, 80);
    camera->useBlur = true;
    const Bitmap soft = draw();
    EXPECT_EQ(px(sharp, edge - 3, 60), px(sharp, 2, 60));
    EXPECT_NE(px(soft, edge - 3, 60), px(soft, 2, 60)) << "blur should bleed the cube into the sky";
    camera->useBlur = false;

    settings->skyMode = SkyMode::Gradient;
    settings->skyColor = {0, 0, 1, 1};
    settings->horizonColor = {1, 1, 1, 1};
    // The sky fills in after the opaque meshes: it must not paint over the cube.
    const Bitmap behind = draw();
    EXPECT_EQ(px(behind, 80, 60), px(sharp, 80, 60));
    EXPECT_NE(px(behind, 2, 60), px(sharp, 2, 60)) << "the gradient replaces the flat sky colour";
    camera->transform().lookAt({0, 10, 5 - 10});  // tilted up: top of the image is higher sky
    const Bitmap sky = draw();
    EXPECT_LT(px(sky, 80, 2).r, px(sky, 80, 117).r) << "bluer towards the zenith";
}

TEST_F(GlRender, ScreenshotWritesTheLastFramesPicture) {
    cube({0.8f, 0.2f, 0.2f, 1});
    const auto path = (std::filesystem::temp_directory_path() / "kv_render_shot.png").string();
    renderer->keepLastFrame(true);
    world.frame(1.0 / 60);
    world.frame(1.0 / 60);
    ASSERT_TRUE(renderer->screenshot(path));
    Bitmap back;
    std::string err;
    ASSERT_TRUE(loadImage(path, back, err)) << err;
    EXPECT_EQ(back.width, 160);
    EXPECT_EQ(px(back, 80, 60), px(renderer->capturedFrame(), 80, 60));
    std::filesystem::remove(path);
    EXPECT_FALSE(renderer->screenshot("/no/such/folder/shot.png"));
}

TEST_F(GlRender, DrawsTheGuiOverTheScene) {
    cube({0.8f, 0.2f, 0.2f, 1});
    startGui([](ImDrawList& l) {
        l.AddRectFilled(ImVec2(0, 0), ImVec2(40, 30), IM_COL32(0, 255, 0, 255));
    });
    const Bitmap& img = draw();
    expectNear(px(img, 10, 10), {0, 1, 0}, "GUI rectangle, top left");
    expectNear(px(img, 80, 60), {0.8f, 0.2f, 0.2f}, "scene under it");
}

TEST_F(GlRender, AVeilOverTheWholeScreenDimsWhatIsUnderItAsBlendingWould) {
    settings->skyColor = {0.2f, 0.4f, 0.8f, 1};
    cube({0.8f, 0.2f, 0.2f, 1});
    int veilAlpha = 128;
    startGui([&veilAlpha](ImDrawList& l) {
        l.AddRectFilled(ImVec2(0, 0), ImVec2(40, 30), IM_COL32(0, 255, 0, 255));  // under
        l.AddRectFilled(ImVec2(0, 0), ImVec2(160, 120), IM_COL32(0, 0, 0, veilAlpha));
        l.AddRectFilled(ImVec2(120, 90), ImVec2(160, 120), IM_COL32(255, 255, 255, 255));
    });
    const float keep = 1 - 128 / 255.0f;
    const Bitmap& img = draw();
    expectNear(px(img, 10, 10), {0, keep, 0}, "GUI under the veil");
    expectNear(px(img, 80, 60), {0.8f * keep, 0.2f * keep, 0.2f * keep}, "scene under the veil");
    expectNear(px(img, 2, 110), {0.2f * keep, 0.4f * keep, 0.8f * keep}, "sky under the veil");
    expectNear(px(img, 150, 110), {1, 1, 1}, "GUI over the veil");
    veilAlpha = 255;  // an opaque veil: nothing under it shows
    const Bitmap& hidden = draw();
    expectNear(px(hidden, 10, 10), {0, 0, 0}, "GUI under an opaque veil");
    expectNear(px(hidden, 80, 60), {0, 0, 0}, "scene under an opaque veil");
    expectNear(px(hidden, 150, 110), {1, 1, 1}, "GUI over an opaque veil");
}

}  // namespace
}  // namespace platform
