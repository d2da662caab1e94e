// The rifle and its bullet: a shot reaches what it aims at, the reserve guarantee of each
// mission, the bolt and reload cycle, the camera-bullet choice and what a bullet leaves behind.
#include "combat/CombatMath.h"
#include "mission/GameController.h"
#include "tests/combat/CombatFixture.h"

namespace combat::test {
namespace {

// The flag is static and shared between tests, so it is cleared on both sides of each one. The
// test that aims at a rock ends with it still set; without the reset the next test's first shot at
// an enemy would send off a camera bullet.
struct RifleShot : CombatWorld {
    void SetUp() override { mission::GameController::FireActionCameraBullet = false; }
    void TearDown() override { mission::GameController::FireActionCameraBullet = false; }
};

TEST_F(RifleShot, ReachesTheHitComponentItAimsAt300mAway) {
    enter("Level1");
    auto& target = box("Soldier", {0, 1.6f, -300}, {0.6f, 1.8f, 0.4f}, "Enemy");
    auto& hits = target.addComponent<RecordingHiter>();
    frames(2);
    tapFire();
    seconds(0.5);

    ASSERT_EQ(hits.points.size(), 1u);
    // The bullet leaves the camera at 1500 m/s and falls under gravity on the way; it strikes
    // the front face (z = -299.8) lower than it was aimed by half g t^2.
    const float t = 299.8f / 1500.0f;
    EXPECT_NEAR(hits.points[0].z, -299.8f, 0.01f);
    EXPECT_NEAR(hits.points[0].x, 0.0f, 0.01f);
    // With t about 0.2 s the drop is about 0.196 m, so the strike is expected near y = 1.404. The
    // target spans 0.7 to 2.5, so the fallen bullet still lands on it.
    EXPECT_NEAR(hits.points[0].y, 1.6f - 0.5f * 9.81f * t * t, 0.02f);
    EXPECT_EQ(hits.damage[0], 10);
    EXPECT_TRUE(sink->contains("On Hit in AS_Bullet"));
    EXPECT_TRUE(sink->contains("hit1.collider.nameSoldier"));
    EXPECT_EQ(countNamed("Bullet(Clone)"), 0) << "a bullet that struck is gone";
}

TEST_F(RifleShot, TheAimNeverSeesThePlayersOwnColliders) {
    enter("Level1");
    // The sniper's body capsule and a hit volume round the camera, as the rig has them.
    rig.player->addComponent<platform::CapsuleCollider>();
    auto& volume = world.createObject("HealthHandler", rig.player);
    // The 2 m cube is centred at the camera's height, so the aim starts inside the player's own
    // volume, which must not be taken for what the rifle points at.
    volume.transform().setLocalPosition({0, 1.6f, 0});
    volume.addComponent<platform::BoxCollider>().setSize({2, 2, 2});
    auto& target = box("Soldier", {0, 1.6f, -100}, {0.6f, 1.8f, 0.4f}, "Enemy");
    target.addComponent<RecordingHiter>();
    frames(2);
    // Raised as a probe: the flag drops when the aim finds an enemy and stays up when it finds a
    // rock, so it also tells what the aim saw.
    mission::GameController::FireActionCameraBullet = true;
    tapFire();
    EXPECT_TRUE(sink->contains("hit1.collider.nameSoldier"));
    EXPECT_FALSE(sink->contains("hit1.collider.namePlayer"));
    EXPECT_FALSE(sink->contains("hit1.collider.nameHealthHandler"));
    EXPECT_FALSE(mission::GameController::FireActionCameraBullet) << "the aim saw the enemy";
}

TEST_F(RifleShot, AThinWallStopsTheBulletBeforeWhatIsBehindIt) {
    enter("Level1");
    auto& target = box("Soldier", {0, 1.6f, -300}, {0.6f, 1.8f, 0.4f}, "Enemy");
    auto& hits = target.addComponent<RecordingHiter>();
    frames(2);
    // The aim is taken before the wall exists, so a hit settled at the moment of firing would
    // reach the soldier. tapFire() runs about two frames, some 50 m of flight, which leaves the
    // wall at 150 m still ahead.
    tapFire();  // aimed at the soldier with nothing in between
    // A 5 cm wall goes up in the line of fire while the bullet flies; the bullet covers 25 m a
    // step, so only its sweep can find the wall.
    box("Wall", {0, 1.6f, -150}, {4, 4, 0.05f}, "Concrete");
    seconds(0.5);
    EXPECT_TRUE(hits.points.empty());
    EXPECT_EQ(countNamed("Concrete(Clone)"), 1) << "the concrete effect at the wall";
}

// --- The reserve each mission guarantees --------------------------------------------------

struct ReserveCase {
    const char* scene;
    int rifle;
    int minimum;  // 0: no guarantee for this rifle index
};

struct RifleReserve : CombatWorld, ::testing::WithParamInterface<ReserveCase> {};

TEST_P(RifleReserve, TopsUpToTheMissionMinimum) {
    const auto c = GetParam();
    prefs->setInt(game::ProfileKeys::GunEquipped, c.rifle);
    // Below the smallest nonzero minimum in the table, 10, so a guarantee has to raise it.
    prefs->setInt(game::ProfileKeys::TotalBullets, 5);
    Ref<GameObject> star, text;
    // The callback has to run once the rig's rifles exist, since it hands the banners to them. All
    // five get the banners because the stored index decides which one is selected.
    enter(c.scene, [&](platform::World& w) {
        star = &w.createObject("Star");
        text = &w.createObject("RewardedText");
        star->setActive(false);
        text->setActive(false);
        for (auto* g : rig.guns) {
            g->star = star;
            g->rewardedText = text;
        }
    });
    const bool raised = c.minimum > 5;
    EXPECT_EQ(reserve(), raised ? c.minimum : 5);
    // An index outside the holder's rifles selects none: nothing starts, nothing is topped up.
    if (c.rifle >= 0 && c.rifle < 5) {
        EXPECT_EQ(rig.gun().minimumBulletsNeeded, c.minimum);
        EXPECT_EQ(rig.gun().Clip, raised ? c.minimum : 5);
    } else {
        EXPECT_FALSE(rig.holder->CurrentGun);
    }
    ASSERT_TRUE(star);
    EXPECT_EQ(star->activeSelf(), raised);
    EXPECT_EQ(text->activeSelf(), raised);
    seconds(3.1);
    // A Ref turns false once its object is destroyed, so this tells removal from mere hiding: an
    // unused banner stays in the world, inactive.
    EXPECT_EQ(static_cast<bool>(star), !raised) << "the banners go after 3 s";
}

// Level4 with rifles 7 and -1 covers both ends of the index range in a mission that does guarantee
// rounds, 41 for rifle 0, so the 0 comes from the index and not from the level.
INSTANTIATE_TEST_SUITE_P(
    ByMissionAndRifle, RifleReserve,
    ::testing::Values(
        ReserveCase{"Level1", 0, 20}, ReserveCase{"Level1", 2, 15}, ReserveCase{"Level1", 4, 10},
        ReserveCase{"Level2", 0, 26}, ReserveCase{"Level3", 3, 19}, ReserveCase{"Level3", 4, 12},
        ReserveCase{"Level4", 0, 41}, ReserveCase{"Level4", 1, 28}, ReserveCase{"Level5", 2, 29},
        ReserveCase{"Level5", 4, 17}, ReserveCase{"Level6", 0, 50}, ReserveCase{"Level6", 3, 35},
        ReserveCase{"Level7", 1, 39}, ReserveCase{"Level7", 4, 22}, ReserveCase{"Level8", 0, 60},
        ReserveCase{"Level9", 2, 42}, ReserveCase{"Level9", 4, 26}, ReserveCase{"Level4", 7, 0},
        ReserveCase{"Level4", -1, 0}));

TEST_F(RifleShot, ARifleIndexOutsideTheTableGuaranteesNothing) {
    // "GunEquipped" 5 has no row in the table; the holder here has a sixth rifle for it.
    prefs->setInt(game::ProfileKeys::GunEquipped, 5);
    prefs->setInt(game::ProfileKeys::TotalBullets, 3);
    // Replaces the scene's build step so that the sixth rifle exists under the camera before the
    // level runs.
    scenes.build = [this](platform::World& w, const std::string&) {
        rig = buildRig(w);
        auto& extra = w.createObject("Gun5", &rig.camera->gameObject());
        extra.setTag("gun");
        extra.addComponent<platform::Animation>().clip = {"Idle"};
        extra.addComponent<Gun>().DiffBullets = {{"Bullet"}};
    };
    ASSERT_TRUE(world.loadSceneNow("Level6"));
    frames(2);
    // Index 5 has to select a real rifle first. The 0 below then comes from the table having no
    // row for it, unlike index 7 above, where no rifle is selected at all.
    ASSERT_TRUE(rig.holder->CurrentGun);
    EXPECT_EQ(rig.gun().minimumBulletsNeeded, 0);
    EXPECT_EQ(reserve(), 3);
    EXPECT_EQ(rig.gun().Clip, 3);
}

TEST_F(RifleShot, WithSixtyInReserveNothingIsShownAndTheMagazineHoldsSixty) {
    prefs->setInt(game::ProfileKeys::TotalBullets, 60);
    enter("Level4");
    EXPECT_EQ(reserve(), 60);
    EXPECT_EQ(rig.gun().Clip, 60);
}

// --- Spending the reserve -----------------------------------------------------------------

TEST_F(RifleShot, EachBoltShotSpendsOneRoundAndAnEmptyReserveStaysAtZero) {
    enter("Store");  // no guarantee outside the missions
    // Changed after the scene is entered, so the magazine keeps what it was filled with. The
    // reserve runs out while the bolt can still chamber a round for the second shot.
    prefs->setInt(game::ProfileKeys::TotalBullets, 1);
    tapFire();
    EXPECT_EQ(reserve(), 0);
    EXPECT_EQ(countNamed("Bullet(Clone)"), 1);
    // 0.8 s of cooling plus 0.9 of the 0.9 s bolt clip, 0.81 s, makes 1.61 s, so 2 s is enough to
    // be ready.
    seconds(2.0);  // cooling and the bolt
    ASSERT_EQ(rig.gun().gunState, Gun::Ready);
    tapFire();
    EXPECT_EQ(reserve(), 0) << "a shot with nothing in reserve leaves it at 0";
    EXPECT_EQ(rig.gun().gunState, Gun::Cooling) << "the chambered round still fires";
}

// --- The cycle ------------------------------------------------------------------------------

TEST_F(RifleShot, BoltCycleTiming) {
    enter("Level1");
    Gun& gun = rig.gun();
    tapFire();
    ASSERT_EQ(gun.gunState, Gun::Cooling);
    EXPECT_EQ(gun.AmmoIn, 0);
    const int clip = gun.Clip;

    // Until CooldownTime (0.8 s) has passed the rifle cools, and a shot does nothing.
    seconds(0.6);
    EXPECT_EQ(gun.gunState, Gun::Cooling);
    const int reserveBefore = reserve();
    tapFire();
    EXPECT_EQ(reserve(), reserveBefore);
    seconds(0.25);
    // Then it works the bolt: one round from the magazine, the case out at 0.35 of the clip.
    EXPECT_EQ(gun.gunState, Gun::Bolting);
    EXPECT_EQ(gun.Clip, clip - 1);
    EXPECT_EQ(countNamed("Shell(Clone)"), 0);
    // The case leaves at 0.35 x 0.9 = 0.315 s into the bolt clip and the cycle ends at 0.9 x 0.9 =
    // 0.81 s. The check before this wait falls about 0.1 s in, the one after it about 0.5 s in,
    // and the last about 1 s in.
    seconds(0.4);  // 0.4 s of the 0.9 s bolt clip: past 0.35
    EXPECT_EQ(countNamed("Shell(Clone)"), 1);
    EXPECT_EQ(gun.gunState, Gun::Bolting);
    seconds(0.5);  // past 0.9 of the clip
    EXPECT_EQ(gun.gunState, Gun::Ready);
    EXPECT_EQ(gun.AmmoIn, 1);
    EXPECT_EQ(countNamed("Shell(Clone)"), 1) << "one case per cycle";
}

TEST_F(RifleShot, FireRateHoldsOffASecondShotEvenWhenReady) {
    enter("Level1");
    Gun& gun = rig.gun();
    gun.SemiAuto = true;  // self-loading: ready again straight after a shot
    gun.FireRate = 0.5f;
    tapFire();
    EXPECT_EQ(countNamed("Bullet(Clone)") + countNamed("Dust(Clone)"), 1);
    const int clip = gun.Clip;
    tapFire();  // 2 frames later: within FireRate
    // A self-loading rifle takes its next round straight from the magazine, so an unchanged Clip
    // shows that the shot was refused.
    EXPECT_EQ(gun.Clip, clip);
    seconds(0.5);
    tapFire();
    EXPECT_EQ(gun.Clip, clip - 1);
}

TEST_F(RifleShot, ReloadRefillsTheMagazineAfterTheReloadClip) {
    enter("Level1");
    Gun& gun = rig.gun();
    gun.Zooming = true;
    input.pressKey("r");
    frames(1);
    input.releaseKey("r");
    frames(1);
    ASSERT_EQ(gun.gunState, Gun::Reloading);
    EXPECT_FALSE(gun.Zooming) << "reloading lowers the scope";
    // 0.9 x 2 s = 1.8 s: the first wait ends before that point and the next one, at about 1.9 s,
    // after it.
    seconds(1.6);  // the reload clip is 2 s; it ends at 0.9 of it
    EXPECT_EQ(gun.gunState, Gun::Reloading);
    seconds(0.3);
    EXPECT_EQ(gun.gunState, Gun::Ready);
    EXPECT_EQ(gun.Clip, gun.ClipSize) << "infinite ammunition refills the magazine";

    // Drawing on the pack: what is left in the magazine goes with it.
    gun.InfinityAmmo = false;
    // The magazine is full at this point, so ending with exactly 12 shows that its old rounds were
    // dropped and not added to the pack's.
    gun.AmmoPack = 12;
    gun.Reload();
    seconds(2.0);
    EXPECT_EQ(gun.Clip, 12);
    EXPECT_EQ(gun.AmmoPack, 0);
    gun.Reload();
    seconds(2.0);
    EXPECT_EQ(gun.gunState, Gun::ReloadDue) << "an empty pack leaves the reload pending";
}

TEST_F(RifleShot, AnEmptyMagazineCallsForAReload) {
    enter("Store");
    Gun& gun = rig.gun();
    // Empties the magazine but not the chamber, so the shot below still goes off. Once the cooling
    // is over the bolt finds nothing to load and the rifle reloads instead.
    gun.Clip = 0;
    tapFire();
    seconds(0.9);
    EXPECT_EQ(gun.gunState, Gun::Reloading);
    seconds(2.8);  // the reload clip, then the bolt
    // A full magazine, then the bolt chambers a round from it.
    EXPECT_EQ(gun.gunState, Gun::Ready);
    EXPECT_EQ(gun.AmmoIn, 1);
    EXPECT_EQ(gun.Clip, gun.ClipSize - 1);
}

// --- Which bullet -----------------------------------------------------------------------------

TEST_F(RifleShot, TheCameraBulletFliesOncePerSettingOfTheFlag) {
    enter("Level1");
    box("Soldier", {0, 1.6f, -100}, {0.6f, 1.8f, 0.4f}, "Enemy");
    frames(2);
    mission::GameController::FireActionCameraBullet = true;
    tapFire();
    EXPECT_FALSE(mission::GameController::FireActionCameraBullet);
    EXPECT_TRUE(Gun::actionCameraOnce);
    ASSERT_EQ(countNamed("AS_Bullet_BlurAC 1(Clone)"), 1);
    // Muzzle and camera sit at different heights, 1.5 and 1.6, so the recorded y tells which one
    // the bullet left from.
    EXPECT_NEAR(rig.gun().bulletFirePosition.y, 1.5f, 1e-3f) << "from the muzzle";
    seconds(2.0);
    tapFire();
    // The target's face is 99.8 m away, about four steps of 25 m, so a plain bullet is still in
    // flight when tapFire() returns and can be counted.
    EXPECT_EQ(countNamed("Bullet(Clone)"), 1) << "the next shot is a plain one";
    EXPECT_NEAR(rig.gun().bulletFirePosition.y, 1.6f, 1e-3f) << "from the camera";
}

TEST_F(RifleShot, AimingAtAnythingButAnEnemyKeepsTheFlagAndFiresPlain) {
    enter("Level1");
    box("Rock", {0, 1.6f, -100}, {3, 3, 3}, "RedRock");
    frames(2);
    mission::GameController::FireActionCameraBullet = true;
    tapFire();
    EXPECT_TRUE(mission::GameController::FireActionCameraBullet);
    EXPECT_EQ(countNamed("AS_Bullet_BlurAC 1(Clone)"), 0);
}

TEST_F(RifleShot, ACameraBulletHandsTheViewBackUnlessItEndsInAHead) {
    for (const char* tag : {"Enemy", "EnemyHead"}) {
        SCOPED_TRACE(tag);
        enter("Level1");
        box("Part", {0, 1.6f, -60}, {0.6f, 0.6f, 0.4f}, tag).addComponent<RecordingHiter>();
        frames(2);
        mission::GameController::FireActionCameraBullet = true;
        tapFire();
        auto* bullet = world.find("AS_Bullet_BlurAC 1(Clone)");
        ASSERT_TRUE(bullet);
        // Taken while the camera is still the bullet's child, because it can't be found through
        // the bullet once that is gone.
        Ref<GameObject> cam = bullet->findChild("Cam");
        // Ten frames would carry a launched bullet about 250 m, far past the part at 60 m, so
        // still finding it shows that it has not set off.
        frames(10);
        EXPECT_TRUE(world.find("AS_Bullet_BlurAC 1(Clone)"))
            << "it waits for its camera to launch it";
        bullet->getComponent<AS_Bullet>()->setEnabled(true);  // what the bullet camera does
        seconds(0.3);
        EXPECT_FALSE(world.find("AS_Bullet_BlurAC 1(Clone)"));
        ASSERT_TRUE(cam) << "the camera stays, let go of";
        EXPECT_EQ(cam->parent(), nullptr);
        EXPECT_EQ(cam->getComponent<MessageCounter>()->restores,
                  std::string(tag) == "EnemyHead" ? 0 : 1);
    }
}

// --- What a bullet leaves behind ------------------------------------------------------------

TEST_F(RifleShot, SurfaceEffectsFollowTheStruckTag) {
    const std::vector<std::pair<const char*, const char*>> cases{{"Snow", "Snow(Clone)"},
                                                                 {"Wood", "Wood(Clone)"},
                                                                 {"Concrete", "Concrete(Clone)"},
                                                                 {"RedRock", "RedRock(Clone)"},
                                                                 {"Metal", "Metal(Clone)"},
                                                                 {"DirtAndDust", "Dust(Clone)"},
                                                                 {"Enemy", ""},
                                                                 {"Untagged", ""}};
    for (auto [tag, effect] : cases) {
        SCOPED_TRACE(tag);
        enter("Level1");
        box("Surface", {0, 1.6f, -50}, {5, 5, 1}, tag);
        frames(2);
        tapFire();
        seconds(0.2);
        EXPECT_EQ(countNamed("Bullet(Clone)"), 0);
        for (const char* name : {"Snow(Clone)", "Wood(Clone)", "Concrete(Clone)", "RedRock(Clone)",
                                 "Metal(Clone)", "Dust(Clone)"})
            EXPECT_EQ(countNamed(name), std::string(name) == effect ? 1 : 0) << name;
        seconds(7.0);
        if (*effect) {
            EXPECT_EQ(countNamed(effect), 0) << "effects go after 7 s";
        }
    }
}

TEST_F(RifleShot, MetalOnABarrelShowsTheEffectAndSetsItOff) {
    enter("Level1");
    auto& barrel = world.createObject("Barrel");
    barrel.transform().setPosition({0, 1.6f, -40});
    auto& counter = barrel.addComponent<MessageCounter>();
    // The collider and the "Metal" tag are on the child and the counter is on the parent, so the
    // hit has to be passed up from the struck part. "Shell" is the barrel's body here, not an
    // ejected case.
    auto& shell = world.createObject("Shell", &barrel);
    shell.setTag("Metal");
    shell.addComponent<platform::BoxCollider>().setSize({1, 1.2f, 1});
    frames(2);
    tapFire();
    seconds(0.2);
    EXPECT_EQ(countNamed("Metal(Clone)"), 1);
    EXPECT_EQ(counter.barrelHits, 1);
}

TEST_F(RifleShot, AStruckBodyIsPushedAlongTheFlight) {
    enter("Level1");
    auto& crate = box("Crate", {0, 1.6f, -30}, {1, 1, 1}, "Wood");
    auto& rb = crate.addComponent<platform::Rigidbody>();
    // Without gravity the crate's speed comes from the strike. The bullet flies towards -z, so the
    // push shows as a negative z velocity.
    rb.setUseGravity(false);
    frames(2);
    tapFire();
    seconds(0.2);
    EXPECT_LT(rb.velocity().z, -1.0f);
}

TEST_F(RifleShot, ABulletThatHitsNothingEndsAfterItsLifetime) {
    enter("Level1");
    tapFire();
    EXPECT_EQ(countNamed("Bullet(Clone)"), 1);
    seconds(7.0);
    EXPECT_EQ(countNamed("Bullet(Clone)"), 0);
    EXPECT_TRUE(sink->errors().empty());
}

// --- The holder -------------------------------------------------------------------------------

TEST_F(RifleShot, TheHolderSelectsTheEquippedRifleAndSwitchesInOrder) {
    prefs->setInt(game::ProfileKeys::GunEquipped, 3);
    enter("Level1");
    EXPECT_EQ(rig.holder->GunIndex, 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rig.guns[i]->gameObject().activeSelf(), i == 3);
    rig.gun().Zooming = true;
    rig.gun().IndexZoom = 5;
    Gun* before = &rig.gun();
    rig.holder->SwitchGun();
    EXPECT_EQ(rig.holder->GunIndex, 4);
    EXPECT_FALSE(before->Zooming) << "a dropped rifle lowers its scope";
    EXPECT_EQ(before->IndexZoom, 0);
    // No frame runs between the switch and this check, so the field of view must be set at once
    // and not eased back.
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 60);
    rig.holder->SwitchGun();
    EXPECT_EQ(rig.holder->GunIndex, 0) << "wraps after the last";

