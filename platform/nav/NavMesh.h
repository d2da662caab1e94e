#pragma once
// Navigation: a Recast/Detour mesh built from the scene's static geometry, and agents that walk
// it. Construct the NavMesh after the World and destroy it before; it registers itself as the
// World's NavMesh service and as a System whose afterUpdate (World stage 3, after every
// per-frame call) moves the agents' transforms.
//
// The mesh is built when a scene loads (or the first time an agent needs it) from every enabled
// static collider — no Rigidbody, not a trigger — on `walkableLayers`; the slope and step limits
// decide what is walkable, the rest is an obstacle. There is no baked file, so a mesh is never
// stale: moving static geometry calls for invalidate().
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"

namespace platform {

struct NavMeshBuildSettings {
    float cellSize = 0.3f;  // metres across a voxel; larger builds faster and coarser
    float cellHeight = 0.2f;
    float agentHeight = 1.8f;
    float agentRadius = 0.4f;  // the mesh keeps this far from walls
    float agentMaxClimb = 0.5f;
    float agentMaxSlope = 45.f;  // degrees
    float edgeMaxLength = 12.f;
    float edgeMaxError = 1.3f;
    int regionMinSize = 8;
    int regionMergeSize = 20;
};

struct NavMeshGeometry {
    std::vector<glm::vec3> vertices;  // world space
    std::vector<int> indices;         // triangles, counter-clockwise seen from above
    bool operator==(const NavMeshGeometry&) const = default;
};

class NavMesh final : public System {
  public:
    explicit NavMesh(World& world);
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    NavMeshBuildSettings settings;
    std::uint32_t walkableLayers = kAllLayers;
    bool autoBuild = true;      // build from the scene on load and when first needed
    int maxPathsPerFrame = 32;  // path searches per frame; the rest wait (pathPending)

    // Build from these triangles, or from the scene's static colliders. False, with one error
    // line, when nothing walkable came out; the old mesh is kept then.
    bool build(const NavMeshGeometry& geometry);
    bool buildFromScene();
    static NavMeshGeometry collectSceneGeometry(World& world, std::uint32_t layers);
    void invalidate() { stale_ = true; }
    bool isBuilt() const;
    int polygonCount() const;

    // The nearest point on the mesh within maxDistance (metres) of p.
    bool samplePosition(const glm::vec3& p, float maxDistance, glm::vec3& onMesh) const;
    // The corners of the shortest path; `complete` false when the end is only the nearest
    // reachable point. False when either end is off the mesh.
    bool calculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                       bool* complete = nullptr) const;

    // System hooks.
    void afterUpdate(World& world) override;
    void sceneChanged(World& world) override;

    // Internal: agents join and leave.
    void agentEnabled_(NavMeshAgent& a);
    void agentDisabled_(NavMeshAgent& a);

    struct Impl;

  private:
    bool ensureBuilt();
    void moveAgent(NavMeshAgent& a, float dt, int& pathBudget);
    bool placeAgent(NavMeshAgent& a, const glm::vec3& near);
    void computePath(NavMeshAgent& a);
    glm::vec3 groundUnder(NavMeshAgent& a) const;

    World& world_;
    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;  // in joining order
    std::vector<NavMeshAgent*> walk_;    // afterUpdate's copy of agents_
    bool stale_ = true;
    bool failedBuild_ = false;
    // Built when the scene came in, from this; the first update checks that the scene's
    // start-up left the ground as it was.
    bool builtAtLoad_ = false;
    NavMeshGeometry loadGeometry_;
    float cellHeight_ = 0.2f;
};

// Registers the navigation components with a component registry (anything with add<T>()).
template <class Reg>
void registerNavComponents(Reg& r) {
    r.template add<NavMeshAgent>();
}

}  // namespace platform
