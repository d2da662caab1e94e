#pragma once
// The loading screen. Enabling its object starts a run: a bar that fills over
// totalLoadingTime seconds of real time (so it moves while the game is paused), and at the
// end one firing of eventAfterLoading, after which the event's run-time listeners are gone.
// Halfway through it can show one of its popups and hold there while the popup is open,
// or (showIntAd) take the ad branch, which only logs.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "screens/CustomEvent.h"

namespace Qor {

class Loading : public platform::Component {
    KV_COMPONENT(Loading)
  public:
    bool disableAtCompletion = true;  // deactivate the loading object when a run ends
    std::vector<platform::Ref<platform::GameObject>> loadingPopups;  // one is drawn per run
    bool showPopup = false;
    bool popupShowed = false;  // the halfway step ran in this run
    bool showIntAd = false;
    customEvent eventAfterLoading;
    float totalLoadingTime = 4;  // seconds
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::Text> percentageText;

    static inline bool isLoading = false;  // a run is in progress (stays set if one is cut off)
    static inline int popupIndex = 0;      // the popup drawn last
    static inline bool splashAdDone = false;

    static void describe(platform::ClassBuilder<Loading>& c);
    void onEnable() override;
    void onDisable() override;

    // The last listener of every run.
    void disableLoading();
    // For the popups' close buttons: hides the popup of this run.
    void closePopup();

    float timeElapsed() const { return timeElapsed_; }
    platform::GameObject* chosenPopup() const { return chosenPopup_.get(); }

  private:
    platform::Routine run();
    void setSlider(float value);
    float sliderValue(float fallback) const;

    platform::Ref<platform::GameObject> chosenPopup_;
    double timeToFinishLoadingAt_ = 0;
    float timeElapsed_ = 0;
};

}  // namespace Qor
