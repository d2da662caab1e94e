#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Memory.h"
#include "platform/physics/RayShapes.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace platform {

namespace {

// Points of a manifold closer than this count as touching. Bullet keeps points a little apart
// (its contact margin) so resting bodies stay in contact from step to step.
constexpr float kContactOffset = 0.01f;
// Rays and sweeps longer than this are clipped (an "infinite" ray).
constexpr float kMaxQueryDistance = 100000.f;
// How far a broadphase box reaches past its shape. Bullet's default (5 cm) makes a walking
// soldier re-enter the tree every other frame; at 25 cm it is every tenth.
constexpr float kBroadphaseMargin = 0.25f;
// From this many dynamic bodies on, the fast-body pass casts through a grid of the collision
// objects' boxes (LeafGrid) instead of walking the broadphase's tree ray by ray.
constexpr size_t kGridBodies = 48;
// How far the grid's kept box of a quiet part reaches past it: a soldier's parts sway about
// while he stands and shoots, and stay inside it for many steps.
constexpr float kGridMargin = 0.25f;

// What the pair filter needs, kept in the broadphase proxy's filter group so most pairs are
// refused without touching anything else: bits 0-2 flags, bits 8-12 the layer, bit 30 always
// set (Bullet's own sweeps require a non-zero group).
constexpr int kProxyDynamic = 1, kProxyTrigger = 2, kProxyHasBody = 4, kProxyAlways = 1 << 30;

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat gl(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

struct Record;

// One Bullet collision object: a Rigidbody's compound of solid colliders, or one collider
// that follows its object (a static collider, or a trigger).
struct Part {
    Record* record = nullptr;
    // Declared so that they go in the safe order: body, compound, shapes, mesh data.
    std::vector<std::shared_ptr<void>> keepAlive;
    std::vector<std::unique_ptr<btCollisionShape>> children;  // collider shapes (a body's)
    std::unique_ptr<btCollisionShape> shape;    // a compound, or a follower's own shape
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody when `rigid`
    std::vector<Collider*> colliders;           // compound children in order; a follower has one
    glm::vec3 offset{0};                        // follower: the collider centre in object space
    glm::vec3 bodyOffset{0};  // rigid with one collider: its scaled centre (the body origin)
    bool rigid = false;
    bool dynamic = false;  // a simulated (non-kinematic) body
    bool trigger = false;
    bool hasBody = false;              // some Rigidbody owns this part (its own or a parent's)
    bool kinematicMoving = false;      // a kinematic body given a velocity by its last move
    std::uint64_t moverAt = 0;         // the sync that put it on Impl::movers
    glm::quat rotation{1, 0, 0, 0};    // kinematic: the rotation last pushed
    btDbvtNode* target = nullptr;      // loud parts: their leaf in Impl::targets
    btDbvtNode* staticLeaf = nullptr;  // static solid parts: their leaf in Impl::statics
    // Quiet parts: the box the fast-body pass's grid keeps for it (see LeafGrid), whether it
    // has moved out of it since the grid's kept boxes were filed, its entry in Impl::quiet.
    btVector3 gridLo{0, 0, 0}, gridHi{0, 0, 0};
    bool gridMoved = false;
    size_t quietIndex = kNotQuiet;
    static constexpr size_t kNotQuiet = ~size_t(0);
    // Quiet parts (kinematic bodies and static solid colliders) never pair with each other,
    // so their moves skip Bullet's pair search and look only among the loud parts.
    bool quiet() const { return !dynamic && !trigger; }
    // Ground and walls: a solid collider no Rigidbody owns.
    bool staticSolid() const { return !rigid && !trigger && !hasBody; }
    std::uint64_t ownerId = 0;
    size_t dynIndex = 0;  // dynamic: its entry in Impl::dyn

    btRigidBody* body() const { return rigid ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    int proxyGroup() const {
        return kProxyAlways | (dynamic ? kProxyDynamic : 0) | (trigger ? kProxyTrigger : 0) |
               (hasBody ? kProxyHasBody : 0) | ((record_layer & 31) << 8);
    }
    int record_layer = 0;
    Collider* colliderAt(int child) const {
        if (colliders.empty()) return nullptr;
        if (child < 0 || child >= static_cast<int>(colliders.size())) return colliders.front();
        return colliders[static_cast<size_t>(child)];
    }
};

// It watches its object: a change of the transform or the layer puts it on the list the next
// sync walks (a step used to ask every record, and most never change).
struct Record final : ObjectWatch {
    GameObject* object = nullptr;  // valid: the record goes before any of its components
    Rigidbody* rigidbody = nullptr;
    std::vector<std::unique_ptr<Part>> parts;
    std::uint64_t syncedVersion = 0;
    int layer = 0;
    glm::vec3 scale{1};
    size_t index = 0;
    std::vector<Record*>* changed = nullptr;  // Impl::changed
    bool queued = false;                      // on it
    std::uint64_t seenAt = 0;                 // the sync that found it moved or to be rebuilt

    void objectChanged(GameObject&) override {
        if (queued) return;
        queued = true;
        changed->push_back(this);
    }
};

Part* partOf(const btCollisionObject* o) {
    return o ? static_cast<Part*>(o->getUserPointer()) : nullptr;
}
Part* partOf(const btBroadphaseProxy* p) {
    return p ? partOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// How far ahead the passes over every body in flight ask for what an entry will read
// (prefetchLines): they meet objects scattered in memory, one miss after another.
constexpr size_t kAhead = 8;

bool alive(const Part& p) {
    return !p.record->object->destroyRequested();
}

// A dynamic body as the per-step passes see it, in one dense list kept in the order the bodies
// joined. Those passes visit every bullet in the air each step, and reaching through the part
// into its btRigidBody (several cache lines apart) and its object was most of what they cost.
// A body in free flight that nothing has changed since the last step is "fresh": it is read
// from here alone. Whatever can change its body (the Rigidbody's calls, a teleport, the world's
// gravity) makes it stale, and the next step reads the body again.
struct Dyn {
    Part* part = nullptr;  // null: a hole left by a teardown, closed at the start of a step
    btRigidBody* body = nullptr;
    GameObject* object = nullptr;
    Record* record = nullptr;
    btVector3 origin{0, 0, 0};    // the body's origin (while fresh, and in flight after flyFree)
    btVector3 velocity{0, 0, 0};  // its linear velocity, read at the start of the step
    // Filled at the start of each step for the fast-body pass.
    glm::vec3 startCenter{0}, startVelocity{0};
    glm::vec3 startLo{0}, startHi{0};  // its box
    float halfExtent = 0;
    float radius = 0;  // a sphere's radius (its box is origin ± radius); 0 for other shapes
    glm::vec3 bodyOffset{0};
    bool hasColliders = false;
    bool alive = true;        // this step
    bool flying = false;      // in free flight this step (see beginFreeFlight)
    bool outOfWorld = false;  // taken out of Bullet's world for its flight
    bool touched = false;     // touched something in the last step
    bool fresh = false;       // a sphere in free flight, its body unchanged since the last step
    bool wasFresh = false;    // fresh at the start of this step
};

struct Touch {
    std::uint64_t a, b;  // collider ids, a < b
    Collider* ca;
    Collider* cb;
    Part* pa;
    Part* pb;
    ContactPoint point;  // normal points from b towards a
    bool trigger;
};

struct PairState {
    std::uint64_t a, b;
    Ref<Collider> ca, cb;
    bool trigger;
};

struct Event {
    bool enter;
    bool trigger;
    Ref<Collider> a, b;
    std::vector<ContactPoint> points;  // normals from b towards a
    glm::vec3 relativeVelocity{0};     // a's minus b's
};

bool pairLess(const std::pair<std::uint64_t, std::uint64_t>& x,
              const std::pair<std::uint64_t, std::uint64_t>& y) {
    return x < y;
}

// Four floats side by side, for the grid's slab tests (the compiler's vector types: one SSE
// register on x86, a loop of four elsewhere).
typedef float Lanes __attribute__((vector_size(16)));
typedef std::int32_t LaneTruth __attribute__((vector_size(16)));

// Bit k set where lane k of a comparison holds.
inline unsigned laneMask(LaneTruth t) {
#if defined(__SSE__)
    return static_cast<unsigned>(_mm_movemask_ps(std::bit_cast<__m128>(t)));
#else
    unsigned m = 0;
    for (int k = 0; k < 4; ++k) m |= (t[k] != 0 ? 1u : 0u) << k;
    return m;
#endif
}

}  // namespace

// The fast-body pass's view of the broadphase: every collision object's box, filed in a hashed
// grid. Walking Bullet's tree for each of a thousand short rays a step went node by node, a
// cache miss each, and was most of the cost of a firefight; here a ray looks only at the boxes
// in the few cells it crosses. Each box holds its object's shape, so a ray's exact tests find
// the same hits either way.
//
// Two filings: the quiet parts (ground, walls, kinematic bodies) are kept from step to step in
// boxes a little larger than they are, and filed again only when one joins or leaves or many
// have moved out of their boxes (a part that has is filed with the rest, anew each step);
// loud parts (at their broadphase leaves) and bodies in flight are filed every step.
class LeafGrid {
  public:
    struct Box {
        btVector3 lo, hi;
        btCollisionObject* object;
        const Dyn* flyer;   // a body in free flight: its state, at hand without the object
        const Part* quiet;  // kept: the part, to skip it once it has left this box
    };

    // After the step of `dt` seconds, before the fast-body pass moves anything. `refile`: the
    // quiet parts are filed again (their boxes are Part::grid*); otherwise only `moved` ones.
    // The bodies in free flight are out of the broadphase: they come from `dyn`.
    void build(const std::vector<Part*>& quiet, bool refile, const std::vector<Part*>& moved,
               const btDbvt& loud, const std::vector<Dyn>& dyn, float dt) {
        if (refile) {
            kept_.boxes.clear();
            for (Part* p : quiet)
                kept_.boxes.push_back({p->gridLo, p->gridHi, p->object.get(), nullptr, p});
            kept_.file();
        }
        std::vector<Box>& boxes = fresh_.boxes;
        boxes.clear();
        for (const Part* p : moved)
            boxes.push_back({p->gridLo, p->gridHi, p->object.get(), nullptr, nullptr});
        struct Collect : btDbvt::ICollide {
            std::vector<Box>* out;
            void Process(const btDbvtNode* n) override {
                btCollisionObject* co = static_cast<Part*>(n->data)->object.get();
                auto* proxy = static_cast<btDbvtProxy*>(co->getBroadphaseHandle());
                if (!proxy || !proxy->leaf) return;
                const btDbvtVolume& v = proxy->leaf->volume;
                out->push_back({v.Mins(), v.Maxs(), co, nullptr, nullptr});
            }
        } collect;
        collect.out = &boxes;
        if (loud.m_root) btDbvt::enumLeaves(loud.m_root, collect);
        for (const Dyn& f : dyn) {
            if (!f.flying) continue;
            // This step it sweeps from its box at the start to that box moved by its velocity
            // (the pass may stop it between).
            const glm::vec3 d = f.startVelocity * dt, pad(0.01f);
            boxes.push_back({bt(glm::min(f.startLo, f.startLo + d) - pad),
                             bt(glm::max(f.startHi, f.startHi + d) + pad), f.body, &f, nullptr});
        }
        fresh_.file();
    }

    // Calls f(box) once for each box the segment from + dir * [0, length] crosses; `inverse`
    // holds 1 / dir per axis (a large number for 0).
    template <class F>
    void visit(const glm::vec3& from, const glm::vec3& dir, const glm::vec3& inverse, float length,
               F&& f) {
        const glm::vec3 to = from + dir * length;
        const btVector3 lo = bt(glm::min(from, to)), hi = bt(glm::max(from, to));
        if (++query_ == 0) {
            kept_.clearMarks();
            fresh_.clearMarks();
            std::fill(bucketSeen_.begin(), bucketSeen_.end(), 0);
            query_ = 1;
        }
        auto kept = [&](const Box& b) {
            if (!b.quiet->gridMoved) f(b);  // else filed anew, where it is now
        };
        const Ray ray{from, inverse, length, query_};
        kept_.visitBig(ray, kept);
        fresh_.visitBig(ray, f);
        rangeOf(lo, hi).forEach([&](std::uint32_t bucket) {
            if (bucketSeen_[bucket] == query_) return;  // two of the ray's cells share it
            bucketSeen_[bucket] = query_;
            kept_.visitBucket(ray, bucket, kept);
            fresh_.visitBucket(ray, bucket, f);
        });
    }

  private:
    static constexpr std::uint32_t kBuckets = 1 << 13;
    static constexpr long kMaxCells = 64;  // a box over more cells is tested by every ray
    struct CellRange {
        int lo[3], hi[3];
        long count() const {
            return long(hi[0] - lo[0] + 1) * long(hi[1] - lo[1] + 1) * long(hi[2] - lo[2] + 1);
        }
        template <class F>
        void forEach(F&& f) const {
            for (int x = lo[0]; x <= hi[0]; ++x)
                for (int y = lo[1]; y <= hi[1]; ++y)
                    for (int z = lo[2]; z <= hi[2]; ++z)
                        f((static_cast<std::uint32_t>(x) * 73856093u ^
                           static_cast<std::uint32_t>(y) * 19349663u ^
                           static_cast<std::uint32_t>(z) * 83492791u) &
                          (kBuckets - 1));
        }
    };

    // Metres across a cell, by axis: flat cells, since what stands on the ground (soldiers) and
    // what flies over it (their bullets) mostly differ in height.
    static constexpr float kCell[3] = {8, 2, 8};
    static int cellOf(float v, int axis) {
        return static_cast<int>(std::floor(std::clamp(v / kCell[axis], -1e6f, 1e6f)));
    }
    static CellRange rangeOf(const btVector3& lo, const btVector3& hi) {
        CellRange r;
        for (int a = 0; a < 3; ++a) {
            r.lo[a] = cellOf(lo[a], a);
            r.hi[a] = std::max(r.lo[a], cellOf(hi[a], a));
        }
        return r;
    }

    struct Ray {
        const glm::vec3& from;
        const glm::vec3& inverse;
        float length;
        std::uint32_t query;  // marks the boxes this ray has met
    };

    // Boxes filed by cell, four to a block: a block holds its boxes' bounds axis by axis, so a
    // ray tests the four at once, reading its cells' blocks in order. A cell's last block is
    // filled out with boxes no ray crosses.
    class Filing {
      public:
        std::vector<Box> boxes;

        void file() {
            start_.assign(kBuckets + 1, 0);
            big_.clear();
            std::vector<std::uint32_t>& count = fill_;
            count.assign(kBuckets, 0);
            spots_.clear();
            bigCount_ = 0;
            // Each box's cells once: its entries' buckets and places in them, kept for the fill.
            for (size_t i = 0; i < boxes.size(); ++i) {
                const CellRange r = rangeOf(boxes[i].lo, boxes[i].hi);
                const long n = r.count();
                if (n > kMaxCells) {
                    spots_.push_back({kNone, bigCount_++, static_cast<std::uint32_t>(i), false});
                    continue;
                }
                r.forEach([&](std::uint32_t b) {
                    spots_.push_back({b, count[b]++, static_cast<std::uint32_t>(i), n > 1});
                });
            }
            for (size_t b = 0; b < kBuckets; ++b) start_[b + 1] = start_[b] + (count[b] + 3) / 4;
            blocks_.assign(start_[kBuckets], emptyBlock());
            big_.assign((bigCount_ + 3) / 4, emptyBlock());
            for (const Spot& e : spots_) {
                if (e.bucket == kNone)
                    put(big_[e.place / 4], e.place % 4, e.box, false);
                else
                    put(blocks_[start_[e.bucket] + e.place / 4], e.place % 4, e.box, e.shared);
            }
            seen_.assign(boxes.size(), 0);  // the rays' count (LeafGrid::query_) carries on
        }

        void clearMarks() { std::fill(seen_.begin(), seen_.end(), 0); }

        template <class F>
        void visitBig(const Ray& r, F&& f) {
            for (const Block& b : big_) test(r, b, f);
        }
        template <class F>
        void visitBucket(const Ray& r, std::uint32_t bucket, F&& f) {
            for (std::uint32_t k = start_[bucket]; k < start_[bucket + 1]; ++k)
                test(r, blocks_[k], f);
        }

      private:
        static constexpr std::uint32_t kShared = 1u << 31;  // in Block::box: in several cells
        static constexpr std::uint32_t kNone = ~0u;         // an empty lane
        struct alignas(16) Block {
            Lanes lo[3], hi[3];
            std::uint32_t box[4];  // in boxes, with kShared
        };
        static Block emptyBlock() {
            Block b;
            // A box at infinity: each slab gives +inf or -inf on both sides, which no ray
            // passes in either direction.
            for (int a = 0; a < 3; ++a) b.lo[a] = b.hi[a] = Lanes{} + HUGE_VALF;
            for (auto& i : b.box) i = kNone;
            return b;
        }
        void put(Block& b, std::uint32_t lane, size_t i, bool shared) const {
            for (int a = 0; a < 3; ++a) {
                b.lo[a][lane] = boxes[i].lo[a];
                b.hi[a][lane] = boxes[i].hi[a];
            }
            b.box[lane] = static_cast<std::uint32_t>(i) | (shared ? kShared : 0);
        }

        // The slab test of four boxes at once, each lane as std::min and std::max would have
        // it (most boxes are missed). A box filed in one cell is met once, as each bucket is
        // walked once; only one over several cells is checked for a repeat, and only once it
        // is crossed.
        template <class F>
        void test(const Ray& r, const Block& b, F&& f) {
            Lanes t0 = Lanes{} + 0.f, t1 = Lanes{} + r.length;
            for (int a = 0; a < 3; ++a) {
                const Lanes n = (b.lo[a] - r.from[a]) * r.inverse[a];
                const Lanes x = (b.hi[a] - r.from[a]) * r.inverse[a];
                const Lanes near = x < n ? x : n, far = n < x ? x : n;
                t0 = t0 < near ? near : t0;
                t1 = far < t1 ? far : t1;
            }
            unsigned crossed = laneMask(t0 <= t1);
            while (crossed) {
                const int lane = __builtin_ctz(crossed);
                crossed &= crossed - 1;
                const std::uint32_t tag = b.box[lane];
                if (tag == kNone) continue;
                const std::uint32_t i = tag & ~kShared;
                if (tag & kShared) {
                    if (seen_[i] == r.query) continue;
                    seen_[i] = r.query;
                }
                f(boxes[i]);
            }
        }

        struct Spot {
            std::uint32_t bucket, place, box;  // bucket kNone: the big list
            bool shared;
        };
        std::vector<Spot> spots_;
        std::vector<Block> blocks_, big_;
        std::vector<std::uint32_t> start_, fill_, seen_;  // start_: a bucket's first block
        std::uint32_t bigCount_ = 0;
    };

    Filing kept_, fresh_;  // on the same cells: a ray walks its cells once for both
    std::vector<std::uint32_t> bucketSeen_ = std::vector<std::uint32_t>(kBuckets, 0);
    std::uint32_t query_ = 0;
};

struct PhysicsWorld::Impl : btOverlapFilterCallback {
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

    Impl() {
        gDbvtMargin = kBroadphaseMargin;
        layerMasks.fill(kAllLayers);
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        // Static followers are kept asleep and their boxes updated only when they move.
        dynamics.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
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
        if ((ga & kProxyAlways) && (gb & kProxyAlways)) {
            const int any = ga | gb;
            if (any & kProxyTrigger) {
                if (!(any & kProxyHasBody)) return false;
            } else if (!(any & kProxyDynamic)) {
                return false;
            }
            if (!layersCollide((ga >> 8) & 31, (gb >> 8) & 31)) return false;
        }
        Part* a = partOf(p0);
        Part* b = partOf(p1);
        if (!a || !b) return true;
        return pairAllowed(*a, *b);
    }

    // --- Building and tearing down ---------------------------------------------------------

    void markDirty(GameObject& o) {
        if (auto it = byObject.find(&o); it != byObject.end()) teardown(*it->second);
        dirty.emplace_back(&o);
    }

    void markSubtreeDirty(GameObject& o) {
        markDirty(o);
        for (auto* c : o.children()) markSubtreeDirty(*c);
    }

    void flush() {
        if (dirty.empty()) return;
        auto list = takeList(dirty, dirtySpare);  // a build may mark more
        for (auto& r : list)
            if (GameObject* o = r.get(); o && !byObject.count(o)) build(*o);
        keepSpare(list, dirtySpare);
    }

    void teardown(Record& rec) {
        rec.object->transform().setWatcher_(nullptr);
        if (rec.queued) std::erase(changed, &rec);
        for (auto& p : rec.parts) {
            if (p->kinematicMoving) std::erase(movers, p.get());
            if (btRigidBody* body = p->body()) {
                if (rec.rigidbody) {
                    rec.rigidbody->velocity_ = gl(body->getLinearVelocity());
                    rec.rigidbody->angularVelocity_ = gl(body->getAngularVelocity());
                    rec.rigidbody->body_ = nullptr;
                }
                if (p->dynamic && dyn[p->dynIndex].outOfWorld) {
                    --flyersOut;
                    flyerBoxesValid = false;
                } else {
                    dynamics.removeRigidBody(body);
                }
            } else {
                dynamics.removeCollisionObject(p->object.get());
            }
            if (p->dynamic) {
                dyn[p->dynIndex].part = nullptr;
                ++dynHoles;
            }
            if (p->target) targets.remove(p->target);
            if (p->staticLeaf) statics.remove(p->staticLeaf);
            if (p->quietIndex != Part::kNotQuiet) leaveQuiet(*p);
            if (p->staticSolid()) ++staticVersion;
        }
        byObject.erase(rec.object);
        const size_t i = rec.index;
        if (i + 1 != records.size()) {
            records[i] = std::move(records.back());
            records[i]->index = i;
        }
        records.pop_back();  // frees rec
    }

    void build(GameObject& o) {
        if (o.destroyRequested() || !o.activeInHierarchy()) return;
        std::vector<Collider*> colliders;
        for (auto* c : o.getComponents<Collider>())
            if (c->registered_) colliders.push_back(c);
        Rigidbody* rb = nullptr;
        for (auto* r : o.getComponents<Rigidbody>())
            if (r->registered_) {
                rb = r;
                break;
            }
        if (colliders.empty() && !rb) return;
        Rigidbody* owner = rb;
        for (GameObject* p = o.parent(); p && !owner; p = p->parent())
            for (auto* r : p->getComponents<Rigidbody>())
                if (r->registered_) {
                    owner = r;
                    break;
                }

        auto rec = std::make_unique<Record>();
        rec->object = &o;
        rec->rigidbody = rb;
        rec->layer = o.layer();
        const Transform& t = o.transform();
        rec->scale = t.lossyScale();
        rec->syncedVersion = t.version();
        const glm::vec3 pos = t.position();
        const glm::quat rot = t.rotation();

        for (auto* mc : colliders)
            if (auto* m = dynamic_cast<MeshCollider*>(mc);
                m && m->vertices().empty() && !m->mesh().empty())
                resolveMesh(*m);

        if (rb) {
            auto part = std::make_unique<Part>();
            part->rigid = true;
            part->dynamic = !rb->isKinematic();
            part->hasBody = true;
            part->ownerId = rb->id_;
            std::vector<ShapeBuild> shapes;
            for (auto* c : colliders) {
                if (c->isTrigger()) continue;
                ShapeBuild s = c->buildShape_(rec->scale);
                if (!s.shape) continue;
                shapes.push_back(std::move(s));
                part->colliders.push_back(c);
            }
            // One collider (the usual case) is the body's shape itself, the body's origin at
            // its centre; several go into a compound around the object's origin.
            btCollisionShape* shape = nullptr;
            if (shapes.size() == 1) {
                part->bodyOffset = part->colliders[0]->center() * rec->scale;
                shape = shapes[0].shape.get();
                part->children.push_back(std::move(shapes[0].shape));
                if (shapes[0].keepAlive) part->keepAlive.push_back(std::move(shapes[0].keepAlive));
            } else {
                auto compound = std::make_unique<btCompoundShape>(false);
                for (size_t k = 0; k < shapes.size(); ++k) {
                    btTransform local(btQuaternion::getIdentity(),
                                      bt(part->colliders[k]->center() * rec->scale));
                    compound->addChildShape(local, shapes[k].shape.get());
                    part->children.push_back(std::move(shapes[k].shape));
                    if (shapes[k].keepAlive)
                        part->keepAlive.push_back(std::move(shapes[k].keepAlive));
                }
                shape = compound.get();
                part->shape = std::move(compound);
            }
            const float mass = part->dynamic ? std::max(rb->mass(), 1e-4f) : 0.f;
            btVector3 inertia(0, 0, 0);
            if (part->dynamic) {
                if (!part->colliders.empty())
                    shape->calculateLocalInertia(mass, inertia);
                else
                    inertia = btVector3(mass, mass, mass) * 0.1f;
                if (rb->freezeRotation()) inertia.setZero();
            }
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
            info.m_startWorldTransform = btTransform(bt(rot), bt(pos + rot * part->bodyOffset));
            info.m_linearDamping = 1.f - std::exp(-std::max(rb->drag(), 0.f));
            info.m_angularDamping = 1.f - std::exp(-std::max(rb->angularDrag(), 0.f));
            info.m_friction = 0.6f;
            auto body = std::make_unique<btRigidBody>(info);
            if (!part->dynamic) {
                // Kept asleep: this world moves it and gives it its velocity (see moveQuiet).
                body->setCollisionFlags(body->getCollisionFlags() |
                                        btCollisionObject::CF_KINEMATIC_OBJECT);
                body->setActivationState(ISLAND_SLEEPING);
            } else {
                if (!rb->useGravity()) {
                    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                    body->setGravity(btVector3(0, 0, 0));
                }
                if (rb->freezeRotation()) body->setAngularFactor(0);
                body->setLinearVelocity(bt(rb->velocity_));
                body->setAngularVelocity(bt(rb->angularVelocity_));
                // No Bullet sweep for fast bodies: the ray test after each step (sweepFastBodies)
                // catches them and stops them at the surface, and Bullet's two sweeps a body a
                // step were most of the cost of a firefight.
            }
            if (colliders.empty() || part->children.empty())
                body->setCollisionFlags(body->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            part->object = std::move(body);
            part->record = rec.get();
            part->record_layer = rec->layer;
            part->object->setUserPointer(part.get());
            rb->body_ = part->body();
            part->rotation = rot;
            dynamics.addRigidBody(part->body(), part->proxyGroup(), -1);
            if (part->dynamic) {
                part->dynIndex = dyn.size();
                Dyn& d = dyn.emplace_back();
                d.part = part.get();
                d.body = part->body();
                d.object = &o;
                d.record = rec.get();
                d.bodyOffset = part->bodyOffset;
                d.hasColliders = !part->colliders.empty();
            }
            if (part->quiet())
                joinQuiet(*part);
            else
                updateTarget(*part);
            rec->parts.push_back(std::move(part));
        }

        for (auto* c : colliders) {
            if (rb && !c->isTrigger()) continue;  // already in the body
            ShapeBuild s = c->buildShape_(rec->scale);
            if (!s.shape) continue;
            auto part = std::make_unique<Part>();
            part->trigger = c->isTrigger();
            part->hasBody = owner != nullptr;
            part->ownerId = owner ? owner->id_ : 0;
            part->offset = c->center();
            part->colliders.push_back(c);
            part->shape = std::move(s.shape);
            if (s.keepAlive) part->keepAlive.push_back(std::move(s.keepAlive));
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(part->shape.get());
            obj->setWorldTransform(followerTransform(t, rot, part->offset));
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (part->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            obj->setCollisionFlags(flags);
            obj->setFriction(0.6f);
            // Triggers stay awake so that a sleeping quiet body still meets them in the
            // narrowphase.
            obj->setActivationState(part->trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
            part->object = std::move(obj);
            part->record = rec.get();
            part->record_layer = rec->layer;
            part->object->setUserPointer(part.get());
            dynamics.addCollisionObject(part->object.get(), part->proxyGroup(), -1);
            if (part->quiet())
                joinQuiet(*part);
            else
                updateTarget(*part);
            if (part->staticSolid()) {
                ++staticVersion;
                updateStaticLeaf(*part);
            }
            rec->parts.push_back(std::move(part));
        }

        if (rec->parts.empty()) return;
        rec->index = records.size();
        rec->changed = &changed;
        o.transform().setWatcher_(rec.get());
        byObject[&o] = rec.get();
        records.push_back(std::move(rec));
    }

    static btTransform followerTransform(const Transform& t, const glm::quat& rot,
                                         const glm::vec3& offset) {
        // Built before the body joins the world; later moves go through sync().
        return btTransform(bt(rot), bt(t.transformPoint(offset)));
    }

    void resolveMesh(MeshCollider& m) {
        std::vector<glm::vec3> v;
        std::vector<int> i;
        if (owner->meshSource_ && owner->meshSource_(m.mesh().name, v, i)) {
            m.setTriangles(std::move(v), std::move(i));
            return;
        }
        owner->world().log().error("MeshCollider on " + m.gameObject().path() + ": mesh '" +
                                   m.mesh().name + "' is not available; the collider has no shape");
    }

    // --- Moving with the transforms ---------------------------------------------------------

    static void worldAabb(const btCollisionObject& co, btVector3& lo, btVector3& hi) {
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
    static void placeLeaf(btDbvt& tree, btDbvtNode*& leaf, Part& p) {
        btVector3 lo, hi;
        worldAabb(*p.object, lo, hi);
        btDbvtVolume v = btDbvtVolume::FromMM(lo, hi);
        if (!leaf)
            leaf = tree.insert(v, &p);
        else if (!leaf->volume.Contain(v))
            tree.update(leaf, v);
    }
    void updateTarget(Part& p) { placeLeaf(targets, p.target, p); }
    void updateStaticLeaf(Part& p) { placeLeaf(statics, p.staticLeaf, p); }

    void joinQuiet(Part& p) {
        btVector3 lo, hi;
        worldAabb(*p.object, lo, hi);
        const btVector3 m(kGridMargin, kGridMargin, kGridMargin);
        p.gridLo = lo - m;
        p.gridHi = hi + m;
        p.quietIndex = quiet.size();
        quiet.push_back(&p);
        quietRefile = true;
    }
    void leaveQuiet(Part& p) {
        const size_t i = p.quietIndex;
        quiet[i] = quiet.back();
        quiet[i]->quietIndex = i;
        quiet.pop_back();
        p.quietIndex = Part::kNotQuiet;
        quietRefile = true;  // the kept boxes and quietMoved may name it
    }
    // A quiet part now at [lo, hi]: one that left its kept box gets a new one, filed anew each
    // step until the kept boxes are filed again (soon, when many have moved).
    void keepGridBox(Part& p, const btVector3& lo, const btVector3& hi) {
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
    bool moveLeaf(Part& p, btDbvtVolume& v) {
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
        broadphase.m_sets[proxy->stage == btDbvtBroadphase::STAGECOUNT ? 1 : 0].update(proxy->leaf,
                                                                                       v);
        return true;
    }

    // Moves a quiet part's leaf, then looks for new partners among the loud parts only.
    void moveQuiet(Part& p) {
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
                if (loud->dynamic)
                    loud->object->activate();  // something moved into a sleeping body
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
    void sync(float dt) {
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
            list.swap(changed);
            for (Record* r : list) r->queued = false;
            std::sort(list.begin(), list.end(),
                      [](const Record* a, const Record* b) { return a->index < b->index; });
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
                        if (const auto* h = static_cast<const btDbvtProxy*>(
                                part->object->getBroadphaseHandle());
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

    void syncRecord(Record& rec, float dt, std::vector<GameObject*>& rebuild) {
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
                    body->setLinearVelocity(
                        (next.getOrigin() - body->getWorldTransform().getOrigin()) / dt);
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
    void compactDyn() {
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

    // Something may have changed the body of a dynamic part (its velocity, forces, activation):
    // the next step reads it again.
    void bodyChanged(const btRigidBody* body) {
        if (Part* p = partOf(body); p && p->dynamic) dyn[p->dynIndex].fresh = false;
    }

    // A fast dynamic body that touches nothing, feels no gravity, force or damping and does not
    // spin flies in a straight line: this world moves it itself, and the ray test after the step
    // (sweepFastBodies, which covers its whole path) finds what it meets. Bullet leaves it out of
    // the step: its broadphase update and pair search were most of the cost of a body in flight.
    // It goes back to Bullet the step any of that stops being true.
    void beginFreeFlight(float dt) {
        for (size_t i = 0; i < dyn.size(); ++i) {
            // Of its object only the line with the flags is read here.
            if (i + kAhead < dyn.size())
                __builtin_prefetch(dyn[i + kAhead].object->stateAddress_());
            Dyn& d = dyn[i];
            d.alive = !d.object->destroyRequested();
            const bool was = d.flying;
            d.wasFresh = d.fresh;
            d.flying = false;
            d.fresh = false;
            bool free;
            if (d.wasFresh) {
                // Still flying as it was: only a contact, a destroy or the step can end it.
                free = !d.touched && d.alive && glm::length(d.startVelocity) * dt > d.halfExtent;
            } else {
                btRigidBody* body = d.body;
                const int state = body->getActivationState();
                if (!was && state != ACTIVE_TAG && state != DISABLE_DEACTIVATION)
                    continue;  // asleep
                free = !d.touched && d.hasColliders && d.alive &&
                       glm::length(d.startVelocity) * dt > d.halfExtent &&
                       body->getGravity().isZero() && body->getLinearDamping() == 0 &&
                       body->getAngularVelocity().isZero() && body->getTotalForce().isZero() &&
                       body->getTotalTorque().isZero() &&
                       !(body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
            }
            if (free) {
                if (!was) takeOut(d);
                d.flying = true;
                d.fresh = d.radius > 0;
            } else if (was && d.alive) {
                putBack(d);  // one on its way out stays out
            }
        }
    }

    // A body in free flight leaves Bullet's world, its broadphase and the loud parts' tree:
    // nothing there needs it (the fast-body pass finds what it meets, and what moves into its
    // way), and keeping its leaves and pairs up to date was most of what a flight cost.
    void takeOut(Dyn& d) {
        Part& p = *d.part;
        dynamics.removeRigidBody(d.body);
        if (p.target) {
            targets.remove(p.target);
            p.target = nullptr;
        }
        d.outOfWorld = true;
        ++flyersOut;
        flyerBoxesValid = false;
    }

    void putBack(Dyn& d) {
        btRigidBody* body = d.body;
        dynamics.addRigidBody(body, d.part->proxyGroup(), -1);
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        d.outOfWorld = false;
        --flyersOut;
        flyerBoxesValid = false;
        updateTarget(*d.part);
    }

    void refreshFlyerBoxes() {
        if (flyerBoxesValid) return;
        flyerBoxes.clear();
        for (const Dyn& d : dyn)
            if (d.part && d.outOfWorld) {
                FlyerBox b{{}, {}, d.part};
                if (d.fresh) {
                    const btVector3 e(d.radius, d.radius, d.radius);
                    b.lo = d.origin - e;
                    b.hi = d.origin + e;
                } else {
                    d.body->getCollisionShape()->getAabb(d.body->getWorldTransform(), b.lo, b.hi);
                }
                flyerBoxes.push_back(b);
            }
        flyerBoxesValid = true;
    }

    void flyFree(float dt) {
        for (Dyn& d : dyn) {
            if (!d.flying) continue;
            d.origin = d.origin + d.velocity * dt;
            btTransform& w = d.body->getWorldTransform();
            if (d.wasFresh) {
                // Its interpolation pose already has the same rotation (set here last step).
                w.setOrigin(d.origin);
                d.body->getInterpolationWorldTransform().setOrigin(d.origin);
            } else {
                w.setOrigin(d.origin);
                d.body->setWorldTransform(w);
                d.body->setInterpolationWorldTransform(w);  // its leaf follows in readBack
            }
        }
    }

    void markTouched(const std::vector<Touch>& touches) {
        for (Dyn& d : dyn) d.touched = false;
        for (const Touch& t : touches) {
            if (t.pa->dynamic) dyn[t.pa->dynIndex].touched = true;
            if (t.pb->dynamic) dyn[t.pb->dynIndex].touched = true;
        }
    }

    // A body in free flight does not turn.
    // The record does not watch its own object's moves from here (objects below it still
    // report theirs).
    static void readBackFlyer(Dyn& d) {
        Transform& t = d.object->transform();
        const glm::vec3 at = gl(d.origin);
        t.setWatcher_(nullptr);
        t.setPosition(d.bodyOffset == glm::vec3(0) ? at : at - t.rotation() * d.bodyOffset);
        t.setWatcher_(d.record);
        d.record->syncedVersion = t.version();
    }

    // The simulated bodies' moves go to their objects (those in flight went in sweepFastBodies).
    void readBack() {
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

    // --- Contacts -----------------------------------------------------------------------------

    static void addTouch(std::vector<Touch>& out, Part* pa, Collider* ca, Part* pb, Collider* cb,
                         ContactPoint pt) {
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

    void collectManifolds(std::vector<Touch>& out) {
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

    void prepareFastBodies() {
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
                d.velocity = body->getLinearVelocity();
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

    // A body that crosses more than its own size in one step is ray-tested along its path,
    // so a bullet cannot pass through a thin wall between two steps.
    void sweepFastBodies(float dt, std::vector<Touch>& out);
    void sweepOne(Dyn& d, float dt, bool many, bool& gridBuilt, std::vector<Touch>& out);

    void diffAndQueue(std::vector<Touch>& touches) {
        std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        });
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
            while (j < touches.size() && touches[j].a == touches[i].a &&
                   touches[j].b == touches[i].b)
                ++j;
            const Touch& t = touches[i];
            now.push_back({t.a, t.b, Ref<Collider>(t.ca), Ref<Collider>(t.cb), t.trigger});
            // Ended pairs that sort before this one.
            const auto key = std::make_pair(t.a, t.b);
            while (prev < pairs.size() && pairLess({pairs[prev].a, pairs[prev].b}, key))
                queueExit(pairs[prev++]);
            const bool existed =
                prev < pairs.size() && pairs[prev].a == t.a && pairs[prev].b == t.b;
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

    void queueExit(const PairState& s) {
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

    void dropPairsOf(std::uint64_t colliderId) {
        std::erase_if(pairs,
                      [&](const PairState& s) { return s.a == colliderId || s.b == colliderId; });
    }

    // --- Queries ------------------------------------------------------------------------------

    struct Filter {
        std::uint32_t mask;
        bool triggers;
        bool staticOnly = false;  // skip everything a Rigidbody owns
        bool accepts(const Part* p) const {
            if (!p || !alive(*p)) return false;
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
            return wants(partOf(proxy));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            Part* p = partOf(r.m_collisionObject);
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = p->rigid ? p->colliderAt(child) : p->colliderAt(0);
            btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
            RayHitRaw h{p, c, r.m_hitFraction, gl(n.normalized())};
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

    // A query for the first hit, into `hit`; false for none.
    bool castClosest(RayCallback& cb, const glm::vec3& from, const glm::vec3& dir, float length,
                     RaycastHit& hit) {
        cb.hits.swap(closestHits);
        cb.hits.clear();
        castRay(cb, from, dir, length);
        const bool found = !cb.hits.empty();
        if (found) hit = toHit(cb.hits.front(), from, dir, length);
        closestHits.swap(cb.hits);
        return found;
    }

    RaycastHit toHit(const RayHitRaw& r, const glm::vec3& from, const glm::vec3& dir,
                     float length) const {
        RaycastHit h;
        h.collider = r.collider;
        h.object = &r.collider->gameObject();
        h.rigidbody = r.collider->attachedRigidbody();
        h.distance = r.fraction * length;
        h.point = from + dir * h.distance;
        h.normal = r.normal;
        return h;
    }

    // Walks the broadphase along the ray; spheres, capsules and boxes are tested in closed form
    // (Bullet's general convex ray test is many times slower), other shapes by Bullet.
    struct BroadphaseRay : btBroadphaseRayCallback {
        RayCallback* cb;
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
            const float tMax = cb->m_closestHitFraction * length;
            float t = 0;
            glm::vec3 n;
            bool hit = false;
            switch (shape->getShapeType()) {
                case SPHERE_SHAPE_PROXYTYPE:
                    hit = rayshapes::sphere(from, dir, tMax, gl(w.getOrigin()),
                                            static_cast<const btSphereShape*>(shape)->getRadius(),
                                            t, n);
                    break;
                case CAPSULE_SHAPE_PROXYTYPE: {
                    auto* cap = static_cast<const btCapsuleShape*>(shape);
                    const glm::vec3 axis =
                        gl(w.getBasis().getColumn(cap->getUpAxis())) * cap->getHalfHeight();
                    const glm::vec3 c = gl(w.getOrigin());
                    hit = rayshapes::capsule(from, dir, tMax, c - axis, c + axis, cap->getRadius(),
                                             t, n);
                    break;
                }
                case BOX_SHAPE_PROXYTYPE: {
                    const btMatrix3x3& b = w.getBasis();
                    const glm::mat3 axes(gl(b.getColumn(0)), gl(b.getColumn(1)),
                                         gl(b.getColumn(2)));
                    hit = rayshapes::box(
                        from, dir, tMax, gl(w.getOrigin()), axes,
                        gl(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()), t,
                        n);
                    break;
                }
                default:
                    if (cb->wants(partOf(co)))
                        btCollisionWorld::rayTestSingle(fromT, toT, co, shape, w, *cb);
                    return;
            }
            // (A body in flight has no broadphase handle: the part comes from the object.)
            if (hit) report(co, partOf(co), t, n);
        }
        // A body in free flight is a sphere at its origin (see Dyn).
        void testFlyer(btCollisionObject* co, const Dyn& d) {
            float t = 0;
            glm::vec3 n;
            if (rayshapes::sphere(from, dir, cb->m_closestHitFraction * length, gl(d.origin),
                                  d.radius, t, n))
                report(co, d.part, t, n);
        }
        void report(btCollisionObject* co, const Part* p, float t, const glm::vec3& n) {
            if (!cb->wants(p)) return;
            btCollisionWorld::LocalRayResult r(co, nullptr, bt(n), t / length);
            cb->addSingleResult(r, true);
        }
    };

    // Through Bullet's broadphase tree, or through `grid` when given (built this step).
    void castRay(RayCallback& cb, const glm::vec3& from, const glm::vec3& dir, float length,
                 LeafGrid* grid = nullptr) {
        BroadphaseRay ray;
        ray.cb = &cb;
        ray.from = from;
        ray.dir = dir;
        ray.length = length;
        ray.fromT = btTransform(btMatrix3x3::getIdentity(), bt(from));
        ray.toT = btTransform(btMatrix3x3::getIdentity(), bt(from + dir * length));
        for (int i = 0; i < 3; ++i) {
            ray.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.f / dir[i];
            ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0;
        }
        ray.m_lambda_max = length;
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
                    if (ray->cb->m_closestHitFraction > 0)
                        ray->test(static_cast<Part*>(n->data)->object.get());
                }
            } leaf;
            leaf.ray = &ray;
            if (statics.m_root)
                btDbvt::rayTest(statics.m_root, bt(from), bt(from + dir * length), leaf);
        } else {
            broadphase.rayTest(bt(from), bt(from + dir * length), ray);
            if (flyersOut) {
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
        std::sort(cb.hits.begin(), cb.hits.end(), [](const RayHitRaw& x, const RayHitRaw& y) {
            return x.fraction != y.fraction ? x.fraction < y.fraction
                                            : x.collider->id_ < y.collider->id_;
        });
    }
};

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

// --- PhysicsWorld -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    world_.setService<PhysicsWorld>(this);
    world_.addSystem(this);
    // Components that were enabled before this world existed join now.
    for (auto* rb : world_.findObjectsOfType<Rigidbody>())
        if (rb->enabled()) rigidbodyEnabled_(*rb);
    for (auto* c : world_.findObjectsOfType<Collider>())
        if (c->enabled()) colliderEnabled_(*c);
}

PhysicsWorld::~PhysicsWorld() {
    world_.removeSystem(this);
    if (world_.service<PhysicsWorld>() == this) world_.setService<PhysicsWorld>(nullptr);
    impl_.reset();
}

glm::vec3 PhysicsWorld::gravity() const {
    return gl(impl_->dynamics.getGravity());
}
void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->dynamics.setGravity(bt(g));
    for (Dyn& d : impl_->dyn)
        if (d.part) {
            d.body->activate(true);
            d.fresh = false;
        }
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        world_.log().error("ignoreLayerCollision: layers must be 0.." +
                           std::to_string(kLayerCount - 1) + ", got " + std::to_string(a) +
                           " and " + std::to_string(b));
        return;
    }
    auto& m = impl_->layerMasks;
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    const bool was = !((m[ua] >> b) & 1u);
    if (was == ignore) return;
    if (ignore) {
        m[ua] &= ~(1u << b);
        m[ub] &= ~(1u << a);
    } else {
        m[ua] |= 1u << b;
        m[ub] |= 1u << a;
    }
    // Bullet filters pairs only when they form: re-enter every body so the new rule applies.
    std::vector<GameObject*> all;
    for (auto& r : impl_->records) all.push_back(r->object);
    for (auto* o : all) impl_->markDirty(*o);
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    return !impl_->layersCollide(a, b);
}

size_t PhysicsWorld::bodyCount() {
    impl_->flush();
    size_t n = 0;
    for (auto& r : impl_->records) n += r->parts.size();
    return n;
}

void PhysicsWorld::syncTransforms() {
    impl_->sync(0);
}

// --- Components ---------------------------------------------------------------------------

void PhysicsWorld::colliderEnabled_(Collider& c) {
    if (!c.id_) c.id_ = impl_->nextColliderId++;
    c.registered_ = true;
    impl_->markDirty(c.gameObject());
}

void PhysicsWorld::colliderDisabled_(Collider& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    impl_->dropPairsOf(c.id_);
    impl_->markDirty(c.gameObject());
}

void PhysicsWorld::rigidbodyEnabled_(Rigidbody& rb) {
    if (!rb.id_) rb.id_ = impl_->nextBodyId++;
    rb.registered_ = true;
    impl_->markSubtreeDirty(rb.gameObject());  // colliders below now belong to the body
}

void PhysicsWorld::rigidbodyDisabled_(Rigidbody& rb) {
    if (!rb.registered_) return;
    impl_->markSubtreeDirty(rb.gameObject());  // first: it keeps the body's velocity in rb
    rb.registered_ = false;
}

void PhysicsWorld::settingsChanged_(GameObject& o) {
    impl_->markDirty(o);
}

void PhysicsWorld::bodyChanged_(Rigidbody& rb) {
    if (rb.body_) impl_->bodyChanged(rb.body_);
}

btRigidBody* PhysicsWorld::ensureBody_(Rigidbody& rb) {
    if (!rb.body_ && rb.registered_) impl_->flush();
    return rb.body_;
}

// --- Step ---------------------------------------------------------------------------------

void PhysicsWorld::physicsStep(World&, float dt) {
    Impl& m = *impl_;
    m.sync(dt);
    ++steps_;
    // With no dynamic body (in the simulation or in flight) and no trigger nothing can move or
    // touch: the kinematic and static moves are already in (sync), so the step can be skipped.
    if (m.targets.m_leaves == 0 && m.pairs.empty() && m.flyersOut == 0) return;
    m.prepareFastBodies();
    m.beginFreeFlight(dt);
    m.dynamics.stepSimulation(dt, 0, dt);
    m.flyFree(dt);

    std::vector<Touch>& touches = m.stepTouches;  // kept for its memory
    touches.clear();
    m.collectManifolds(touches);
    m.sweepFastBodies(dt, touches);
    m.readBack();
    m.markTouched(touches);
    m.diffAndQueue(touches);
}

void PhysicsWorld::afterPhysicsStep(World& world) {
    auto events = takeList(impl_->events, impl_->eventsSpare);  // a receiver may cause more
    std::vector<Ref<Component>> receivers;
    for (auto& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side ? e.b : e.a).get();
            Collider* other = (side ? e.a : e.b).get();
            if (!self || !other || !self->registered_ || !other->registered_) break;
            GameObject& o = self->gameObject();
            if (o.destroyRequested() || !o.activeInHierarchy()) continue;
            Collision col;
            if (!e.trigger) {
                col.collider = other;
                col.gameObject = &other->gameObject();
                col.rigidbody = other->attachedRigidbody();
                col.relativeVelocity = side ? -e.relativeVelocity : e.relativeVelocity;
                for (auto cp : e.points) {
                    if (side) {
                        cp.normal = -cp.normal;
                        std::swap(cp.thisCollider, cp.otherCollider);
                    }
                    col.contacts.push_back(cp);
                }
            }
            receivers.clear();
            for (auto& c : o.components()) receivers.emplace_back(c.get());
            for (auto& r : receivers) {
                Component* c = r.get();
                if (!c || c->destroyRequested_ || !c->enabled()) continue;
                if (!(side ? e.a : e.b)) break;  // the other side went away in a callback
                if (e.trigger) {
                    if (e.enter)
                        world.guarded(*c, "onTriggerEnter", [&] { c->onTriggerEnter(*other); });
                    else
                        world.guarded(*c, "onTriggerExit", [&] { c->onTriggerExit(*other); });
                } else {
                    if (e.enter)
                        world.guarded(*c, "onCollisionEnter", [&] { c->onCollisionEnter(col); });
                    else
                        world.guarded(*c, "onCollisionExit", [&] { c->onCollisionExit(col); });
                }
            }
        }
    }
    keepSpare(events, impl_->eventsSpare);
}

// --- Queries ------------------------------------------------------------------------------

namespace {
bool triggersFor(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && global);
}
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
    cb.filter = {layerMask, false, true};
    return impl_->castClosest(cb, origin, dir, length, hit);
}

bool PhysicsWorld::bounds(const GameObject& object, glm::vec3& lo, glm::vec3& hi) {
    impl_->flush();
    auto it = impl_->byObject.find(const_cast<GameObject*>(&object));
    if (it == impl_->byObject.end()) return false;
    bool any = false;
    for (auto& p : it->second->parts) {
        if (p->colliders.empty() || !p->object->getCollisionShape()) continue;
        btVector3 a, b;
        p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), a, b);
        lo = any ? glm::min(lo, gl(a)) : gl(a);
        hi = any ? glm::max(hi, gl(b)) : gl(b);
        any = true;
    }
    return any;
}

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
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        collider = part->rigid ? part->colliderAt(child) : part->colliderAt(0);
        m_closestHitFraction = r.m_hitFraction;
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
        const btVector3 lo = bt(glm::min(origin, origin + dir * length)) - r;
        const btVector3 hi = bt(glm::max(origin, origin + dir * length)) + r;
        for (const Impl::FlyerBox& b : impl_->flyerBoxes) {
            btCollisionObject* co = b.part->object.get();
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
        if (cp.getDistance() > 0) return 0;
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other =
            firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        Part* p = partOf(other);
        if (!p) return 0;
        Collider* c = p->rigid ? p->colliderAt(firstIsProbe ? index1 : index0) : p->colliderAt(0);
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
    std::sort(cb.found.begin(), cb.found.end(),
              [](Collider* a, Collider* b) { return a->id_ < b->id_; });
    return cb.found;
}

}  // namespace platform
