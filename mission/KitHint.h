#pragma once
// Tells a player with no health kits that they exist: the kit button only shows while he has
// some, and a fresh profile has none. The first time his health falls below `threshold` with
// no kit to take, `line` (a HUD line) shows for `showFor` seconds; and while he has none the
// failure menu's `failedLine` says where kits are sold. A player with kits sees neither: his
// kit button pulses instead (HealthHandler).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace mission {

class KitHint : public platform::Component {
    KV_COMPONENT(KitHint)
  public:
    platform::Ref<platform::GameObject> healthBar;   // horizontal scale = health
    platform::Ref<platform::GameObject> line;        // the HUD's line, off until due
    platform::Ref<platform::GameObject> failedLine;  // on the failure menu
    float threshold = 0.57f;                         // where the kit button would pulse
    float showFor = 5;                               // seconds of game time

    static void describe(platform::ClassBuilder<KitHint>& c);
    void start() override;
    void update() override;
    void HideLine();

    bool shown() const { return shown_; }

  private:
    int kits() const;
    bool shown_ = false;
};

}  // namespace mission
