#pragma once
// The main menu of "MainMenu_New": four panels (main, settings, information, exit) shown one
// at a time, the sound and music switches, sharing, store links and quitting. Play fades to
// black, hides the banner and opens the store a second later.
//
// The two switches live in the profile as "SoundOn" / "MusicOn" ("True" / "False") and are
// saved the moment they change, so quitting at any point keeps the last choice. The first
// frame writes "True" for a switch never stored, and saves.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace frontend {

class MenuController : public platform::Component {
    KV_COMPONENT(MenuController)
  public:
    platform::SoundRef buttonClick;
    platform::Ref<platform::GameObject> mainMenuPanel;
    platform::Ref<platform::GameObject> settingPanel;
    platform::Ref<platform::GameObject> lineUpGO,
        lineDownGO;  // animators "LineUpMenu_Anim", "LineDown_Anim"
    std::vector<platform::Ref<platform::GameObject>>
        forFaderAnimationGO;                          // animators "MenuSettingBtnFade_Anim"
    platform::Ref<platform::GameObject> settingText;  // animator "SettingsAnim"
    platform::Ref<platform::GameObject> SoundOnGO, SoundOffGO;
    platform::Ref<platform::GameObject> MusicOnGO, MusicOffGO;
    platform::Ref<platform::GameObject> BGMusicGO;  // enabled exactly while music is on
    static inline bool firstTimeGameStart = true;   // kept for the scene's sake; nothing reads it
    platform::Ref<platform::GameObject> infoPanel;
    platform::Ref<platform::GameObject> ExitPanel;
    platform::Ref<platform::GameObject> TransitionSoundsetting,
        TransitionSoundexit;                        // on exactly while sound is on
    static inline bool callAdmobInt = true;         // cleared by the first LoadStore of the run
    platform::Ref<platform::GameObject> FadeOutGO;  // fade from black as the menu opens
    platform::Ref<platform::GameObject> FadeInGO;   // fade to black on Play

    static void describe(platform::ClassBuilder<MenuController>& c);
    void start() override;
    void update() override;

    // Buttons.
    void PlayClicked();
    void LoadStore();
    void settingsClicked();
    void SettingsOff();
    void infoClicked();
    void InfoCancelClicked();
    void ToggleSound();
    void ToggleMusic();
    void ShareClicked();
    void shareAlternative();
    void MoreAppsClicked();
    void gotoFenmoor();
    void gotoSkyrell();
    void ExitDialogueShow();
    void YesQuit();
    void NoQuit();
    void showAds();
    void animationReverse() {}
    void clickSound();
    void FadeOutGOOff();
    void MusicSoundAnimatorOn();
    void animationForward();

    bool soundSwitch() const { return SoundOn; }
    bool musicSwitch() const { return MusicOn; }

  private:
    void showFaces();
    bool SoundOn = true;
    bool MusicOn = true;
    bool isQuit = false;     // declared by the menu's design; unused
    bool isSetting = false;  // declared by the menu's design; unused
};

}  // namespace frontend
