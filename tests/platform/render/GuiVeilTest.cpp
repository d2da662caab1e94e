// Finding full-screen veils in the GUI's draw data, and what they do to the colours under them.
#include <gtest/gtest.h>

#include <imgui.h>

#include "platform/render/GuiVeil.h"

namespace platform {
namespace {

// Runs ImGui with neither window nor GPU: SetUp opens a frame on a 200 x 100 display, the test
// draws into the background list, and find() closes the frame and searches the result.
class Veils : public ::testing::Test {
  protected:
    void SetUp() override {
        ctx = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(200, 100);
        io.IniFilename = nullptr;
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels builds the font atlas, which the frame needs and which sets the
        // white pixel position that find() reads.
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(std::uintptr_t{1}));
        ImGui::NewFrame();
        list = ImGui::GetBackgroundDrawList();
    }
    void TearDown() override { ImGui::DestroyContext(ctx); }
    // Call it once, after the last drawing, since Render() ends the frame. Plain fills sample the
    // atlas's white pixel, so passing its position lets the search tell them from text.
    GuiVeils find() {
        ImGui::Render();
        const ImVec2 w = ImGui::GetIO().Fonts->TexUvWhitePixel;
        return findVeils(*ImGui::GetDrawData(), {w.x, w.y});
    }
    ImGuiContext* ctx = nullptr;
    ImDrawList* list = nullptr;
};

TEST_F(Veils, OnlyAPlainRectangleOverTheWholeDisplayIsOne) {
    list->AddRectFilled({10, 10}, {50, 40}, IM_COL32(0, 0, 0, 128));       // not the whole screen
    list->AddRectFilled({0, 0}, {200, 100}, IM_COL32(0, 0, 0, 0));         // invisible
    list->AddRectFilled({-5, -5}, {205, 105}, IM_COL32(20, 40, 60, 115));  // the veil
    list->AddText({5, 5}, IM_COL32_WHITE, "text over it");
    list->AddRectFilledMultiColor({0, 0}, {200, 100}, IM_COL32(0, 0, 0, 100),
                                  IM_COL32(0, 0, 0, 100), IM_COL32(0, 0, 0, 100),
                                  IM_COL32(255, 0, 0, 100));  // a gradient: not one colour
    list->PushClipRect({0, 0}, {100, 100});
    list->AddRectFilled({0, 0}, {200, 100}, IM_COL32(0, 0, 0, 128));  // clipped to half
    list->PopClipRect();
    const GuiVeils v = find();
    ASSERT_EQ(v.veils.size(), 1u);
    EXPECT_NEAR(v.veils[0].color.a, 115 / 255.0f, 1e-4);
    // There is one entry more than there are veils: under[k] is what veil k and the later ones do
    // together, so the last entry has nothing above it and changes nothing.
    ASSERT_EQ(v.under.size(), 2u);
    EXPECT_TRUE(v.under[1].identity());
    // Under the veil: c * (1 - a) + veil * a.
    const glm::vec3 got = v.scene().apply({1, 1, 1});
    // With a = 0.451, white under the veil becomes 0.549 + 0.451 * 0.078 = 0.584 in red and 0.655
    // in blue.
    const float a = 115 / 255.0f;
    EXPECT_NEAR(got.r, (1 - a) + a * 20 / 255.0f, 1e-4);
    EXPECT_NEAR(got.b, (1 - a) + a * 60 / 255.0f, 1e-4);
}

TEST_F(Veils, StackedVeilsComposeAndAnOpaqueOneHidesWhatIsUnder) {
    list->AddRectFilled({0, 0}, {200, 100}, IM_COL32(255, 0, 0, 128));
    list->AddRectFilled({0, 0}, {200, 100}, IM_COL32(0, 0, 255, 64));
    list->AddRectFilled({0, 0}, {200, 100}, IM_COL32(0, 255, 0, 255));
    const GuiVeils v = find();
    ASSERT_EQ(v.veils.size(), 3u);
    // Blending each veil in turn over a colour gives what under[k] says.
    const glm::vec3 base(0.3f, 0.6f, 0.9f);
    for (size_t k = 0; k < 3; ++k) {
        glm::vec3 blended = base;
        for (size_t j = k; j < 3; ++j) {
            const glm::vec4 c = v.veils[j].color;
            blended = blended * (1 - c.a) + glm::vec3(c) * c.a;
        }
        const glm::vec3 got = v.under[k].apply(base);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], blended[i], 1e-5) << "under veil " << k;
    }
    // The last veil is opaque, so nothing of the scene survives, while what is drawn after it,
    // under[3], is untouched.
    EXPECT_TRUE(v.scene().hidesAll());
    EXPECT_FALSE(v.under[3].hidesAll());
}

}  // namespace
}  // namespace platform
