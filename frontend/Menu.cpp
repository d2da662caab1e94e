/*
 * Runs a main menu whose canvases, settings strip and switch faces are shown and hidden by flags
 * kept in the component. start loads the sound and music switches and then opens the menu, at once
 * or behind a loading cover, and loadingDone is what lets the back key through. After that update
 * and the button handlers change the same flags, so a handler that swaps canvases has to keep
 * isQuit or isInfo in step with what is on screen.
 */
#include "frontend/Menu.h"

#include "frontend/FrontendCommon.h"
#include "frontend/MenuSwitches.h"
#include "frontend/SelectionLevel.h"
#include "frontend/StoreLinks.h"
#include "game/ProfileKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/ShareSheet.h"

namespace frontend {

void menu::describe(platform::ClassBuilder<menu>& c) {
    c.field("NormalCanvas", &menu::NormalCanvas)
        .field("loadingTex", &menu::loadingTex)
        .field("exitDialogueCanvas", &menu::exitDialogueCanvas)
        .field("informationCanvas", &menu::informationCanvas)
        .field("SoundOnGO", &menu::SoundOnGO)
        .field("SoundOffGO", &menu::SoundOffGO)
        .field("MusicOnGO", &menu::MusicOnGO)
        .field("MusicOffGO", &menu::MusicOffGO)
        .field("BGMusicGO", &menu::BGMusicGO)
        .field("buttonClick", &menu::buttonClick)
        .field("swipeGO", &menu::swipeGO)
        .field("fader", &menu::fader)
        .field("moreAppsGO", &menu::moreAppsGO)
        .field("shareGO", &menu::shareGO)
        .field("InfoGO", &menu::InfoGO);
    // start passes "loadingDone" to invoke by name, so the name here and the one there must change
    // together.
    c.op("PlayClicked", &menu::PlayClicked)
        .op("StoreBtnClicked", &menu::StoreBtnClicked)
        .op("settingsClicked", &menu::settingsClicked)
        .op("SettingOff", &menu::SettingOff)
        .op("InfoClicked", &menu::InfoClicked)
        .op("InfoBackPressed", &menu::InfoBackPressed)
        .op("ToggleSound", &menu::ToggleSound)
        .op("ToggleMusic", &menu::ToggleMusic)
        .op("ShareClicked", &menu::ShareClicked)
        .op("MoreAppsClicked", &menu::MoreAppsClicked)
        .op("YesQuit", &menu::YesQuit)
        .op("NoQuit", &menu::NoQuit)
        .op("loadingDone", &menu::loadingDone)
        .op("clickSound", &menu::clickSound);
}

void menu::awake() {
    if (auto* audio = world().service<platform::Audio>()) audio->setPaused(false);
    // An existing balance is left alone; a new zero is covered by the save in openSwitches, which
    // start calls.
    if (auto* prefs = prefsOf(world()); prefs && !prefs->hasKey(game::ProfileKeys::TotalCash))
        prefs->setInt(game::ProfileKeys::TotalCash, 0);
}

void menu::start() {
    openSwitches(world(), SoundOn, MusicOn, {SoundOnGO, SoundOffGO, MusicOnGO, MusicOffGO});
    // Has to follow openSwitches, which fills in MusicOn.
    setActive(BGMusicGO, MusicOn);
    if (!firstTimeGameStart) {
        loadingDone();
    } else {
        // The flag is static, so reopening the menu in the same run skips the cover.
        firstTimeGameStart = false;
        invoke("loadingDone", 5.0);
    }
}

void menu::loadingDone() {
    setActive(loadingTex, false);
    setActive(NormalCanvas, true);
    EscPressAllowed = true;
}

void menu::update() {
    if (!EscPressAllowed || !backKeyReleased(world())) return;
    if (isInfo) {
        InfoBackPressed();
        return;
    }
    // With no information page open, the key toggles the exit dialogue: a second press closes it
    // again.
    isQuit = !isQuit;
    setActive(NormalCanvas, !isQuit);
    setActive(exitDialogueCanvas, isQuit);
}

void menu::clickSound() {
    frontend::clickSound(*this, buttonClick);
}

void menu::PlayClicked() {
    clickSound();
    SelectionLevel::imageCount = 1;
    world().loadScene("MissionSelection");
}

void menu::StoreBtnClicked() {
    clickSound();
    // While the settings strip is out, the button just closes it, and a second press opens the
    // store.
    if (settingAreOn) {
        SettingOff();
        return;
    }
    clickSound();
    world().loadScene("Store");
}

void menu::settingsClicked() {
    settingAreOn = !settingAreOn;
    if (!settingAreOn) {
        SettingOff();
        return;
    }
    setActive(swipeGO, true);
    // SettingOff hides both faces of both switches, so the right one of each pair is picked again
    // from the flags.
    setActive(SoundOnGO, SoundOn);
    setActive(SoundOffGO, !SoundOn);
    setActive(MusicOffGO, !MusicOn);
    setActive(MusicOnGO, MusicOn);
    setActive(moreAppsGO, true);
    setActive(shareGO, true);
    setActive(InfoGO, true);
}

void menu::SettingOff() {
    // Cleared here because StoreBtnClicked calls this without going through settingsClicked.
    settingAreOn = false;
    for (auto* o : {&moreAppsGO, &shareGO, &InfoGO, &SoundOnGO, &SoundOffGO, &MusicOnGO,
                    &MusicOffGO, &swipeGO})
        setActive(*o, false);
}

void menu::InfoClicked() {
    clickSound();
    isInfo = true;
    setActive(NormalCanvas, false);
    setActive(informationCanvas, true);
}

void menu::InfoBackPressed() {
    clickSound();
    isInfo = false;
    setActive(informationCanvas, false);
    setActive(NormalCanvas, true);
}

void menu::ToggleSound() {
    clickSound();
    SoundOn = !SoundOn;
    setActive(SoundOnGO, SoundOn);
    setActive(SoundOffGO, !SoundOn);
    storeSwitch(world(), false, SoundOn);
    world().log().info("ToggleSound");
}

void menu::ToggleMusic() {
    clickSound();
    MusicOn = !MusicOn;
    setActive(MusicOffGO, !MusicOn);
    setActive(MusicOnGO, MusicOn);
    setActive(BGMusicGO, MusicOn);
    storeSwitch(world(), true, MusicOn);
    world().log().info("ToggleMusic");
}

void menu::ShareClicked() {
    clickSound();
}

void menu::MoreAppsClicked() {
    clickSound();
    platform::openUrl(world(), links::kAltDeveloperPage);
}

void menu::YesQuit() {
    clickSound();
    world().quit();
}

void menu::NoQuit() {
    clickSound();
    // If this stayed true, the next back press would toggle it to false and hide the dialogue
    // instead of showing it.
    isQuit = false;
    setActive(exitDialogueCanvas, false);
    setActive(NormalCanvas, true);
}

}  // namespace frontend
