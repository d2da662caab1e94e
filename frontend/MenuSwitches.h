#pragma once
// The sound and music switches as both menus read and write them. A switch is stored as
// "True" / "False" under "SoundOn" / "MusicOn" and saved at once.
#include "frontend/FrontendCommon.h"

namespace frontend {

struct SwitchFaces {
    ObjectRef soundOn, soundOff, musicOn, musicOff;
};

// Opening a menu: a switch never stored becomes "True" (and its field true); a stored "True"
// or "False" sets the field and shows its face; any other text leaves the field as it is.
// Then the store is saved.
void openSwitches(platform::World& world, bool& sound, bool& music, const SwitchFaces& faces);

// Writes one switch and saves the store.
void storeSwitch(platform::World& world, bool musicSwitch, bool on);

}  // namespace frontend
