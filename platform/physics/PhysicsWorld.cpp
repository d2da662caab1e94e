// The physics service's own calls: construction and teardown, gravity and layers, the
// components' notices, and the step's order (sync, free flight, Bullet's step, contacts, the
// moves read back). Main thread; see PhysicsImpl.h for where each part of the work lives.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Memory.h"
#include "platform/physics/PhysicsImpl.h"

namespace platform {

using namespace physics;

// --- PhysicsWorld -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    world_.setService<PhysicsWorld>(this);
    world_.addSystem(this, SystemOrder::Physics);
    // Components that were enabled before this world existed join now.
    for (auto* rb : world_.findObjectsOfType<Rigidbody>())
        if (rb->enabled()) rigidbodyEnabled_(*rb);
    for (auto* c : world_.findObjectsOfType<Collider>())
        if (c->enabled()) colliderEnabled_(*c);
}

PhysicsWorld::~PhysicsWorld() {
    world_.removeSystem(this);
    if (world_.service<PhysicsWorld>() == this) world_.setService<PhysicsWorld>(nullptr);
    impl_.reset();
}

glm::vec3 PhysicsWorld::gravity() const {
    return gl(impl_->dynamics.getGravity());
}
void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->dynamics.setGravity(bt(g));
    for (Dyn& d : impl_->dyn)
        if (d.part) {
            d.body->activate(true);
            d.fresh = false;
        }
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        world_.log().error("ignoreLayerCollision: layers must be 0.." +
                           std::to_string(kLayerCount - 1) + ", got " + std::to_string(a) +
                           " and " + std::to_string(b));
        return;
    }
    auto& m = impl_->layerMasks;
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    const bool was = !((m[ua] >> b) & 1u);
    if (was == ignore) return;
    if (ignore) {
        m[ua] &= ~(1u << b);
        m[ub] &= ~(1u << a);
    } else {
        m[ua] |= 1u << b;
        m[ub] |= 1u << a;
    }
    // Bullet filters pairs only when they form: re-enter every body so the new rule applies.
    std::vector<GameObject*> all;
    for (auto& r : impl_->records) all.push_back(r->object);
    for (auto* o : all) impl_->markDirty(*o);
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    return !impl_->layersCollide(a, b);
}

size_t PhysicsWorld::bodyCount() {
    impl_->flush();
    size_t n = 0;
    for (auto& r : impl_->records) n += r->parts.size();
    return n;
}

void PhysicsWorld::syncTransforms() {
    impl_->sync(0);
}

// --- Components ---------------------------------------------------------------------------

void PhysicsWorld::colliderEnabled_(Collider& c) {
    if (!c.id_) c.id_ = impl_->nextColliderId++;
    c.registered_ = true;
    impl_->markDirty(c.gameObject());
}

void PhysicsWorld::colliderDisabled_(Collider& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    impl_->dropPairsOf(c.id_);
    impl_->markDirty(c.gameObject());
}

void PhysicsWorld::rigidbodyEnabled_(Rigidbody& rb) {
    if (!rb.id_) rb.id_ = impl_->nextBodyId++;
    rb.registered_ = true;
    impl_->markSubtreeDirty(rb.gameObject());  // colliders below now belong to the body
}

void PhysicsWorld::rigidbodyDisabled_(Rigidbody& rb) {
    if (!rb.registered_) return;
    impl_->markSubtreeDirty(rb.gameObject());  // first: it keeps the body's velocity in rb
    rb.registered_ = false;
}

void PhysicsWorld::settingsChanged_(GameObject& o) {
    impl_->markDirty(o);
}

void PhysicsWorld::bodyChanged_(Rigidbody& rb) {
    if (rb.body_) impl_->bodyChanged(rb.body_);
}

btRigidBody* PhysicsWorld::ensureBody_(Rigidbody& rb) {
    if (!rb.body_ && rb.registered_) impl_->flush();
    return rb.body_;
}

// --- Step ---------------------------------------------------------------------------------

void PhysicsWorld::physicsStep(World&, float dt) {
    Impl& m = *impl_;
    m.sync(dt);
    ++steps_;
    // With no dynamic body (in the simulation or in flight) and no trigger nothing can move or
    // touch: the kinematic and static moves are already in (sync), so the step can be skipped.
    if (m.targets.m_leaves == 0 && m.pairs.empty() && m.flyersOut == 0) return;
    m.prepareFastBodies(dt);
    m.beginFreeFlight(dt);
    m.dynamics.stepSimulation(dt, 0, dt);
    m.flyFree(dt);

    std::vector<Touch>& touches = m.stepTouches;  // kept for its memory
    touches.clear();
    m.collectManifolds(touches);
    m.sweepFastBodies(dt, touches);
    m.readBack();
    m.markTouched(touches);
    m.diffAndQueue(touches);
}

void PhysicsWorld::afterPhysicsStep(World& world) {
    auto events = takeList(impl_->events, impl_->eventsSpare);  // a receiver may cause more
    std::vector<Ref<Component>> receivers;
    for (auto& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side ? e.b : e.a).get();
            Collider* other = (side ? e.a : e.b).get();
            if (!self || !other || !self->registered_ || !other->registered_) break;
            GameObject& o = self->gameObject();
            if (o.destroyRequested() || !o.activeInHierarchy()) continue;
            Collision col;
            if (!e.trigger) {
                col.collider = other;
                col.gameObject = &other->gameObject();
                col.rigidbody = other->attachedRigidbody();
                col.relativeVelocity = side ? -e.relativeVelocity : e.relativeVelocity;
                for (auto cp : e.points) {
                    if (side) {
                        cp.normal = -cp.normal;
                        std::swap(cp.thisCollider, cp.otherCollider);
                    }
                    col.contacts.push_back(cp);
                }
            }
            receivers.clear();
            for (auto& c : o.components()) receivers.emplace_back(c.get());
            for (auto& r : receivers) {
                Component* c = r.get();
                if (!c || c->destroyRequested_ || !c->enabled()) continue;
                if (!(side ? e.a : e.b)) break;  // the other side went away in a callback
                if (e.trigger) {
                    if (e.enter)
                        world.guarded(*c, "onTriggerEnter", [&] { c->onTriggerEnter(*other); });
                    else
                        world.guarded(*c, "onTriggerExit", [&] { c->onTriggerExit(*other); });
                } else {
                    if (e.enter)
                        world.guarded(*c, "onCollisionEnter", [&] { c->onCollisionEnter(col); });
                    else
                        world.guarded(*c, "onCollisionExit", [&] { c->onCollisionExit(col); });
                }
            }
        }
    }
    keepSpare(events, impl_->eventsSpare);
}

}  // namespace platform
