// The step's sync: the transforms scripts changed go into the simulation before a step, the
// simulated bodies' moves come back to their objects after it, and the broadphase leaves, the
// loud parts' and static parts' trees and the grid's kept boxes follow. Main thread, within
// the physics step (and a query's flush).
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>

#include "platform/core/Memory.h"

namespace platform {

using namespace physics;

void PhysicsWorld::Impl::noteShape(Part& p, const btCollisionShape* shape) {
    p.capsule = shape && shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    if (!p.capsule) return;
    auto* cap = static_cast<const btCapsuleShape*>(shape);
    p.capsuleAxis = cap->getUpAxis();
    p.capsuleHalfHeight = cap->getHalfHeight();
    p.capsuleRadius = cap->getRadius();
}

void PhysicsWorld::Impl::worldAabb(const Part& p, btVector3& lo, btVector3& hi) {
    const btCollisionObject& co = *p.object;
    const btTransform& w = co.getWorldTransform();
    if (p.capsule) {
        // Closed form: the segment's box grown by the radius (Bullet's general path is slower).
        const btVector3 axis = w.getBasis().getColumn(p.capsuleAxis) * p.capsuleHalfHeight;
        const btVector3 r(p.capsuleRadius, p.capsuleRadius, p.capsuleRadius);
        const btVector3 e = axis.absolute() + r;
        lo = w.getOrigin() - e;
        hi = w.getOrigin() + e;
    } else {
        co.getCollisionShape()->getAabb(w, lo, hi);
    }
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold,
                        gContactBreakingThreshold);
    lo -= pad;
    hi += pad;
}

// Puts the part's leaf in `tree` around where it is now (a leaf that still holds it stays).
void PhysicsWorld::Impl::placeLeaf(btDbvt& tree, btDbvtNode*& leaf, Part& p) {
    btVector3 lo, hi;
    worldAabb(p, lo, hi);
    btDbvtVolume v = btDbvtVolume::FromMM(lo, hi);
    if (!leaf)
        leaf = tree.insert(v, &p);
    else if (!leaf->volume.Contain(v))
        tree.update(leaf, v);
}

void PhysicsWorld::Impl::joinQuiet(Part& p) {
    btVector3 lo, hi;
    worldAabb(p, lo, hi);
    const btVector3 m(kGridMargin, kGridMargin, kGridMargin);
    p.gridLo = lo - m;
    p.gridHi = hi + m;
    p.quietIndex = quiet.size();
    quiet.push_back(&p);
    quietRefile = true;
}

void PhysicsWorld::Impl::leaveQuiet(Part& p) {
    const size_t i = p.quietIndex;
    quiet[i] = quiet.back();
    quiet[i]->quietIndex = i;
    quiet.pop_back();
    p.quietIndex = Part::kNotQuiet;
    quietRefile = true;  // the kept boxes and quietMoved may name it
}

// A quiet part now at [lo, hi]: one that left its kept box gets a new one, filed anew each
// step until the kept boxes are filed again (soon, when many have moved).
void PhysicsWorld::Impl::keepGridBox(Part& p, const btVector3& lo, const btVector3& hi) {
    if (p.quietIndex == Part::kNotQuiet) return;
    if (p.gridLo.x() <= lo.x() && p.gridLo.y() <= lo.y() && p.gridLo.z() <= lo.z() &&
        hi.x() <= p.gridHi.x() && hi.y() <= p.gridHi.y() && hi.z() <= p.gridHi.z())
        return;
    const btVector3 m(kGridMargin, kGridMargin, kGridMargin);
    p.gridLo = lo - m;
    p.gridHi = hi + m;
    if (p.gridMoved || quietRefile) return;
    p.gridMoved = true;
    quietMoved.push_back(&p);
    if (quietMoved.size() > quiet.size() / 4 + 16) quietRefile = true;
}

// Moves a part's broadphase leaf to where its object now is, without Bullet's pair search.
// The leaf's new volume in `v`; false when the old one still holds the object.
bool PhysicsWorld::Impl::moveLeaf(Part& p, btDbvtVolume& v) {
    auto* proxy = static_cast<btDbvtProxy*>(p.object->getBroadphaseHandle());
    btVector3 lo, hi;
    worldAabb(p, lo, hi);
    keepGridBox(p, lo, hi);
    if (!proxy) return false;
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
    v = btDbvtVolume::FromMM(lo, hi);
    if (proxy->leaf->volume.Contain(v)) return false;
    v.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
    broadphase.m_sets[proxy->stage == btDbvtBroadphase::STAGECOUNT ? 1 : 0].update(proxy->leaf, v);
    return true;
}

// Moves a quiet part's leaf, then looks for new partners among the loud parts only.
void PhysicsWorld::Impl::moveQuiet(Part& p) {
    btDbvtVolume v;
    if (moveLeaf(p, v) && targets.m_root) meetLoud(p, v);
}

