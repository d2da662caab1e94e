/*
 * Reads and writes the framework's settings, level progress and cash in the profile store. The
 * static functions work on the Prefs they are handed and keep nothing themselves; the component's
 * own methods fetch the world's store and pass it to them. The set operations save under the same
 * keys that start reads, so the panel shows the last choice.
 */
#include "screens/PrefsManager.h"

#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"

namespace Qor {

namespace K = game::ProfileKeys;
using game::IntSwitch::isOn;
using game::IntSwitch::value;

bool PrefsManager::isPrivacyAccepted(const Prefs& p) {
    return isOn(game::read(p, K::privacyAccepted));
}
void PrefsManager::savePrivacyAccepted(Prefs& p, bool accepted) {
    p.setInt(K::privacyAccepted, value(accepted));
}
bool PrefsManager::isSoundOn(const Prefs& p) {
    return isOn(game::read(p, K::frameworkSoundOn));
}
void PrefsManager::saveSoundOn(Prefs& p, bool on) {
    p.setInt(K::frameworkSoundOn, value(on));
}
bool PrefsManager::isMusicOn(const Prefs& p) {
    return isOn(game::read(p, K::frameworkMusicOn));
}
void PrefsManager::saveMusicOn(Prefs& p, bool on) {
    p.setInt(K::frameworkMusicOn, value(on));
}
// Stores the level as given, even when it is lower than the one on record; a caller that wants the
// highest kept has to compare first.
void PrefsManager::saveHighestUnlockedLevelOfCurrentMode(Prefs& p, int mode, int level) {
    p.setInt(K::highestUnlockedLevel(mode), level);
}
int PrefsManager::GetHighestUnlockedLevelOfCurrentMode(const Prefs& p, int mode) {
    // Each mode has its own entry, and one never written reads as 0.
    return p.getInt(K::highestUnlockedLevel(mode), 0);
}
void PrefsManager::saveCurrentSelectedLevelOfCurrentMode(Prefs& p, int mode, int level) {
    p.setInt(K::currentSelectedLevel(mode), level);
}
int PrefsManager::getCurrentSelectedLevelOfCurrentMode(const Prefs& p, int mode) {
    return p.getInt(K::currentSelectedLevel(mode), 0);
}
void PrefsManager::saveCurrentControlType(Prefs& p, int index) {
    p.setInt(K::currentControlType, index);
}
int PrefsManager::getCurrentControlType(const Prefs& p) {
    return game::read(p, K::currentControlType);
}
float PrefsManager::getCashValue(const Prefs& p) {
    return game::read(p, K::frameworkCash);
}
void PrefsManager::addCash(Prefs& p, float amount) {
    // A negative amount takes cash away: 100 with -30 leaves 70. No lower bound is applied, and
    // MenuManager::cash is not refreshed.
    p.setFloat(K::frameworkCash, getCashValue(p) + amount);
}
void PrefsManager::deleteAllPreferences(Prefs& p) {
    p.deleteAll();
}

void PrefsManager::describe(platform::ClassBuilder<PrefsManager>& c) {
    c.field("soundToggle", &PrefsManager::soundToggle)
        .field("musicToggle", &PrefsManager::musicToggle)
        .op("setSoundOn", &PrefsManager::setSoundOn)
        .op("setMusicOn", &PrefsManager::setMusicOn);
}

void PrefsManager::start() {
    auto* p = game::prefsOf(world());
    if (!p) return;
    // Set without notifying, so that showing the stored state isn't taken for a player's change
    // and saved again.
    if (auto* t = soundToggle.get()) t->setIsOnWithoutNotify(isSoundOn(*p));
    if (auto* t = musicToggle.get()) t->setIsOnWithoutNotify(isMusicOn(*p));
}

// Without a profile store the change is dropped.
void PrefsManager::setSoundOn(bool on) {
    if (auto* p = game::prefsOf(world())) saveSoundOn(*p, on);
}

void PrefsManager::setMusicOn(bool on) {
    if (auto* p = game::prefsOf(world())) saveMusicOn(*p, on);
}

}  // namespace Qor
