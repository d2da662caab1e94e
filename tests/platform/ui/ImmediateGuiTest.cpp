// The immediate-mode GUI pass: buttons by press and release, order over the retained UI,
// skins, and that everything drawn reaches ImGui's draw data.
#include <imgui.h>

#include <cstdint>

#include "UiFixture.h"
#include "platform/input/Controls.h"

using namespace uitest;

namespace {

// Draws what a test asks for in its GUI pass and counts clicks.
class GuiProbe : public Component {
    KV_COMPONENT(GuiProbe)
  public:
    std::function<void(GuiProbe&)> draw;
    int clicks = 0, passes = 0;
    void onGUI() override {
        ++passes;
        if (draw) draw(*this);
    }
};

GuiProbe& probe(World& w, std::function<void(GuiProbe&)> f) {
    auto& p = w.createObject("Gui").addComponent<GuiProbe>();
    p.draw = std::move(f);
    return p;
}

int vertices() {
    return ImGui::GetDrawData() ? ImGui::GetDrawData()->TotalVtxCount : 0;
}

}  // namespace

TEST_F(UiFixture, AGuiButtonIsTrueOnceWhenReleasedOverItself) {
    Rect where{100, 100, 200, 60};
    int clickedPass = -1;
    auto& p = probe(world, [&](GuiProbe& self) {
        if (Gui::button(where, "Play")) {
            ++self.clicks;
            clickedPass = self.passes;
        }
    });
    step();
    input.click({150, 120});
    step();
    EXPECT_EQ(p.clicks, 0);  // down only
    step();
    EXPECT_EQ(p.clicks, 1);
    EXPECT_EQ(clickedPass, 3);
    step(3);
    EXPECT_EQ(p.clicks, 1);
    EXPECT_FALSE(input.getButton("Fire1"));  // the GUI took the press

    // Released off the button: no click; pressed off it and released on it: no click.
    input.drag({150, 120}, {600, 500}, 0.05);
    step(6);
    input.drag({600, 500}, {150, 120}, 0.05);
    step(6);
    EXPECT_EQ(p.clicks, 1);

    // A button that moves while held keeps its press.
    input.touch(0, TouchPhase::Began, {150, 120});
    step();
    where.x = 400;
    step();
    input.touch(0, TouchPhase::Ended, {450, 120});
    step();
    EXPECT_EQ(p.clicks, 2);
}

TEST_F(UiFixture, TheLastDrawnGuiButtonWinsAndTheGuiSitsOverCanvasesAndControls) {
    auto& r = world.createObject("R").addComponent<Receiver>();
    auto& root = canvas();
    button(root, "Under", {0, 0, 1280, 720}, {"R:Click"});
    auto& fire = world.createObject("Fire").addComponent<VirtualButton>();
    fire.anchor = {0, 1};
    fire.pivot = {0, 1};
    fire.position = {0, 0};
    fire.size = {400, 400};
    std::string hit;
    probe(world, [&](GuiProbe&) {
        if (Gui::button({0, 0, 200, 200}, "first")) hit += "first;";
        if (Gui::button({100, 100, 200, 200}, "second")) hit += "second;";
    });
    step();
    input.click({150, 150});
    step(3);
    EXPECT_EQ(hit, "second;");
    EXPECT_EQ(r.clicks, 0);
    EXPECT_FALSE(input.getButton("Fire1"));
    // Outside the GUI buttons the control and the canvas below it get their turn.
    input.touch(0, TouchPhase::Began, {250, 20});
    step();
    EXPECT_TRUE(input.getButton("Fire1"));
    input.touch(0, TouchPhase::Ended, {250, 20});
    step();
    input.click({900, 600});
    step(3);
    EXPECT_EQ(r.clicks, 1);
}

TEST_F(UiFixture, EqualButtonsAreToldApartByTheirOrder) {
    std::vector<int> clicked;
    probe(world, [&](GuiProbe&) {
        for (int i = 0; i < 3; ++i)
            if (Gui::button({100.0f + i * 150, 100, 100, 50}, "")) clicked.push_back(i);
    });
    step();
    input.click({300, 125});
    step(3);
    EXPECT_EQ(clicked, std::vector<int>{1});
}

