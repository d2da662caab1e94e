#pragma once
// What the physics world keeps of each object, shared by its files: a Record per object with
// colliders or a body, its Parts (one Bullet collision object each), the dense list of dynamic
// bodies the per-step passes walk (Dyn), and the touches, pairs and events of the contacts.
// Main thread only; a Record lives from its object's build to its teardown (a rebuild makes a
// new one), its Parts with it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace platform::physics {

// Points of a manifold closer than this count as touching. Bullet keeps points a little apart
// (its contact margin) so resting bodies stay in contact from step to step.
inline constexpr float kContactOffset = 0.01f;
// Rays and sweeps longer than this are clipped (an "infinite" ray).
inline constexpr float kMaxQueryDistance = 100000.f;
// How far a broadphase box reaches past its shape. Bullet's default (5 cm) makes a walking
// soldier re-enter the tree every other frame; at 25 cm it is every tenth.
inline constexpr float kBroadphaseMargin = 0.25f;
// How many levels above its old place a moved broadphase leaf is put back from.
inline constexpr int kReinsertLevels = 3;
// From this many dynamic bodies on, the fast-body pass casts through a grid of the collision
// objects' boxes (LeafGrid) instead of walking the broadphase's tree ray by ray.
inline constexpr size_t kGridBodies = 48;
// How far the grid's kept box of a quiet part reaches past it: a soldier's parts sway about
// while he stands and shoots, and stay inside it for many steps.
inline constexpr float kGridMargin = 0.25f;

// What the pair filter needs, kept in the broadphase proxy's filter group so most pairs are
// refused without touching anything else: bits 0-2 flags, bits 8-12 the layer, bit 30 always
// set (Bullet's own sweeps require a non-zero group).
inline constexpr int kProxyDynamic = 1, kProxyTrigger = 2, kProxyHasBody = 4,
                     kProxyAlways = 1 << 30;