    // An index given outright is not wrapped like the step from 4 to 0: 9 is past the five rifles
    // and leaves none selected.
    rig.holder->SwitchGun(9);
    EXPECT_FALSE(rig.holder->CurrentGun);
    rig.holder->Shoot();  // nothing to forward to: nothing happens
    rig.holder->Zoom();
    rig.holder->ZoomAdjust(1);
    rig.holder->Reload();
    EXPECT_EQ(countNamed("Bullet(Clone)"), 0);
}

TEST_F(RifleShot, ZoomStepsStayWithinEachRiflesList) {
    for (int rifle : {0, 4}) {
        prefs->setInt(game::ProfileKeys::GunEquipped, rifle);
        enter("Level1");
        Gun& gun = rig.gun();
        // Twenty steps are more than either list holds. The last index is 11 for rifle 0 and 12
        // for rifle 4, so a fixed limit of 11 would stop rifle 4 one step short.
        for (int i = 0; i < 20; ++i) rig.holder->ZoomAdjust(1);
        EXPECT_EQ(gun.IndexZoom, rifle == 4 ? 12 : 11);
        for (int i = 0; i < 20; ++i) rig.holder->ZoomAdjust(-1);
        EXPECT_EQ(gun.IndexZoom, 0);
    }
}

}  // namespace
}  // namespace combat::test
