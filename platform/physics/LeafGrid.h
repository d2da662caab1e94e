#pragma once
// The fast-body pass's grid of collision objects' boxes (see LeafGrid below), and the lane
// helpers its four-at-once slab tests use. Main thread only: built by the physics step for
// the pass that follows it, valid until the next build (it holds pointers to the parts and
// bodies of that step).
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsParts.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace platform::physics {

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

}  // namespace platform::physics
