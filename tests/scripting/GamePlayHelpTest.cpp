// The first-run tutorial: four lessons in order, each freezing the game until its own area
// is touched, and "FirstTime" written by the last one only.
#include <gtest/gtest.h>

#include <set>

#include "mission/FPSInputController.h"
#include "platform/input/Controls.h"
#include "scripting/GamePlayHelp.h"
#include "tests/scripting/ScriptingFixture.h"

namespace scripting::test {
namespace {

struct Tutorial : ScriptingFixture {
    GamePlayHelp* help = nullptr;
    GameObject *player = nullptr, *bg = nullptr, *actionCam = nullptr;
    mission::FPSInputController* controls = nullptr;

    void build() {
        world.beginBatch();
        player = &object("Player");
        controls = &player->addComponent<mission::FPSInputController>();
        bg = &object("HelpBG", false);
        actionCam = &object("ActionCamera");
        auto& h = object("Tutorial").addComponent<GamePlayHelp>();
        h.helpBG = bg;
        h.actionCamera = actionCam;
        help = &h;
        world.endBatch();
        frames(1);
    }
    // A finger down and up at a point in touch coordinates (from the bottom-left).
    void touch(glm::vec2 at) {
        const glm::vec2 pixel{at.x, 1080 - at.y};
        input.touch(0, platform::TouchPhase::Began, pixel);
        frames(1);
        input.touch(0, platform::TouchPhase::Ended, pixel);
        frames(1);
    }
    // Runs until the next lesson shows (or the time is up).
    int untilLesson(double limit = 6) {
        for (int i = 0; i < limit * 60 && help->lessonShown() == 0; ++i) frames(1);
        return help->lessonShown();
    }
    bool frozen() const {
        return world.time().timeScale == 0 && !controls->enabled() && audio->paused() &&
               !actionCam->activeSelf();
    }
    bool running() const {
        return world.time().timeScale == 1 && controls->enabled() && !audio->paused() &&
               actionCam->activeSelf();
    }
};

TEST_F(Tutorial, LessonsRunInOrderAndPassOnlyInTheirAreas) {
    build();
    const float W = 1920, H = 1080;
    const glm::vec2 centreOfLook{0.92f * W + 0.0325f * W, 0.42f * H + 0.035f * W};
    const glm::vec2 zoomStrip{0.035f * W, 0.5f * H}, middle{0.5f * W, 0.5f * H},
        fireButton{0.91f * W, 0.15f * H};
    const glm::vec2 topLeftCorner{5, H - 5};  // in no lesson's area

    seconds(1.9);
    EXPECT_EQ(help->lessonShown(), 0) << "the first lesson waits 2 s of game time";
    EXPECT_EQ(untilLesson(), 1);
    EXPECT_NEAR(help->myTimer, 2.0f, 0.05f);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(bg->activeSelf());

    touch(topLeftCorner);
    touch(middle);  // the aim area, but this is the look lesson
    seconds(3);
    EXPECT_EQ(help->lessonShown(), 1) << "touches elsewhere leave the game frozen";
    EXPECT_TRUE(frozen());

    // Each lesson passes on its own area; the next one opens 1 s of game time later.
    struct Step {
        glm::vec2 at;
        float timerAfter;
        int next;
    };
    for (auto [at, timerAfter, next] :
         {Step{centreOfLook, 5, 2}, Step{zoomStrip, 9, 3}, Step{middle, 13, 4}}) {
        SCOPED_TRACE(next - 1);
        touch(at);
        EXPECT_TRUE(running());
        EXPECT_FALSE(bg->activeSelf());
        EXPECT_NEAR(help->myTimer, timerAfter, 0.05f);
        EXPECT_EQ(untilLesson(0.9), 0);
        EXPECT_EQ(untilLesson(), next);
        EXPECT_NEAR(help->myTimer, timerAfter + 1, 0.05f);
        EXPECT_TRUE(frozen());
        EXPECT_EQ(bg->activeSelf(), next != 4) << "the dimming is for the first three lessons";
        EXPECT_FALSE(prefs->hasKey(game::ProfileKeys::FirstTime));
    }
    touch(middle);
    EXPECT_EQ(help->lessonShown(), 4) << "the aim area does not pass the fire lesson";
    touch(fireButton);
    EXPECT_TRUE(running());
    EXPECT_EQ(prefs->getString(game::ProfileKeys::FirstTime), "False");
    EXPECT_TRUE(help->fireDone);

    // Done for good: nothing more is drawn or written.
    prefs->deleteKey(game::ProfileKeys::FirstTime);
    for (int i = 0; i < 5; ++i) {
        touch(fireButton);
        seconds(1);
    }
    EXPECT_EQ(help->lessonShown(), 0);
    EXPECT_FALSE(prefs->hasKey(game::ProfileKeys::FirstTime));
    EXPECT_EQ(errorLines(), 0u);
}

// Every hand points inside the area that passes its lesson, all the while it moves, and each
// lesson has its line of text.
TEST_F(Tutorial, EachHandPointsInsideItsLessonsArea) {
    build();
    std::set<int> seen;
    bool bothLookHands[2] = {false, false};
    for (int frame = 0; frame < 60 * 40 && !help->fireDone; ++frame) {
        frames(1);
        const int lesson = help->lessonShown();
        if (lesson == 0) continue;
        const glm::vec2 tip = help->handTip(lesson);
        const platform::Rect& area = lesson == 1
                                         ? (help->alterTexture ? help->rightRect : help->leftRect)
                                     : lesson == 2 ? help->zoomRect
                                     : lesson == 3 ? help->AimRect
                                                   : help->fireRect;
        ASSERT_TRUE(area.contains(tip)) << "lesson " << lesson << " at " << tip.x << ", " << tip.y;
        EXPECT_STRNE(GamePlayHelp::lessonText(lesson), "");
        if (lesson == 1) bothLookHands[help->alterTexture ? 1 : 0] = true;
        // Each lesson is passed after a look at both ends of its hand's sweep.
        if (seen.insert(lesson).second) continue;
        if (lesson == 1 && !(bothLookHands[0] && bothLookHands[1])) continue;
        if (frame % 90 == 0) touch(tip);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    EXPECT_TRUE(help->fireDone) << "each lesson passed where its hand points";
}

// The press that passes a lesson belongs to it: held on after the controls come back, it does
// not fire, nor does the FIRE button under it see it.
TEST_F(Tutorial, ThePressThatPassesALessonNeverFires) {
    platform::VirtualButton* fire = nullptr;
    build();
    world.beginBatch();
    fire = &object("FireButton").addComponent<platform::VirtualButton>();
    fire->anchor = {1, 0};
    fire->pivot = {1, 0};
    fire->size = {600, 600};  // over the fire lesson's area
    world.endBatch();
    help->leftRightDone = help->zoomDone = help->aimDone = true;
    help->myTimer = 13;
    ASSERT_EQ(untilLesson(), 4);
    const glm::vec2 at = help->fireRect.center();
    input.warpMouse({at.x, 1080 - at.y});
    input.mouseButton(platform::MouseButton::Left, true);
    frames(2);
    ASSERT_TRUE(help->fireDone);
    ASSERT_TRUE(controls->enabled());
    seconds(0.5);  // still held while the controls are back
    EXPECT_FALSE(mission::FPSInputController::firstFire);
    EXPECT_FALSE(input.getButton("Fire1"));
    EXPECT_FALSE(fire->pressed());
    input.mouseButton(platform::MouseButton::Left, false);
    frames(2);
    EXPECT_FALSE(mission::FPSInputController::firstFire) << "nor on its release";
    input.mouseButton(platform::MouseButton::Left, true);  // the next press is a shot
    frames(1);
    input.mouseButton(platform::MouseButton::Left, false);
    frames(1);
    EXPECT_TRUE(mission::FPSInputController::firstFire);
}

TEST_F(Tutorial, PauseDuringALessonStillLetsItsTouchPass) {
    build();
    ASSERT_EQ(untilLesson(), 1);
    mission::GameController::isPause = true;
    frames(2);
    EXPECT_EQ(help->lessonShown(), 1);
    touch({0.1f * 1920, 0.42f * 1080 + 10});  // the left look area
    EXPECT_TRUE(help->leftRightDone);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(Tutorial, MissingActionCameraAndControlsAreSkipped) {
    world.beginBatch();
    auto& h = object("Tutorial").addComponent<GamePlayHelp>();
    world.endBatch();
    seconds(2.2);
    EXPECT_EQ(h.lessonShown(), 1);
    touch({0.1f * 1920, 0.42f * 1080 + 10});
    EXPECT_TRUE(h.leftRightDone);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(errorLines(), 0u);
}

// The fire lesson's area on a 1920 x 1080 screen: x 1632 to 1872, y 54 to 294 (touch
// coordinates), edges included.
struct FireArea : Tutorial, ::testing::WithParamInterface<std::pair<glm::vec2, bool>> {};

TEST_P(FireArea, AcceptsTouchesInsideOnly) {
    auto [at, inside] = GetParam();
    build();
    help->leftRightDone = help->zoomDone = help->aimDone = true;
    help->myTimer = 14.01f;
    frames(1);
    ASSERT_EQ(help->lessonShown(), 4);
    touch(at);
    EXPECT_EQ(help->fireDone, inside);
    EXPECT_EQ(prefs->hasKey(game::ProfileKeys::FirstTime), inside);
    EXPECT_EQ(world.time().timeScale, inside ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, FireArea,
    ::testing::Values(std::pair{glm::vec2{1632, 54}, true}, std::pair{glm::vec2{1872, 294}, true},
                      std::pair{glm::vec2{1750, 170}, true}, std::pair{glm::vec2{1631, 170}, false},
                      std::pair{glm::vec2{1873, 170}, false}, std::pair{glm::vec2{1750, 53}, false},
                      std::pair{glm::vec2{1750, 295}, false}));

}  // namespace
}  // namespace scripting::test
