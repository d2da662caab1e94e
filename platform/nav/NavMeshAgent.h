#pragma once
// An agent that walks its object over the navigation mesh towards a destination. Speeds are
// metres per second, angularSpeed degrees per second. The NavMesh moves the transform after the
// per-frame calls; a script that moves the transform itself warps the agent there.
// An unreachable destination is not an error: the agent walks to the nearest point it can reach.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"

namespace platform {

enum class NavPathStatus { Complete, Partial, Invalid };

class NavMeshAgent : public Component {
    KV_COMPONENT(NavMeshAgent)
  public:
    static void describe(ClassBuilder<NavMeshAgent>& b) {
        b.field("speed", &NavMeshAgent::speed);
        b.field("angularSpeed", &NavMeshAgent::angularSpeed);
        b.field("acceleration", &NavMeshAgent::acceleration);
        b.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
        b.field("autoBraking", &NavMeshAgent::autoBraking);
        b.field("baseOffset", &NavMeshAgent::baseOffset);
        b.field("updateRotation", &NavMeshAgent::updateRotation);
        b.field("radius", &NavMeshAgent::radius);
        b.field("height", &NavMeshAgent::height);
    }

    float speed = 3.5f;
    float angularSpeed = 120.f;
    float acceleration = 8.f;
    float stoppingDistance = 0.f;
    bool autoBraking = true;
    float baseOffset = 0.f;  // the object stands this far above the mesh
    bool updateRotation = true;
    float radius = 0.5f;
    float height = 2.f;

    // Ask for a path; it is searched in this or a later frame (pathPending until then).
    bool setDestination(const glm::vec3& target);
    const glm::vec3& destination() const { return destination_; }
    void stop() { isStopped_ = true; }
    void resume() { isStopped_ = false; }
    bool isStopped() const { return isStopped_; }
    void setIsStopped(bool on) { isStopped_ = on; }
    void resetPath();
    // Jump to the mesh point nearest `position`; false if there is none near.
    bool warp(const glm::vec3& position);

    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pathPending_; }
    NavPathStatus pathStatus() const { return status_; }
    // Along the path from where the agent stands to its end; infinity while a path is pending.
    float remainingDistance() const;
    const glm::vec3& velocity() const { return velocity_; }
    bool isOnNavMesh() const { return polygon_ != 0; }
    const std::vector<glm::vec3>& pathCorners() const { return corners_; }

    void onEnable() override;
    void onDisable() override;

    // NavMesh internals.
    glm::vec3 destination_{0};
    glm::vec3 meshPosition_{0};
    glm::vec3 velocity_{0};
    std::vector<glm::vec3> corners_;  // ends at the path's end
    size_t corner_ = 0;
    std::uint64_t polygon_ = 0;
    std::uint64_t syncedVersion_ = 0;
    glm::vec3 syncedPosition_{0};  // where the NavMesh last left the object
    // The ground under meshPosition_, kept while the agent and the static colliders stay put.
    glm::vec3 groundFor_{0}, ground_{0};
    std::uint64_t groundVersion_ = 0;  // the physics static version it was found at; 0: none
    bool hasPath_ = false;
    bool pathPending_ = false;
    bool isStopped_ = false;
    bool registered_ = false;
    bool reportedOffMesh_ = false;
    NavPathStatus status_ = NavPathStatus::Invalid;
};

}  // namespace platform
