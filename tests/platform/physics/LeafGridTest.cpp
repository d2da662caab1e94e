// The fast-body pass's grid against a search over every box: for random boxes of every kind the
// grid files (quiet parts kept from step to step, some of them moved out of their kept box, loud
// parts at their broadphase leaves, bodies in flight) and random rays, the grid hands each ray
// exactly the boxes its segment crosses, each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/LeafGrid.h"

namespace platform::physics {
namespace {

struct Expected {
    btVector3 lo, hi;
    const btCollisionObject* object;
};

// The slab test over [0, length], as the grid's lanes do it one box at a time.
bool crosses(const Expected& b, const glm::vec3& from, const glm::vec3& inverse, float length) {
    float t0 = 0, t1 = length;
    for (int a = 0; a < 3; ++a) {
        const float n = (b.lo[a] - from[a]) * inverse[a];
        const float x = (b.hi[a] - from[a]) * inverse[a];
        const float near = x < n ? x : n, far = n < x ? x : n;
        t0 = t0 < near ? near : t0;
        t1 = far < t1 ? far : t1;
    }
    return t0 <= t1;
}

struct GridWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSphereShape sphere{0.05f};
    btDbvt loud;
    std::vector<std::unique_ptr<Part>> parts;  // quiet ones, then loud ones
    std::vector<Part*> quiet, moved;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<Dyn> dyn;
    std::mt19937 rng;
    LeafGrid grid;

    explicit GridWorld(unsigned seed) : rng(seed) {}
    ~GridWorld() {
        loud.clear();
        for (auto& p : parts)
            if (auto* h = p->object->getBroadphaseHandle()) broadphase.destroyProxy(h, &dispatcher);
    }

    float uni(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Mostly small boxes near the ground, a few over many cells (walls, the ground itself).
    void randomBox(btVector3& lo, btVector3& hi) {
        const glm::vec3 c(uni(-120, 120), uni(-2, 12), uni(-120, 120));
        glm::vec3 half(uni(0.05f, 3), uni(0.05f, 2), uni(0.05f, 3));
        if (uni(0, 1) < 0.05f) half = {uni(20, 200), uni(0.2f, 1), uni(20, 200)};
        lo = bt(c - half);
        hi = bt(c + half);
    }
    Part& newPart() {
        auto p = std::make_unique<Part>();
        p->object = std::make_unique<btCollisionObject>();
        parts.push_back(std::move(p));
        return *parts.back();
    }

    void fill(int quietCount, int loudCount, int flyerCount) {
        for (int i = 0; i < quietCount; ++i) {
            Part& p = newPart();
            randomBox(p.gridLo, p.gridHi);
            quiet.push_back(&p);
        }
        for (int i = 0; i < loudCount; ++i) {
            Part& p = newPart();
            btVector3 lo, hi;
            randomBox(lo, hi);
            btBroadphaseProxy* h = broadphase.createProxy(lo, hi, SPHERE_SHAPE_PROXYTYPE,
                                                          p.object.get(), 1, -1, &dispatcher);
            p.object->setBroadphaseHandle(h);
            loud.insert(btDbvtVolume::FromMM(lo, hi), &p);
        }
        for (int i = 0; i < flyerCount; ++i) {
            bodies.push_back(std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &sphere)));
            Dyn d;
            d.body = bodies.back().get();
            d.flying = uni(0, 1) < 0.8f;  // the others are not filed
            const glm::vec3 c(uni(-120, 120), uni(0, 10), uni(-120, 120));
            d.startLo = c - glm::vec3(0.05f);
            d.startHi = c + glm::vec3(0.05f);
            d.startVelocity = glm::vec3(uni(-400, 400), uni(-20, 20), uni(-400, 400));
            dyn.push_back(d);
        }
    }

    // Some quiet parts leave their kept box for a new one (as keepGridBox marks them).
    void moveSome(float share) {
        for (Part* p : quiet)
            if (uni(0, 1) < share) {
                randomBox(p->gridLo, p->gridHi);
                p->gridMoved = true;
                moved.push_back(p);
            }
    }

    // Every box filed, where it is now.
    std::vector<Expected> all(float dt) const {
        std::vector<Expected> out;
        for (const Part* p : quiet) out.push_back({p->gridLo, p->gridHi, p->object.get()});
        for (const auto& p : parts) {
            const auto* h = static_cast<const btDbvtProxy*>(p->object->getBroadphaseHandle());
            if (h) out.push_back({h->leaf->volume.Mins(), h->leaf->volume.Maxs(), p->object.get()});
        }
        for (const Dyn& f : dyn) {
            if (!f.flying) continue;
            const glm::vec3 d = f.startVelocity * dt, pad(0.01f);
            out.push_back({bt(glm::min(f.startLo, f.startLo + d) - pad),
                           bt(glm::max(f.startHi, f.startHi + d) + pad), f.body});
        }
        return out;
    }

    void checkRays(int count, float dt) {
        const std::vector<Expected> boxes = all(dt);
        for (int r = 0; r < count; ++r) {
            const glm::vec3 from(uni(-130, 130), uni(-1, 8), uni(-130, 130));
            glm::vec3 dir(uni(-1, 1), uni(-0.2f, 0.2f), uni(-1, 1));
            if (r % 10 == 0) dir = {0, 0, 0};  // along an axis: the other two slabs are flat
            if (r % 10 == 0) dir[r / 10 % 3] = r % 20 == 0 ? 1.f : -1.f;
            dir = glm::normalize(dir);
            // Bullets' short steps mostly, and some long rays over many cells.
            const float length = r % 8 == 0 ? uni(50, 300) : uni(0.5f, 12);
            glm::vec3 inverse;
            for (int i = 0; i < 3; ++i) inverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.f / dir[i];

            std::vector<const btCollisionObject*> got, want;
            grid.visit(from, dir, inverse, length,
                       [&](const LeafGrid::Box& b) { got.push_back(b.object); });
            for (const Expected& b : boxes)
                if (crosses(b, from, inverse, length)) want.push_back(b.object);
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            ASSERT_EQ(std::adjacent_find(got.begin(), got.end()), got.end())
                << "ray " << r << ": a box handed over twice";
            ASSERT_EQ(got, want) << "ray " << r << " from " << from.x << "," << from.y << ","
                                 << from.z << " length " << length;
        }
    }
};

class LeafGridSeed : public ::testing::TestWithParam<unsigned> {};

TEST_P(LeafGridSeed, CandidatesAreTheBoxesTheRayCrosses) {
    GridWorld w(GetParam());
    const float dt = 1.f / 60;
    w.fill(400, 120, 200);
    // The first step files the quiet parts' kept boxes.
    w.grid.build(w.quiet, true, w.moved, w.loud, w.dyn, dt);
    w.checkRays(400, dt);
    // A later one keeps them, with some parts moved out of theirs and filed anew.
    w.moveSome(0.1f);
    w.grid.build(w.quiet, false, w.moved, w.loud, w.dyn, dt);
    w.checkRays(400, dt);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LeafGridSeed, ::testing::Values(1u, 2u, 7u, 42u, 1234u, 99991u));

}  // namespace
}  // namespace platform::physics
