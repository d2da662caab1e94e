// Contacts: the touches of a step (Bullet's manifolds and the fast-body pass's rays), the
// pairs touching from step to step, and the enter and exit events they make, delivered after
// the step. Main thread; a step's touches live until its events are queued, the events until
// afterPhysicsStep delivers them.
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>

#include "platform/core/Memory.h"

namespace platform {

using namespace physics;

void PhysicsWorld::Impl::addTouch(std::vector<Touch>& out, Part* pa, Collider* ca, Part* pb,
                                  Collider* cb, ContactPoint pt) {
    // pt.normal points from b towards a.
    if (!ca || !cb) return;
    Touch t;
    if (ca->id_ > cb->id_) {
        std::swap(pa, pb);
        std::swap(ca, cb);
        pt.normal = -pt.normal;
    }
    t.a = ca->id_;
    t.b = cb->id_;
    t.ca = ca;
    t.cb = cb;
    t.pa = pa;
    t.pb = pb;
    t.point = pt;
    t.trigger = pa->trigger || pb->trigger;
    out.push_back(t);
}

void PhysicsWorld::Impl::collectManifolds(std::vector<Touch>& out) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        Part* pa = partOf(m->getBody0());
        Part* pb = partOf(m->getBody1());
        if (!pa || !pb || !alive(*pa) || !alive(*pb) || !pairAllowed(*pa, *pb)) continue;
        // The points were found before the bodies moved; measure them where they are now.
        m->refreshContactPoints(m->getBody0()->getWorldTransform(),
                                m->getBody1()->getWorldTransform());
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& mp = m->getContactPoint(k);
            if (mp.getDistance() > kContactOffset) continue;
            ContactPoint pt;
            pt.point = gl((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
            pt.normal = gl(mp.m_normalWorldOnB);
            pt.separation = mp.getDistance();
            addTouch(out, pa, pa->colliderAt(mp.m_index0), pb, pb->colliderAt(mp.m_index1), pt);
        }
    }
}

void PhysicsWorld::Impl::prepareFastBodies(float dt) {
    compactDyn();
    for (Dyn& d : dyn) {
        btVector3 lo, hi;
        if (d.fresh) {
            // What the sphere's own box would be.
            const btVector3 e(d.radius, d.radius, d.radius);
            lo = d.origin - e;
            hi = d.origin + e;
        } else {
            const btRigidBody* body = d.body;
            const btCollisionShape* shape = body->getCollisionShape();
            shape->getAabb(body->getWorldTransform(), lo, hi);
            d.origin = body->getWorldTransform().getOrigin();
            // A push given before this step moves the body in this step: a round fired from
            // just behind a wall must meet it on its first step, not pass through.
            d.velocity =
                body->getLinearVelocity() + body->getTotalForce() * body->getInvMass() * dt;
            d.radius = shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE
                           ? static_cast<const btSphereShape*>(shape)->getRadius()
                           : 0.f;
        }
        const btVector3 half = (hi - lo) * 0.5f;
        d.startCenter = gl((lo + hi) * 0.5f);
        d.startLo = gl(lo);
        d.startHi = gl(hi);
        d.startVelocity = gl(d.velocity);
        d.halfExtent = std::max(0.f, std::min({half.x(), half.y(), half.z()}));
    }
}

void PhysicsWorld::Impl::sweepFastBodies(float dt, std::vector<Touch>& out) {
    // A few bodies walk Bullet's tree; many share one grid of its leaves, built for them.
    const bool many = dyn.size() >= kGridBodies;
    bool gridBuilt = false;
    for (size_t i = 0; i < dyn.size(); ++i) {
        if (i + kAhead < dyn.size() && dyn[i + kAhead].flying) {
            prefetchLines(dyn[i + kAhead].object, sizeof(GameObject));
            prefetchLines(dyn[i + kAhead].record, sizeof(Record));
        }
        // Its object's children (a bullet's tracer) are marked moved too: their list, then them.
        if (i + kAhead / 2 < dyn.size() && dyn[i + kAhead / 2].flying) {
            const auto& children = dyn[i + kAhead / 2].object->children();
            if (!children.empty()) __builtin_prefetch(children.data());
        }
        if (i + kAhead / 4 < dyn.size() && dyn[i + kAhead / 4].flying)
            for (const GameObject* c : dyn[i + kAhead / 4].object->children())
                prefetchLines(&c->transform(), sizeof(Transform));
        Dyn& d = dyn[i];
        sweepOne(d, dt, many, gridBuilt, out);
        // A body in flight is done with this step: its object goes where it is now, while its
        // state is at hand (readBack leaves it alone).
        if (d.flying) readBackFlyer(d);
    }
}

