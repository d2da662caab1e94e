// Queries: rays (closest and all), sweeps and overlaps against everything in the world,
// including the bodies in free flight that Bullet's world does not hold. Main thread; a query
// first builds what is waiting to be built (flush), so it sees the world as scripts left it.
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>

#include "platform/physics/RayShapes.h"

#include "platform/core/Memory.h"

namespace platform {

using namespace physics;

namespace {

// Walks the broadphase along the ray; spheres, capsules and boxes are tested in closed form
// (Bullet's general convex ray test is many times slower), other shapes by Bullet.
struct BroadphaseRay : btBroadphaseRayCallback {
    PhysicsWorld::Impl::RayCallback* cb;
    // `dir` must have length 1. Only then is the `t` of the closed-form tests a distance, and `t /
    // length` the fraction that Bullet's results carry.
    glm::vec3 from, dir;
    float length;
    btTransform fromT, toT;
    bool process(const btBroadphaseProxy* proxy) override {
        if (cb->m_closestHitFraction <= 0) return false;
        test(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    // The shape first, the filter on a hit: most candidates are missed, and the filter
    // reads the part's object (a cache miss a candidate in a crowd of bullets).
    void test(btCollisionObject* co) {
        const btCollisionShape* shape = co->getCollisionShape();
        const btTransform& w = co->getWorldTransform();
        // The reach shrinks with the callback's closest fraction: with a length of 100 and a
        // fraction of 0.25, a shape first met at 30 is a miss, because only the first 25 units
        // still count.
        const float tMax = cb->m_closestHitFraction * length;
        float t = 0;
        glm::vec3 n;
        bool hit = false;
        switch (shape->getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE:
                hit =
                    rayshapes::sphere(from, dir, tMax, gl(w.getOrigin()),
                                      static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* cap = static_cast<const btCapsuleShape*>(shape);
                // The basis column of the up axis is the capsule's direction in the world. Scaled
                // by the half height it leads from the centre to either end of the inner segment;
                // the round caps lie beyond those ends and come in through the radius.
                const glm::vec3 axis =
                    gl(w.getBasis().getColumn(cap->getUpAxis())) * cap->getHalfHeight();
                const glm::vec3 c = gl(w.getOrigin());
                hit =
                    rayshapes::capsule(from, dir, tMax, c - axis, c + axis, cap->getRadius(), t, n);
                break;
            }
            case BOX_SHAPE_PROXYTYPE: {
                const btMatrix3x3& b = w.getBasis();
                // The columns of the basis are the box's own axes in the world, so the test can
                // work in the box's frame. The half extents are taken with the margin because
                // Bullet stores them with the margin already subtracted.
                const glm::mat3 axes(gl(b.getColumn(0)), gl(b.getColumn(1)), gl(b.getColumn(2)));
                hit = rayshapes::box(
                    from, dir, tMax, gl(w.getOrigin()), axes,
                    gl(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()), t, n);
                break;
            }
            default:
                // Here the filter must come first: Bullet's test hands its hits straight to the
                // callback, without passing through `report`. For the same reason this case
                // returns instead of breaking, as there is no `t` or `n` to report.
                if (cb->wants(partOf(co)))
                    btCollisionWorld::rayTestSingle(fromT, toT, co, shape, w, *cb);
                return;
        }
        // (A body in flight has no broadphase handle: the part comes from the object.)
        if (hit) report(co, partOf(co), t, n);
    }
    // A body in free flight is a sphere at its origin (see Dyn).
    void testFlyer(btCollisionObject* co, const Dyn& d) {
        // The centre and radius come from the dense Dyn entry, so a miss costs no look at the
        // part, its shape or its Bullet object.
        float t = 0;
        glm::vec3 n;
        if (rayshapes::sphere(from, dir, cb->m_closestHitFraction * length, gl(d.origin), d.radius,
                              t, n))
            report(co, d.part, t, n);
    }
    // Turns a closed-form hit into the form Bullet's own tests deliver, so the callback handles
    // both alike. The shape info is null because a lone sphere, capsule or box has no child or
    // triangle to name; `true` says the normal is already in world space.
    void report(btCollisionObject* co, const Part* p, float t, const glm::vec3& n) {
        if (!cb->wants(p)) return;
        btCollisionWorld::LocalRayResult r(co, nullptr, bt(n), t / length);
        cb->addSingleResult(r, true);
    }
};

// Walks a broadphase tree along the ray, the nearer child first, and skips every box that
// starts beyond the closest hit so far: a ray into a crowd stops looking at the first soldier
// or the ground behind him, where Bullet's walk visits every box along the whole ray.
void walkTree(const btDbvtNode* root, BroadphaseRay& ray,
              std::vector<std::pair<const btDbvtNode*, float>>& stack) {
    const btVector3 origin = ray.fromT.getOrigin();
    // Gives in `t` the distance at which the ray enters the node's box, and fails when that lies
    // beyond `limit` or the box is wholly behind the origin. With the origin inside the box `t`
    // can be negative, which simply puts that box ahead of the others.
    const auto enter = [&](const btDbvtNode* n, float limit, float& t) {
        btVector3 bounds[2] = {n->volume.Mins(), n->volume.Maxs()};
        return btRayAabb2(origin, ray.m_rayDirectionInverse, ray.m_signs, bounds, t, 0, limit);
    };
    float t = 0;
    if (!root || !enter(root, ray.length, t)) return;
    // The stack belongs to the caller and is reused for its memory. A cast started from within a
    // hit callback on the same stack would wipe the walk in progress.
    stack.clear();
    stack.emplace_back(root, t);
    while (!stack.empty()) {
        const auto [n, entry] = stack.back();
        stack.pop_back();
        if (!(ray.cb->m_closestHitFraction > 0)) return;
        const float limit = ray.cb->m_closestHitFraction * ray.length;
        // The entry distance was noted when the node was pushed, and the limit may have shrunk
        // since. A box entered at 40 is dropped unopened once its nearer sibling has given a hit
        // at 25.
        if (entry > limit) continue;
        if (n->isleaf()) {
            ray.test(static_cast<btCollisionObject*>(
                static_cast<btBroadphaseProxy*>(n->data)->m_clientObject));
            continue;
        }
        float t0 = 0, t1 = 0;
        const bool in0 = enter(n->childs[0], limit, t0);
        const bool in1 = enter(n->childs[1], limit, t1);
        if (in0 && in1) {
            // The nearer one on top, visited first.
            if (t0 <= t1) {
                stack.emplace_back(n->childs[1], t1);
                stack.emplace_back(n->childs[0], t0);
            } else {
                stack.emplace_back(n->childs[0], t0);
                stack.emplace_back(n->childs[1], t1);
            }
        } else if (in0) {
            stack.emplace_back(n->childs[0], t0);
        } else if (in1) {
            stack.emplace_back(n->childs[1], t1);
        }
    }
}

}  // namespace

// A query for the first hit, into `hit`; false for none.
bool PhysicsWorld::Impl::castClosest(RayCallback& cb, const glm::vec3& from, const glm::vec3& dir,
                                     float length, RaycastHit& hit) {
    // Borrows the kept vector so that a closest-hit query need not allocate. It is swapped back at
    // the end, so the hit has to be copied out before that.
    cb.hits.swap(closestHits);
    cb.hits.clear();
    castRay(cb, from, dir, length);
    const bool found = !cb.hits.empty();
    // The front is the nearest hit because castRay sorts before it returns. On a miss `hit` keeps
    // whatever the caller had in it.
    if (found) hit = toHit(cb.hits.front(), from, dir, length);
    closestHits.swap(cb.hits);
    return found;
}

// Turns a fraction back into a distance along the unit direction: 0.25 of a length of 40 gives 10,
// and the point lies 10 units from `from`. The raw hit must name a collider, as it is dereferenced
// at once.
RaycastHit PhysicsWorld::Impl::toHit(const RayHitRaw& r, const glm::vec3& from,
                                     const glm::vec3& dir, float length) const {
    RaycastHit h;
    h.collider = r.collider;
    h.object = &r.collider->gameObject();
    h.rigidbody = r.collider->attachedRigidbody();
    h.distance = r.fraction * length;
    h.point = from + dir * h.distance;
    h.normal = r.normal;
    return h;
}

// Through Bullet's broadphase tree, or through `grid` when given (built this step).
void PhysicsWorld::Impl::castRay(RayCallback& cb, const glm::vec3& from, const glm::vec3& dir,
                                 float length, LeafGrid* grid) {
    BroadphaseRay ray;
    ray.cb = &cb;
    ray.from = from;
    ray.dir = dir;
    ray.length = length;
    ray.fromT = btTransform(btMatrix3x3::getIdentity(), bt(from));
    ray.toT = btTransform(btMatrix3x3::getIdentity(), bt(from + dir * length));
    for (int i = 0; i < 3; ++i) {
        // A direction component of zero gets a huge finite inverse rather than infinity: an origin
        // lying exactly on a box face would otherwise give zero times infinity, a NaN that upsets
        // the box test's comparisons. The sign picks the face met first, the upper bound when the
        // ray runs towards negative.
        ray.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.f / dir[i];
        ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0;
    }
    ray.m_lambda_max = length;
    // Exactly one of three routes runs: the grid, which lists bodies in flight among its boxes;
    // the tree of static parts; or the broadphase trees followed by the bodies in flight.
    if (grid) {
        const glm::vec3 inverse(ray.m_rayDirectionInverse[0], ray.m_rayDirectionInverse[1],
                                ray.m_rayDirectionInverse[2]);
        grid->visit(from, dir, inverse, length, [&](const LeafGrid::Box& b) {
            // The caster itself would be turned away on a hit.
            if (b.object == cb.excludeObject || !(cb.m_closestHitFraction > 0)) return;
            if (b.flyer && b.flyer->radius > 0)
                ray.testFlyer(b.object, *b.flyer);
            else
                ray.test(b.object);
        });
    } else if (cb.filter.staticOnly) {
        // Ground and walls have a tree of their own: the agents' rays for the ground under
        // them need not walk past every soldier and bullet.
        struct Leaf : btDbvt::ICollide {
            BroadphaseRay* ray;
            void Process(const btDbvtNode* n) override {
                // This tree's leaves hold the Part itself, while the broadphase's leaves hold a
                // proxy, so the two casts must not be mixed up.
                if (ray->cb->m_closestHitFraction > 0)
                    ray->test(static_cast<Part*>(n->data)->object.get());
            }
        } leaf;
        leaf.ray = &ray;
        if (statics.m_root)
            btDbvt::rayTest(statics.m_root, bt(from), bt(from + dir * length), leaf);
    } else {
        // The callback carries its closest fraction from one tree into the next, so a hit in the
        // first already shortens the walk of the second.
        for (const btDbvt& tree : broadphase.m_sets) walkTree(tree.m_root, ray, rayWalk);
        if (flyersOut) {
            // The boxes go stale whenever a step or a teleport moves a body in flight, so they are
            // brought up to date before the loop reads them.
            refreshFlyerBoxes();
            for (const FlyerBox& b : flyerBoxes) {
                if (!(cb.m_closestHitFraction > 0)) break;
                btScalar t = 0;
                btVector3 bounds[2] = {b.lo, b.hi};
                if (btRayAabb2(ray.fromT.getOrigin(), ray.m_rayDirectionInverse, ray.m_signs,
                               bounds, t, 0, length))
                    ray.test(b.part->object.get());
            }
        }
    }
    // Callers rely on this order: castClosest takes the front, and raycastAll returns the hits
    // nearest first. The collider id settles equal fractions, so the result does not depend on the
    // order in which the trees were walked.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RayHitRaw& x, const RayHitRaw& y) {
        return x.fraction != y.fraction ? x.fraction < y.fraction
                                        : x.collider->id_ < y.collider->id_;
    });
}

// --- PhysicsWorld's queries ---------------------------------------------------------------

namespace {
// Collide includes triggers whatever the world's setting, UseGlobal follows that setting, and any
// other value leaves them out.
bool triggersFor(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && global);
}
// Shared entry check of the rays and the sphere sweep. A direction of (0, 0, 2) with an infinite
// distance gives `dir` (0, 0, 1) and a length of 100000; the direction's own length does not scale
// the distance. The negated comparisons also refuse NaN, and after a refusal `dir` and `length`
// are not set.
bool prepareRay(const glm::vec3& direction, float maxDistance, glm::vec3& dir, float& length) {
    const float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0)) return false;
    dir = direction / len;
    length = std::min(maxDistance, kMaxQueryDistance);
    return true;
}
}  // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit, QueryTriggerInteraction q) {
    glm::vec3 dir;
    float length;
    if (!prepareRay(direction, maxDistance, dir, length)) return false;
    // Comes after the argument check, so a refused ray builds nothing, and before the cast, so
    // that objects still waiting to be built can be hit.
    impl_->flush();
    Impl::RayCallback cb;
    cb.filter = {layerMask, triggersFor(q, queriesHitTriggers)};
    return impl_->castClosest(cb, origin, dir, length, hit);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                QueryTriggerInteraction q) {
    RaycastHit h;
    if (raycast(origin, direction, maxDistance, layerMask, h, q)) return h;
    return std::nullopt;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask,
                                                 QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    glm::vec3 dir;
    float length;
    if (!prepareRay(direction, maxDistance, dir, length)) return out;
    impl_->flush();
    Impl::RayCallback cb;
    cb.filter = {layerMask, triggersFor(q, queriesHitTriggers)};
    // Asks the callback to keep every hit instead of closing in on the nearest one.
    cb.all = true;
    impl_->castRay(cb, origin, dir, length);
    for (auto& h : cb.hits) out.push_back(impl_->toHit(h, origin, dir, length));
    return out;
}

