#pragma once
// The physics world's state and the steps over it, shared by its files: PhysicsBuild.cpp
// (making and tearing down the Bullet objects of a game object), PhysicsSync.cpp (the step's
// sync of transforms both ways), FreeFlight.cpp (bodies this world moves itself),
// PhysicsContacts.cpp (touches, the fast-body pass, enter and exit events), PhysicsQueries.cpp
// (rays, sweeps and overlaps). Main thread only; it lives as long as its PhysicsWorld.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/LeafGrid.h"
#include "platform/physics/PhysicsParts.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

struct PhysicsWorld::Impl : btOverlapFilterCallback {
    using Part = physics::Part;
    using Record = physics::Record;
    using Dyn = physics::Dyn;
    using Touch = physics::Touch;
    using PairState = physics::PairState;
    using Event = physics::Event;
    using LeafGrid = physics::LeafGrid;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<Record>> records;
    std::unordered_map<GameObject*, Record*> byObject;
    std::vector<Ref<GameObject>> dirty, dirtySpare;
    std::vector<Dyn> dyn;  // dynamic parts, in the order they joined (holes closed each step)
    std::vector<Record*> changed;   // records whose object changed since the last sync
    std::vector<Part*> movers;      // the parts with kinematicMoving set
    std::vector<Record*> syncList;  // sync's lists, kept for their memory
    std::vector<Part*> syncStopping;
    std::vector<GameObject*> syncRebuild;
    std::uint64_t syncs = 0;
    size_t dynHoles = 0;
    btDbvt targets;  // loud parts (dynamic bodies, triggers): what a quiet part's move can meet
    std::array<std::uint32_t, kLayerCount> layerMasks;  // bit b of [a]: layers a and b collide
    std::vector<PairState> pairs;                       // touching now, sorted by (a, b)
    std::vector<PairState> pairsNext;                   // diffAndQueue's, kept for its memory
    std::vector<Event> events;       // found by the last step, delivered after it
    std::vector<Event> eventsSpare;  // afterPhysicsStep's, kept for its memory
    std::vector<Touch> stepTouches;  // physicsStep's, likewise
    std::uint64_t nextColliderId = 1;
    std::uint64_t nextBodyId = 1;
    std::uint64_t staticVersion = 1;  // bumped when static solid geometry appears, goes or moves
    PhysicsWorld* owner = nullptr;
    LeafGrid leafGrid;              // for the fast-body pass; filled by it when many bodies fly
    std::vector<Part*> quiet;       // the quiet parts, for the grid's kept boxes
    std::vector<Part*> quietMoved;  // those with gridMoved set (while no refile is due)
    bool quietRefile = true;        // the kept boxes are to be filed again
    // Bodies in free flight are outside Bullet's world (see beginFreeFlight): queries find them
    // in this list of their boxes, made again on the first query after they move.
    struct FlyerBox {
        btVector3 lo, hi;
        Part* part;
    };
    std::vector<FlyerBox> flyerBoxes;
    bool flyerBoxesValid = false;
    size_t flyersOut = 0;
    btDbvt statics;  // static solid parts, for raycastStatic

    struct Filter {
        std::uint32_t mask;
        bool triggers;
        bool staticOnly = false;  // skip everything a Rigidbody owns
        bool accepts(const Part* p) const {
            if (!p || !physics::alive(*p)) return false;
            if (!(layerBit(p->record->layer) & mask)) return false;
            if (p->trigger && !triggers) return false;
            if (staticOnly && p->hasBody) return false;
            return !p->colliders.empty();
        }
    };

    struct RayHitRaw {
        Part* part;
        Collider* collider;
        float fraction;
        glm::vec3 normal;
    };

