// The loading screen's run: progress in real time, the halfway popup or ad branch, the popup
// hold, one firing of the after-loading event, and what is left for the next run.
#include "tests/screens/ScreensFixture.h"

namespace Qor::test {
namespace {

// Drives a Loading component through whole runs on a stepped clock and checks its bar, percent
// text, popup, event and static flags. The object is built inactive because activating it is what
// starts a run. Tests set their options first and then call start(), which also hooks up the
// counter that shows when the after-loading event fired. The default run lasts 4 seconds with its
// halfway point at 2, and waits such as 1.9 or 4.1 sit just beside those marks.
platform::GameObject& inactive(platform::GameObject& o) {
    o.setActive(false);
    return o;
}

// Members are initialised in this order: the object must exist and be inactive before Loading and
// the children are added to it.
struct LoadingWorld : ScreensWorld {
    platform::GameObject& object = inactive(world.createObject("Loading"));
    Loading& loading = object.addComponent<Loading>();
    platform::Slider& slider = world.createObject("Bar", &object).addComponent<platform::Slider>();
    platform::Text& percent = world.createObject("Percent", &object).addComponent<platform::Text>();
    int fired = 0;

    LoadingWorld() {
        loading.slider = &slider;
        loading.percentageText = &percent;
    }
    platform::GameObject& addPopup() {
        auto& p = world.createObject("Popup", &object);
        p.setActive(false);
        loading.loadingPopups.push_back(&p);
        return p;
    }
    // The listener goes in before the activation, since a run with no loading time fires the event
    // inside setActive.
    void start() {
        loading.eventAfterLoading.addListener([this] { ++fired; });
        object.setActive(true);
    }
};

using LoadingRun = LoadingWorld;

TEST_F(LoadingRun, FillsInRealTimeAndFiresOnceAtTheEnd) {
    start();
    EXPECT_TRUE(Loading::isLoading);
    world.time().timeScale = 0;  // a paused game still loads
    seconds(2);
    EXPECT_NEAR(slider.value, 0.5f, 0.02f);
    EXPECT_NEAR(std::stoi(percent.text), 50, 2);
    EXPECT_EQ(fired, 0);
    const double rest = secondsUntil([&] { return fired > 0; });
    EXPECT_NEAR(2 + rest, 4.0, 0.03);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(object.activeSelf()) << "disableAtCompletion";
    EXPECT_EQ(loading.eventAfterLoading.listenerCount(), 0u);
    EXPECT_FALSE(Loading::isLoading);
    EXPECT_FLOAT_EQ(slider.value, 1) << "the run sets the bar full after its event";
    seconds(5);
    EXPECT_EQ(fired, 1);

    // The next run fires only its own listeners.
    int second = 0;
    loading.eventAfterLoading.addListener([&] { ++second; });
    object.setActive(true);
    seconds(4.1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(LoadingRun, HoldsAtHalfWhileThePopupIsOpen) {
    loading.showPopup = true;
    auto& popup = addPopup();
    start();
    seconds(1.9);
    EXPECT_FALSE(popup.activeSelf());
    seconds(0.2);
    EXPECT_TRUE(popup.activeSelf()) << "the popup opens halfway";
    EXPECT_EQ(loading.chosenPopup(), &popup);
    // 2.1 seconds are gone, so without a hold 3 more would carry the run past 4 and fire the
    // event.
    seconds(3);
    EXPECT_NEAR(slider.value, 0.5f, 0.02f);
    EXPECT_NEAR(std::stoi(percent.text), 50, 2);
    EXPECT_EQ(fired, 0);
    loading.closePopup();
    const double rest = secondsUntil([&] { return fired > 0; });
    EXPECT_NEAR(rest, 2.0, 0.05) << "the second half runs after the popup closes";
    EXPECT_FALSE(popup.activeSelf()) << "shown once per run";
}

TEST_F(LoadingRun, ShowPopupWithNoPopupsRunsAsWithout) {
    loading.showPopup = true;
    start();
    const double took = secondsUntil([&] { return fired > 0; });
    EXPECT_NEAR(took, 4.0, 0.03);
    EXPECT_TRUE(loading.popupShowed);
    EXPECT_TRUE(sink->errors().empty());
}

TEST_F(LoadingRun, TheAdBranchOnlyLogs) {
    loading.showIntAd = true;
    loading.showPopup = true;
    auto& popup = addPopup();
    start();
    // Only 0.2 past the normal length, so the ad branch may add no hold of its own.
    seconds(4.2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(sink->count("show Int Ad"), 1u);
    EXPECT_TRUE(Loading::splashAdDone);
    EXPECT_FALSE(popup.activeSelf()) << "the ad branch replaces the popup";
}

TEST_F(LoadingRun, ANonPositiveTimeEndsAtOnce) {
    loading.totalLoadingTime = 0;
    start();
    // No time is stepped before this check: the whole run takes place within start().
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(slider.value, 1);
    EXPECT_FALSE(object.activeSelf());
}

TEST_F(LoadingRun, ACutOffRunLeavesItsListenersForTheNextCompletedOne) {
    start();
    seconds(1);
    object.setActive(false);
    EXPECT_FLOAT_EQ(slider.value, 0);
    EXPECT_TRUE(Loading::isLoading) << "kept as it stood when the run was cut off";
    seconds(5);
    EXPECT_EQ(fired, 0);
    // Activated directly and not through start(), which would add a second listener and bring
    // fired to 2.
    object.setActive(true);
    seconds(4.1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(loading.eventAfterLoading.listenerCount(), 0u);
}

TEST_F(LoadingRun, TheManagersTimedFormStaysOnScreen) {
    auto& m = world.createObject("MenuManager").addComponent<MenuManager>();
    m.loading = &object;
    // The timed form runs for 1.5 seconds in place of 4 and leaves disableAtCompletion off, so the
    // object is still active after the action.
    m.enableLoading([this] { ++fired; }, 1.5f);
    const double took = secondsUntil([&] { return fired > 0; });
    EXPECT_NEAR(took, 1.5, 0.03);
    EXPECT_TRUE(object.activeSelf());
    EXPECT_FALSE(loading.disableAtCompletion);

    // Without a loading screen the action runs at once.
    m.loading = nullptr;
    m.enableLoading([this] { ++fired; }, 1.5f);
    // The second call is counted with no time stepped in between.
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(sink->count("No loading screen in MenuManager: going on directly"), 1u);
}

}  // namespace
}  // namespace Qor::test
