// korvane-bench patrol: N patrolling soldiers with kinematic capsules, a referee counting them
// by tag, and bullets ray-casting at them every physics step; headless at 60 Hz, no rendering.
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/Commands.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace platform;

// The player stands outside the patrol area. Soldiers start within 45 m of the centre on each axis
// and walk straight between points on a 45 m ring, so they stay at least 15 m away in z.
constexpr glm::vec3 kPlayerPoint(0, 1.7f, -60);
constexpr int kGroundLayer = 1;
constexpr int kSoldierLayer = 2;

struct Patrol {
    std::array<glm::vec3, 8> points;
    // The points lie 45 degrees apart on the ring: i = 0 gives (45, 0, 0) and i = 2 gives (0, 0,
    // 45), up to rounding.
    Patrol() {
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * glm::two_pi<float>() / 8;
            points[static_cast<size_t>(i)] = {45 * std::cos(a), 0, 45 * std::sin(a)};
        }
    }
};

class PatrolWalker : public Component {
    KV_COMPONENT(PatrolWalker)
  public:
    // Not owned, and read without a check, so it has to be set before the first frame. All walkers
    // share one route.
    const Patrol* patrol = nullptr;
    int target = 0;

    void update() override {
        const float dt = static_cast<float>(world().time().deltaTime);
        Transform& t = transform();
        glm::vec3 p = t.localPosition();
        glm::vec3 to = patrol->points[static_cast<size_t>(target)] - p;
        // Height is left out, so distance and movement are purely horizontal.
        to.y = 0;
        const float dist = glm::length(to);
        // Within 3 m the walker picks a new point and stands still for this frame. If the draw
        // gives the same point, it draws again on the next one. The branch also keeps a zero dist
        // out of the division below.
        if (dist < 3)
            target = world().random().range(0, 8);
        else
            p += to * (1.5f * dt / dist);
        // The yaw that turns forward (-Z) towards the player: the half-way quaternion between
        // the two directions, (|d| - d.z, 0, -d.x, 0) normalised.
        const glm::vec3 look = kPlayerPoint - p;
        // A player straight ahead at -Z, look.z = -60, gives len - look.z = 120 and no turn.
        // Straight behind at +Z the sum is 0 and cannot be normalised, so a half turn about Y is
        // used instead.
        const float len = std::sqrt(look.x * look.x + look.z * look.z);
        const glm::quat face = len - look.z > 1e-6f
                                   ? glm::normalize(glm::quat(len - look.z, 0, -look.x, 0))
                                   : glm::quat(0, 0, 1, 0);
        t.setLocalPosition(p);
        // Each frame closes a share of the remaining angle: 4/60, about 7 percent, at 60 Hz. The
        // cap at 1 stops a step longer than 0.25 s from overshooting.
        t.setLocalRotation(glm::slerp(t.localRotation(), face, std::min(1.f, 4 * dt)));
    }
};

class Referee : public Component {
    KV_COMPONENT(Referee)
  public:
    std::string label;
    void update() override {
        // The tag count and the new string are made every frame, so their cost is part of the
        // measured time.
        label = "Enemies: " + std::to_string(world().countWithTag("EnemyRoot"));
    }
};

class Marksmen : public Component {
    KV_COMPONENT(Marksmen)
  public:
    PhysicsWorld* physics = nullptr;
    // Borrowed pointers: a soldier that is destroyed has to be taken out of this list first.
    std::vector<Transform*> soldiers;
    int bullets = 4;
    std::uint64_t hits = 0;

