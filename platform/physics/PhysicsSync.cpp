// The step's sync: the transforms scripts changed go into the simulation before a step, the
// simulated bodies' moves come back to their objects after it, and the broadphase leaves, the
// loud parts' and static parts' trees and the grid's kept boxes follow. Main thread, within
// the physics step (and a query's flush).
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>

#include "platform/core/Memory.h"

namespace platform {

using namespace physics;

void PhysicsWorld::Impl::worldAabb(const btCollisionObject& co, btVector3& lo, btVector3& hi) {
    const btCollisionShape* shape = co.getCollisionShape();
    const btTransform& w = co.getWorldTransform();
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        // Closed form: the segment's box grown by the radius (Bullet's general path is slower).
        auto* cap = static_cast<const btCapsuleShape*>(shape);
        const btVector3 axis = w.getBasis().getColumn(cap->getUpAxis()) * cap->getHalfHeight();
        const btVector3 r(cap->getRadius(), cap->getRadius(), cap->getRadius());
        const btVector3 e = axis.absolute() + r;
        lo = w.getOrigin() - e;
        hi = w.getOrigin() + e;
    } else {
        shape->getAabb(w, lo, hi);
    }
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold,
                        gContactBreakingThreshold);
    lo -= pad;
    hi += pad;
}

// Puts the part's leaf in `tree` around where it is now (a leaf that still holds it stays).
void PhysicsWorld::Impl::placeLeaf(btDbvt& tree, btDbvtNode*& leaf, Part& p) {
    btVector3 lo, hi;
    worldAabb(*p.object, lo, hi);
    btDbvtVolume v = btDbvtVolume::FromMM(lo, hi);
    if (!leaf)
        leaf = tree.insert(v, &p);
    else if (!leaf->volume.Contain(v))
        tree.update(leaf, v);
}

void PhysicsWorld::Impl::joinQuiet(Part& p) {
    btVector3 lo, hi;
    worldAabb(*p.object, lo, hi);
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
    worldAabb(*p.object, lo, hi);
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
    if (!moveLeaf(p, v) || !targets.m_root) return;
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
    if (!changed.empty()) {
        std::vector<Record*>& list = syncList;
        list.clear();
        if (changed.size() * 4 >= records.size()) {
            // Most records changed (every walker moves each frame): picking them out of the
            // record list in its order is one pass, where sorting the change list cost
            // n log n compares of scattered records.
            for (const auto& r : records)
                if (r->queued) list.push_back(r.get());
            changed.clear();
        } else {
            list.swap(changed);
            const auto byIndex = [](const Record* a, const Record* b) {
                return a->index < b->index;
            };
            if (!std::is_sorted(list.begin(), list.end(), byIndex))
                std::sort(list.begin(), list.end(), byIndex);
        }
        for (Record* r : list) r->queued = false;
        for (size_t i = 0; i < list.size(); ++i) {
            // The records ahead, then their objects and parts (a chain of misses each).
            if (i + kAhead < list.size()) prefetchLines(list[i + kAhead], sizeof(Record));
            if (i + kAhead / 2 < list.size()) {
                const Record* r = list[i + kAhead / 2];
                prefetchLines(r->object, sizeof(GameObject));
                __builtin_prefetch(r->parts.data());
            }
            if (i + kAhead / 4 < list.size())
                for (const auto& part : list[i + kAhead / 4]->parts)
                    prefetchLines(part.get(), sizeof(Part));
            // Then each part's body (its pose, entry and velocities), its broadphase
            // entry and that entry's tree leaf, each read from the line asked for before.
            if (i + 3 < list.size())
                for (const auto& part : list[i + 3]->parts) {
                    prefetchLines(part->object.get(), 256);
                    if (const btRigidBody* b = part->body()) {
                        __builtin_prefetch(&b->getLinearVelocity());
                        __builtin_prefetch(&b->getAngularVelocity());
                    }
                }
            if (i + 2 < list.size())
                for (const auto& part : list[i + 2]->parts)
                    if (const btBroadphaseProxy* h = part->object->getBroadphaseHandle())
                        __builtin_prefetch(h);
            if (i + 1 < list.size())
                for (const auto& part : list[i + 1]->parts)
                    if (const auto* h =
                            static_cast<const btDbvtProxy*>(part->object->getBroadphaseHandle());
                        h && h->leaf)
                        __builtin_prefetch(h->leaf);
            syncRecord(*list[i], dt, rebuild);
        }
    }
    for (Part* p : stopping) {
        if (p->record->seenAt == syncs) {  // moved again, or to be rebuilt: not stopped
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
    if (t.lossyScale() != rec.scale) {
        rebuild.push_back(&o);
        return;
    }
    const bool root = !o.parent();
    const glm::quat rot = root ? t.localRotation() : t.rotation();
    const glm::vec3 pos = root ? t.localPosition() : t.position();
    for (auto& p : rec.parts) {
        if (p->rigid) {
            btRigidBody* body = p->body();
            const glm::vec3 origin =
                p->bodyOffset == glm::vec3(0) ? pos : pos + rot * p->bodyOffset;
            const btTransform next(bt(rot), bt(origin));
            if (p->dynamic) {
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
                body->setLinearVelocity((next.getOrigin() - body->getWorldTransform().getOrigin()) /
                                        dt);
                // Small-angle form of the turn since the last step: 2·vec(Δq)/dt.
                glm::quat dq = rot * glm::conjugate(p->rotation);
                if (dq.w < 0) dq = -dq;
                body->setAngularVelocity(btVector3(dq.x, dq.y, dq.z) * (2 / dt));
                p->kinematicMoving = true;
                if (p->moverAt != syncs) {
                    p->moverAt = syncs;
                    movers.push_back(p.get());
                }
            }
            p->rotation = rot;
            body->setWorldTransform(next);
            body->setInterpolationWorldTransform(next);
            moveQuiet(*p);
        } else {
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
