/*
 * Queues calls by name when a component starts: first one that switches on a fade object, later
 * one that asks the world for the next scene. The two splash classes load in the background and
 * keep the handle in asyncvar, which their timed loaders test before starting a load. The last
 * class takes its delay and scene name from its fields and keeps no handle. The strings given to
 * invoke are the op names registered in describe, so the two must be changed together.
 */
#include "frontend/SplashScreens.h"

#include <algorithm>

#include "ads/AdsAdopter.h"
#include "frontend/FrontendCommon.h"
#include "platform/core/World.h"

namespace frontend {

// --- PellixSplash ---------------------------------------------------------------------------

void PellixSplash::describe(platform::ClassBuilder<PellixSplash>& c) {
    c.field("fadeInGO", &PellixSplash::fadeInGO)
        .op("ShowFade", &PellixSplash::ShowFade)
        .op("LoadSplashScreen", &PellixSplash::LoadSplashScreen)
        .op("LoadLevel", &PellixSplash::LoadLevel);
}

void PellixSplash::start() {
    // The fade has 1.1 s (5.6 - 4.5) on screen before the next scene is requested.
    invoke("ShowFade", 4.5);
    invoke("LoadSplashScreen", 5.6);
}

void PellixSplash::ShowFade() {
    setActive(fadeInGO, true);
}

void PellixSplash::LoadSplashScreen() {
    if (!asyncvar) LoadLevel("SplashScreen");
}

// Has no guard of its own: a second direct call would start another load and replace the handle,
// so the test sits in LoadSplashScreen.
void PellixSplash::LoadLevel(const std::string& name) {
    asyncvar = world().loadSceneAsync(name);
}

// --- SplashScreen ---------------------------------------------------------------------------

void SplashScreen::describe(platform::ClassBuilder<SplashScreen>& c) {
    c.field("fadeOutGO", &SplashScreen::fadeOutGO)
        .op("ShowFade", &SplashScreen::ShowFade)
        .op("showSplashIntersititiall", &SplashScreen::showSplashIntersititiall)
        .op("LoadMainMenu", &SplashScreen::LoadMainMenu)
        .op("LoadLevel", &SplashScreen::LoadLevel);
}

void SplashScreen::start() {
    invoke("ShowFade", 3.0);
    invoke("showSplashIntersititiall", 8.0);
    invoke("LoadMainMenu", 8.5);
}

void SplashScreen::ShowFade() {
    setActive(fadeOutGO, true);
}

void SplashScreen::showSplashIntersititiall() {
    ads::AdsAdopter::showAdmobInterstitial();
}

void SplashScreen::LoadMainMenu() {
    if (!asyncvar) LoadLevel("MainMenu_New");
}

void SplashScreen::LoadLevel(const std::string& name) {
    asyncvar = world().loadSceneAsync(name);
}

// --- SplashLoadScene ------------------------------------------------------------------------

void SplashLoadScene::describe(platform::ClassBuilder<SplashLoadScene>& c) {
    c.field("loadTimer", &SplashLoadScene::loadTimer)
        .field("SceneName", &SplashLoadScene::SceneName)
        .field("faderBlackGO", &SplashLoadScene::faderBlackGO)
        .op("StartFadeIn", &SplashLoadScene::StartFadeIn)
        .op("LoadSceneAfter", &SplashLoadScene::LoadSceneAfter);
}

void SplashLoadScene::start() {
    // A timer under a second fades at once rather than in the past.
    invoke("StartFadeIn", std::max(0.0, static_cast<double>(loadTimer) - 1.0));
    // With loadTimer 5 the fade comes on at 4 s and the scene loads at 5 s; with 0.5 they fall at
    // 0 and 0.5 s.
    invoke("LoadSceneAfter", loadTimer);
}

void SplashLoadScene::StartFadeIn() {
    setActive(faderBlackGO, true);
}

void SplashLoadScene::LoadSceneAfter() {
    world().loadScene(SceneName);
}

}  // namespace frontend
