#pragma once
// The physics service: one Bullet world per game World. Construct it after the World and
// destroy it before; it registers itself as the World's PhysicsWorld service and as a System.
//
// Each physics step (World stage 2): moved transforms are pushed into the simulation, the
// simulation advances by the step, fast bodies are ray-tested along their path so they cannot
// pass through thin walls, and the contacts that began or ended are collected. They are
// delivered in afterPhysicsStep, on the main thread, ordered by collider id: enter once when a
// contact begins, exit once when it ends. No game code runs inside the simulation.
//
// Which pairs report: layers must collide (see ignoreLayerCollision); two solid colliders need
// a dynamic body on one side; a trigger needs a Rigidbody (of any kind) on one side. Colliders
// under the same Rigidbody never touch each other. Objects whose destroy is requested are left
// out of contacts and queries at once, and leave the simulation at the end of the frame.
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class PhysicsWorld final : public System {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& world() const { return world_; }

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // Layers a and b stop (or start again) producing contacts with each other. Symmetric.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const;
    // Whether queries report triggers when they say UseGlobal.
    bool queriesHitTriggers = true;

    // Ray casts. `direction` need not be unit length; distances are along it in metres.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::uint32_t layerMask, RaycastHit& hit,
                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    std::optional<RaycastHit> raycast(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
        std::uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray crosses, nearest first (one hit per collider).
    std::vector<RaycastHit> raycastAll(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
        std::uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The nearest static solid collider along the ray (no Rigidbody on it or above it, not a
    // trigger): what things stand on.
    bool raycastStatic(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                       std::uint32_t layerMask, RaycastHit& hit);
    // The world box around the object's own colliders as the simulation holds them (after the
    // last step or syncTransforms), margins included. False when it has none in the simulation.
    bool bounds(const GameObject& object, glm::vec3& lo, glm::vec3& hi);
    // Changes whenever static solid colliders are added, removed or moved, so a result worked
    // out from them (a height under a point) may be kept while it stays the same.
    std::uint64_t staticVersion();
    // A sphere swept along the ray; the first collider it touches.
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                    QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in collider-id order.
    std::vector<Collider*> overlapSphere(
        const glm::vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Push transforms that scripts changed into the simulation now. Each step does this first;
    // call it before a query that must see this frame's moves.
    void syncTransforms();

    // Triangles for a MeshCollider's mesh reference (the render module supplies meshes).
    using MeshSource = std::function<bool(const std::string& name, std::vector<glm::vec3>& vertices,
                                          std::vector<int>& indices)>;
    void setMeshSource(MeshSource source) { meshSource_ = std::move(source); }

    size_t bodyCount();  // simulated collision objects, static ones included
    std::uint64_t stepCount() const { return steps_; }

    // System hooks.
    void physicsStep(World& world, float dt) override;
    void afterPhysicsStep(World& world) override;

    // Internal: components tell the world about themselves.
    void colliderEnabled_(Collider& c);
    void colliderDisabled_(Collider& c);
    void rigidbodyEnabled_(Rigidbody& rb);
    void rigidbodyDisabled_(Rigidbody& rb);
    void settingsChanged_(GameObject& o);     // rebuild the object's bodies before the next step
    btRigidBody* ensureBody_(Rigidbody& rb);  // builds pending bodies of rb's object now
    void bodyChanged_(Rigidbody& rb);         // rb's call changed its body (velocity, forces)

    struct Impl;

  private:
    World& world_;
    std::unique_ptr<Impl> impl_;
    MeshSource meshSource_;
    std::uint64_t steps_ = 0;
};

// Registers the physics components with a component registry (anything with add<T>()).
template <class Reg>
void registerPhysicsComponents(Reg& r) {
    r.template add<Rigidbody>();
    r.template add<BoxCollider>();
    r.template add<SphereCollider>();
    r.template add<CapsuleCollider>();
    r.template add<MeshCollider>();
}

}  // namespace platform