    void fixedUpdate() override {
        if (soldiers.empty()) return;
        Random& rng = world().random();
        for (int i = 0; i < bullets; ++i) {
            const Transform& s =
                *soldiers[static_cast<size_t>(rng.range(0, static_cast<int>(soldiers.size())))];
            glm::vec3 aim = s.position();
            glm::vec3 toward = aim - kPlayerPoint;
            toward.y = 0;
            // A horizontal unit vector across the line of fire. The aim then strays up to 0.6 m to
            // each side, more than the capsule's 0.4 m radius, so some rays pass beside their
            // soldier.
            const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), toward));
            aim += side * rng.range(-0.6f, 0.6f) + glm::vec3(0, rng.range(0.2f, 1.8f), 0);
            RaycastHit hit;
            // The mask includes the ground, so hits counts rays that end there as well as on
            // soldiers.
            if (physics->raycast(kPlayerPoint, aim - kPlayerPoint, 100,
                                 layerBit(kGroundLayer) | layerBit(kSoldierLayer), hit))
                ++hits;
        }
    }
};

int runPatrol(const std::vector<std::string>& args) {
    const int n = bench::wholeNumber(bench::option(args, "--n", "100"), "n");
    const int frames =
        std::max(1, bench::wholeNumber(bench::option(args, "--frames", "600"), "frames"));
    const int warmup = bench::wholeNumber(bench::option(args, "--warmup", "60"), "warmup");
    const int bullets = bench::wholeNumber(bench::option(args, "--bullets", "4"), "bullets");
    const int seed = bench::wholeNumber(bench::option(args, "--seed", "1"), "seed");

    Log log;
    World world(log);
    // Starting places, patrol targets and bullets all draw from this one generator, so adding or
    // reordering a draw changes everything after it for the same seed.
    world.random().engine.seed(static_cast<std::mt19937::result_type>(seed));
    // Physics runs at 50 steps a second against 60 frames, so some frames have no step.
    world.time().fixedDeltaTime = 0.02f;
    PhysicsWorld physics(world);
    // Neither soldier pairs nor soldiers and ground are tested for collision. The rays choose
    // their layers by their own mask.
    physics.ignoreLayerCollision(kSoldierLayer, kSoldierLayer);
    physics.ignoreLayerCollision(kGroundLayer, kSoldierLayer);

    auto& ground = world.createObject("Ground");
    ground.setLayer(kGroundLayer);
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({400, 1, 400});

    static const Patrol patrol;
    auto& marksmen = world.createObject("Marksmen").addComponent<Marksmen>();
    marksmen.physics = &physics;
    marksmen.bullets = bullets;
    world.createObject("Referee").addComponent<Referee>();
    Random& rng = world.random();
    for (int i = 0; i < n; ++i) {
        auto& s = world.createObject("Soldier");
        s.setTag("EnemyRoot");
        s.setLayer(kSoldierLayer);
        s.transform().setPosition({rng.range(-45.f, 45.f), 0, rng.range(-45.f, 45.f)});
        auto& body = s.addComponent<Rigidbody>();
        body.setIsKinematic(true);
        auto& capsule = s.addComponent<CapsuleCollider>();
        capsule.setRadius(0.4f);
        capsule.setHeight(1.8f);
        // Half the height, which puts the foot of the capsule at the object's origin on the
        // ground.
        capsule.setCenter({0, 0.9f, 0});
        auto& walker = s.addComponent<PatrolWalker>();
        walker.patrol = &patrol;
        walker.target = rng.range(0, 8);
        marksmen.soldiers.push_back(&s.transform());
    }

    const double dt = 1.0 / 60;
    for (int i = 0; i < warmup; ++i) world.frame(dt);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) world.frame(dt);
    const auto t1 = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
    std::printf("korvane N=%d us_per_frame=%.2f\n", n, us);
    // Both totals include the warm-up: by default 660 frames, or 11 s, make about 550 steps and
    // 2200 rays.
    if (bench::hasFlag(args, "--verbose"))
        std::fprintf(stderr, "steps=%llu hits=%llu bodies=%zu\n",
                     static_cast<unsigned long long>(physics.stepCount()),
                     static_cast<unsigned long long>(marksmen.hits), physics.bodyCount());
    return 0;
}

bench::Command patrolCommand{
    "patrol", "patrol --n N --frames 600 --warmup 60 --bullets 4 [--seed S] [--verbose]",
    runPatrol};

}  // namespace
