// The flight kit: flight, views, launchers, missiles, damage by message and the indicator.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/flight/FlightComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/SceneFolder.h"

namespace platform::flight {
namespace {

// Keeps hit points by message, the way a game's damage component would.
class Armour : public Component {
    KV_COMPONENT(Armour)
  public:
    int hp = 100;
    std::vector<GameObject*> sources;
    Ref<GameObject> alsoDestroy;  // a receiver that takes another one down with it
    // The source must be read here, inside the message, because damageSource() is null again once
    // the explosion has finished. Hit points are not clamped and reaching zero destroys nothing,
    // so a target can be hit again and again in a test.
    void take(int damage) {
        hp -= damage;
        sources.push_back(damageSource());
        // This asks for the destruction while the explosion is still working through its
        // receivers, which is the awkward moment the falloff test needs.
        if (GameObject* o = alsoDestroy.get()) world().destroy(*o);
    }
    // The name registered here is what ties the damage message to take(). The flight code knows
    // nothing of this class, so a changed name would leave hit points at 100.
    static void describe(ClassBuilder<Armour>& c) { c.op("ApplyDamage", &Armour::take); }
};

// Member order matters: the world is built on the log and the physics on the world, so they must
// be declared in that order. The templates come later, in the constructor body, once the folder
// and registry they work from have been filled.
struct Flight : ::testing::Test {
    Log log;
    World world{log};
    PhysicsWorld physics{world};
    ComponentRegistry registry;
    std::shared_ptr<MemoryFolder> folder = std::make_shared<MemoryFolder>();
    std::unique_ptr<Templates> templates;

    Flight() {
        registerFlightComponents(registry);
        registry.add<Armour>();
        // The short fuse, wide damage radius and high turn rate let this missile hurt a target
        // without touching it. Its eight seconds of life also set the longest wait in the homing
        // test.
        folder->put("templates/Guided.json", R"({"objects": [{"name": "Guided", "components": {
            "Missile": {"Speed": 60, "SpeedMax": 200, "Acceleration": 100, "TurnRate": 120,
                        "ProximityFuse": 6, "LifeTime": 8, "Damage": 50, "DamageRadius": 20,
                        "Explosion": "Boom"}}}]})");
        // With no turn rate this one cannot steer. At speed 100 for one second it covers about 100
        // units, so anything meant to be struck has to stand closer than that.
        folder->put("templates/Straight.json", R"({"objects": [{"name": "Straight", "components": {
            "Missile": {"Speed": 100, "SpeedMax": 100, "TurnRate": 0, "LifeTime": 1, "Damage": 10,
                        "DamageRadius": 5}}}]})");
        // A bare object with no components is enough, since the tests just count its clones to see
        // that a missile burst.
        folder->put("templates/Boom.json", R"({"objects": [{"name": "Boom"}]})");
        templates = std::make_unique<Templates>(folder, registry);
        world.setService(templates.get());
    }
    // A frame is a sixtieth of a second, so 60 frames make one second and the frame counts in the
    // tests can be read as times.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    GameObject& aircraft(const char* name, const glm::vec3& at) {
        auto& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<FlightSystem>();
        return o;
    }
    // The launcher is a child of the aircraft. That is how a WeaponController on the aircraft
    // finds it, and how a hit can be credited to the aircraft rather than to the launcher.
    WeaponLauncher& launcher(GameObject& on, const char* missile) {
        auto& l = world.createObject("Launcher", &on).addComponent<WeaponLauncher>();
        l.Missile = {missile};
        return l;
    }
    // Looks at root objects alone and skips those already marked for destruction, so a missile
    // that burst in the current frame no longer counts even if it has not been removed yet. Clones
    // carry the suffix "(Clone)" in their name.
    int count(const std::string& name) const {
        int n = 0;
        for (auto* o : world.roots())
            if (o->name() == name && !o->destroyRequested()) ++n;
        return n;
    }
};

// --- Flight ---------------------------------------------------------------------------------

