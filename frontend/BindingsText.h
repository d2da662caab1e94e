#pragma once
// Shows the player's current keys in its object's Text, one "FIRE: LEFT MOUSE" line per
// action: the About text's key list. Rewritten whenever a binding changes, so it is right
// after a rebind on the settings page.
#include <string>

#include "platform/core/Component.h"

namespace frontend {

class BindingsText : public platform::Component {
    KV_COMPONENT(BindingsText)
  public:
    int group = -1;          // the sniper's actions (0), the flight's (1), or every action (-1)
    std::string dropPrefix;  // taken off the front of each line (a column's own heading)

    static void describe(platform::ClassBuilder<BindingsText>& c);
    void onEnable() override;
    void update() override;
};

// Shows an action's key on its on-screen control ("RELOAD\n[R]") or on a Text ("KIT [H]"),
// `format` with "{key}" standing for the key's short form; a control that presses a key
// presses the action's, so a touch on it does what its label says after a rebind.
class KeyHint : public platform::Component {
    KV_COMPONENT(KeyHint)
  public:
    std::string action;  // an action of game/Bindings.h, e.g. "Reload"
    std::string format = "{key}";

    static void describe(platform::ClassBuilder<KeyHint>& c);
    void onEnable() override;
    void update() override;
};

}  // namespace frontend
