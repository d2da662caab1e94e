/*
 * Turns accumulated look input into two rotations: yaw on the player's own transform, and pitch
 * with recoil, offsets and sway on the camera's. awake() captures both starting rotations,
 * update() advances the angles and drains the disturbances, and apply() rebuilds each rotation
 * from its captured base, so no error piles up from frame to frame. Kick() and
 * CameraRotationOffset() only add to values that update() later settles.
 */
#include "combat/FPSController.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/RenderComponents.h"

namespace combat {

void FPSController::describe(platform::ClassBuilder<FPSController>& c) {
    c.field("FPSCamera", &FPSController::FPSCamera)
        .field("lookSpeed", &FPSController::lookSpeed)
        .field("minPitch", &FPSController::minPitch)
        .field("maxPitch", &FPSController::maxPitch)
        .field("yawLimit", &FPSController::yawLimit)
        .field("swayAmount", &FPSController::swayAmount)
        .field("swaySpeed", &FPSController::swaySpeed)
        .field("breathRate", &FPSController::breathRate)
        .field("recoilReturn", &FPSController::recoilReturn)
        .field("kickScale", &FPSController::kickScale)
        .field("offsetScale", &FPSController::offsetScale);
}

void FPSController::awake() {
    motor_ = getComponent<CharacterMotor>();
    // A camera on this same object is passed over, since yaw and pitch would then overwrite one
    // another on a single transform.
    if (!FPSCamera)
        if (auto* cam = gameObject().getComponentInChildren<platform::Camera>(true))
            if (&cam->gameObject() != &gameObject()) FPSCamera = &cam->gameObject();
    baseYaw_ = transform().localRotation();
    if (FPSCamera) baseCamera_ = FPSCamera->transform().localRotation();
}

void FPSController::update() {
    const float dt = static_cast<float>(world().time().deltaTime);
    const float step = lookSpeed * sensitivity;
    // Mouse right turns right: a positive yaw about +Y turns the view left.
    yaw_ -= mouseDirection.x * step;
    pitch_ += mouseDirection.y * step;
    pitch_ = std::clamp(pitch_, minPitch, maxPitch);
    if (yawLimit > 0) yaw_ = std::clamp(yaw_, -yawLimit, yawLimit);

    // Breath follows its target smoothly, so letting go of the breath does not jerk the aim.
    breath_ += (breathHolderValtarget - breath_) * std::min(1.0f, breathRate * dt);
    // The cap at 1 keeps a long frame from overshooting zero: at recoilReturn 5, a 0.02 s frame
    // removes a tenth, and 0.2 s or more removes everything.
    const float settle = std::min(1.0f, recoilReturn * dt);
    kick_ -= kick_ * settle;
    offset_ -= offset_ * settle;
    swayClock_ += dt;
    apply();
}

void FPSController::apply() {
    transform().setLocalRotation(baseYaw_ * glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)));
    if (!FPSCamera) return;
    float swayX = 0, swayY = 0;
    if (noise) {
        // Two slow sines out of step trace a lazy figure; holding breath fades it out.
        const double t = swayClock_ * swaySpeed * 2 * 3.14159265358979;
        // Sideways sway runs at half the vertical rate: at swaySpeed 0.7 it takes about 2.9 s a
        // cycle against 1.4 s.
        swayX = static_cast<float>(std::sin(t * 0.5)) * swayAmount * breath_;
        swayY = static_cast<float>(std::sin(t)) * swayAmount * 0.6f * breath_;
    }
    // Recoil joins in after pitch_ was clamped, so a kick may pass maxPitch for a moment and the
    // aim still returns to pitch_.
    const glm::vec3 e =
        glm::radians(glm::vec3(pitch_ + kick_ + swayY + offset_.x, swayX + offset_.y, offset_.z));
    const glm::quat look = glm::angleAxis(e.y, glm::vec3(0, 1, 0)) *
                           glm::angleAxis(e.x, glm::vec3(1, 0, 0)) *
                           glm::angleAxis(e.z, glm::vec3(0, 0, 1));
    FPSCamera->transform().setLocalRotation(baseCamera_ * look);
}

void FPSController::Kick(float power) {
    kick_ += power * kickScale;
}

void FPSController::CameraRotationOffset(const glm::vec3& offset) {
    offset_ += offset * offsetScale;
}

void FPSController::ShowGunView(platform::GameObject& gun, bool visible) {
    for (auto* r : gun.getComponentsInChildren<platform::MeshRenderer>(true)) r->visible = visible;
}

}  // namespace combat
