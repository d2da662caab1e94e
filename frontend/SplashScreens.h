#pragma once
// The two timed splash scenes the game opens with, and a configurable timed loader.
//
//   PellixSplash   (the publisher's splash)  4.5 s fade on, 5.6 s load "SplashScreen"
//   SplashScreen   (the game's splash)       3 s fade on, 8 s interstitial, 8.5 s load
//   "MainMenu_New" SplashLoadScene                          fade on at loadTimer - 1 s, load
//   SceneName at loadTimer
//
// Times are game seconds from the component's first frame. None of them takes input. Each
// splash starts its background load at most once; the menu load never waits for the ad.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class AsyncLoad;
}

namespace frontend {

class PellixSplash : public platform::Component {
    KV_COMPONENT(PellixSplash)
  public:
    platform::Ref<platform::GameObject> fadeInGO;  // fade-to-black overlay, animates once enabled

    static void describe(platform::ClassBuilder<PellixSplash>& c);
    void start() override;

    void ShowFade();
    void LoadSplashScreen();
    void LoadLevel(const std::string& name);
    const std::shared_ptr<platform::AsyncLoad>& load() const { return asyncvar; }

  private:
    std::shared_ptr<platform::AsyncLoad> asyncvar;
};

class SplashScreen : public platform::Component {
    KV_COMPONENT(SplashScreen)
  public:
    platform::Ref<platform::GameObject> fadeOutGO;

    static void describe(platform::ClassBuilder<SplashScreen>& c);
    void start() override;

    void ShowFade();
    void showSplashIntersititiall();
    void LoadMainMenu();
    void LoadLevel(const std::string& name);
    const std::shared_ptr<platform::AsyncLoad>& load() const { return asyncvar; }

  private:
    std::shared_ptr<platform::AsyncLoad> asyncvar;
};

class SplashLoadScene : public platform::Component {
    KV_COMPONENT(SplashLoadScene)
  public:
    float loadTimer = 5;
    std::string SceneName;
    platform::Ref<platform::GameObject> faderBlackGO;

    static void describe(platform::ClassBuilder<SplashLoadScene>& c);
    void start() override;

    void StartFadeIn();
    void LoadSceneAfter();
};

}  // namespace frontend
