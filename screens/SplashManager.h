#pragma once
// The loading splash: one run of its loading screen, an Audience Network interstitial
// asked to load 1.5 s in, then the app-open ad (or an interstitial when none is ready) and,
// half a second later, the main menu scene.
#include "platform/core/Component.h"
#include "screens/Loading.h"

namespace Qor {

class SplashManager : public platform::Component {
    KV_COMPONENT(SplashManager)
  public:
    static constexpr const char* kMainMenuScene = "MainMenu_New";

    platform::Ref<Loading> loading;

    static void describe(platform::ClassBuilder<SplashManager>& c);
    void awake() override;

    void nextLevel();
    void loadFbInterstitial();

  private:
    platform::Routine openMainMenu();
};

}  // namespace Qor
