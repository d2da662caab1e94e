#pragma once
// The look motor of the sniper rig, on "Player". The sniper never walks: the motor only
// turns the player about the vertical (yaw) and its camera about its own right axis
// (pitch), and lays the rifle's recoil, roll offsets and breath sway over the camera.
//
// The controls write `mouseDirection` and `breathHolderValtarget` every frame; the rifle
// sets `sensitivity` and `noise` every frame from its scope state, and hands over recoil.
// Angles are degrees.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace combat {

// The kit's character motor. The sniper stands still, so only the boost multiplier the
// controls set while steadying the aim is kept.
class CharacterMotor : public platform::Component {
    KV_COMPONENT(CharacterMotor)
  public:
    float boostMults = 1;

    static void describe(platform::ClassBuilder<CharacterMotor>& c) {
        c.field("boostMults", &CharacterMotor::boostMults);
    }
};

class FPSController : public platform::Component {
    KV_COMPONENT(FPSController)
  public:
    // --- Scene fields ----------------------------------------------------------------------
    platform::Ref<platform::GameObject> FPSCamera;  // pitches; empty: the first child with a Camera
    float lookSpeed = 1.0f;  // degrees per unit of look axis at sensitivity 1
    float minPitch = -60, maxPitch = 60;
    float yawLimit = 0;         // degrees either side of the starting heading; 0 = all round
    float swayAmount = 0.12f;   // degrees of aim noise at full breath (0.6 m at 300 m)
    float swaySpeed = 0.7f;     // sway cycles a second
    float breathRate = 1.5f;    // how fast the breath follows its target, per second
    float recoilReturn = 5.0f;  // how fast recoil and roll offsets settle, per second
    float kickScale = 0.12f;    // degrees of pitch per unit of kick power
    float offsetScale = 0.1f;   // degrees per unit of a camera rotation offset (the bolt's roll)

    // --- Written by the controls and the rifle ---------------------------------------------
    glm::vec2 mouseDirection{0};      // look input this frame (x right, y up)
    float breathHolderValtarget = 1;  // 1 breathing, 0 holding breath (steady)
    float sensitivity = 1;            // the rifle's look sensitivity, scoped or not
    bool noise = false;               // aim sway on (the scope is up)

    static void describe(platform::ClassBuilder<FPSController>& c);

    void awake() override;
    void update() override;

    // Recoil: the view kicks up by `power` × kickScale degrees and settles back.
    void Kick(float power);
    // A pitch/yaw/roll offset (x offsetScale degrees) laid over the camera that settles back.
    void CameraRotationOffset(const glm::vec3& degrees);
    // Shows or hides every renderer under a rifle's object (the gun view while scoped).
    static void ShowGunView(platform::GameObject& gun, bool visible);

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    float breathHolderVal() const { return breath_; }
    CharacterMotor* characterMotor() const { return motor_.get(); }
    platform::GameObject* cameraObject() const { return FPSCamera.get(); }

  private:
    void apply();

    platform::Ref<CharacterMotor> motor_;
    glm::quat baseYaw_{1, 0, 0, 0};
    glm::quat baseCamera_{1, 0, 0, 0};
    float yaw_ = 0, pitch_ = 0;
    float breath_ = 1;
    float kick_ = 0;
    glm::vec3 offset_{0};
    double swayClock_ = 0;
};

}  // namespace combat
