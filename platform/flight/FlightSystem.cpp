#include "platform/flight/FlightSystem.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::flight {

namespace {
constexpr float kGravity = 9.81f;
float clamp1(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}
}  // namespace

void FlightSystem::describe(ClassBuilder<FlightSystem>& c) {
    c.field("Speed", &FlightSystem::Speed)
        .field("CruiseSpeed", &FlightSystem::CruiseSpeed)
        .field("SpeedMin", &FlightSystem::SpeedMin)
        .field("SpeedMax", &FlightSystem::SpeedMax)
        .field("Acceleration", &FlightSystem::Acceleration)
        .field("PitchRate", &FlightSystem::PitchRate)
        .field("RollRate", &FlightSystem::RollRate)
        .field("YawRate", &FlightSystem::YawRate)
        .field("BankTurnRate", &FlightSystem::BankTurnRate)
        .field("LevelRate", &FlightSystem::LevelRate)
        .field("Floor", &FlightSystem::Floor)
        .field("GroundLayers", &FlightSystem::GroundLayers)
        .field("Ceiling", &FlightSystem::Ceiling)
        .field("Bounds", &FlightSystem::Bounds)
        .field("Active", &FlightSystem::Active);
}

void FlightSystem::AxisControl(glm::vec2 rollPitch) {
    axis_ = {clamp1(axis_.x + rollPitch.x), clamp1(axis_.y + rollPitch.y)};
}

void FlightSystem::TurnControl(float direction) {
    turn_ = clamp1(turn_ + direction);
}

void FlightSystem::SpeedUp() {
    boost_ = true;
}

float FlightSystem::bank() const {
    return glm::degrees(std::asin(std::clamp(-transform().right().y, -1.0f, 1.0f)));
}

void FlightSystem::SteerTowards(const glm::vec3& worldDirection) {
    if (glm::length(worldDirection) < 1e-4f) return;
    const glm::vec3 local = glm::inverse(transform().rotation()) * glm::normalize(worldDirection);
    const float yawErr = std::atan2(local.x, -local.z);  // radians, target to the right > 0
    const float pitchErr = std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z));
    // Bank into the turn (up to 70 degrees), pull the nose onto the target in the wings' frame.
    const float wantBank = std::clamp(yawErr * 1.6f, -1.22f, 1.22f);
    const float haveBank = glm::radians(bank());
    AxisControl({clamp1((wantBank - haveBank) * 2.5f), clamp1(pitchErr * 3.0f)});
    TurnControl(clamp1(yawErr * 2.0f));
}

float FlightSystem::groundHeight(const glm::vec3& at) const {
    if (GroundLayers == 0) return 0;
    auto* physics = world().service<PhysicsWorld>();
    if (!physics) return 0;
    // From high above, so an aircraft that has sunk into a hill still finds its top.
    constexpr float kAbove = 1000;
    RaycastHit hit;
    if (physics->raycast(at + glm::vec3(0, kAbove, 0), {0, -1, 0}, kAbove * 2,
                         static_cast<std::uint32_t>(GroundLayers), hit,
                         QueryTriggerInteraction::Ignore))
        return std::max(0.0f, hit.point.y);
    return 0;
}

void FlightSystem::lateUpdate() {
    const float dt = static_cast<float>(world().time().deltaTime);
    if (Bounds > 0 && dt > 0) {
        const glm::vec3 p = transform().position();
        if (glm::length(glm::vec2(p.x, p.z)) > Bounds) {
            // Past the edge of the map: the autopilot takes over until it heads back in.
            axis_ = {0, 0};
            turn_ = 0;
            SteerTowards(glm::vec3(-p.x, 0, -p.z));
        }
    }
    glm::vec2 axis = axis_;
    float turn = turn_;
    const bool boost = boost_;
    axis_ = {0, 0};
    turn_ = 0;
    boost_ = false;
    if (!Active || dt <= 0) return;

    Transform& t = transform();
    glm::quat q = t.rotation();
    const glm::vec3 pos = t.position();
    const glm::vec3 fwd = q * glm::vec3(0, 0, -1);
    // Near the floor (or the ceiling) the nose is pulled back toward level. The ground is
    // looked for a little ahead, so a ridge is climbed before it is reached.
    const float below = groundHeight(pos) + Floor;
    const float floor = std::max(below, groundHeight(pos + fwd * Speed * 1.5f) + Floor);
    if (pos.y < floor + 25 && fwd.y < 0.25f)
        axis.y = std::max(axis.y, std::clamp((floor + 25 - pos.y) / 15.0f, 0.3f, 1.0f));
    if (pos.y > Ceiling - 25 && fwd.y > -0.15f) axis.y = std::min(axis.y, -0.5f);

    // Stick and rudder in the aircraft's own axes.
    q = q * glm::angleAxis(glm::radians(axis.y * PitchRate * dt), glm::vec3(1, 0, 0));
    q = q * glm::angleAxis(glm::radians(-axis.x * RollRate * dt), glm::vec3(0, 0, 1));
    q = q * glm::angleAxis(glm::radians(-turn * YawRate * dt), glm::vec3(0, 1, 0));
    // Wings level themselves without a roll command; a bank turns the heading.
    const glm::vec3 right = q * glm::vec3(1, 0, 0);
    const float bankRad = std::asin(std::clamp(-right.y, -1.0f, 1.0f));
    if (std::abs(axis.x) < 0.05f)
        q = q * glm::angleAxis(bankRad * std::min(1.0f, LevelRate * dt), glm::vec3(0, 0, 1));
    q = glm::angleAxis(glm::radians(-std::sin(bankRad) * BankTurnRate * dt), glm::vec3(0, 1, 0)) *
        q;
    q = glm::normalize(q);

    // Speed: toward cruise or full throttle; a climb bleeds it, a dive builds it.
    const glm::vec3 nose = q * glm::vec3(0, 0, -1);
    const float target = boost ? SpeedMax : CruiseSpeed;
    const float step = Acceleration * dt;
    Speed += std::clamp(target - Speed, -step, step) - kGravity * nose.y * dt * 0.5f;
    Speed = std::clamp(Speed, SpeedMin * 0.5f, SpeedMax * 1.2f);
    // Too slow to fly: the aircraft sinks.
    const float sink = Speed < SpeedMin ? kGravity * (1.0f - Speed / SpeedMin) * 3.0f : 0.0f;

    velocity_ = nose * Speed - glm::vec3(0, sink, 0);
    glm::vec3 next = pos + velocity_ * dt;
    next.y = std::clamp(next.y, std::min(below, Ceiling), Ceiling);
    t.setRotation(q);
    t.setPosition(next);
}

}  // namespace platform::flight
