#pragma once
// A body the simulation moves (dynamic) or that scripts move and others feel (kinematic).
// Its shape is every non-trigger collider on the same object. Forces added between steps act
// on the next step. Velocities are world space; angular velocity is in radians per second.
// Without a PhysicsWorld in the scene the settings are kept and nothing moves.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

class btRigidBody;

namespace platform {

template <>
struct EnumNames<CollisionDetection> {
    static std::vector<std::string> get() { return {"Discrete", "Continuous"}; }
};

class Rigidbody : public Component {
    KV_COMPONENT(Rigidbody)
  public:
    static void describe(ClassBuilder<Rigidbody>& b) {
        b.field("mass", &Rigidbody::mass_);
        b.field("drag", &Rigidbody::drag_);
        b.field("angularDrag", &Rigidbody::angularDrag_);
        b.field("useGravity", &Rigidbody::useGravity_);
        b.field("isKinematic", &Rigidbody::isKinematic_);
        b.field("freezeRotation", &Rigidbody::freezeRotation_);
        b.field("collisionDetection", &Rigidbody::collisionDetection_);
    }

    float mass() const { return mass_; }
    void setMass(float kg);
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    CollisionDetection collisionDetection() const { return collisionDetection_; }
    void setCollisionDetection(CollisionDetection mode);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    void addForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // A push away from `center` that fades to nothing at `radius`; `upwards` lifts the push
    // point below the centre by that many metres, throwing bodies up.
    void addExplosionForce(float force, const glm::vec3& center, float radius, float upwards = 0,
                           ForceMode mode = ForceMode::Force);
    // Kinematic motion: the body arrives there at the next step (same as moving the transform).
    void movePosition(const glm::vec3& p);
    void moveRotation(const glm::quat& q);
    bool isSleeping() const;
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

    // Physics internals: the simulated body while one exists.
    btRigidBody* body_ = nullptr;
    bool registered_ = false;
    std::uint64_t id_ = 0;
    glm::vec3 velocity_{0}, angularVelocity_{0};  // kept while there is no body

  private:
    void changed_();
    void bodyChanged_();  // a call changed the simulated body: the world reads it again
    btRigidBody* ensureBody() const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    CollisionDetection collisionDetection_ = CollisionDetection::Discrete;
};

}  // namespace platform
