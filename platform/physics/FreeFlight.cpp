// Free flight: fast bodies that fly in a straight line leave Bullet's world and are moved by
// this one (see beginFreeFlight), and come back the step that stops being true. Main thread,
// within the physics step; a body's flight lasts from the step it starts to the step it ends
// or its object goes.
#include "platform/physics/PhysicsImpl.h"

#include "platform/core/Memory.h"

namespace platform {

using namespace physics;

// A fast dynamic body that touches nothing, feels no gravity, force or damping and does not
// spin flies in a straight line: this world moves it itself, and the ray test after the step
// (sweepFastBodies, which covers its whole path) finds what it meets. Bullet leaves it out of
// the step: its broadphase update and pair search were most of the cost of a body in flight.
// It goes back to Bullet the step any of that stops being true.
void PhysicsWorld::Impl::beginFreeFlight(float dt) {
    for (size_t i = 0; i < dyn.size(); ++i) {
        // Of its object only the line with the flags is read here.
        if (i + kAhead < dyn.size()) __builtin_prefetch(dyn[i + kAhead].object->stateAddress_());
        Dyn& d = dyn[i];
        d.alive = !d.object->destroyRequested();
        const bool was = d.flying;
        d.wasFresh = d.fresh;
        d.flying = false;
        d.fresh = false;
        bool free;
        if (d.wasFresh) {
            // Still flying as it was: only a contact, a destroy or the step can end it.
            free = !d.touched && d.alive && glm::length(d.startVelocity) * dt > d.halfExtent;
        } else {
            btRigidBody* body = d.body;
            const int state = body->getActivationState();
            if (!was && state != ACTIVE_TAG && state != DISABLE_DEACTIVATION) continue;  // asleep
            free = !d.touched && d.hasColliders && d.alive &&
                   glm::length(d.startVelocity) * dt > d.halfExtent &&
                   body->getGravity().isZero() && body->getLinearDamping() == 0 &&
                   body->getAngularVelocity().isZero() && body->getTotalForce().isZero() &&
                   body->getTotalTorque().isZero() &&
                   !(body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        if (free) {
            if (!was) takeOut(d);
            d.flying = true;
            d.fresh = d.radius > 0;
        } else if (was && d.alive) {
            putBack(d);  // one on its way out stays out
        }
    }
}

// A body in free flight leaves Bullet's world, its broadphase and the loud parts' tree:
// nothing there needs it (the fast-body pass finds what it meets, and what moves into its
// way), and keeping its leaves and pairs up to date was most of what a flight cost.
void PhysicsWorld::Impl::takeOut(Dyn& d) {
    Part& p = *d.part;
    dynamics.removeRigidBody(d.body);
    if (p.target) {
        targets.remove(p.target);
        p.target = nullptr;
    }
    d.outOfWorld = true;
    ++flyersOut;
    flyerBoxesValid = false;
}

void PhysicsWorld::Impl::putBack(Dyn& d) {
    btRigidBody* body = d.body;
    dynamics.addRigidBody(body, d.part->proxyGroup(), -1);
    body->forceActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0);
    d.outOfWorld = false;
    --flyersOut;
    flyerBoxesValid = false;
    updateTarget(*d.part);
}

void PhysicsWorld::Impl::refreshFlyerBoxes() {
    if (flyerBoxesValid) return;
    flyerBoxes.clear();
    for (const Dyn& d : dyn)
        if (d.part && d.outOfWorld) {
            FlyerBox b{{}, {}, d.part};
            if (d.fresh) {
                const btVector3 e(d.radius, d.radius, d.radius);
                b.lo = d.origin - e;
                b.hi = d.origin + e;
            } else {
                d.body->getCollisionShape()->getAabb(d.body->getWorldTransform(), b.lo, b.hi);
            }
            flyerBoxes.push_back(b);
        }
    flyerBoxesValid = true;
}

void PhysicsWorld::Impl::flyFree(float dt) {
    for (Dyn& d : dyn) {
        if (!d.flying) continue;
        d.origin = d.origin + d.velocity * dt;
        btTransform& w = d.body->getWorldTransform();
        if (d.wasFresh) {
            // Its interpolation pose already has the same rotation (set here last step).
            w.setOrigin(d.origin);
            d.body->getInterpolationWorldTransform().setOrigin(d.origin);
        } else {
            w.setOrigin(d.origin);
            d.body->setWorldTransform(w);
            d.body->setInterpolationWorldTransform(w);  // its leaf follows in readBack
        }
    }
}

void PhysicsWorld::Impl::markTouched(const std::vector<Touch>& touches) {
    for (Dyn& d : dyn) d.touched = false;
    for (const Touch& t : touches) {
        if (t.pa->dynamic) dyn[t.pa->dynIndex].touched = true;
        if (t.pb->dynamic) dyn[t.pb->dynIndex].touched = true;
    }
}

// A body in free flight does not turn.
// The record does not watch its own object's moves from here (objects below it still
// report theirs).
void PhysicsWorld::Impl::readBackFlyer(Dyn& d) {
    Transform& t = d.object->transform();
    const glm::vec3 at = gl(d.origin);
    t.setWatcher_(nullptr);
    t.setPosition(d.bodyOffset == glm::vec3(0) ? at : at - t.rotation() * d.bodyOffset);
    t.setWatcher_(d.record);
    d.record->syncedVersion = t.version();
}

}  // namespace platform
