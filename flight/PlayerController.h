#pragma once
// Turns the player's input into flight commands, each frame while Active:
//   the look axes "Mouse X"/"Mouse Y" (mouse, or a touch pad) and the stick axes
//   "Horizontal"/"Vertical" (A/D roll, W/S pitch: W puts the nose down, as a stick pushed
//   forward; or the on-screen stick) go to axis control;
//   Q/E (or the buttons "TurnLeft"/"TurnRight") turn; left shift (or "Boost") speeds up;
//   "Fire1" (left button, or the fire button) or space launches the current weapon;
//   R or Tab switches weapon; C changes the camera view.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform::flight {
class FlightSystem;
}

namespace flight {

class PlayerController : public platform::Component {
    KV_COMPONENT(PlayerController)
  public:
    bool Active = true;
    float MouseSensitivity = 0.25f;  // axis units per unit of "Mouse X"/"Mouse Y"

    static void describe(platform::ClassBuilder<PlayerController>& c);
    void start() override;
    void update() override;

  private:
    platform::Ref<platform::flight::FlightSystem> flight_;
};

}  // namespace flight
