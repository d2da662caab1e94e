/*
 * Builds a walkable mesh from the scene's static colliders with Recast, searches paths on it with
 * Detour and walks the registered agents along them. A build works on local data and replaces the
 * live mesh only once every step has succeeded, so a failed one leaves the old mesh in use. Each
 * update first sees to the mesh, then takes each agent in turn: place it on a polygon, compute a
 * pending path within a shared budget, steer, slide along the surface and write the transform.
 * Polygon refs held by agents belong to one mesh, so a new build clears them.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Memory.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

// Size of the polygon buffer on the stack. A longer route is cut off there, and path() then heads
// for the closest point on the last polygon it got.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr unsigned short kWalkFlag = 1;  // Detour finds nothing through polygons with flags 0
// Detour takes half sizes: this box is 4 wide and 8 high around the point.
const float kNearExtents[3] = {2.f, 4.f, 2.f};
const float kFarExtents[3] = {30.f, 60.f, 30.f};

// Owns the intermediate build data, so each early return in build() frees whatever was allocated
// up to then; the rcFree functions accept null.
struct RecastParts {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

}  // namespace

// Holds the Detour objects. `mesh` and `query` are set together after a successful build and freed
// together, so a null query means there is no mesh.
struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polys = 0;
    float wholeExtents[3] = {0, 0, 0};  // reaches every polygon from anywhere near the mesh

    Impl() {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
    }
    ~Impl() { reset(); }
    // The query points into the mesh, so it is freed first.
    void reset() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        polys = 0;
    }

    // Detour can succeed with ref 0 when the box holds no polygon, hence the test of both.
    // `onMesh` is written only on success.
    bool nearest(const glm::vec3& p, const float* extents, dtPolyRef& ref,
                 glm::vec3& onMesh) const {
        if (!query) return false;
        ref = 0;
        float out[3];
        if (dtStatusFailed(query->findNearestPoly(&p.x, extents, &filter, &ref, out)) || !ref)
            return false;
        onMesh = {out[0], out[1], out[2]};
        return true;
    }

    // The shortest path's corners from a point on `startRef` towards `target`; `complete` is
    // false when only the nearest reachable point could be had.
    bool path(dtPolyRef startRef, const glm::vec3& start, const glm::vec3& target,
              std::vector<glm::vec3>& corners, bool& complete) const {
        corners.clear();
        complete = false;
        dtPolyRef endRef;
        glm::vec3 end;
        // A wider box is searched only when the one before found nothing, so a target on or beside
        // the mesh costs one small search.
        if (!nearest(target, kNearExtents, endRef, end) &&
            !nearest(target, kFarExtents, endRef, end) &&
            !nearest(target, wholeExtents, endRef, end))
            return false;
        dtPolyRef polysOut[kMaxPathPolys];
        int n = 0;
        dtStatus st = query->findPath(startRef, endRef, &start.x, &end.x, &filter, polysOut, &n,
                                      kMaxPathPolys);
        if (dtStatusFailed(st) || n == 0) return false;
        glm::vec3 goal = end;
        // A partial result ends at the reached polygon that came closest to the target, so the
        // last polygon tells whether the goal was reached.
        complete = !dtStatusDetail(st, DT_PARTIAL_RESULT) && polysOut[n - 1] == endRef;
        if (polysOut[n - 1] != endRef) {
            float closest[3];
            // Measured from the target, not from `end`, to get as near to it as the last polygon
            // allows.
            query->closestPointOnPoly(polysOut[n - 1], &target.x, closest, nullptr);
            goal = {closest[0], closest[1], closest[2]};
        }
        float pts[kMaxCorners * 3];
        int count = 0;
        query->findStraightPath(&start.x, &goal.x, polysOut, n, pts, nullptr, nullptr, &count,
                                kMaxCorners);
        for (int i = 0; i < count; ++i)
            corners.push_back({pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]});
        // Callers can rely on at least one corner after success.
        if (corners.empty()) corners.push_back(goal);
        // The agent is usually already at the first corner (its own position).
        if (corners.size() > 1 && glm::distance(corners.front(), start) < 1e-3f)
            corners.erase(corners.begin());
        return true;
    }
};

// Agents enabled before this service existed had nothing to register with, so they are picked up
// here.
NavMesh::NavMesh(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    world_.setService<NavMesh>(this);
    world_.addSystem(this, SystemOrder::Navigation);
    for (auto* a : world_.findObjectsOfType<NavMeshAgent>())
        if (a->enabled()) agentEnabled_(*a);
}

NavMesh::~NavMesh() {
    world_.removeSystem(this);
    // Only clears the slot if it still holds this object; a successor that took it over stays.
    if (world_.service<NavMesh>() == this) world_.setService<NavMesh>(nullptr);
    // The agents may outlive this object, so they are marked unregistered and lose refs into a
    // mesh that is about to be freed.
    for (auto* a : agents_) {
        a->registered_ = false;
        a->polygon_ = 0;
    }
}

bool NavMesh::isBuilt() const {
    return impl_->mesh != nullptr;
}
int NavMesh::polygonCount() const {
    return impl_->polys;
}

// World-space triangles of the active, solid, unmoving colliders on the given layers.
// ensureBuilt() compares two such results to tell whether the ground has changed.
NavMeshGeometry NavMesh::collectSceneGeometry(World& world, std::uint32_t layers) {
    NavMeshGeometry g;
    for (auto* c : world.findObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger() || !(layerBit(c->layer()) & layers))
            continue;
        if (c->attachedRigidbody()) continue;  // things that move are not ground
        c->appendWorldTriangles(g.vertices, g.indices);
    }
    return g;
}

bool NavMesh::buildFromScene() {
    return build(collectSceneGeometry(world_, walkableLayers));
}

// On failure the old mesh stays and failedBuild_ keeps ensureBuilt() from trying again every
// frame, until sceneChanged() or changed ground clears it.
bool NavMesh::build(const NavMeshGeometry& geo) {
    stale_ = false;
    auto fail = [&](const std::string& why) {
        failedBuild_ = true;
        world_.log().error("navigation mesh not built: " + why);
        return false;
    };
    const int nverts = static_cast<int>(geo.vertices.size());
    const int ntris = static_cast<int>(geo.indices.size() / 3);
    if (ntris == 0) return fail("the scene has no static geometry to walk on");
    // Comes after the check above, since a scene without triangles may have no vertex 0.
    const float* verts = &geo.vertices[0].x;
    const int* tris = geo.indices.data();
    const NavMeshBuildSettings& s = settings;

    rcConfig cfg{};
    // The lower limits keep the divisions below from a zero or negative cell size.
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes become voxel counts, rounded to the strict side: height and radius up, climb down.
    // With ch 0.2, a height of 1.9 gives 10 voxels and a climb of 0.5 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings are side lengths in cells while Recast wants areas: a size of 8 means 64 cells.
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // False turns off Recast's own logging and timers; errors are reported through fail().
    rcContext ctx(false);
    RecastParts r;
    r.hf = rcAllocHeightfield();
    if (!r.hf || !rcCreateHeightfield(&ctx, *r.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                      cfg.cs, cfg.ch))
        return fail("out of memory for a " + std::to_string(cfg.width) + "x" +
                    std::to_string(cfg.height) + " grid");
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    // Triangles steeper than the slope limit keep area 0. They are still rasterised, so they block
    // the way without being ground.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *r.hf,
                              cfg.walkableClimb))
        return fail("could not rasterise the geometry");
    // This filter must run before the ledge filter, because it can mark spans walkable again that
    // the ledge filter has ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.hf);
    r.chf = rcAllocCompactHeightfield();
    if (!r.chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.hf, *r.chf))
        return fail("could not build the compact heightfield");
    // Pulls the edges in by the agent's radius, so that path searches can treat the agent as a
    // point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf))
        return fail("could not erode the walkable area");
    // Monotone partitioning: several times faster than watershed on a big open map, and the
    // string-pulled paths come out the same.
    if (!rcBuildRegionsMonotone(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("could not build regions");
    r.cset = rcAllocContourSet();
    if (!r.cset ||
        !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset))
        return fail("could not build contours");
    r.pmesh = rcAllocPolyMesh();
    if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh))
        return fail("could not build polygons");
    r.dmesh = rcAllocPolyMeshDetail();
    if (!r.dmesh || !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *r.dmesh))
        return fail("could not build the detail mesh");
    if (r.pmesh->npolys == 0)
        return fail("no walkable surface (check slopes, layers and agent size)");
    for (int i = 0; i < r.pmesh->npolys; ++i) {
        // The flag is read from the area, so it must be set before the next line overwrites that
        // area. Area 0 then selects the filter's cost for area 0.
        r.pmesh->flags[i] = r.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        if (r.pmesh->areas[i] == RC_WALKABLE_AREA) r.pmesh->areas[i] = 0;
    }
    // Detour indexes vertices with 16 bits and refuses this many; testing here gives a message
    // that says what to change.
    if (r.pmesh->nverts >= 0xffff)
        return fail(std::to_string(r.pmesh->nverts) +
                    " vertices is more than one tile holds; raise cellSize");

    dtNavMeshCreateParams p{};
    p.verts = r.pmesh->verts;
    p.vertCount = r.pmesh->nverts;
    p.polys = r.pmesh->polys;
    p.polyAreas = r.pmesh->areas;
    p.polyFlags = r.pmesh->flags;
    p.polyCount = r.pmesh->npolys;
    p.nvp = r.pmesh->nvp;
    p.detailMeshes = r.dmesh->meshes;
    p.detailVerts = r.dmesh->verts;
    p.detailVertsCount = r.dmesh->nverts;
    p.detailTris = r.dmesh->tris;
    p.detailTriCount = r.dmesh->ntris;
    // These three are in world units, unlike the voxel counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, r.pmesh->bmin);
    rcVcopy(p.bmax, r.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // The tree speeds up box searches such as those in nearest().
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return fail("Detour refused the polygon data");
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns `data` once init succeeds. Until then it is freed here,
    // and the failure path further down frees only the mesh.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return fail("Detour could not load the mesh");
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // 4096 limits the nodes of one search; a search that runs out of them returns a partial path.
    if (!query || dtStatusFailed(query->init(mesh, 4096))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        return fail("Detour could not start a query");
    }
    // Nothing below can fail, so the old mesh is given up only now.
    impl_->reset();
    impl_->mesh = mesh;
    impl_->query = query;
    impl_->polys = r.pmesh->npolys;
    // Used as half sizes: a mesh 100 wide gets 210, which covers all of it from a point up to 110
    // beyond its edge.
    for (int i = 0; i < 3; ++i)
        impl_->wholeExtents[i] = (r.pmesh->bmax[i] - r.pmesh->bmin[i]) * 2 + 10;
    cellHeight_ = cfg.ch;
    failedBuild_ = false;
    // Agents find their place on the new mesh and search their paths again.
    for (auto* a : agents_) {
        // An old ref means nothing in the new mesh; 0 makes moveAgent() place the agent again.
        a->polygon_ = 0;
        if (a->hasPath_ || a->pathPending_) a->pathPending_ = true;
    }
    return true;
}

// Called before agents move. The first call after a build at scene load compares the ground with
// what that build used, and only a difference leads to another build.
bool NavMesh::ensureBuilt() {
    if (builtAtLoad_) {
        builtAtLoad_ = false;
        if (collectSceneGeometry(world_, walkableLayers) != loadGeometry_) {
            stale_ = true;
            // Gives a build that failed at load another try, now that the ground differs.
            failedBuild_ = false;
        }
        // The copy serves one comparison; this frees its memory.
        loadGeometry_ = {};
    }
    if (stale_ && autoBuild && !failedBuild_) buildFromScene();
    return isBuilt();
}

// The box reaches further at its corners than maxDistance, so the distance is tested as well: with
// maxDistance 2, a point offset by 1.5 on each axis is inside the box but about 2.6 away. `onMesh`
// is untouched on failure.
bool NavMesh::samplePosition(const glm::vec3& p, float maxDistance, glm::vec3& onMesh) const {
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    glm::vec3 out;
    if (!impl_->nearest(p, ext, ref, out) || glm::distance(out, p) > maxDistance) return false;
    onMesh = out;
    return true;
}

// Uses the mesh as it stands and does not start a build. The start must lie within the near box,
// while the target may be far off the mesh. When the start is not found, `complete` is left
// unwritten.
bool NavMesh::calculatePath(const glm::vec3& from, const glm::vec3& to,
                            std::vector<glm::vec3>& corners, bool* complete) const {
    dtPolyRef start;
    glm::vec3 s;
    bool whole = false;
    corners.clear();
    if (!impl_->nearest(from, kNearExtents, start, s)) return false;
    bool ok = impl_->path(start, s, to, corners, whole);
    if (complete) *complete = whole;
    return ok;
}

void NavMesh::sceneChanged(World&) {
    // If no mesh is built below, this flag makes the first update that has agents build one,
    // provided autoBuild is on.
    stale_ = true;
    failedBuild_ = false;
    builtAtLoad_ = false;
    loadGeometry_ = {};
    // A scene with agents gets its mesh now, with the loading, rather than in its first frame
    // (a build takes tens of milliseconds); the first update rebuilds it only if the scene's
    // start-up moved the ground.
    if (!autoBuild || agents_.empty()) return;
    NavMeshGeometry g = collectSceneGeometry(world_, walkableLayers);
    if (g.indices.empty())
        return;  // nothing to walk on yet: the first update says so if still none
    build(g);
    // Set even when the build failed: if the ground is the same at the first update, failedBuild_
    // stays set and the failure is not repeated.
    builtAtLoad_ = true;
    loadGeometry_ = std::move(g);
}

// A second call does nothing, so an agent is never listed twice. Polygon 0 means not placed yet;
// moveAgent() finds the place.
void NavMesh::agentEnabled_(NavMeshAgent& a) {
    if (a.registered_) return;
    a.registered_ = true;
    a.polygon_ = 0;
    agents_.push_back(&a);
}

void NavMesh::agentDisabled_(NavMeshAgent& a) {
    if (!a.registered_) return;
    a.registered_ = false;
    a.polygon_ = 0;
    a.velocity_ = glm::vec3(0);
    // Keeps the order of the others, which decides who gets the path budget first.
    std::erase(agents_, &a);
}

// Finds the polygon under the agent's feet, which are baseOffset below the object's position. Only
// the near box is searched, so an agent far from the mesh is not pulled onto it.
bool NavMesh::placeAgent(NavMeshAgent& a, const glm::vec3& near) {
    dtPolyRef ref;
    glm::vec3 onMesh;
    const glm::vec3 feet = near - glm::vec3(0, a.baseOffset, 0);
    if (!impl_->nearest(feet, kNearExtents, ref, onMesh)) {
        a.polygon_ = 0;
        // Placing is tried again every frame while it fails; the flag limits the log to one line
        // until the agent is back on the mesh.
        if (!a.reportedOffMesh_) {
            a.reportedOffMesh_ = true;
            world_.log().error("NavMeshAgent on " + a.gameObject().path() +
                               " is not near the navigation mesh");
        }
        return false;
    }
    a.reportedOffMesh_ = false;
    a.polygon_ = ref;
    a.meshPosition_ = onMesh;
    return true;
}

// The agent must already have a polygon, which moveAgent() sees to.
void NavMesh::computePath(NavMeshAgent& a) {
    // Cleared on failure too, so a search that fails is not repeated every frame.
    a.pathPending_ = false;
    a.corner_ = 0;
    bool complete = false;
    if (!impl_->path(static_cast<dtPolyRef>(a.polygon_), a.meshPosition_, a.destination_,
                     a.corners_, complete)) {
        a.corners_.clear();
        a.hasPath_ = false;
        a.status_ = NavPathStatus::Invalid;
        return;
    }
    a.hasPath_ = true;
    a.status_ = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
}

void NavMesh::afterUpdate(World& world) {
    // Comes before ensureBuilt(), so a scene without agents does not pay for a build here.
    if (agents_.empty()) return;
    if (!ensureBuilt()) return;
    const float dt = static_cast<float>(world.time().deltaTime);
    // Shared by all agents this frame. At least 1, so waiting agents get their turn even with a
    // setting of 0.
    int budget = std::max(1, maxPathsPerFrame);
    // A copy: an agent's object may be deactivated by nothing here, but stay safe. (Kept
    // between frames for its memory.)
    std::vector<NavMeshAgent*>& list = walk_;
    list.assign(agents_.begin(), agents_.end());
    for (size_t i = 0; i < list.size(); ++i) {
        prefetchAhead(list, i);  // each agent is a few cache misses: itself, its object
        if (list[i]->registered_) moveAgent(*list[i], dt, budget);
    }
    list.clear();
}

namespace {
// Yaw about +Y that turns forward to `dir`: (0, 0, -1) gives 0 and (-1, 0, 0) gives a quarter
// turn.
float yawOf(const glm::vec3& dir) {
    return std::atan2(-dir.x, -dir.z);
}  // forward is -Z
}  // namespace

glm::vec3 NavMesh::groundUnder(NavMeshAgent& a) const {
    // The mesh floats up to a voxel above the real surface; stand on the colliders it came from.
    const glm::vec3& onMesh = a.meshPosition_;
    auto* physics = world_.service<PhysicsWorld>();
    if (!physics) return onMesh;
    // A standing agent over unchanged ground stands where it stood: no ray.
    const std::uint64_t version = physics->staticVersion();
    // Both must match: the version catches changed static ground, the position a moved agent.
    if (a.groundVersion_ == version && a.groundFor_ == onMesh) return a.ground_;
    const float up = cellHeight_ + 0.05f;
    RaycastHit hit;
    glm::vec3 feet = onMesh;
    // With a cell height of 0.2 the ray starts 0.25 above the mesh point and is 0.7 long, so it
    // ends 0.45 below it. That range keeps it off floors further up or down.
    if (physics->raycastStatic(onMesh + glm::vec3(0, up, 0), {0, -1, 0},
                               up + 2 * cellHeight_ + 0.05f, walkableLayers, hit))
        feet.y = hit.point.y;
    // A miss is remembered too, with the feet at mesh height, so it costs no new ray while nothing
    // changes.
    a.groundFor_ = onMesh;
    a.ground_ = feet;
    a.groundVersion_ = version;
    return feet;
}

// One frame for one agent. The order matters: a path needs a polygon, steering needs the path, and
// the sync fields must be recorded after the last transform write.
void NavMesh::moveAgent(NavMeshAgent& a, float dt, int& budget) {
    GameObject& o = a.gameObject();
    if (!a.enabled() || !o.activeInHierarchy() || o.destroyRequested()) return;
    Transform& t = o.transform();
    // Not placed yet, or a script moved the object: take it from where it is. A turn on the
    // spot (a soldier facing his target) changes the transform but not where the agent is.
    if (!a.polygon_ || (t.version() != a.syncedVersion_ && t.position() != a.syncedPosition_)) {
        if (!placeAgent(a, t.position())) return;
        // The old corners were found from another place, so the path is searched again.
        if (a.hasPath_) a.pathPending_ = true;
    }
    if (a.pathPending_) {
        // The agent waits where it is and stays pending, so it gets its path in a later frame.
        if (budget <= 0) return;
        --budget;
        computePath(a);
    }

    // A stopped agent neither steers nor walks: its path (a cache miss) is not read.
    const float remaining = a.isStopped_ ? 0.f : a.remainingDistance();
    glm::vec3 desired(0);
    if (a.hasPath_ && !a.isStopped_ && remaining > a.stoppingDistance &&
        a.corner_ < a.corners_.size()) {
        glm::vec3 to = a.corners_[a.corner_] - a.meshPosition_;
        // Steering is horizontal; the height comes from the mesh surface below.
        to.y = 0;
        const float d = glm::length(to);
        float want = a.speed;
        // Slows down on the last leg only, to the speed that can still be braked in the distance
        // left, sqrt(2 * a * s): with acceleration 8 and 1 unit to go, at most 4.
        if (a.autoBraking && a.corner_ + 1 == a.corners_.size())
            want = std::min(want, std::sqrt(2 * std::max(a.acceleration, 0.01f) *
                                            (remaining - a.stoppingDistance)));
        if (d > 1e-5f) desired = to / d * want;
    }
    if (a.isStopped_)
        a.velocity_ = glm::vec3(0);
    else {
        const glm::vec3 dv = desired - a.velocity_;
        const float maxDv = std::max(a.acceleration, 0.f) * dt;
        const float len = glm::length(dv);
        // Velocity changes by at most acceleration * dt: 8 at 0.02 s allows 0.16 per frame. The
        // tiny-length test avoids dividing by almost nothing.
        a.velocity_ = len <= maxDv || len < 1e-6f ? desired : a.velocity_ + dv / len * maxDv;
    }

    // Walk this frame's distance corner by corner, staying on the mesh surface.
    float travel = glm::length(a.velocity_) * dt;
    if (travel > 0 && a.hasPath_) {
        // Keeps a long frame from carrying the agent past its stopping distance.
        const float limit = std::max(0.f, remaining - a.stoppingDistance);
        travel = std::min(travel, limit);
        glm::vec3 pos = a.meshPosition_;
        dtPolyRef ref = static_cast<dtPolyRef>(a.polygon_);
        // Distance left over at a corner goes into the next leg: with 0.5 to travel and the corner
        // 0.2 away, 0.2 is used up to it and 0.3 after it.
        while (travel > 1e-6f && a.corner_ < a.corners_.size()) {
            glm::vec3 to = a.corners_[a.corner_] - pos;
            to.y = 0;
            const float d = glm::length(to);
            const float step = std::min(travel, d);
            glm::vec3 target = d > 1e-6f ? pos + to / d * step : a.corners_[a.corner_];
            float result[3];
            dtPolyRef visited[16];
            int nvisited = 0;
            // Slides along walls rather than leaving the mesh, so the result may fall short of the
            // target.
            impl_->query->moveAlongSurface(ref, &pos.x, &target.x, &impl_->filter, result, visited,
                                           &nvisited, 16);
            // The last visited polygon is the one the result lies on; the next move must start
            // from it.
            if (nvisited > 0) ref = visited[nvisited - 1];
            pos = {result[0], result[1], result[2]};
            float h = pos.y;
            // moveAlongSurface does not put its result at surface height, so the height is looked
            // up separately.
            if (dtStatusSucceed(impl_->query->getPolyHeight(ref, result, &h))) pos.y = h;
            travel -= step;
            // The small tolerance counts a corner as reached despite rounding. Otherwise the
            // frame's distance is used up and the loop ends.
            if (step >= d - 1e-4f)
                ++a.corner_;
            else
                break;
        }
        a.meshPosition_ = pos;
        a.polygon_ = ref;
    }
    const glm::vec3 at = groundUnder(a) + glm::vec3(0, a.baseOffset, 0);
    // A standing agent on unchanged ground writes nothing to its transform.
    if (at != t.position()) t.setPosition(at);
    // Below this speed the direction says little, so the agent keeps its facing.
    if (a.updateRotation && glm::length(glm::vec2(a.velocity_.x, a.velocity_.z)) > 0.05f) {
        const float current = yawOf(t.forward());
        const float target = yawOf(a.velocity_);
        // Wraps the difference to the shorter way round: from 170 to -170 degrees is a turn of 20,
        // not -340.
        float delta = std::remainder(target - current, glm::two_pi<float>());
        const float maxTurn = glm::radians(a.angularSpeed) * dt;
        delta = std::clamp(delta, -maxTurn, maxTurn);
        // Sets a pure yaw, so any pitch or roll of the object is dropped.
        t.setRotation(glm::angleAxis(current + delta, glm::vec3(0, 1, 0)));
    }
    // Recorded after the agent's own writes, so the check at the top of the next frame reacts only
    // to moves made by others.
    a.syncedVersion_ = t.version();
    a.syncedPosition_ = t.position();
}

}  // namespace platform