bool PhysicsWorld::raycastStatic(const glm::vec3& origin, const glm::vec3& direction,
                                 float maxDistance, std::uint32_t layerMask, RaycastHit& hit) {
    glm::vec3 dir;
    float length;
    if (!prepareRay(direction, maxDistance, dir, length)) return false;
    impl_->flush();
    Impl::RayCallback cb;
    // The last flag is what makes castRay take the tree of static parts; triggers are never wanted
    // here.
    cb.filter = {layerMask, false, true};
    return impl_->castClosest(cb, origin, dir, length, hit);
}

bool PhysicsWorld::bounds(const GameObject& object, glm::vec3& lo, glm::vec3& hi) {
    impl_->flush();
    // The map is keyed by non-const pointers; the cast serves the lookup alone and the object is
    // not changed.
    auto it = impl_->byObject.find(const_cast<GameObject*>(&object));
    if (it == impl_->byObject.end()) return false;
    bool any = false;
    for (auto& p : it->second->parts) {
        if (p->colliders.empty() || !p->object->getCollisionShape()) continue;
        btVector3 a, b;
        p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), a, b);
        // The first usable part sets the box and later ones widen it: parts spanning 0 to 1 and 3
        // to 4 give 0 to 4. Without a usable part `lo` and `hi` stay untouched and the answer is
        // false. Trigger parts count too.
        lo = any ? glm::min(lo, gl(a)) : gl(a);
        hi = any ? glm::max(hi, gl(b)) : gl(b);
        any = true;
    }
    return any;
}

