#pragma once
// The player's key bindings: every action the game reads from the keyboard or mouse, the
// key it has always had, and the one the player chose ("Bind.<action>" in the profile).
// A key is a key name as the input service files it ("r", "space", "left shift") or a
// mouse button, "mouse 0" (left), "mouse 1" (right), "mouse 2" (middle). The sniper's
// actions and the flight's are bound apart: the same key may serve one of each.
//
//   if (game::actionDown(*input, prefs, "Reload")) holder->Reload();
#include <span>
#include <string>
#include <string_view>

#include "game/ProfileKeys.h"

namespace platform {
class Input;
}

namespace game {

struct Action {
    std::string_view id;     // "Bind.<id>" in the profile
    std::string_view label;  // what the settings page and the About text show
    std::string_view fallback;
    int group;  // 0 the sniper, 1 the flight
};

std::span<const Action> actions();
const Action* findAction(std::string_view id);

// The key the action answers to: the stored one, or its own while absent or empty.
std::string bindingOf(const Prefs& prefs, std::string_view id);
// The other action of the same group bound to `key`, or null.
const Action* boundElsewhere(const Prefs& prefs, std::string_view id, std::string_view key);
// Binds `key` to the action; an action of the same group that had it gets the action's old
// key (the swap the player said yes to). Unknown actions and empty keys change nothing.
void bind(Prefs& prefs, std::string_view id, std::string_view key);
void resetBindings(Prefs& prefs);  // every action back to its own key

// "LEFT MOUSE", "SPACE", "R": a key as the player reads it.
std::string keyLabel(std::string_view key);
// The short form the on-screen controls show in brackets: "click", "right", "R", "Esc",
// "Space", "Left Shift".
std::string shortKeyLabel(std::string_view key);
// One line per action, "FIRE: LEFT MOUSE", for the About text: the actions of `group` (0 the
// sniper, 1 the flight), or all of them.
std::string bindingsText(const Prefs& prefs, int group = -1);

// Reading an action through its binding.
bool actionHeld(const platform::Input& input, const Prefs* prefs, std::string_view id);
bool actionDown(const platform::Input& input, const Prefs* prefs, std::string_view id);
bool actionUp(const platform::Input& input, const Prefs* prefs, std::string_view id);
// The first key or mouse button that went down this frame, as a binding; "" if none.
std::string keyPressedNow(const platform::Input& input);

// Fire and scope are the input's "Fire1" / "Fire2" buttons, which the on-screen controls
// and scripts press too: a binding redefines the button, no binding leaves it as it is.
void applyButtonBindings(platform::Input& input, const Prefs& prefs);

}  // namespace game