TEST_F(Flight, LevelFlightHoldsItsHeadingHeightAndCruiseSpeed) {
    auto& jet = aircraft("Jet", {0, 100, 0});
    auto* f = jet.getComponent<FlightSystem>();
    f->Speed = 50;
    frames(600);
    const glm::vec3 p = jet.transform().position();
    EXPECT_NEAR(p.x, 0, 0.01f);
    EXPECT_NEAR(p.y, 100, 0.01f);
    // Ten seconds at the starting speed of 50 would cover exactly 500 units, so going beyond that
    // also shows that the speed rose toward cruise on the way.
    EXPECT_LT(p.z, -500);  // flew along -Z
    EXPECT_NEAR(f->Speed, f->CruiseSpeed, 0.5f);
}

struct CommandCase {
    const char* name;
    glm::vec2 axis;
    float turn;
    int sideSign;    // where the aircraft ends up across its start heading (x)
    int heightSign;  // and whether it climbed (a banked turn holds its height)
};
class FlightCommands : public Flight, public ::testing::WithParamInterface<CommandCase> {};

// The stick and rudder are sent again before every frame, as a player's input would be, for 90
// frames or one and a half seconds.
TEST_P(FlightCommands, StickAndRudderMoveTheNoseTheWayAPilotExpects) {
    const CommandCase c = GetParam();
    auto& jet = aircraft("Jet", {0, 200, 0});
    auto* f = jet.getComponent<FlightSystem>();
    for (int i = 0; i < 90; ++i) {
        f->AxisControl(c.axis);
        f->TurnControl(c.turn);
        frames(1);
    }
    const glm::vec3 p = jet.transform().position();
    // Drift of up to one unit counts as no movement: 0.8 gives 0 while 1.2 gives 1. This lets a
    // banked turn lose a little height and still pass as level.
    auto sign = [](float v) { return v > 1.0f ? 1 : v < -1.0f ? -1 : 0; };
    EXPECT_EQ(sign(p.x), c.sideSign) << p.x;
    EXPECT_EQ(sign(p.y - 200), c.heightSign) << p.y;
}
// The tests are named by index because the case names contain spaces and commas, which GoogleTest
// does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlightCommands,
    ::testing::Values(CommandCase{"roll right, banked turn", {0.3f, 0}, 0, +1, 0},
                      CommandCase{"roll left", {-0.3f, 0}, 0, -1, 0},
                      CommandCase{"nose up", {0, 0.5f}, 0, 0, +1},
                      CommandCase{"nose down", {0, -0.3f}, 0, 0, -1},
                      CommandCase{"rudder right", {0, 0}, +1, +1, 0},
                      CommandCase{"rudder left", {0, 0}, -1, -1, 0}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Flight, WingsLevelThemselvesAndTheFloorIsNeverCrossed) {
    auto& jet = aircraft("Jet", {0, 30, 0});
    auto* f = jet.getComponent<FlightSystem>();
    f->Floor = 20;
    // Half a second of full stick starts the aircraft rolling and diving with just 10 units
    // between it and the floor.
    for (int i = 0; i < 30; ++i) {
        f->AxisControl({1, -1});  // a hard roll and a dive toward the ground
        frames(1);
    }
    // Checks that there is a real bank to recover from; without it the levelling check at the end
    // could pass on an aircraft that had not rolled.
    EXPECT_GT(std::abs(f->bank()), 20.0f);
    float lowest = 1e9f;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        // The height is sampled after each hands-off frame, because a short dip below the floor
        // would not show in the final position.
        lowest = std::min(lowest, jet.transform().position().y);
    }
    EXPECT_GE(lowest, 20.0f);
    EXPECT_LT(std::abs(f->bank()), 2.0f);
}

TEST_F(Flight, AnAircraftPastTheMapsEdgeTurnsBackOnItsOwn) {
    auto& jet = aircraft("Jet", {0, 200, 0});
    auto* f = jet.getComponent<FlightSystem>();
    f->Bounds = 500;
    float farthest = 0;
    // One minute of flight, long enough to cross the edge and come back.
    for (int i = 0; i < 60 * 60; ++i) {
        f->AxisControl({0, 0});  // hands off the stick
        frames(1);
        const glm::vec3 p = jet.transform().position();
        // Distance is measured on the ground plane, so the height of 200 does not count toward the
        // bounds.
        farthest = std::max(farthest, glm::length(glm::vec2(p.x, p.z)));
    }
    // The first check proves the edge was really crossed, so the second means something: the turn
    // back has to be done within 400 units of it.
    EXPECT_GT(farthest, 500.0f);
    EXPECT_LT(farthest, 900.0f);
}

