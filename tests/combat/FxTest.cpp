// The effects' bursts: each surface leaves its own mark and puff, the game's random numbers
// are never drawn, and where nothing draws particles (headless) nothing is made.
#include <gtest/gtest.h>

#include "combat/Fx.h"
#include "combat/FxEmitter.h"
#include "platform/core/World.h"
#include "platform/render/Particles.h"

namespace {

using namespace platform;

// The world is given a pointer to the fixture's own Particles, so a test can switch drawing off or
// take the service away while the object itself stays valid.
struct FxWorld : ::testing::Test {
    Log log;
    World world{log};
    Particles particles;
    FxWorld() { world.setService(&particles); }
    int alive(const char* kind) { return particles.alive(particles.idOf(kind)); }
};

TEST_F(FxWorld, EverySurfaceLeavesAMarkAndItsOwnPuff) {
    struct Case {
        // Metal alone gives sparks. Chips, dust and a mark are expected everywhere, including for
        // a tag that names no surface.
        const char* surface;
        bool sparks, chips;
    } cases[] = {{"Metal", true, true},    {"Concrete", false, true}, {"RedRock", false, true},
                 {"Snow", false, true},    {"Wood", false, true},     {"DirtAndDust", false, true},
                 {"Untagged", false, true}};
    // A copy of the whole generator state. Comparing it at the end shows even a single draw, which
    // would shift every later random result in the game.
    const auto before = world.random().engine;
    int marks = 0;
    for (const Case& c : cases) {
        // Empties the pools so that each count belongs to one surface and nothing carries over
        // from the case before.
        particles.clear();
        combat::fx::impact(world, c.surface, {0, 1, 0}, {0, 0, 1});
        EXPECT_EQ(alive("fx_mark"), 1) << c.surface;
        EXPECT_GT(alive("fx_dust"), 0) << c.surface;
        EXPECT_EQ(alive("fx_spark") > 0, c.sparks) << c.surface;
        EXPECT_EQ(alive("fx_chunk") > 0, c.chips) << c.surface;
        marks += alive("fx_mark");
    }
    EXPECT_EQ(marks, 7);
    EXPECT_TRUE(world.random().engine == before) << "the game's dice are not touched";
}

TEST_F(FxWorld, BlastsAndFlashesLightTheSceneAndMarksAreRecycled) {
    combat::fx::explosion(world, {0, 0, 0});
    EXPECT_GT(alive("fx_fire"), 0);
    EXPECT_GT(alive("fx_smoke"), 0);
    EXPECT_GT(alive("fx_chunk"), 0);
    EXPECT_GT(particles.light().radius, 0);
    EXPECT_EQ(alive("fx_scorch"), 0) << "no ground under it in this world: no scorch";
    combat::fx::muzzleFlash(world, {0, 1, 0}, {1, 0, 0});
    EXPECT_GT(alive("fx_flash"), 0);
    // A long fight: the marks' pool keeps its size.
    for (int i = 0; i < 500; ++i) combat::fx::impact(world, "Concrete", {0, 1, 0}, {0, 0, 1});
    // Each impact makes one mark, so 500 were asked for. Only 96 remain, because older marks give
    // way to new ones and the number does not grow with the fight.
    EXPECT_EQ(alive("fx_mark"), 96);
}

TEST_F(FxWorld, NothingIsMadeWhereNothingIsDrawn) {
    // Plays the part of a run without drawing. The service is still there but inactive, which is a
    // separate case from the missing service tested at the end.
    particles.setActive(false);
    auto& o = world.createObject("Impact");
    o.addComponent<combat::FxEmitter>().effect = "Metal";
    // Gives the emitter a frame in which it would make its effect; the explosion below is called
    // directly, so both ways in are covered.
    world.frame(1.0 / 60);
    combat::fx::explosion(world, {0, 0, 0});
    EXPECT_EQ(particles.kindCount(), 0) << "not even the pools are made";
    world.setService<Particles>(nullptr);
    combat::fx::blood(world, {0, 1, 0}, {0, 0, -1});  // no service at all: still fine
}

TEST_F(FxWorld, ADustTrailRisesBehindAMovingVehicleOnly) {
    auto& truck = world.createObject("Truck");
    auto& trail = truck.addComponent<combat::DustTrail>();
    trail.spacing = 1;
    for (int i = 0; i < 30; ++i) world.frame(1.0 / 60);  // standing
    EXPECT_EQ(alive("fx_dust"), 0);
    // The truck moves 0.1 m a frame from the second step on, 5.9 m in all. With a spacing of 1
    // that makes five whole intervals, hence at least five puffs.
    for (int i = 0; i < 60; ++i) {  // 6 m/s along -Z for a second
        truck.transform().setLocalPosition({0, 0, -0.1f * static_cast<float>(i)});
        world.frame(1.0 / 60);
    }
    EXPECT_GE(alive("fx_dust"), 5);
}

}  // namespace