// A quiet part's leaf grew to `v`: the loud parts it now overlaps become its pairs.
void PhysicsWorld::Impl::meetLoud(Part& p, const btDbvtVolume& v) {
    btBroadphaseProxy* proxy = p.object->getBroadphaseHandle();
    struct Meet : btDbvt::ICollide {
        Impl* impl;
        btBroadphaseProxy* quiet;
        void Process(const btDbvtNode* n) override {
            Part* loud = static_cast<Part*>(n->data);
            btBroadphaseProxy* other = loud->object->getBroadphaseHandle();
            if (!other ||
                !impl->broadphase.getOverlappingPairCache()->addOverlappingPair(quiet, other))
                return;
            if (loud->dynamic) loud->object->activate();  // something moved into a sleeping body
        }
    } meet;
    meet.impl = this;
    meet.quiet = proxy;
    targets.collideTV(targets.m_root, v, meet);
    broadphase.m_needcleanup = true;
}

// The leaves of the kinematic bodies the sync moved, in the order it moved them; the trees,
// the pairs and the grid's boxes end as if each had moved with its body.
void PhysicsWorld::Impl::movePending() {
    for (Part* p : pendingMoves) moveQuiet(*p);
    pendingMoves.clear();
}

// Pushes the transforms scripts changed into the simulation. `dt` > 0 before a step: a
// kinematic body's move over it becomes its velocity, and one that did not move since the
// last step stops. Only the records whose objects changed are visited, in record order.
void PhysicsWorld::Impl::sync(float dt) {
    ++syncs;
    // Lists of the world's, kept for their memory: the swaps hand each one's to the next
    // step (a step's changes are hundreds of records).
    std::vector<GameObject*>& rebuild = syncRebuild;
    std::vector<Part*>& stopping = syncStopping;
    rebuild.clear();
    stopping.clear();
    if (dt > 0) stopping.swap(movers);
    syncInvDt = dt > 0 ? 1.f / dt : 0.f;
    syncTwoInvDt = dt > 0 ? 2 / dt : 0.f;
    if (!changed.empty()) {
        std::vector<Record*>& list = syncList;
        list.clear();
        if (changed.size() * 4 >= records.size()) {
            // Most records changed (every walker moves each frame): picking them out of the
            // record list in its order is one pass, where sorting the change list cost
            // n log n compares of scattered records.
            for (const auto& r : records)
                if (r->queued) {
                    r->queued = false;
                    list.push_back(r.get());
                }
            changed.clear();
        } else {
            list.swap(changed);
            const auto byIndex = [](const Record* a, const Record* b) {
                return a->index < b->index;
            };
            if (!std::is_sorted(list.begin(), list.end(), byIndex))
                std::sort(list.begin(), list.end(), byIndex);
            for (Record* r : list) r->queued = false;
        }
        // A few hundred records and what they lead to stay in the caches from one step to
        // the next; asking ahead for them then costs more than it saves.
        const bool ahead = list.size() >= kSyncAheadFrom;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!ahead) {
                syncRecord(*list[i], dt, rebuild);
                continue;
            }
            // A chain of misses for each record: the record, then its object and its parts,
            // each part's body (its pose, entry and velocities), its broadphase entry and that
            // entry's tree leaf. Each stage reads what the one before asked for at least two
            // records earlier.
            const size_t n = list.size();
            if (i + 16 < n) prefetchLines(list[i + 16], sizeof(Record));
            if (i + 12 < n) {
                const Record* r = list[i + 12];
                prefetchLines(r->object, sizeof(GameObject));
                __builtin_prefetch(r->parts.data());
            }
            if (i + 9 < n)
                for (const auto& part : list[i + 9]->parts) prefetchLines(part.get(), sizeof(Part));
            if (i + 6 < n)
                for (const auto& part : list[i + 6]->parts) {
                    prefetchLines(part->object.get(), 256);
                    if (const btRigidBody* b = part->body()) {
                        __builtin_prefetch(&b->getLinearVelocity());
                        __builtin_prefetch(&b->getAngularVelocity());
                    }
                }
            if (i + 4 < n)
                for (const auto& part : list[i + 4]->parts)
                    if (const btBroadphaseProxy* h = part->object->getBroadphaseHandle())
                        __builtin_prefetch(h);
            if (i + 2 < n)
                for (const auto& part : list[i + 2]->parts)
                    if (const auto* h =
                            static_cast<const btDbvtProxy*>(part->object->getBroadphaseHandle());
                        h && h->leaf)
                        __builtin_prefetch(h->leaf);
            syncRecord(*list[i], dt, rebuild);
        }
    }
    movePending();
    for (Part* p : stopping) {
        // Moved again (its sync just put it back on movers), or to be rebuilt: not stopped.
        // The first is the usual case, told by the part alone: its record is long gone from
        // the caches after a sync of a thousand bodies.
        if (p->moverAt == syncs) continue;
        if (p->record->seenAt == syncs) {
            if (p->moverAt != syncs) {
                p->moverAt = syncs;
                movers.push_back(p);
            }
            continue;
        }
        p->body()->setLinearVelocity(btVector3(0, 0, 0));
        p->body()->setAngularVelocity(btVector3(0, 0, 0));
        p->kinematicMoving = false;
    }
    for (auto* o : rebuild) markDirty(*o);
    flush();
}

