/*
 * Applies a force and a torque to the object's rigid body at start and, if asked, once more
 * through a timer.
 */
#include "combat/AddForce.h"

#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace combat {

void AddForce::describe(platform::ClassBuilder<AddForce>& c) {
    c.field("Force", &AddForce::Force)
        .field("RandomForce", &AddForce::RandomForce)
        .field("TurqueForce", &AddForce::TurqueForce)
        .field("RandomTurque", &AddForce::RandomTurque)
        .field("isDelayed", &AddForce::isDelayed)
        .op("AddForceLater", &AddForce::AddForceLater);
}

void AddForce::start() {
    if (!getComponent<platform::Rigidbody>()) return;
    push();
    if (isDelayed) invoke("AddForceLater", 0.2);
}

void AddForce::AddForceLater() {
    push();
}

void AddForce::push() {
    auto* body = getComponent<platform::Rigidbody>();
    // Looked up on each push, since the body may be gone by the delayed one.
    if (!body) return;
    platform::Random& random = world().random();
    auto draw = [&](glm::vec3& v) {
        // The draw overwrites the field itself: a Force.x of 10 may become 4, and the second push
        // then draws between -4 and 4.
        for (int i = 0; i < 3; ++i) v[i] = random.range(-v[i], v[i]);
    };
    if (RandomForce) draw(Force);
    body->addForce(Force);
    if (RandomTurque) draw(TurqueForce);
    body->addTorque(TurqueForce);
}

}  // namespace combat
