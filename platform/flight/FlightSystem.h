#pragma once
// An aircraft's flight: a simple, forgiving model that moves the object's transform itself
// (no rigid body), so flights are cheap and the same commands give the same path.
//
// Commands are latched for one frame and applied after the frame's updates (lateUpdate), so
// a controller or a pilot script may give them in its update in any order:
//   AxisControl({roll, pitch})  each -1..1: roll right, nose up
//   TurnControl(-1 or +1)       rudder: yaw left or right
//   SpeedUp()                   throttle to SpeedMax this frame (otherwise back to cruise)
//
// The model: the nose turns at PitchRate/RollRate/YawRate degrees a second; a bank turns the
// heading (BankTurnRate at 90 degrees of bank); with no roll command the wings level
// themselves; speed eases toward its target, bleeds in a climb and builds in a dive; below
// SpeedMin the aircraft sinks. It never flies lower than Floor over the ground: the nose is
// lifted near it.
// Units: metres, seconds, degrees.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform::flight {

class FlightSystem : public Component {
    KV_COMPONENT(FlightSystem)
  public:
    float Speed = 70;  // current, m/s
    float CruiseSpeed = 70;
    float SpeedMin = 40, SpeedMax = 130;
    float Acceleration = 30;  // m/s² toward the target speed
    float PitchRate = 55, RollRate = 140, YawRate = 25;
    float BankTurnRate = 55;  // heading change at full bank
    float LevelRate = 1.5f;   // how quickly the wings level with no roll command (1/s)
    float Floor = 12;         // lowest height above the ground (y = 0 without GroundLayers)
    int GroundLayers = 0;     // layer bits of the colliders that are ground (hills, ridges)
    float Ceiling = 600;
    // Beyond this horizontal distance from the origin the aircraft turns back on its own (the
    // edge of the map); 0 for no edge.
    float Bounds = 0;
    bool Active = true;

    static void describe(ClassBuilder<FlightSystem>& c);

    void AxisControl(glm::vec2 rollPitch);
    void TurnControl(float direction);
    void SpeedUp();
    // Pilot aid for scripts: the commands that turn the nose toward a world direction, banking
    // into the turn (given as AxisControl/TurnControl for this frame).
    void SteerTowards(const glm::vec3& worldDirection);

    glm::vec3 velocity() const { return velocity_; }
    // Bank angle in degrees: positive with the right wing down.
    float bank() const;

    void lateUpdate() override;

  private:
    float groundHeight(const glm::vec3& at) const;
    glm::vec2 axis_{0};
    float turn_ = 0;
    bool boost_ = false;
    glm::vec3 velocity_{0};
};

}  // namespace platform::flight