TEST_F(UiFixture, SkinsStylesAndMissingStyles) {
    GuiSkin mine = GuiSkin::makeDefault();
    mine.name = "menu";
    mine.customStyles.resize(5);
    mine.customStyles[4].fontSize = 10;
    int sizeSeen = 0;
    probe(world, [&](GuiProbe&) {
        Gui::setSkin(&mine);
        Gui::skin().custom(4).fontSize =
            Gui::screenWidth() / 24;  // set at run time, as a screen does
        sizeSeen = Gui::skin().custom(4).fontSize;
        Gui::label({10, 10, 300, 40}, "Mission 1 :", Gui::skin().custom(4));
        Gui::label({10, 60, 300, 40}, "missing", Gui::skin().custom(9));
    });
    step(3);
    EXPECT_EQ(sizeSeen, 1280 / 24);
    EXPECT_EQ(mine.customStyles[4].fontSize, 53);
    EXPECT_EQ(sink->count("GUI skin 'menu' has no custom style 9 (it has 5)"),
              1u);  // once, not every pass

    // A skin from a scene's arrays: entry i of each array is custom style i.
    auto& so = world.createObject("Skin");
    auto& skin = so.addComponent<UiSkin>();
    skin.customNames = {"next", "prev", "play", "back", "text"};
    skin.customFontSizes = {0, 0, 0, 0, 30};
    skin.customAlignments = {TextAnchor::MiddleCenter};
    EXPECT_EQ(skin.skin().customStyles.size(), 5u);
    EXPECT_EQ(skin.skin().custom(4).fontSize, 30);
    EXPECT_EQ(skin.skin().custom(0).alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(skin.skin().find("play"), &skin.skin().customStyles[2]);
    EXPECT_EQ(skin.skin().name, "Skin");
}

TEST_F(UiFixture, EverythingDrawnReachesImGuisDrawData) {
    step();
    const int empty = vertices();
    auto& root = canvas();
    element(root, "Panel", {0, 0, 400, 300}).addComponent<Image>();
    step();
    const int withImage = vertices();
    EXPECT_GT(withImage, empty);
    element(root, "Title", {0, 0, 400, 300}).addComponent<Text>().text = "Korvane";
    step();
    const int withText = vertices();
    EXPECT_GE(withText - withImage, 7 * 4);  // a quad a glyph
    probe(world, [](GuiProbe&) {
        Gui::textArea({20, 20, 300, 170}, "\n  How to play\n\n   - Shoot :Left Mouse");
    });
    world.createObject("Fire").addComponent<VirtualButton>();
    world.createObject("Stick").addComponent<VirtualJoystick>();
    step();
    EXPECT_GT(vertices(), withText + 100);
    // Drawing goes to the background list of our own context; no ImGui window is made.
    EXPECT_EQ(ImGui::GetCurrentContext(), ui->imguiContext());
    ImDrawData* dd = ImGui::GetDrawData();
    ASSERT_NE(dd, nullptr);
    EXPECT_EQ(dd->CmdListsCount, 1);
    EXPECT_EQ(dd->DisplaySize.x, 1280);

    // Gui calls outside the pass draw nothing and do not crash.
    EXPECT_FALSE(Gui::button({0, 0, 10, 10}, "x"));
    Gui::label({0, 0, 10, 10}, "x");
}

TEST_F(UiFixture, TextWrapsAtWordsAndKeepsExplicitBreaks) {
    step();
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    UiPainter p(&list, ui->fonts(), nullptr, nullptr, nullptr);
    const glm::vec2 one = p.measure("Mission", 24, false, 0);
    EXPECT_NEAR(one.y, 24, 1e-3);
    EXPECT_GT(one.x, 24 * 2);
    const glm::vec2 wrapped = p.measure("Mission one two", 24, false, one.x + 2);
    EXPECT_NEAR(wrapped.y, 24 * 3, 1e-3);  // one word a line
    EXPECT_LE(wrapped.x, one.x + 2);
    EXPECT_NEAR(p.measure("a\nb\n", 20, false, 0).y, 60, 1e-3);  // the trailing break makes a line
    EXPECT_TRUE(ui->fonts().fromTtf) << ui->fonts().source;
    // A larger size is drawn from a font baked at least that large.
    EXPECT_GE(ui->fonts().pick(40, false)->FontSize, 40);
    EXPECT_GE(ui->fonts().pick(13, true)->FontSize, 13);
}

TEST_F(UiFixture, ABigTextureDrawsOnlyTheCellsThatShowSomething) {
    step();
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    // 4 x 2 cells: a clear row on top, a row with a clear middle below.
    const std::uint8_t cells[8] = {0, 0, 0, 0, 1, 0, 0, 2};
    auto draw = [&](const UiTexture& t, const Rect& r) {
        TextureResolver resolve = [&](std::string_view, UiTexture& out) {
            out = t;
            return true;
        };
        list._ResetForNewFrame();
        UiPainter p(&list, ui->fonts(), &resolve, nullptr, nullptr);
        p.texture(r, "lens", {1, 1, 1, 1});
        return list.VtxBuffer.Size / 4;  // quads
    };
    UiTexture lens{reinterpret_cast<void*>(7), 512, 512, cells, 4, 2};
    EXPECT_EQ(draw(lens, {0, 0, 800, 600}), 2) << "one quad per run of visible cells";
    EXPECT_EQ(list.VtxBuffer[0].pos.y, 300);
    EXPECT_EQ(list.VtxBuffer[0].uv.y, 0.5f);
    EXPECT_EQ(draw(lens, {0, 0, 100, 100}), 1) << "small on screen: one quad";
    EXPECT_EQ(draw(UiTexture{reinterpret_cast<void*>(7), 512, 512}, {0, 0, 800, 600}), 1)
        << "no grid: one quad";
}

TEST_F(UiFixture, TexturesComeFromTheResolverAndAMissingOneIsABlock) {
    int asked = 0;
    ui->setTextureResolver([&](std::string_view name, UiTexture& out) {
        ++asked;
        if (name != "crosshair") return false;
        out = {reinterpret_cast<void*>(7), 64, 32};
        return true;
    });
    glm::vec2 size{0};
    probe(world, [&](GuiProbe&) {
        size = Gui::textureSize("crosshair");
        Gui::drawTexture({0, 0, 64, 32}, "crosshair");
        Gui::drawTexture({0, 0, 64, 32}, "nothing-here");
    });
    step(2);
    EXPECT_EQ(size, glm::vec2(64, 32));
    EXPECT_GT(asked, 0);
    EXPECT_EQ(sink->count("UI: no texture named 'nothing-here'; drawing a plain block"), 1u);
    bool sawTexture = false;
    ImDrawData* dd = ImGui::GetDrawData();
    for (int i = 0; i < dd->CmdListsCount; ++i)
        for (auto& cmd : dd->CmdLists[i]->CmdBuffer)
            sawTexture = sawTexture || cmd.TextureId == reinterpret_cast<void*>(7);
    EXPECT_TRUE(sawTexture);
}

// A scope picture goes under the HUD and the on-screen controls, the rest of the pass (a
// tutorial's hand, an ad) over them; both in the order they were drawn within their layer.
TEST_F(UiFixture, WhatTheGuiDrawsUnderTheRetainedUiLiesBelowCanvasesAndControls) {
    const std::vector<std::string> names{"scope", "panel", "fire", "hand", "banner"};
    ui->setTextureResolver([&](std::string_view name, UiTexture& out) {
        for (size_t i = 0; i < names.size(); ++i)
            if (name == names[i]) {
                out = {reinterpret_cast<void*>(100 + i), 64, 64};
                return true;
            }
        return false;
    });
    auto& root = canvas();
    element(root, "Panel", {0, 0, 400, 300}).addComponent<Image>().texture.name = "panel";
    auto& fire = world.createObject("Fire").addComponent<VirtualButton>();
    fire.texture.name = "fire";
    probe(world, [](GuiProbe&) {
        {
            GuiUnderUi under;
            Gui::drawTexture({0, 0, 1280, 720}, "scope");
        }
        Gui::drawTexture({10, 10, 64, 64}, "hand");  // over again once the scope is drawn
    });
    probe(world, [](GuiProbe&) { Gui::drawTexture({448, 0, 384, 60}, "banner"); });
    step(2);

    std::vector<std::string> order;
    ImDrawData* dd = ImGui::GetDrawData();
    ASSERT_NE(dd, nullptr);
    for (int i = 0; i < dd->CmdListsCount; ++i)
        for (auto& cmd : dd->CmdLists[i]->CmdBuffer) {
            const auto id = reinterpret_cast<std::uintptr_t>(cmd.TextureId);
            if (id >= 100 && id < 100 + names.size() && cmd.ElemCount > 0 &&
                (order.empty() || order.back() != names[id - 100]))
                order.push_back(names[id - 100]);
        }
    EXPECT_EQ(order, names);
    // Outside the pass it does nothing.
    GuiUnderUi stray;
}

// The player's opacity for the on-screen controls fades everything a control draws, its
// label too; at 1 the control draws exactly as laid out.
TEST_F(UiFixture, ControlsOpacityFadesEveryPartOfAControl) {
    auto& fire = world.createObject("Fire").addComponent<VirtualButton>();
    fire.label = "FIRE";
    const auto maxAlpha = [&] {
        step();
        int most = 0;
        const ImDrawData* dd = ImGui::GetDrawData();
        for (int i = 0; dd && i < dd->CmdListsCount; ++i)
            for (const ImDrawVert& v : dd->CmdLists[i]->VtxBuffer)
                most = std::max(most, int(v.col >> IM_COL32_A_SHIFT) & 0xff);
        return most;
    };
    const int full = maxAlpha();
    ASSERT_GT(full, 100);
    input.setControlsLook(1, 0.4f);
    EXPECT_NEAR(maxAlpha(), full * 0.4f, 1.5f);
    input.setControlsLook(1, 1);
    EXPECT_EQ(maxAlpha(), full);
}