TEST_F(Flight, SpeedUpRunsToFullThrottleAndBackToCruise) {
    auto& jet = aircraft("Jet", {0, 300, 0});
    auto* f = jet.getComponent<FlightSystem>();
    for (int i = 0; i < 300; ++i) {
        f->SpeedUp();
        frames(1);
    }
    EXPECT_NEAR(f->Speed, f->SpeedMax, 0.5f);
    // SpeedUp() is no longer called here, so the return to cruise shows that the boost lasts only
    // as long as it is asked for.
    frames(300);
    EXPECT_NEAR(f->Speed, f->CruiseSpeed, 0.5f);
}

// --- Damage by message ----------------------------------------------------------------------

TEST_F(Flight, ExplosionReachesEveryReceiverInRangeFallingOffWithDistance) {
    auto& shooter = world.createObject("Shooter");
    std::vector<Armour*> a;
    for (float x : {0.0f, 5.0f, 10.0f, 19.0f, 25.0f}) {
        auto& o = world.createObject("Target");
        o.transform().setPosition({x, 0, 0});
        a.push_back(&o.addComponent<Armour>());
    }
    world.createObject("NoReceiver");         // nothing to take damage: not counted
    a[0]->alsoDestroy = &a[1]->gameObject();  // taken down by the first: not told again
    frames(1);
    // Three receivers are told: those at 0, 10 and 19. The one at 5 is already marked for
    // destruction by then, and the one at 25 is outside the radius.
    EXPECT_EQ(explode(world, {0, 0, 0}, 20, 100, &shooter), 3);
    std::vector<int> hp;
    // Read before the next frame runs, while the doomed target's component still exists. After
    // that frame the pointer in a[1] must not be used.
    for (auto* x : a) hp.push_back(x->hp);
    // Damage falls in a straight line to zero at the radius: 100 * (1 - 10/20) = 50 leaves 50, and
    // 100 * (1 - 19/20) = 5 leaves 95.
    EXPECT_EQ(hp, (std::vector<int>{0, 100, 50, 95, 100}));
    EXPECT_EQ(a[2]->sources, std::vector<GameObject*>{&shooter});
    EXPECT_EQ(damageSource(), nullptr);
    frames(1);
    EXPECT_EQ(count("Target"), 4);
}

TEST_F(Flight, ExplosionTemplateDealsItsDamageOnItsFirstFrame) {
    auto& o = world.createObject("Target");
    auto& armour = o.addComponent<Armour>();
    auto& boom = world.createObject("Blast");
    boom.transform().setPosition({3, 0, 0});
    auto& e = boom.addComponent<ExplosionDamage>();
    e.Damage = 40;
    e.Radius = 6;
    frames(2);
    // Three units away with a radius of 6 halves the damage, 40 * (1 - 3/6) = 20. Two frames have
    // run, so a blast that dealt damage every frame would have left 60.
    EXPECT_EQ(armour.hp, 80);
}

// --- Launchers and missiles -----------------------------------------------------------------

TEST_F(Flight, LauncherSpendsItsMagazineReloadsAndKeepsItsRate) {
    auto& jet = aircraft("Jet", {0, 100, 0});
    auto& l = launcher(jet, "Straight");
    l.Ammo = l.AmmoMax = 2;
    l.FireRate = 0.5f;
    l.ReloadTime = 2;
    frames(1);
    EXPECT_TRUE(l.Shoot());
    EXPECT_FALSE(l.Shoot()) << "within the fire rate";
    // The rate of half a second is 30 frames, and one more keeps rounding from deciding the
    // result.
    frames(31);
    EXPECT_TRUE(l.Shoot());
    // Both rounds are gone after two successful shots, so the refused shot in between cost
    // nothing. Running empty starts the reload by itself.
    EXPECT_EQ(l.Ammo, 0);
    EXPECT_TRUE(l.reloading());
    // The reload takes 2 seconds or 120 frames, so 60 frames is half way. The 62 that follow pass
    // the end with two to spare.
    frames(60);
    EXPECT_NEAR(l.reloadProgress(), 0.5f, 0.02f);
    EXPECT_FALSE(l.Shoot());
    frames(62);
    EXPECT_FALSE(l.reloading());
    EXPECT_EQ(l.Ammo, 2);
    EXPECT_EQ(l.reloadProgress(), 0.0f);

    l.InfinityAmmo = true;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(l.Shoot());
        frames(31);
    }
    EXPECT_EQ(l.Ammo, 2);
}