void PhysicsWorld::Impl::syncRecord(Record& rec, float dt, std::vector<GameObject*>& rebuild) {
    GameObject& o = *rec.object;
    if (o.layer() != rec.layer) {
        rec.seenAt = syncs;
        rebuild.push_back(&o);
        return;
    }
    const Transform& t = o.transform();
    const std::uint64_t v = t.version();
    if (v == rec.syncedVersion) return;
    rec.seenAt = syncs;
    rec.syncedVersion = v;
    const bool root = !o.parent();
    if ((root ? t.localScale() : t.lossyScale()) != rec.scale) {
        rebuild.push_back(&o);
        return;
    }
    const glm::quat rot = root ? t.localRotation() : t.rotation();
    const glm::vec3 pos = root ? t.localPosition() : t.position();
    for (auto& p : rec.parts) {
        if (p->rigid) {
            btRigidBody* body = p->body();
            const glm::vec3 origin =
                p->bodyOffset == glm::vec3(0) ? pos : pos + rot * p->bodyOffset;
            const btTransform next(bt(rot), bt(origin));
            if (p->dynamic) {
                movePending();
                // A script moved a simulated body: a teleport.
                Dyn& d = dyn[p->dynIndex];
                if (d.outOfWorld) flyerBoxesValid = false;
                d.fresh = false;
                body->setWorldTransform(next);
                body->setInterpolationWorldTransform(next);
                body->activate(true);
                continue;
            }
            if (dt > 0) {
                body->setLinearVelocity((next.getOrigin() - body->getWorldTransform().getOrigin()) *
                                        syncInvDt);
                // Small-angle form of the turn since the last step: 2·vec(Δq)/dt.
                glm::quat dq = rot * glm::conjugate(p->rotation);
                if (dq.w < 0) dq = -dq;
                body->setAngularVelocity(btVector3(dq.x, dq.y, dq.z) * syncTwoInvDt);
                p->kinematicMoving = true;
                if (p->moverAt != syncs) {
                    p->moverAt = syncs;
                    movers.push_back(p.get());
                }
            }
            p->rotation = rot;
            body->setWorldTransform(next);
            body->setInterpolationWorldTransform(next);
            // Its leaf moves a few bodies later, in the same order: the poses of a run of
            // bodies are worked out without waiting on the box tests' branches in between.
            pendingMoves.push_back(p.get());
            if (pendingMoves.size() >= kMoveBatch) movePending();
        } else {
            movePending();
            const glm::vec3 at = p->offset == glm::vec3(0) ? pos : t.transformPoint(p->offset);
            const btTransform next(bt(rot), bt(at));
            if (p->staticSolid()) {
                // Scripts often set a pose again unchanged; only a real move is news.
                if (next == p->object->getWorldTransform()) continue;
                ++staticVersion;
            }
            p->object->setWorldTransform(next);
            if (p->staticSolid()) updateStaticLeaf(*p);
            if (p->quiet()) {
                moveQuiet(*p);
            } else {
                dynamics.updateSingleAabb(p->object.get());
                updateTarget(*p);
            }
        }
    }
}

// Closes the holes teardowns left in `dyn`, keeping its order.
void PhysicsWorld::Impl::compactDyn() {
    if (!dynHoles) return;
    size_t w = 0;
    for (size_t r = 0; r < dyn.size(); ++r) {
        if (!dyn[r].part) continue;
        if (w != r) {
            dyn[w] = dyn[r];
            dyn[w].part->dynIndex = w;
        }
        ++w;
    }
    dyn.resize(w);
    dynHoles = 0;
}

// The simulated bodies' moves go to their objects (those in flight went in sweepFastBodies).
void PhysicsWorld::Impl::readBack() {
    flyerBoxesValid = false;
    for (Dyn& d : dyn) {
        if (d.outOfWorld) continue;  // in flight (done), or on its way out: no longer moves
        btRigidBody* body = d.body;
        if (!body->isActive()) continue;
        Transform& t = d.object->transform();
        const btTransform& w = body->getWorldTransform();
        const glm::quat rot = gl(w.getRotation());
        t.setWatcher_(nullptr);
        t.setPosition(gl(w.getOrigin()) - rot * d.bodyOffset);
        t.setRotation(rot);
        t.setWatcher_(d.record);
        d.record->syncedVersion = t.version();
        updateTarget(*d.part);
    }
}

}  // namespace platform