inline btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat gl(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

struct Record;

// One Bullet collision object: a Rigidbody's compound of solid colliders, or one collider
// that follows its object (a static collider, or a trigger).
struct alignas(64) Part {
    Record* record = nullptr;
    // Declared so that they go in the safe order: body, compound, shapes, mesh data.
    std::vector<std::shared_ptr<void>> keepAlive;
    std::vector<std::unique_ptr<btCollisionShape>> children;  // collider shapes (a body's)
    std::unique_ptr<btCollisionShape> shape;  // a compound, or a follower's own shape
    // What a step's sync reads and writes of a moved part fills the two cache lines from here
    // on (the line above is read when a part is built or torn down).
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody when `rigid`
    glm::vec3 offset{0};                        // follower: the collider centre in object space
    glm::vec3 bodyOffset{0};  // rigid with one collider: its scaled centre (the body origin)
    bool rigid = false;
    bool dynamic = false;  // a simulated (non-kinematic) body
    bool trigger = false;
    bool hasBody = false;          // some Rigidbody owns this part (its own or a parent's)
    bool kinematicMoving = false;  // a kinematic body given a velocity by its last move
    bool gridMoved = false;        // see gridLo
    // A capsule's terms for its box, copied from its shape when built: a moved soldier's box
    // is then made without reading the shape (one more cache miss a body a step).
    bool capsule = false;
    int capsuleAxis = 1;
    float capsuleHalfHeight = 0, capsuleRadius = 0;
    std::uint64_t moverAt = 0;       // the sync that put it on Impl::movers
    glm::quat rotation{1, 0, 0, 0};  // kinematic: the rotation last pushed
    // Quiet parts: the box the fast-body pass's grid keeps for it (see LeafGrid), whether it
    // has moved out of it since the grid's kept boxes were filed (gridMoved), its entry in
    // Impl::quiet.
    btVector3 gridLo{0, 0, 0}, gridHi{0, 0, 0};
    static constexpr size_t kNotQuiet = ~size_t(0);
    size_t quietIndex = kNotQuiet;
    size_t dynIndex = 0;  // dynamic: its entry in Impl::dyn

    std::vector<Collider*> colliders;  // compound children in order; a follower has one
    btDbvtNode* target = nullptr;      // loud parts: their leaf in Impl::targets
    btDbvtNode* staticLeaf = nullptr;  // static solid parts: their leaf in Impl::statics
    std::uint64_t ownerId = 0;
    int record_layer = 0;

    // Quiet parts (kinematic bodies and static solid colliders) never pair with each other,
    // so their moves skip Bullet's pair search and look only among the loud parts.
    bool quiet() const { return !dynamic && !trigger; }
    // Ground and walls: a solid collider no Rigidbody owns.
    bool staticSolid() const { return !rigid && !trigger && !hasBody; }
    btRigidBody* body() const { return rigid ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    int proxyGroup() const {
        return kProxyAlways | (dynamic ? kProxyDynamic : 0) | (trigger ? kProxyTrigger : 0) |
               (hasBody ? kProxyHasBody : 0) | ((record_layer & 31) << 8);
    }
    Collider* colliderAt(int child) const {
        if (colliders.empty()) return nullptr;
        if (child < 0 || child >= static_cast<int>(colliders.size())) return colliders.front();
        return colliders[static_cast<size_t>(child)];
    }
};

// It watches its object: a change of the transform or the layer puts it on the list the next
// sync walks (a step used to ask every record, and most never change).
struct alignas(64) Record final : ObjectWatch {
    GameObject* object = nullptr;  // valid: the record goes before any of its components
    Rigidbody* rigidbody = nullptr;
    std::vector<std::unique_ptr<Part>> parts;
    std::uint64_t syncedVersion = 0;
    int layer = 0;
    glm::vec3 scale{1};
    size_t index = 0;
    std::vector<Record*>* changed = nullptr;  // Impl::changed
    bool queued = false;                      // on it
    std::uint64_t seenAt = 0;                 // the sync that found it moved or to be rebuilt

    void objectChanged(GameObject&) override {
        if (queued) return;
        queued = true;
        changed->push_back(this);
    }
};

inline Part* partOf(const btCollisionObject* o) {
    return o ? static_cast<Part*>(o->getUserPointer()) : nullptr;
}
inline Part* partOf(const btBroadphaseProxy* p) {
    return p ? partOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// How far ahead the passes over every body in flight ask for what an entry will read
// (prefetchLines): they meet objects scattered in memory, one miss after another.
inline constexpr size_t kAhead = 8;
// From how many changed records on a step's sync asks ahead for what each will read.
inline constexpr size_t kSyncAheadFrom = 256;

inline bool alive(const Part& p) {
    return !p.record->object->destroyRequested();
}

// A dynamic body as the per-step passes see it, in one dense list kept in the order the bodies
// joined. Those passes visit every bullet in the air each step, and reaching through the part
// into its btRigidBody (several cache lines apart) and its object was most of what they cost.
// A body in free flight that nothing has changed since the last step is "fresh": it is read
// from here alone. Whatever can change its body (the Rigidbody's calls, a teleport, the world's
// gravity) makes it stale, and the next step reads the body again.
struct Dyn {
    Part* part = nullptr;  // null: a hole left by a teardown, closed at the start of a step
    btRigidBody* body = nullptr;
    GameObject* object = nullptr;
    Record* record = nullptr;
    btVector3 origin{0, 0, 0};    // the body's origin (while fresh, and in flight after flyFree)
    btVector3 velocity{0, 0, 0};  // its linear velocity, read at the start of the step
    // Filled at the start of each step for the fast-body pass.
    glm::vec3 startCenter{0}, startVelocity{0};
    glm::vec3 startLo{0}, startHi{0};  // its box
    float halfExtent = 0;
    float radius = 0;  // a sphere's radius (its box is origin ± radius); 0 for other shapes
    glm::vec3 bodyOffset{0};
    bool hasColliders = false;
    bool alive = true;        // this step
    bool flying = false;      // in free flight this step (see beginFreeFlight)
    bool outOfWorld = false;  // taken out of Bullet's world for its flight
    bool touched = false;     // touched something in the last step
    bool fresh = false;       // a sphere in free flight, its body unchanged since the last step
    bool wasFresh = false;    // fresh at the start of this step
};

struct Touch {
    std::uint64_t a, b;  // collider ids, a < b
    Collider* ca;
    Collider* cb;
    Part* pa;
    Part* pb;
    ContactPoint point;  // normal points from b towards a
    bool trigger;
};

struct PairState {
    std::uint64_t a, b;
    Ref<Collider> ca, cb;
    bool trigger;
};

struct Event {
    bool enter;
    bool trigger;
    Ref<Collider> a, b;
    std::vector<ContactPoint> points;  // normals from b towards a
    glm::vec3 relativeVelocity{0};     // a's minus b's
};

inline bool pairLess(const std::pair<std::uint64_t, std::uint64_t>& x,
                     const std::pair<std::uint64_t, std::uint64_t>& y) {
    return x < y;
}

}  // namespace platform::physics