TEST_F(Flight, ControllerSwitchesThroughItsLaunchersAndLaunchesTheCurrentOne) {
    auto& jet = aircraft("Jet", {0, 100, 0});
    auto& weapons = jet.addComponent<WeaponController>();
    auto& a = launcher(jet, "Straight");
    auto& b = launcher(jet, "Straight");
    // An ammo count unlike the other launcher's makes it plain which one fired.
    b.Ammo = 9;
    frames(1);
    ASSERT_EQ(weapons.launchers(), (std::vector<WeaponLauncher*>{&a, &b}));
    EXPECT_EQ(weapons.current(), &a);
    weapons.SwitchWeapon();
    EXPECT_EQ(weapons.current(), &b);
    weapons.LaunchWeapon();
    EXPECT_EQ(b.Ammo, 8);
    weapons.SwitchWeapon();
    EXPECT_EQ(weapons.current(), &a);
    world.destroy(a.gameObject());
    frames(1);
    // Losing the current launcher leaves none selected; the controller does not move on to the
    // other one by itself.
    EXPECT_EQ(weapons.current(), nullptr);
    weapons.LaunchWeapon();  // a lost launcher: nothing happens
}

TEST_F(Flight, GuidedMissileHomesOnAMovingTargetAndCreditsItsShooter) {
    auto& jet = aircraft("Jet", {0, 100, 0});
    auto& l = launcher(jet, "Guided");
    l.Seeker = true;
    auto& target = aircraft("Bandit", {150, 120, -300});
    target.transform().setEulerAngles({0, -90, 0});  // crossing to the right
    auto& armour = target.addComponent<Armour>();
    l.Target = &target;
    frames(1);
    ASSERT_TRUE(l.Shoot());
    // Stops at the first damage, so the counts below are taken in the very frame of the burst. The
    // limit is the missile's own lifetime.
    for (int i = 0; i < 8 * 60 && armour.hp == 100; ++i) frames(1);
    // The exact loss depends on where the fuse goes off, so just a loss is required.
    EXPECT_LT(armour.hp, 100);
    ASSERT_FALSE(armour.sources.empty());
    EXPECT_EQ(armour.sources[0], &jet);
    EXPECT_EQ(count("Boom(Clone)"), 1);
    EXPECT_EQ(count("Guided(Clone)"), 0);
}

TEST_F(Flight, UnguidedMissileFliesStraightPastItsShooterAndBurstsOnWhatItStrikes) {
    auto& jet = aircraft("Jet", {0, 100, 0});
    // Gives the shooter a body that its own missile could strike on the way out.
    jet.addComponent<SphereCollider>().setRadius(5);
    auto& l = launcher(jet, "Straight");
    auto& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 100, -60});
    wall.addComponent<BoxCollider>().setSize({20, 20, 1});
    auto& armour = wall.addComponent<Armour>();
    frames(1);
    GameObject* shot = l.Shoot();
    ASSERT_TRUE(shot);
    // A Ref turns empty when its object is destroyed, whereas the raw pointer would be left
    // dangling after the burst.
    Ref<GameObject> missile(shot);
    // 45 frames carry the missile 75 units, past the wall at 60 but short of its one-second
    // lifetime, so it is the wall that ends it and not old age.
    frames(45);
    EXPECT_FALSE(missile);
    EXPECT_LT(armour.hp, 100);
    EXPECT_TRUE(jet.getComponent<FlightSystem>());  // the shooter is untouched by its own shot
}

// --- Views and the indicator ------------------------------------------------------------------

