#pragma once
// The framework's typed view of the profile store. Switches are the integers 1 and 0; the
// level keys have the game mode appended in decimal; the cash is the float "cash" (the same
// entry the game's targets pay into as an integer). Writes are left to the store's own
// end-of-frame commit.
//
// The component itself only carries the settings panel's two switches: it shows the stored
// state on its first frame and writes what the player sets.
#include "platform/core/Component.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Selectables.h"

namespace Qor {

class PrefsManager : public platform::Component {
    KV_COMPONENT(PrefsManager)
  public:
    using Prefs = platform::Prefs;

    static bool isPrivacyAccepted(const Prefs& p);
    static void savePrivacyAccepted(Prefs& p, bool accepted);
    static bool isSoundOn(const Prefs& p);
    static void saveSoundOn(Prefs& p, bool on);
    static bool isMusicOn(const Prefs& p);
    static void saveMusicOn(Prefs& p, bool on);
    static void saveHighestUnlockedLevelOfCurrentMode(Prefs& p, int mode, int level);
    static int GetHighestUnlockedLevelOfCurrentMode(const Prefs& p, int mode);  // 0-based
    static void saveCurrentSelectedLevelOfCurrentMode(Prefs& p, int mode, int level);
    static int getCurrentSelectedLevelOfCurrentMode(const Prefs& p, int mode);
    static void saveCurrentControlType(Prefs& p, int index);
    static int getCurrentControlType(const Prefs& p);
    static float getCashValue(const Prefs& p);
    static void addCash(Prefs& p, float amount);
    // Wipes the whole profile, the game's coins and cleared missions too: no control of
    // the game is bound to it.
    static void deleteAllPreferences(Prefs& p);

    // The settings panel's switches (optional).
    platform::Ref<platform::Toggle> soundToggle, musicToggle;

    static void describe(platform::ClassBuilder<PrefsManager>& c);
    void start() override;
    void setSoundOn(bool on);
    void setMusicOn(bool on);
};

}  // namespace Qor
