#pragma once
// The alternative single-canvas main menu: one normal canvas, a settings strip that slides
// over it, an information canvas and an exit canvas, and a loading cover over the menu for
// the first 5 s after launch. Its Play goes straight to mission selection and its Store
// button to the store. It shows no ads and logs no analytics. The switches follow the same
// rules as MenuController's.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Animator;
}

namespace frontend {

class menu : public platform::Component {
    KV_COMPONENT(menu)
  public:
    platform::Ref<platform::GameObject> NormalCanvas;
    platform::Ref<platform::GameObject> loadingTex;
    platform::Ref<platform::GameObject> exitDialogueCanvas;
    platform::Ref<platform::GameObject> informationCanvas;
    platform::Ref<platform::GameObject> SoundOnGO, SoundOffGO, MusicOnGO, MusicOffGO;
    platform::Ref<platform::GameObject> BGMusicGO;
    platform::SoundRef buttonClick;
    static inline bool firstTimeGameStart = true;  // true until this menu first opens in a run
    platform::Ref<platform::GameObject> swipeGO;
    platform::Ref<platform::Animator> fader;  // declared for a fade; nothing drives it
    platform::Ref<platform::GameObject> moreAppsGO, shareGO, InfoGO;

    static void describe(platform::ClassBuilder<menu>& c);
    void awake() override;
    void start() override;
    void update() override;

    void PlayClicked();
    void StoreBtnClicked();
    void settingsClicked();
    void SettingOff();
    void InfoClicked();
    void InfoBackPressed();
    void ToggleSound();
    void ToggleMusic();
    void ShareClicked();
    void MoreAppsClicked();
    void YesQuit();
    void NoQuit();
    void loadingDone();
    void clickSound();

    bool quitShown() const { return isQuit; }
    bool infoShown() const { return isInfo; }
    bool escAllowed() const { return EscPressAllowed; }
    bool settingsOut() const { return settingAreOn; }
    bool soundSwitch() const { return SoundOn; }
    bool musicSwitch() const { return MusicOn; }

  private:
    bool isQuit = false;
    bool SoundOn = false, MusicOn = false;
    bool isInfo = false;
    bool EscPressAllowed = false;
    bool settingAreOn = false;
};

}  // namespace frontend
