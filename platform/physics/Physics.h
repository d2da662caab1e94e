#pragma once
// What physics reports to game code: contacts, ray-cast hits, and the small enums of the API.
// Units are metres, seconds and kilograms; directions are world space.
#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

constexpr int kLayerCount = 32;
constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr std::uint32_t layerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u;
}
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One point of a contact, as seen by the component that receives it.
struct ContactPoint {
    glm::vec3 point{0};    // on the surfaces, world space
    glm::vec3 normal{0};   // unit; points away from the other collider, towards the receiver
    float separation = 0;  // negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Handed to onCollisionEnter/onCollisionExit; valid for the duration of the call only.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // the other collider's object
    Rigidbody* rigidbody = nullptr;      // the other collider's body, if any
    std::vector<ContactPoint> contacts;  // empty on exit
    glm::vec3 relativeVelocity{0};  // the receiver's velocity minus the other's, before the step
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;    // the collider's object
    Rigidbody* rigidbody = nullptr;  // the collider's body, if any
    glm::vec3 point{0};
    glm::vec3 normal{0};  // surface normal at the point, unit
    float distance = 0;   // from the ray origin along the ray
};

// Whether a query reports trigger colliders: as PhysicsWorld::queriesHitTriggers says, never, or
// always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// How addForce and addTorque read their vector.
enum class ForceMode {
    Force,           // newtons, applied over the step (mass matters)
    Acceleration,    // m/s², over the step (mass ignored)
    Impulse,         // N·s, at once (mass matters)
    VelocityChange,  // m/s, at once (mass ignored)
};

enum class CollisionDetection { Discrete, Continuous };

}  // namespace platform
