/*
 * Loads the sound and music switches from the profile store and writes them back. openSwitches
 * runs openOne for each switch and saves once for both, while storeSwitch saves a single change.
 * Without a store neither does anything, so the caller's flags and faces stay as they were.
 */
#include "frontend/MenuSwitches.h"

#include "game/ProfileKeys.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace frontend {

using game::CapitalFlag::kFalse;
using game::CapitalFlag::kTrue;
namespace keys = game::ProfileKeys;

namespace {

void openOne(platform::Prefs& prefs, std::string_view key, bool& field, const ObjectRef& onFace,
             const ObjectRef& offFace) {
    // An empty stored text counts as never stored. The value written is read back below, so the
    // same branch sets the faces.
    if (prefs.getString(key).empty()) {
        prefs.setString(key, kTrue);
        field = true;
    }
    const std::string stored = prefs.getString(key);
    if (stored == kTrue) {
        field = true;
        setActive(offFace, false);
        setActive(onFace, true);
    } else if (stored == kFalse) {
        field = false;
        setActive(onFace, false);
        setActive(offFace, true);
    }
}

}  // namespace

void openSwitches(platform::World& world, bool& sound, bool& music, const SwitchFaces& faces) {
    auto* prefs = prefsOf(world);
    if (!prefs) return;
    openOne(*prefs, keys::SoundOn, sound, faces.soundOn, faces.soundOff);
    openOne(*prefs, keys::MusicOn, music, faces.musicOn, faces.musicOff);
    prefs->save();
}

void storeSwitch(platform::World& world, bool musicSwitch, bool on) {
    auto* prefs = prefsOf(world);
    if (!prefs) return;
    prefs->setString(musicSwitch ? keys::MusicOn : keys::SoundOn, game::CapitalFlag::text(on));
    prefs->save();
}

}  // namespace frontend
