// The particle pools: fixed sizes that recycle their oldest, ageing by the frame's time, and
// nothing taken in while switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/Particles.h"

namespace platform {
namespace {

// Grows from size 1 to 3 and fades from alpha 1 to 0 over its life. Velocity and floor stay at
// their defaults, so a test that needs motion sets them on the returned copy.
Particle puff(float life, glm::vec3 at = {0, 0, 0}) {
    Particle p;
    p.position = at;
    p.life = life;
    p.size0 = 1;
    p.size1 = 3;
    p.color0 = {1, 1, 1, 1};
    p.color1 = {1, 1, 1, 0};
    return p;
}

TEST(Particles, AFullPoolTakesTheSlotOfItsOldestAndNeverGrows) {
    Particles ps;
    ParticleKind k;
    k.capacity = 3;
    const int id = ps.define("marks", k);
    // With three slots, i = 3 replaces the particle at x 0 and i = 4 the one at x 1.
    for (int i = 0; i < 5; ++i) ps.emit(id, puff(10, {static_cast<float>(i), 0, 0}));
    EXPECT_EQ(ps.alive(id), 3);
    ps.update(0);
    ASSERT_EQ(ps.instances(id).size(), 3u);
    // The first two were painted over by the fourth and fifth.
    std::vector<float> xs;
    for (const auto& in : ps.instances(id)) xs.push_back(in.positionSize.x);
    // A reused slot puts a young particle before older ones, so the instances are sorted before
    // comparing.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{2, 3, 4}));
}

TEST(Particles, AgeMoveFadeAndGo) {
    Particles ps;
    ParticleKind k;
    k.gravity = 10;
    const int id = ps.define("debris", k);
    Particle p = puff(1);
    p.velocity = {1, 0, 0};
    // Gravity 10 for half a second would drop it about 1.25 units, far below this floor.
    p.floor = -0.05f;
    ps.emit(id, p);
    ps.update(0.5f);
    ASSERT_EQ(ps.instances(id).size(), 1u);
    const ParticleInstance& in = ps.instances(id)[0];
    EXPECT_NEAR(in.positionSize.x, 0.5f, 1e-4f);
    EXPECT_NEAR(in.positionSize.y, -0.05f, 1e-4f) << "stopped on its floor";
    EXPECT_NEAR(in.color.a, 0.5f, 1e-4f) << "half its life: half faded";
    // Even growth would give exactly 2 at half life: 1 + (3 - 1) * 0.5.
    EXPECT_GT(in.positionSize.w, 2.0f) << "a puff swells fastest at first";
    ps.update(0);
    EXPECT_EQ(ps.alive(id), 1) << "a still frame ages nothing";
    // 0.5 + 0.6 = 1.1 exceeds the life of 1.
    ps.update(0.6f);
    EXPECT_EQ(ps.alive(id), 0);
    EXPECT_TRUE(ps.instances(id).empty());
}

TEST(Particles, SwitchedOffTheyTakeNothingAndUnknownKindsAreIgnored) {
    Particles ps;
    const int id = ps.define("sparks", ParticleKind{});
    ps.setActive(false);
    ps.emit(id, puff(1));
    ps.flash({0, 0, 0}, 5, {1, 1, 1}, 0.1f);
    EXPECT_EQ(ps.aliveTotal(), 0);
    EXPECT_EQ(ps.light().radius, 0);
    ps.setActive(true);
    ps.emit(id + 7, puff(1));
    // -1 is what idOf() gives for an unknown name, so its result can go straight into emit().
    ps.emit(-1, puff(1));
    ps.emit(id, puff(0));  // no life: nothing
    EXPECT_EQ(ps.aliveTotal(), 0);
    ps.emit(id, puff(1));
    ps.flash({0, 0, 0}, 5, {1, 1, 1}, 0.1f);
    EXPECT_EQ(ps.aliveTotal(), 1);
    EXPECT_EQ(ps.light().radius, 5);
    // The step outlasts the 0.1 s flash but not the particle, which still leaves clear() something
    // to remove.
    ps.update(0.2f);
    EXPECT_EQ(ps.light().radius, 0) << "the flash is over";
    ps.clear();
    EXPECT_EQ(ps.aliveTotal(), 0);
    // Clearing drops the particles and keeps the kinds, so ids handed out earlier still hold.
    EXPECT_EQ(ps.idOf("sparks"), id);
    EXPECT_EQ(ps.idOf("smoke"), -1);
}

}  // namespace
}  // namespace platform