// The number goes up when a static solid part really moves (see syncRecord), so a caller can
// compare it with an earlier value to tell whether something kept about the ground is out of date.
std::uint64_t PhysicsWorld::staticVersion() {
    impl_->flush();
    return impl_->staticVersion;
}

namespace {
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    PhysicsWorld::Impl* impl = nullptr;
    std::uint32_t mask = kAllLayers;
    bool triggers = true;
    Part* part = nullptr;
    Collider* collider = nullptr;
    btVector3 point, normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        part = partOf(r.m_hitCollisionObject);
        // For a compound Bullet passes the child's index in the triangle index. Without shape info
        // the -1 makes colliderAt fall back to the first collider.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // A follower has one collider, and on a mesh the index names a triangle, so it must not be
        // used to pick a collider.
        collider = part->rigid ? part->colliderAt(child) : part->colliderAt(0);
        // Lowering the fraction makes later tests accept nearer hits only. The loop over bodies in
        // flight in sphereCast depends on this, as it goes on with the same callback.
        m_closestHitFraction = r.m_hitFraction;
        // Despite its name in Bullet, this point is already in world space; only the normal may
        // need turning.
        point = r.m_hitPointLocal;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};
}  // namespace

bool SweepCallback::needsCollision(btBroadphaseProxy* proxy) const {
    return PhysicsWorld::Impl::Filter{mask, triggers}.accepts(partOf(proxy));
}

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                              QueryTriggerInteraction q) {
    glm::vec3 dir;
    float length;
    if (!prepareRay(direction, maxDistance, dir, length) || !(radius > 0)) return false;
    impl_->flush();
    btSphereShape sphere(radius);
    SweepCallback cb;
    cb.mask = layerMask;
    cb.triggers = triggersFor(q, queriesHitTriggers);
    const btTransform from(btQuaternion::getIdentity(), bt(origin));
    const btTransform to(btQuaternion::getIdentity(), bt(origin + dir * length));
    impl_->dynamics.convexSweepTest(&sphere, from, to, cb);
    if (impl_->flyersOut) {
        // Bodies in flight are outside Bullet's world: each one in the sweep's box, by itself.
        impl_->refreshFlyerBoxes();
        const btVector3 r(radius, radius, radius);
        // The box of the whole sweep: from the origin 10 units along x with radius 0.5, it spans
        // -0.5 to 10.5 in x and -0.5 to 0.5 in y and z.
        const btVector3 lo = bt(glm::min(origin, origin + dir * length)) - r;
        const btVector3 hi = bt(glm::max(origin, origin + dir * length)) + r;
        for (const Impl::FlyerBox& b : impl_->flyerBoxes) {
            btCollisionObject* co = b.part->object.get();
            // The filter is applied by hand because objectQuerySingle does not ask the callback's
            // needsCollision.
            if (!TestAabbAgainstAabb2(lo, hi, b.lo, b.hi) ||
                !Impl::Filter{layerMask, cb.triggers}.accepts(b.part))
                continue;
            btCollisionWorld::objectQuerySingle(&sphere, from, to, co, co->getCollisionShape(),
                                                co->getWorldTransform(), cb, 0);
        }
    }
    if (!cb.collider) return false;
    hit.collider = cb.collider;
    hit.object = &cb.collider->gameObject();
    hit.rigidbody = cb.collider->attachedRigidbody();
    // This is how far the sphere's centre travels before it touches, not the distance from the
    // origin to the contact point.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = gl(cb.point);
    hit.normal = glm::normalize(gl(cb.normal));
    return true;
}

