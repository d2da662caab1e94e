// Sliding rects and fading images through the tween service.
#include "UiFixture.h"
#include "platform/ui/UiTweens.h"

using namespace uitest;

TEST_F(UiFixture, PanelsSlideAndFadeToTheirTargetsThenCallBack) {
    Tweener tweener(world);
    auto& root = canvas();
    auto& panel = element(root, "Left", {0, 0, 300, 720});
    auto& rt = *panel.getComponent<RectTransform>();
    auto& bg = element(root, "Bg", {0, 0, 1280, 720}).addComponent<Image>();
    int done = 0;
    moveAnchored(tweener, rt, {-300, 0}, 0.5f);
    fadeAlpha(tweener, bg, 0.0f, 0.3f).onComplete([&] {
        ++done;
        bg.raycastTarget = false;
    });
    step(7);  // 0.23 of the way in time: -123.7 with the default ease
    EXPECT_LT(rt.anchoredPosition.x, 0);
    EXPECT_GT(rt.anchoredPosition.x, -300);
    EXPECT_GT(std::abs(rt.anchoredPosition.x - std::round(rt.anchoredPosition.x)), 1e-3)
        << rt.anchoredPosition.x;  // not snapped
    step(30);
    EXPECT_EQ(rt.anchoredPosition, glm::vec2(-300, 0));
    EXPECT_EQ(bg.color.a, 0.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(bg.raycastTarget);

    // An element destroyed while it moves just stops; nothing runs on it afterwards.
    moveAnchored(tweener, rt, {0, 0}, 1.0f).onComplete([&] { ++done; });
    step(3);
    world.destroy(panel);
    step(80);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(sink->errors().empty());
}

TEST_F(UiFixture, WithoutATweenServiceTheValueJumpsAndSaysSo) {
    auto& root = canvas();
    auto& img = element(root, "Bg", {0, 0, 10, 10}).addComponent<Image>();
    fadeAlpha(img, 0.25f, 0.3f);
    EXPECT_EQ(img.color.a, 0.25f);
    ASSERT_EQ(sink->errors().size(), 1u);
    EXPECT_NE(sink->errors()[0].find("no tween service"), std::string::npos);
}
