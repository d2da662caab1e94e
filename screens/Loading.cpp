/*
 * Runs one timed loading pass each time the object is enabled. onEnable() draws the popup, fixes
 * the finish time and starts run(), which polls the real-time clock, moves the bar and fires the
 * event once. Progress is derived from the finish time, so pushing that time back is how an open
 * popup holds the bar.
 */
#include "screens/Loading.h"

#include <string>

#include "game/SceneHelpers.h"
#include "platform/core/World.h"

namespace Qor {

void Loading::describe(platform::ClassBuilder<Loading>& c) {
    c.field("disableAtCompletion", &Loading::disableAtCompletion)
        .field("loadingPopups", &Loading::loadingPopups)
        .field("showPopup", &Loading::showPopup)
        .field("popupShowed", &Loading::popupShowed)
        .field("showIntAd", &Loading::showIntAd);
    // The scene's list goes straight into the event's bindings, which disableLoading() does not
    // clear.
    nestedField<std::vector<std::string>>(
        c, "eventAfterLoading", [](Loading & l) -> auto& { return l.eventAfterLoading.bindings; });
    c.field("totalLoadingTime", &Loading::totalLoadingTime)
        .field("slider", &Loading::slider)
        .field("percentageText", &Loading::percentageText)
        .op("disableLoading", &Loading::disableLoading)
        .op("closePopup", &Loading::closePopup);
}

void Loading::onEnable() {
    // Drops the popup of an earlier run, so a run without popups cannot show it.
    chosenPopup_.reset();
    // With no popups there is nothing to draw: the run goes on as without one.
    if (showPopup && !loadingPopups.empty()) {
        popupIndex = world().random().range(0, static_cast<int>(loadingPopups.size()));
        chosenPopup_ = loadingPopups[static_cast<size_t>(popupIndex)];
    }
    timeToFinishLoadingAt_ = world().time().realtimeSinceStartup() + totalLoadingTime;
    popupShowed = false;
    platform::Ref<Loading> self(this);
    eventAfterLoading.addListener([self] {
        if (auto* l = self.get()) l->disableLoading();
    });
    startRoutine(run());
}

platform::Routine Loading::run() {
    isLoading = true;
    const auto now = [this] { return world().time().realtimeSinceStartup(); };
    while (now() < timeToFinishLoadingAt_) {
        co_await platform::WaitRealSeconds{0.01};
        auto* popup = chosenPopup_.get();
        // Uses the time from the previous pass. popupShowed keeps a closed popup from opening
        // again, and if both flags are set the ad branch wins.
        if (timeElapsed_ >= totalLoadingTime * 0.5f && (showPopup || showIntAd) &&
            !(popup && popup->activeSelf()) && !popupShowed) {
            if (showIntAd) {
                world().log().info("show Int Ad");
                if (!splashAdDone) splashAdDone = true;
            } else if (popup) {
                popup->setActive(true);
            }
            popupShowed = true;
        }
        // While the popup is open the bar holds at one half; the rest runs once it closes.
        if (showPopup && popup && popup->activeSelf())
            timeToFinishLoadingAt_ = now() + totalLoadingTime * 0.5;
        // Started at 10 with a total of 4, the finish is 14, so at 11 the elapsed time is 1 and
        // the ratio 0.25. A popup open at 20 moves the finish to 22, which holds the elapsed time
        // at 2.
        timeElapsed_ = static_cast<float>(now() + totalLoadingTime - timeToFinishLoadingAt_);
        const float ratio = totalLoadingTime > 0 ? timeElapsed_ / totalLoadingTime : 1.f;
        setSlider(ratio);
        if (auto* text = percentageText.get())
            text->setText(std::to_string(static_cast<int>(sliderValue(ratio) * 100)));
    }
    eventAfterLoading.invoke(*this);
    // disableLoading() has just set the bar to 0; this leaves it full.
    setSlider(1);
    isLoading = false;
}

void Loading::disableLoading() {
    if (disableAtCompletion) gameObject().setActive(false);
    setSlider(0);
    // run() tests this before recomputing it, so a leftover value would trigger the halfway step
    // on the next run's first pass.
    timeElapsed_ = 0;
    eventAfterLoading.removeAllListeners();
}

void Loading::onDisable() {
    setSlider(0);
}

void Loading::closePopup() {
    // run() sees the popup inactive on its next pass and stops moving the finish time.
    game::setActive(chosenPopup_, false);
}

void Loading::setSlider(float value) {
    if (auto* s = slider.get()) s->setValue(value);
}

float Loading::sliderValue(float fallback) const {
    auto* s = slider.get();
    return s ? s->normalizedValue() : fallback;
}

}  // namespace Qor
