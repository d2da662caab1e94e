/*
 * Runs a four-panel main menu in which the active panel itself is the state: update and the
 * handlers read or swap panels and keep no separate record. start loads the switches, brings their
 * faces and sound objects in line, and asks for the banner. Play raises a fade and reaches the
 * store through a delayed LoadStore. The switch faces have animators that the toggles turn off and
 * the ways out of the settings panel turn on again.
 */
#include "frontend/MenuController.h"

#include "ads/AdsAdopter.h"
#include "ads/AdsManager1.h"
#include "frontend/FrontendCommon.h"
#include "frontend/MenuSwitches.h"
#include "frontend/SelectionLevel.h"
#include "frontend/StoreLinks.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/sdk/AndroidBridge.h"
#include "platform/sdk/ShareSheet.h"

namespace frontend {

void MenuController::describe(platform::ClassBuilder<MenuController>& c) {
    using M = MenuController;
    c.field("buttonClick", &M::buttonClick)
        .field("mainMenuPanel", &M::mainMenuPanel)
        .field("settingPanel", &M::settingPanel)
        .field("lineUpGO", &M::lineUpGO)
        .field("lineDownGO", &M::lineDownGO)
        .field("forFaderAnimationGO", &M::forFaderAnimationGO)
        .field("settingText", &M::settingText)
        .field("SoundOnGO", &M::SoundOnGO)
        .field("SoundOffGO", &M::SoundOffGO)
        .field("MusicOnGO", &M::MusicOnGO)
        .field("MusicOffGO", &M::MusicOffGO)
        .field("BGMusicGO", &M::BGMusicGO)
        .field("infoPanel", &M::infoPanel)
        .field("ExitPanel", &M::ExitPanel)
        .field("TransitionSoundsetting", &M::TransitionSoundsetting)
        .field("TransitionSoundexit", &M::TransitionSoundexit)
        .field("FadeOutGO", &M::FadeOutGO)
        .field("FadeInGO", &M::FadeInGO);
    // LoadStore and FadeOutGOOff are started through invoke by these names, so a rename has to
    // reach both places.
    c.op("PlayClicked", &M::PlayClicked)
        .op("LoadStore", &M::LoadStore)
        .op("settingsClicked", &M::settingsClicked)
        .op("SettingsOff", &M::SettingsOff)
        .op("infoClicked", &M::infoClicked)
        .op("InfoCancelClicked", &M::InfoCancelClicked)
        .op("ToggleSound", &M::ToggleSound)
        .op("ToggleMusic", &M::ToggleMusic)
        .op("ShareClicked", &M::ShareClicked)
        .op("shareAlternative", &M::shareAlternative)
        .op("MoreAppsClicked", &M::MoreAppsClicked)
        .op("gotoFenmoor", &M::gotoFenmoor)
        .op("gotoSkyrell", &M::gotoSkyrell)
        .op("ExitDialogueShow", &M::ExitDialogueShow)
        .op("YesQuit", &M::YesQuit)
        .op("NoQuit", &M::NoQuit)
        .op("showAds", &M::showAds)
        .op("animationReverse", &M::animationReverse)
        .op("clickSound", &M::clickSound)
        .op("FadeOutGOOff", &M::FadeOutGOOff);
}

void MenuController::start() {
    // A mission may have left the listener paused.
    if (auto* audio = world().service<platform::Audio>()) audio->setPaused(false);
    // Fills SoundOn and MusicOn from the store, so it must run before showFaces reads them.
    // Without a store both keep their initial true.
    openSwitches(world(), SoundOn, MusicOn, {SoundOnGO, SoundOffGO, MusicOnGO, MusicOffGO});
    showFaces();
    invoke("FadeOutGOOff", 1.0);
    ads::AdsManager1::requestBannerShow();
    ads::AdsAdopter::logEvent("game_started");
}

// Sets what openSwitches leaves alone, the two transition sounds and the music object, and sets
// the faces again from the flags. Each pair then shows one face even when the stored text is
// neither "True" nor "False" and openSwitches has touched neither.
void MenuController::showFaces() {
    setActive(SoundOnGO, SoundOn);
    setActive(SoundOffGO, !SoundOn);
    setActive(MusicOffGO, !MusicOn);
    setActive(MusicOnGO, MusicOn);
    setActive(TransitionSoundsetting, SoundOn);
    setActive(TransitionSoundexit, SoundOn);
    setActive(BGMusicGO, MusicOn);
}

void MenuController::update() {
    if (!backKeyReleased(world())) return;
    const bool main = activeSelf(mainMenuPanel), settings = activeSelf(settingPanel),
               info = activeSelf(infoPanel), exit = activeSelf(ExitPanel);
    // Each bool counts as 0 or 1, so main and settings both active give 2 and the press is
    // ignored.
    const int shown = main + settings + info + exit;
    if (shown != 1) return;  // none, or a mix mid-transition: the key waits for a clear state
    if (settings) {
        // The same way out as SettingsOff, including turning the face animators back on.
        MusicSoundAnimatorOn();
        setActive(settingPanel, false);
        setActive(mainMenuPanel, true);
    } else if (info) {
        InfoCancelClicked();
    } else if (main) {
        ExitDialogueShow();
        world().log().info("Show exit dialogue");
    } else {
        // Exactly one panel is active and the other three are ruled out, so this is the exit
        // panel. Unlike NoQuit, it plays no click.
        setActive(ExitPanel, false);
        setActive(mainMenuPanel, true);
    }
}

void MenuController::clickSound() {
    frontend::clickSound(*this, buttonClick);
}

void MenuController::FadeOutGOOff() {
    setActive(FadeOutGO, false);
}

void MenuController::PlayClicked() {
    clickSound();
    SelectionLevel::imageCount = 1;
    setActive(FadeInGO, true);
    ads::AdsManager1::requestBannerHide();
    invoke("LoadStore", 1.0);
}

void MenuController::LoadStore() {
    if (callAdmobInt) callAdmobInt = false;
    world().loadScene("Store");
}

// Starts the settings animations by name; the strings must match the names the animators use.
void MenuController::animationForward() {
    playAnimator(lineUpGO, "LineUpMenu_Anim");
    playAnimator(lineDownGO, "LineDown_Anim");
    playAnimator(settingText, "SettingsAnim");
    for (auto& o : forFaderAnimationGO) playAnimator(o, "MenuSettingBtnFade_Anim");
}

void MenuController::settingsClicked() {
    clickSound();
    animationForward();
    setActive(mainMenuPanel, false);
    setActive(settingPanel, true);
}

// Undoes the disabling done by ToggleSound and ToggleMusic. The back key, SettingsOff and
// infoClicked all call it as the settings panel closes, so the faces can animate at the next
// opening.
void MenuController::MusicSoundAnimatorOn() {
    for (auto* face : {&MusicOffGO, &MusicOnGO, &SoundOnGO, &SoundOffGO})
        setAnimatorEnabled(*face, true);
}

void MenuController::SettingsOff() {
    MusicSoundAnimatorOn();
    setActive(settingPanel, false);
    setActive(mainMenuPanel, true);
}

void MenuController::infoClicked() {
    clickSound();
    // Hides both the main and the settings panel so that one panel is left active; with two,
    // update would ignore the back key.
    setActive(mainMenuPanel, false);
    setActive(settingPanel, false);
    setActive(infoPanel, true);
    MusicSoundAnimatorOn();
}

// Leads back to the settings panel, not the main one, so from the information panel the back key
// takes two presses to reach the main menu.
void MenuController::InfoCancelClicked() {
    clickSound();
    setActive(mainMenuPanel, false);
    setActive(infoPanel, false);
    setActive(settingPanel, true);
}

void MenuController::ToggleSound() {
    clickSound();  // before the flip: heard when switching off, silent when switching on
    SoundOn = !SoundOn;
    setActive(SoundOnGO, SoundOn);
    // With its animator off, a face is not driven by its animation until MusicSoundAnimatorOn
    // runs.
    setAnimatorEnabled(SoundOnGO, false);
    setAnimatorEnabled(SoundOffGO, false);
    setActive(SoundOffGO, !SoundOn);
    setActive(TransitionSoundsetting, SoundOn);
    setActive(TransitionSoundexit, SoundOn);
    storeSwitch(world(), false, SoundOn);
}

void MenuController::ToggleMusic() {
    clickSound();
    MusicOn = !MusicOn;
    setActive(MusicOffGO, !MusicOn);
    setActive(MusicOnGO, MusicOn);
    setAnimatorEnabled(MusicOffGO, false);
    setAnimatorEnabled(MusicOnGO, false);
    setActive(BGMusicGO, MusicOn);
    storeSwitch(world(), true, MusicOn);
}

void MenuController::ShareClicked() {
    clickSound();
    platform::shareLink(world(), links::kShareText, links::kGamePage);
}

// Builds an Android send intent through the Java bridge, in order: action, text type, subject and
// text. It then starts the intent from the player's current activity.
void MenuController::shareAlternative() {
    using platform::AndroidJavaClass;
    using platform::AndroidJavaObject;
    AndroidJavaClass intentClass(world(), std::string(AndroidJavaClass::kIntentClass));
    auto intent =
        std::make_shared<AndroidJavaObject>(world(), std::string(AndroidJavaClass::kIntentClass));
    intent->call("setAction", intentClass.getStaticString("ACTION_SEND"));
    intent->call("setType", "text/plain");
    intent->call("putExtra", intentClass.getStaticString("EXTRA_SUBJECT"),
                 std::string(links::kShareSubject));
    intent->call("putExtra", intentClass.getStaticString("EXTRA_TEXT"),
                 std::string(links::kShareIntentPage));
    AndroidJavaClass player(world(), std::string(AndroidJavaClass::kPlayerClass));
    // With no current activity the prepared intent is dropped and nothing opens.
    if (auto activity = player.getStaticObject("currentActivity"))
        activity->call("startActivity", intent);
}

void MenuController::MoreAppsClicked() {
    clickSound();
    platform::openUrl(world(), links::kDeveloperPage);
}

void MenuController::gotoFenmoor() {
    platform::openUrl(world(), links::kFenmoorPage);
}

void MenuController::gotoSkyrell() {
    platform::openUrl(world(), links::kSkyrellPage);
}

// Shared by the back key in update and the op of the same name; plays no click.
void MenuController::ExitDialogueShow() {
    setActive(mainMenuPanel, false);
    setActive(ExitPanel, true);
}

void MenuController::YesQuit() {
    clickSound();
    world().quit();
}

void MenuController::NoQuit() {
    clickSound();
    setActive(ExitPanel, false);
    setActive(mainMenuPanel, true);
}

void MenuController::showAds() {
    world().log().info("Show Ads Method Called");
}

}  // namespace frontend