void PhysicsWorld::Impl::sweepOne(Dyn& d, float dt, bool many, bool& gridBuilt,
                                  std::vector<Touch>& out) {
    if (!d.alive || !d.hasColliders) return;
    const float speed = glm::length(d.startVelocity);
    const float travel = speed * dt;
    if (speed <= 0) return;
    if (travel <= d.halfExtent) {  // slow: swept only when its Rigidbody asks for it
        Rigidbody* rb = d.record->rigidbody;
        if (!rb || rb->collisionDetection() != CollisionDetection::Continuous) return;
    }
    Part* p = d.part;
    const glm::vec3 dir = d.startVelocity / speed;
    const float length = travel + d.halfExtent;
    RayCallback cb;
    cb.filter = {kAllLayers, true};
    cb.all = true;
    cb.exclude = p;
    cb.excludeObject = d.body;
    cb.hits.swap(sweepHits);
    cb.hits.clear();
    if (many && !gridBuilt) {
        const bool refile = quietRefile;
        if (refile) {
            for (Part* q : quiet) q->gridMoved = false;
            quietMoved.clear();
            quietRefile = false;
        }
        leafGrid.build(quiet, refile, quietMoved, targets, dyn, dt);
        gridBuilt = true;
    }
    castRay(cb, d.startCenter, dir, length, many ? &leafGrid : nullptr);
    btRigidBody* body = d.body;
    for (auto& h : cb.hits) {
        if (!pairAllowed(*p, *h.part)) continue;
        ContactPoint pt;
        pt.point = d.startCenter + dir * (h.fraction * length);
        pt.normal = h.normal;  // out of the struck surface, towards this body
        addTouch(out, p, p->colliders.front(), h.part, h.collider, pt);
        if (h.part->trigger) continue;
        // Stop the body at the surface if the step carried it through.
        btVector3 lo, hi;
        body->getCollisionShape()->getAabb(body->getWorldTransform(), lo, hi);
        const glm::vec3 center = gl((lo + hi) * 0.5f);
        const float allowed = h.fraction * length - d.halfExtent;
        const float moved = glm::dot(center - d.startCenter, dir);
        if (moved > allowed) {
            btTransform w = body->getWorldTransform();
            w.setOrigin(w.getOrigin() + bt(dir * (allowed - moved)));
            body->setWorldTransform(w);
            body->setInterpolationWorldTransform(w);
            d.origin = w.getOrigin();
        }
        break;
    }
    sweepHits.swap(cb.hits);
}

void PhysicsWorld::Impl::diffAndQueue(std::vector<Touch>& touches) {
    std::sort(touches.begin(), touches.end(),
              [](const Touch& x, const Touch& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    // Last step's pairs' list takes this step's (a swap, so neither list reallocates).
    std::vector<PairState>& now = pairsNext;
    now.clear();
    size_t i = 0;
    size_t prev = 0;
    auto velocityOf = [this](const Part* p) -> glm::vec3 {
        if (!p->rigid) return glm::vec3(0);
        if (p->dynamic) return dyn[p->dynIndex].startVelocity;
        return gl(p->body()->getLinearVelocity());
    };
    while (i < touches.size()) {
        size_t j = i;
        while (j < touches.size() && touches[j].a == touches[i].a && touches[j].b == touches[i].b)
            ++j;
        const Touch& t = touches[i];
        now.push_back({t.a, t.b, Ref<Collider>(t.ca), Ref<Collider>(t.cb), t.trigger});
        // Ended pairs that sort before this one.
        const auto key = std::make_pair(t.a, t.b);
        while (prev < pairs.size() && pairLess({pairs[prev].a, pairs[prev].b}, key))
            queueExit(pairs[prev++]);
        const bool existed = prev < pairs.size() && pairs[prev].a == t.a && pairs[prev].b == t.b;
        if (existed)
            ++prev;
        else {
            Event e;
            e.enter = true;
            e.trigger = t.trigger;
            e.a = Ref<Collider>(t.ca);
            e.b = Ref<Collider>(t.cb);
            for (size_t k = i; k < j; ++k) {
                ContactPoint cp = touches[k].point;
                cp.thisCollider = t.ca;
                cp.otherCollider = t.cb;
                e.points.push_back(cp);
            }
            e.relativeVelocity = velocityOf(t.pa) - velocityOf(t.pb);
            events.push_back(std::move(e));
        }
        i = j;
    }
    while (prev < pairs.size()) queueExit(pairs[prev++]);
    pairs.swap(now);
}

void PhysicsWorld::Impl::queueExit(const PairState& s) {
    Collider* a = s.ca.get();
    Collider* b = s.cb.get();
    if (!a || !b || !a->registered_ || !b->registered_) return;
    if (a->gameObject().destroyRequested() || b->gameObject().destroyRequested()) return;
    Event e;
    e.enter = false;
    e.trigger = s.trigger;
    e.a = s.ca;
    e.b = s.cb;
    events.push_back(std::move(e));
}

void PhysicsWorld::Impl::dropPairsOf(std::uint64_t colliderId) {
    std::erase_if(pairs,
                  [&](const PairState& s) { return s.a == colliderId || s.b == colliderId; });
}

}  // namespace platform