TEST_F(Flight, ViewsKeepOneCameraOnAndFallBackWhenOneGoes) {
    auto& chase = world.createObject("Chase").addComponent<Camera>();
    auto& jet = aircraft("Jet", {0, 100, 0});
    auto& cockpit = world.createObject("Cockpit", &jet).addComponent<Camera>();
    auto& view = world.createObject("Views").addComponent<FlightView>();
    view.Cameras = {&chase};
    frames(1);
    view.AddCamera(cockpit);
    view.AddCamera(cockpit);  // once only
    EXPECT_EQ(view.Cameras.size(), 2u);
    // Adding a camera does not switch to it; the first one stays on.
    EXPECT_TRUE(chase.enabled());
    EXPECT_FALSE(cockpit.enabled());
    view.SwitchCamera();
    EXPECT_EQ(view.current(), &cockpit);
    EXPECT_FALSE(chase.enabled());
    world.destroy(jet);  // shot down with its cockpit camera in use
    frames(2);
    EXPECT_EQ(view.current(), &chase);
    EXPECT_TRUE(chase.enabled());
}

TEST_F(Flight, IndicatorPicksTheEnemyNearestTheNoseAndLocksInsideItsCone) {
    auto& jet = aircraft("Jet", {0, 100, 0});
    // The aircraft is held still so that the angles and distances below stay as written.
    jet.getComponent<FlightSystem>()->Active = false;
    auto& ind = jet.addComponent<TargetIndicator>();
    ind.TargetTag = "Bandit";
    ind.LockAngle = 10;
    ind.LockDistance = 500;
    // The return type is spelled out because a plain lambda would deduce a value and try to copy
    // the object.
    auto bandit = [&](const glm::vec3& at) -> GameObject& {
        auto& o = world.createObject("B");
        o.setTag("Bandit");
        o.transform().setPosition(at);
        return o;
    };
    auto& wide = bandit({100, 100, -100});  // 45 degrees off
    frames(1);
    EXPECT_EQ(ind.target(), &wide);
    EXPECT_FALSE(ind.locked());
    auto& far = bandit({0, 100, -800});  // on the nose, out of lock range
    frames(1);
    // The angle decides, not the distance: this one is 800 away and dead ahead, and wins over one
    // 141 away at 45 degrees.
    EXPECT_EQ(ind.target(), &far);
    EXPECT_FALSE(ind.locked());
    far.transform().setPosition({20, 100, -400});  // 2.9 degrees, 400 m
    frames(1);
    EXPECT_TRUE(ind.locked());
    world.destroy(far);
    frames(2);
    EXPECT_EQ(ind.target(), &wide);
    EXPECT_FALSE(ind.locked());
}

TEST_F(Flight, PilotPursuesLinesUpFiresAndBreaksOff) {
    auto& prey = aircraft("Prey", {0, 200, -600});
    prey.setTag("Prey");
    prey.getComponent<FlightSystem>()->CruiseSpeed = 40;
    // Speed is set along with the cruise speed, otherwise the prey would start at its default and
    // need time to slow down.
    prey.getComponent<FlightSystem>()->Speed = 40;
    prey.addComponent<Armour>();
    auto& hunter = aircraft("Hunter", {200, 200, 0});
    auto& pilot = hunter.addComponent<FighterPilot>();
    pilot.TargetTag = "Prey";
    pilot.FireInterval = 1;
    hunter.addComponent<WeaponController>();
    auto& l = launcher(hunter, "Guided");
    l.Seeker = true;
    l.InfinityAmmo = true;
    bool fired = false, broke = false;
    for (int i = 0; i < 60 * 60 && !(fired && broke); ++i) {
        frames(1);
        // Both flags latch, since a missile in flight and the break-off state can pass between one
        // check and the end. A burst counts too, as the missile is gone by then.
        fired = fired || count("Guided(Clone)") > 0 || count("Boom(Clone)") > 0;
        broke = broke || pilot.state() == FighterPilot::State::BreakOff;
    }
    EXPECT_TRUE(fired);
    EXPECT_TRUE(broke);
}

}  // namespace
}  // namespace platform::flight
