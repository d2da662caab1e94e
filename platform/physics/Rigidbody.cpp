/*
 * Keeps a body's settings and requested velocities on the component and carries them over to its
 * Bullet body. Drag, gravity, kinematic and freeze setters store the value and have PhysicsWorld
 * rebuild the object's bodies before the next step. Mass, velocity and force calls write to the
 * live body instead, then report it through bodyChanged_. Velocity reads and force calls go
 * through ensureBody, which builds a pending body on demand, so a call made just after enabling
 * reaches the simulation.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
}  // namespace

void Rigidbody::onEnable() {
    if (auto* p = world().service<PhysicsWorld>()) p->rigidbodyEnabled_(*this);
}

void Rigidbody::onDisable() {
    if (auto* p = world().service<PhysicsWorld>()) p->rigidbodyDisabled_(*this);
    // Cleared after the notice: rigidbodyDisabled_ returns at once when the flag is already false,
    // and the subtree would not be marked for rebuilding. This line also covers a World without
    // the service.
    registered_ = false;
}

void Rigidbody::changed_() {
    if (!registered_) return;
    if (auto* p = world().service<PhysicsWorld>()) p->settingsChanged_(gameObject());
}

void Rigidbody::bodyChanged_() {
    if (auto* p = world().service<PhysicsWorld>()) p->bodyChanged_(*this);
}

// Can still return null, when unregistered or without a service, so callers must check. Building
// flushes pending work for the whole physics world, even from a const getter.
btRigidBody* Rigidbody::ensureBody() const {
    if (body_) return body_;
    if (!registered_) return nullptr;
    auto* p = world().service<PhysicsWorld>();
    return p ? p->ensureBody_(const_cast<Rigidbody&>(*this)) : nullptr;
}

void Rigidbody::setMass(float kg) {
    // The floor keeps the divisions by mass_ finite.
    mass_ = std::max(kg, 1e-4f);
    if (btRigidBody* b = body_; b && !isKinematic_) {
        btVector3 inertia = b->getLocalInertia();
        const float old = b->getMass();
        // Inertia grows in proportion to mass for an unchanged shape, so going from 2 kg to 6 kg
        // triples it and no rebuild is needed.
        if (old > 0) inertia *= mass_ / old;
        b->setMassProps(mass_, inertia);
        bodyChanged_();
    }
}
void Rigidbody::setDrag(float d) {
    drag_ = std::max(d, 0.f);
    changed_();
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.f);
    changed_();
}
void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    changed_();
}
void Rigidbody::setIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    changed_();
}
void Rigidbody::setFreezeRotation(bool on) {
    if (freezeRotation_ == on) return;
    freezeRotation_ = on;
    changed_();
}
void Rigidbody::setCollisionDetection(CollisionDetection mode) {
    collisionDetection_ = mode;
}

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = ensureBody()) return gl(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (btRigidBody* b = ensureBody(); b && !isKinematic_) {
        b->setLinearVelocity(bt(v));
        // Bullet does not wake a sleeping body when its velocity is set, so without this the new
        // value would not move it.
        b->activate(true);
        bodyChanged_();
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = ensureBody()) return gl(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (btRigidBody* b = ensureBody(); b && !isKinematic_) {
        b->setAngularVelocity(bt(w));
        b->activate(true);
        bodyChanged_();
    }
}

void Rigidbody::addForce(const glm::vec3& f, ForceMode mode) {
    btRigidBody* b = ensureBody();
    if (isKinematic_) return;
    if (!b) {  // no simulation: impulses still change the kept velocity
        // Force and Acceleration are dropped here, as they need a step's duration to become
        // velocity. An impulse of 10 on 2 kg adds 5 m/s.
        if (mode == ForceMode::Impulse)
            velocity_ += f / mass_;
        else if (mode == ForceMode::VelocityChange)
            velocity_ += f;
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(bt(f));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: an acceleration of 3 on 2
            // kg is applied as a force of 6.
            b->applyCentralForce(bt(f * mass_));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(bt(f));
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(bt(f * mass_));
            break;
    }
    b->activate(true);
    bodyChanged_();
}

void Rigidbody::addTorque(const glm::vec3& t, ForceMode mode) {
    btRigidBody* b = ensureBody();
    if (!b || isKinematic_) return;
    // Acceleration and VelocityChange ignore mass: scale through the inertia tensor.
    btVector3 v = bt(t);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        const btMatrix3x3 invI = b->getInvInertiaTensorWorld();
        // A zero determinant means some axis has no inverse inertia and cannot turn; inverting
        // would divide by zero, so the torque passes unscaled.
        btMatrix3x3 I = invI.determinant() != 0 ? invI.inverse() : btMatrix3x3::getIdentity();
        v = I * v;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyTorque(v);
    else
        b->applyTorqueImpulse(v);
    b->activate(true);
    bodyChanged_();
}

void Rigidbody::addForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint,
                                   ForceMode mode) {
    btRigidBody* b = ensureBody();
    if (!b || isKinematic_) return;
    const btVector3 rel = bt(worldPoint) - b->getCenterOfMassPosition();
    btVector3 v = bt(f);
    // Only mass is cancelled, so the spin caused by the offset still depends on the body's
    // inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) v *= mass_;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyForce(v, rel);
    else
        b->applyImpulse(v, rel);
    b->activate(true);
    bodyChanged_();
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& center, float radius, float upwards,
                                  ForceMode mode) {
    btRigidBody* b = ensureBody();
    if (!b || isKinematic_) return;
    const glm::vec3 at = gl(b->getCenterOfMassPosition());
    // The lowered centre only tilts the push upwards; range and falloff use the real centre. With
    // radius 10, a body 4 m away gets 0.6 of the force. A radius of zero or less means no limit
    // and no falloff.
    const glm::vec3 from = center - glm::vec3(0, upwards, 0);
    glm::vec3 d = at - from;
    const float dist = glm::length(d);
    if (radius > 0 && glm::length(at - center) > radius) return;
    const float falloff = radius > 0 ? 1.f - std::min(glm::length(at - center) / radius, 1.f) : 1.f;
    d = dist > 1e-6f ? d / dist : glm::vec3(0, 1, 0);
    addForce(d * force * falloff, mode);
}

void Rigidbody::movePosition(const glm::vec3& p) {
    // The transform moves at once; the simulation sees it at the next sync.
    transform().setPosition(p);
}
void Rigidbody::moveRotation(const glm::quat& q) {
    transform().setRotation(q);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = ensureBody();
    // A body merely waiting to fall asleep still counts as awake.
    return b && !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = ensureBody()) {
        b->activate(true);
        bodyChanged_();
    }
}

}  // namespace platform