    struct RayCallback : btCollisionWorld::RayResultCallback {
        Filter filter;
        bool all = false;
        const Part* exclude = nullptr;
        const btCollisionObject* excludeObject = nullptr;  // exclude's, when known
        std::vector<RayHitRaw> hits;
        bool wants(const Part* p) const { return p != exclude && filter.accepts(p); }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return wants(physics::partOf(proxy));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            Part* p = physics::partOf(r.m_collisionObject);
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = p->rigid ? p->colliderAt(child) : p->colliderAt(0);
            btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
            RayHitRaw h{p, c, r.m_hitFraction, physics::gl(n.normalized())};
            m_collisionObject = r.m_collisionObject;
            if (!all) {
                m_closestHitFraction = r.m_hitFraction;
                hits.assign(1, h);
                return r.m_hitFraction;
            }
            for (auto& e : hits)
                if (e.collider == c) {
                    if (h.fraction < e.fraction) e = h;
                    return m_closestHitFraction;
                }
            hits.push_back(h);
            return m_closestHitFraction;
        }
    };

    std::vector<RayHitRaw> sweepHits;    // the fast-body pass's rays' list, kept between them
    std::vector<RayHitRaw> closestHits;  // the closest-hit queries', likewise (agents ask a lot)
    // A ray's walk of a broadphase tree: the boxes still to visit and where the ray enters each.
    std::vector<std::pair<const btDbvtNode*, float>> rayWalk;

    Impl() {
        gDbvtMargin = physics::kBroadphaseMargin;
        layerMasks.fill(kAllLayers);
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        // Static followers are kept asleep and their boxes updated only when they move.
        dynamics.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
        // A leaf that outgrew its box goes back in a few levels above where it was, not from
        // the root: bodies move a little each step, so their place in the tree barely changes,
        // and a walk from the root for each of hundreds of walkers was a tenth of a step.
        for (btDbvt& tree : broadphase.m_sets) tree.m_lkhd = physics::kReinsertLevels;
    }

    ~Impl() override {
        while (!records.empty()) teardown(*records.back());
    }

    bool layersCollide(int a, int b) const {
        if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
        return (layerMasks[static_cast<size_t>(a)] >> b) & 1u;
    }

    bool pairAllowed(const Part& a, const Part& b) const {
        if (a.record == b.record) return false;
        if (a.ownerId && a.ownerId == b.ownerId) return false;
        if (!layersCollide(a.record->layer, b.record->layer)) return false;
        if (a.trigger || b.trigger) return a.hasBody || b.hasBody;
        return a.dynamic || b.dynamic;
    }

    // btOverlapFilterCallback: which broadphase pairs Bullet may even look at.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const int ga = p0->m_collisionFilterGroup, gb = p1->m_collisionFilterGroup;
        if ((ga & physics::kProxyAlways) && (gb & physics::kProxyAlways)) {
            const int any = ga | gb;
            if (any & physics::kProxyTrigger) {
                if (!(any & physics::kProxyHasBody)) return false;
            } else if (!(any & physics::kProxyDynamic)) {
                return false;
            }
            if (!layersCollide((ga >> 8) & 31, (gb >> 8) & 31)) return false;
        }
        Part* a = physics::partOf(p0);
        Part* b = physics::partOf(p1);
        if (!a || !b) return true;
        return pairAllowed(*a, *b);
    }

    // Building and tearing down (PhysicsBuild.cpp).
    void markDirty(GameObject& o);
    void markSubtreeDirty(GameObject& o);
    void flush();
    void teardown(Record& rec);
    void build(GameObject& o);
    static btTransform followerTransform(const Transform& t, const glm::quat& rot,
                                         const glm::vec3& offset);
    void resolveMesh(MeshCollider& m);

    // Moving with the transforms, both ways (PhysicsSync.cpp).
    static void noteShape(Part& p, const btCollisionShape* shape);
    static void worldAabb(const Part& p, btVector3& lo, btVector3& hi);
    static void placeLeaf(btDbvt& tree, btDbvtNode*& leaf, Part& p);
    void updateTarget(Part& p) { placeLeaf(targets, p.target, p); }
    void updateStaticLeaf(Part& p) { placeLeaf(statics, p.staticLeaf, p); }
    void joinQuiet(Part& p);
    void leaveQuiet(Part& p);
    void keepGridBox(Part& p, const btVector3& lo, const btVector3& hi);
    bool moveLeaf(Part& p, btDbvtVolume& v);
    void moveQuiet(Part& p);
    void meetLoud(Part& p, const btDbvtVolume& v);
    void sync(float dt);
    void syncRecord(Record& rec, float dt, std::vector<GameObject*>& rebuild);
    // Kinematic bodies whose leaves are still to follow them (see syncRecord).
    std::vector<Part*> pendingMoves;
    static constexpr size_t kMoveBatch = 16;
    void movePending();
    // What a step's sync divides by, worked out once for all its records (the same bits as
    // dividing each time).
    float syncInvDt = 0, syncTwoInvDt = 0;
    void compactDyn();
    void readBack();

    // Something may have changed the body of a dynamic part (its velocity, forces, activation):
    // the next step reads it again.
    void bodyChanged(const btRigidBody* body) {
        if (Part* p = physics::partOf(body); p && p->dynamic) dyn[p->dynIndex].fresh = false;
    }

    // Free flight (FreeFlight.cpp).
    void beginFreeFlight(float dt);
    void takeOut(Dyn& d);
    void putBack(Dyn& d);
    void refreshFlyerBoxes();
    void flyFree(float dt);
    void markTouched(const std::vector<Touch>& touches);
    static void readBackFlyer(Dyn& d);

    // Contacts and the fast-body pass (PhysicsContacts.cpp).
    static void addTouch(std::vector<Touch>& out, Part* pa, Collider* ca, Part* pb, Collider* cb,
                         ContactPoint pt);
    void collectManifolds(std::vector<Touch>& out);
    void prepareFastBodies(float dt);
    // A body that crosses more than its own size in one step is ray-tested along its path,
    // so a bullet cannot pass through a thin wall between two steps.
    void sweepFastBodies(float dt, std::vector<Touch>& out);
    void sweepOne(Dyn& d, float dt, bool many, bool& gridBuilt, std::vector<Touch>& out);
    void diffAndQueue(std::vector<Touch>& touches);
    void queueExit(const PairState& s);
    void dropPairsOf(std::uint64_t colliderId);

    // Queries (PhysicsQueries.cpp).
    bool castClosest(RayCallback& cb, const glm::vec3& from, const glm::vec3& dir, float length,
                     RaycastHit& hit);
    RaycastHit toHit(const RayHitRaw& r, const glm::vec3& from, const glm::vec3& dir,
                     float length) const;
    void castRay(RayCallback& cb, const glm::vec3& from, const glm::vec3& dir, float length,
                 LeafGrid* grid = nullptr);
};

}  // namespace platform
