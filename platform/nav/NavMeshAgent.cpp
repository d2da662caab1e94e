/*
 * Keeps an agent's request and path state in fields that the NavMesh shares, and answers how far
 * is left to walk. Setting a destination or warping only raises pathPending_, and no path is
 * searched here. Joining and leaving go through the NavMesh service, and both do nothing when the
 * world has none.
 */
#include "platform/nav/NavMeshAgent.h"

#include <limits>

#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"

namespace platform {

void NavMeshAgent::onEnable() {
    if (auto* n = world().service<NavMesh>()) n->agentEnabled_(*this);
}

void NavMeshAgent::onDisable() {
    if (auto* n = world().service<NavMesh>()) n->agentDisabled_(*this);
    registered_ = false;
}

bool NavMeshAgent::setDestination(const glm::vec3& target) {
    // The same destination again (scripts often set it every frame) keeps the current path.
    if (hasPath_ && !pathPending_ && target == destination_) return true;
    // The old corners stay in place while the new request is pending.
    destination_ = target;
    pathPending_ = true;
    return registered_;
}

void NavMeshAgent::resetPath() {
    corners_.clear();
    corner_ = 0;
    hasPath_ = false;
    pathPending_ = false;
    velocity_ = glm::vec3(0);
    status_ = NavPathStatus::Invalid;
}

bool NavMeshAgent::warp(const glm::vec3& position) {
    auto* n = world().service<NavMesh>();
    glm::vec3 onMesh;
    // baseOffset comes off before the search and goes back on after, since the mesh lies that far
    // below the object.
    if (!n || !n->samplePosition(position - glm::vec3(0, baseOffset, 0), 4.f, onMesh)) return false;
    transform().setPosition(onMesh + glm::vec3(0, baseOffset, 0));
    velocity_ = glm::vec3(0);
    polygon_ = 0;  // placed again from the transform on the next move
    if (hasPath_) pathPending_ = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (pathPending_) return std::numeric_limits<float>::infinity();
    if (!hasPath_ || corner_ >= corners_.size()) return 0;
    // With 3 m to the next corner and a 4 m leg after it, the result is 7.
    float d = glm::distance(meshPosition_, corners_[corner_]);
    for (size_t i = corner_ + 1; i < corners_.size(); ++i)
        d += glm::distance(corners_[i - 1], corners_[i]);
    return d;
}

}  // namespace platform