namespace {
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::uint32_t mask = kAllLayers;
    bool triggers = true;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::Impl::Filter{mask, triggers}.accepts(partOf(proxy));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet also reports points that are merely within its contact margin; a positive
        // distance means a gap, so those do not count as overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe as either object, so both the other object and the child index
        // must be taken from the side that is not the probe.
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other =
            firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        Part* p = partOf(other);
        if (!p) return 0;
        Collider* c = p->rigid ? p->colliderAt(firstIsProbe ? index1 : index0) : p->colliderAt(0);
        // One collider can yield several contact points, yet it is listed once.
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};
}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius,
                                                   std::uint32_t layerMask,
                                                   QueryTriggerInteraction q) {
    if (!(radius > 0)) return {};
    impl_->flush();
    btSphereShape sphere(radius);
    // The probe is never added to the world: contactTest needs just its shape and pose, so there
    // is nothing to take out again afterwards.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = triggersFor(q, queriesHitTriggers);
    impl_->dynamics.contactTest(&probe, cb);
    if (impl_->flyersOut) {
        impl_->refreshFlyerBoxes();
        const btVector3 r(radius, radius, radius);
        for (const Impl::FlyerBox& b : impl_->flyerBoxes)
            if (TestAabbAgainstAabb2(bt(center) - r, bt(center) + r, b.lo, b.hi) &&
                Impl::Filter{layerMask, cb.triggers}.accepts(b.part))
                impl_->dynamics.contactPairTest(&probe, b.part->object.get(), cb);
    }
    // Contacts arrive in the order of Bullet's walk, with bodies in flight last; sorting by id
    // gives callers an order that does not depend on it.
    std::sort(cb.found.begin(), cb.found.end(),
              [](Collider* a, Collider* b) { return a->id_ < b->id_; });
    return cb.found;
}

}  // namespace platform
