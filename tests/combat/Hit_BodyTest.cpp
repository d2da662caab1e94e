// Hits on enemies: how many a kill takes by part and rifle, what head shots, single-hit parts,
// dogs, civilians, helicopters, blasts and the prisoner's lock do, and that every death leaves
// exactly one corpse in the enemy's place while the "EnemyRoot" count drops at once.
#include <gtest/gtest.h>

#include "combat/Hit_Head.h"
#include "combat/Status.h"
#include "platform/render/RenderComponents.h"
#include "tests/combat/HitFixture.h"

#if __has_include("enemies/PrisonerAI.h")
#include "enemies/PrisonerAI.h"
// Set only when the prisoner's header exists, so the lock test can check his state where he is
// available and still builds where he is not.
#define KV_TEST_PRISONER 1
#endif

namespace combat::test {
namespace {

using mission::GameController;

// --- Hits to kill, by part and rifle ---------------------------------------------------------

struct KillCase {
    const char* part;      // "body", "head", "single"
    const char* rootName;  // "Dog" dies at its first body hit
    int gunEquipped;
    int hitsToKill;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, so it
// must stay in the namespace of KillCase.
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.part << " of " << c.rootName << " with rifle " << c.gunEquipped;
}

struct HitsToKill : HitWorld, ::testing::WithParamInterface<KillCase> {};

TEST_P(HitsToKill, ShotsSpacedPastTheHitWindow) {
    const auto& c = GetParam();
    prefs->setInt(game::ProfileKeys::GunEquipped, c.gunEquipped);
    auto enemy = makeEnemy(c.rootName);
    makeEnemy("Bystander", {20, 0, 0});  // so this one is not the last
    frames(1);
    // Any part name other than "body" or "head" falls through to the single-hit part, so a
    // misspelt case would test that one.
    GameObject& struck = std::string(c.part) == "body"   ? *enemy.body
                         : std::string(c.part) == "head" ? *enemy.head
                                                         : *enemy.single;

    int shots = 0;
    // The limit of 5 ends the loop when a kill never comes; the count then differs from the
    // expected 1 or 2 and the test fails instead of hanging.
    while (enemy.alive() && shots < 5) {
        // Taken anew before each shot, so the drop by one is measured across the killing shot
        // alone, with the bystander still in the count.
        const size_t before = world.countWithTag("EnemyRoot");
        shoot(struck);
        ++shots;
        if (!enemy.alive()) {
            EXPECT_EQ(world.countWithTag("EnemyRoot"), before - 1)
                << "the count drops in the frame of the kill";
        }
        // Hits on a body within 0.2 s count as one, so the wait has to be longer for every shot to
        // tell.
        seconds(0.3);
    }
    EXPECT_EQ(shots, c.hitsToKill);
    EXPECT_FALSE(enemy.root) << "the root is gone at the end of the frame";
    const char* corpse = "SoldierCorpse(Clone)";
    ASSERT_EQ(corpses(corpse), 1u);
    EXPECT_EQ(named(corpse).front()->transform().position(), glm::vec3(0));
}

// Rifles 0 to 3 need two body hits and rifle 4 one. For rifle 0 the first shot leaves the soldier
// alive, 18 frames pass, and the second kills, so shots ends at 2.
INSTANTIATE_TEST_SUITE_P(
    TagAndRifle, HitsToKill,
    ::testing::Values(KillCase{"body", "Soldier", 0, 2}, KillCase{"body", "Soldier", 1, 2},
                      KillCase{"body", "Soldier", 2, 2}, KillCase{"body", "Soldier", 3, 2},
                      KillCase{"body", "Soldier", 4, 1},
                      KillCase{"body", "Soldier", 7, 1},  // an unknown rifle: the counter stays 0
                      KillCase{"body", "Dog", 0, 1}, KillCase{"head", "Soldier", 0, 1},
                      KillCase{"head", "Soldier", 4, 1}, KillCase{"single", "Soldier", 0, 1},
                      KillCase{"single", "Soldier", 3, 1}));

// A corpse that keeps the look wears what the living wore, part by part (a cap, a coat's
// colour); parts the living lacked, and every part of a corpse that does not keep the
// look, stay as its template draws them.
TEST_F(HitWorld, CorpseKeepsTheLivingLookPartByPart) {
    for (const bool keep : {true, false}) {
        auto enemy = makeEnemy();
        enemy.hits().deadBodyKeepsLook = keep;
        // Names and nesting follow the corpse template, because looks are matched by path: Pelvis,
        // then Pelvis/Torso. HipL is left out on purpose, to see what happens to a part with no
        // living match.
        auto& pelvis = world.createObject("Pelvis", enemy.root.get());
        auto& torso = world.createObject("Torso", &pelvis);
        auto& pr = pelvis.addComponent<platform::MeshRenderer>();
        pr.mesh = {"soldier_pelvis_plain"};
        pr.color = {0.5f, 0.1f, 0.1f, 1};
        auto& tr = torso.addComponent<platform::MeshRenderer>();
        tr.mesh = {"soldier_torso_officer"};
        tr.color = {0.46f, 0.14f, 0.12f, 1};
        frames(1);
        // A head shot kills whatever the rifle, so one report is enough to get the corpse.
        shoot(*enemy.head);
        frames(1);
        ASSERT_EQ(corpses(), 1u);
        GameObject* corpse = named("SoldierCorpse(Clone)").front();
        auto* cp = corpse->findChild("Pelvis")->getComponent<platform::MeshRenderer>();
        auto* ct = corpse->findChild("Pelvis/Torso")->getComponent<platform::MeshRenderer>();
        auto* cl = corpse->findChild("Pelvis/HipL")->getComponent<platform::MeshRenderer>();
        ASSERT_TRUE(cp && ct && cl);
        // Comparing the match with keep checks both rounds in one line: the living mesh must be
        // there when the look is kept and must not be when it isn't.
        EXPECT_EQ(cp->mesh.name == "soldier_pelvis_plain", keep);
        EXPECT_EQ(ct->mesh.name == "soldier_torso_officer", keep);
        EXPECT_EQ(ct->color.r == 0.46f && ct->color.g == 0.14f, keep);
        EXPECT_EQ(cl->mesh.name, "soldier_upper_leg");  // no living HipL: the template's
        // Both rounds share one world. Without this the second would find two corpses and fail its
        // count.
        world.destroy(*corpse);
        frames(1);
    }
}

TEST_F(HitWorld, TwoBodyHitsInsideTheWindowCountOnce) {
    auto enemy = makeEnemy();
    frames(1);
    shoot(*enemy.body);
    seconds(0.1);
    shoot(*enemy.body);
    frames(1);
    EXPECT_TRUE(enemy.alive());
    EXPECT_EQ(enemy.hits().hitCounter, 1);
    // The third hit comes 16 frames (0.27 s) after the first but only 10 frames (0.17 s) after the
    // second. It counts only if the ignored hit did not start the 0.2 s window afresh.
    seconds(0.15);  // past 0.2 s since the first
    shoot(*enemy.body);
    frames(1);
    EXPECT_FALSE(enemy.root);
}

// --- Head shots and single-hit parts -----------------------------------------------------------

TEST_F(HitWorld, HeadShotKillsAtOnceRestoresSpeedAndShowsTheBanner) {
    auto enemy = makeEnemy();
    enemy.hits().HeadShotCanvas = {"TestBanner"};
    frames(1);
    world.time().timeScale = 0.2f;  // a bullet camera's flight
    shoot(*enemy.head);
    // Checked before any frame runs, so the speed must be restored by the hit itself and not by a
    // later update.
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    // The root's component can still be read here, because the enemy is not removed until the
    // coming frame ends.
    EXPECT_TRUE(enemy.hits().thisOneDead);
    frames(1);
    EXPECT_FALSE(enemy.root);
    EXPECT_EQ(corpses(), 1u);
    ASSERT_EQ(named("TestBanner(Clone)").size(), 1u);
    EXPECT_EQ(named("TestBanner(Clone)").front()->transform().position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(voices(), 1u);
}

TEST_F(HitWorld, SingleHitPartGivesOneCorpseAndOneVoiceLine) {
    // The part reaches SingleHitDeath twice (the shared dispatch and the body's own); the dead
    // mark keeps it to one death.
    auto enemy = makeEnemy();
    frames(1);
    // Slowed so that the check at the end can tell a restored speed from one that was never
    // changed.
    world.time().timeScale = 0.3f;
    shoot(*enemy.single);
    frames(1);
    EXPECT_FALSE(enemy.root);
    EXPECT_EQ(corpses(), 1u);
    EXPECT_EQ(voices(), 1u);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(HitWorld, SecondReportInTheSameFrameLeavesNoSecondCorpse) {
    auto enemy = makeEnemy();
    frames(1);
    shoot(*enemy.head);
    shoot(*enemy.head);  // a bullet through two colliders of a dying enemy
    // The single-hit part takes another path to the kill, which has to respect the same dead mark.
    shoot(*enemy.single);
    frames(1);
    EXPECT_EQ(corpses(), 1u);
    EXPECT_EQ(voices(), 1u);
}

// --- Voice lines ---------------------------------------------------------------------------------

struct VoiceCase {
    const char* tag;  // of the struck part
    int playerHealth;
    const char* sound;
    size_t voices;
};

// The part keeps its Body object but is given the tag of each case, so the tag alone chooses the
// path the hit takes.
struct DeathVoice : HitWorld, ::testing::WithParamInterface<VoiceCase> {};

TEST_P(DeathVoice, DependsOnHealthAndTheSoundSwitch) {
    const auto& c = GetParam();
    prefs->setString(game::ProfileKeys::SoundOn, c.sound);
    GameController::PlayerHealth = c.playerHealth;
    auto enemy = makeEnemy(std::string(c.tag) == "HeliRocket" ? "Heli" : "Soldier");
    enemy.hits().deadBodyPrefab = {"TestWreck"};
    enemy.body->setTag(c.tag);
    // With rifle 4 a single body hit kills, so the case needs no wait for a second one.
    prefs->setInt(game::ProfileKeys::GunEquipped, 4);
    frames(1);
    shoot(*enemy.body);
    frames(1);
    EXPECT_FALSE(enemy.root);
    EXPECT_EQ(voices(), c.voices);
    if (c.voices) {
        // The enemy dies at the origin and the player is far off, so this tells the two possible
        // places apart.
        EXPECT_EQ(recorder->last()->position, player->transform().position())
            << "heard at the player";
    }
}

// Soldiers need more than 20 health for a voice, helicopters more than 30. At 25 a soldier's death
// would be heard but a helicopter's is not, which shows that the limits are separate.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, DeathVoice,
    ::testing::Values(VoiceCase{"Enemy", 21, "True", 1}, VoiceCase{"Enemy", 20, "True", 0},
                      VoiceCase{"EnemyHead", 20, "True", 0}, VoiceCase{"Enemy", 100, "true", 0},
                      VoiceCase{"Enemy", 100, "False", 0}, VoiceCase{"HeliRocket", 31, "True", 1},
                      VoiceCase{"HeliRocket", 30, "True", 0},
                      VoiceCase{"HeliRocket", 25, "True", 0}));

TEST_F(HitWorld, DogDiesAtItsFirstBodyHitWithoutAVoice) {
    auto dog = makeEnemy("Dog", {0, 0, 0}, "DogCorpse");
    // Here the struck part carries the Dog tag, while the kill table above uses a root named Dog
    // with an ordinary Enemy part; both ways must kill at the first hit.
    dog.body->setTag("Dog");
    frames(1);
    shoot(*dog.body);
    frames(1);
    EXPECT_FALSE(dog.root);
    EXPECT_EQ(corpses("DogCorpse(Clone)"), 1u);
    EXPECT_EQ(voices(), 0u);
}

// --- Civilians, helicopters, blasts
// ---------------------------------------------------------------

TEST_F(HitWorld, CivilianHitLeavesABodyNoVoiceAndTheNormalPhysicsStep) {
    auto civilian = makeEnemy("Villager", {3, 0, 0}, "CivilianCorpse");
    // Without the EnemyRoot tag the villager is not counted among the enemies.
    civilian.root->setTag("Untagged");
    civilian.body->setTag("Civilian");
    frames(1);
    // A tiny step like one left by slow motion. The hit has to put back 0.02 at once, as the check
    // comes before the next frame.
    world.time().fixedDeltaTime = 0.001f;
    shoot(*civilian.body);
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f);
    frames(1);
    EXPECT_FALSE(civilian.root);
    EXPECT_EQ(corpses("CivilianCorpse(Clone)"), 1u);
    EXPECT_EQ(voices(), 0u);
}

TEST_F(HitWorld, HeliHitLeavesItsWreckScaledLikeTheHelicopter) {
    auto heli = makeEnemy("Heli", {0, 30, 0}, "TestWreck");
    // A scale other than 1 shows that the wreck takes its size from the helicopter and not from
    // its template.
    heli.root->transform().setLocalScale(glm::vec3(2));
    heli.body->setTag("HeliRocket");
    frames(1);
    shoot(*heli.body);
    frames(1);
    EXPECT_FALSE(heli.root);
    auto wrecks = named("TestWreck(Clone)");
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_EQ(wrecks.front()->transform().localScale(), glm::vec3(2));
    EXPECT_EQ(wrecks.front()->transform().position(), glm::vec3(0, 30, 0));
}

TEST_F(HitWorld, TwoRocketPartsStruckInOnePassLeaveOneWreck) {
    auto heli = makeEnemy("Heli", {0, 30, 0}, "TestWreck");
    heli.body->setTag("HeliRocket");
    heli.head->setTag("HeliRocket");
    frames(1);
    shoot(*heli.body);  // both in one hit pass, before the destroy takes effect
    shoot(*heli.head);
    frames(1);
    EXPECT_FALSE(heli.root);
    EXPECT_EQ(named("TestWreck(Clone)").size(), 1u) << "one helicopter, one wreck";
}

TEST_F(HitWorld, BlastLeavesNothing) {
    // makeEnemy still gives this target a SoldierCorpse, so finding none means the Blast tag
    // passes the corpse over.
    auto target = makeEnemy("Truck");
    target.body->setTag("Blast");
    frames(1);
    shoot(*target.body);
    frames(1);
    EXPECT_FALSE(target.root);
    EXPECT_EQ(corpses(), 0u);
}

TEST_F(HitWorld, EnemyWithoutARootHitBodyLogsAndLives) {
    auto& root = world.createObject("Stray");
    root.setTag("EnemyRoot");
    // The part has its own Hit_Body but the root has none, so there is nowhere to read the corpse
    // and voices from. The hit must report an error and leave the enemy standing.
    auto& p = part(root, "Body", "Enemy", {0, 1, 0}, 0.3f);
    frames(1);
    shoot(p);
    frames(1);
    EXPECT_TRUE(world.find("Stray"));
    EXPECT_FALSE(sink->errors().empty());
}

// --- The prisoner's lock -------------------------------------------------------------------------

struct LockCase {
    int enemies;
    bool completes;
};
struct LockHit : HitWorld, ::testing::WithParamInterface<LockCase> {};

TEST_P(LockHit, BreaksAndCompletesOnlyWithNoEnemyLeft) {
    for (int i = 0; i < GetParam().enemies; ++i) makeEnemy("Soldier", {10.0f * i, 0, 0});
    auto& cage = world.createObject("Cage");
    // The lock hangs under a cage without the EnemyRoot tag, so it adds nothing to the number of
    // enemies left.
    auto& lock = part(cage, "Lock", "Lock", {0, 1, 0}, 0.1f);
    frames(1);
    shoot(lock);
    EXPECT_TRUE(sink->contains("lock hit"));
    // Read straight after the hit: completion is decided by the enemies standing at that moment,
    // none in one case and two in the other.
    EXPECT_EQ(GameController::isMissionComplete, GetParam().completes);
#ifdef KV_TEST_PRISONER
    EXPECT_TRUE(enemies::PrisonerAI::lockBroken);
#endif
    frames(2);
    // Only the lock is removed; a hit on an enemy's part would take the whole root with it.
    EXPECT_FALSE(world.find("Cage/Lock"));
    EXPECT_TRUE(world.find("Cage"));
    EXPECT_EQ(world.countWithTag("EnemyRoot"), static_cast<size_t>(GetParam().enemies));
}

INSTANTIATE_TEST_SUITE_P(Enemies, LockHit,
                         ::testing::Values(LockCase{2, false}, LockCase{0, true}));

// --- Death animation chosen by what the enemy was doing
// -------------------------------------------

struct FallCase {
    const char* playing;
    int enemies;
    std::vector<int> allowed;
};
struct FallChoice : HitWorld, ::testing::WithParamInterface<FallCase> {};

TEST_P(FallChoice, SetOnTheCorpseBeforeItWakes) {
    const auto& c = GetParam();
    auto enemy = makeEnemy();
    for (int i = 1; i < c.enemies; ++i) makeEnemy("Other", {10.0f * i, 0, 0});
    frames(1);
    // An empty name means no clip is started, which covers an enemy that was doing nothing in
    // particular.
    if (*c.playing) {
        ASSERT_TRUE(enemy.root->getComponent<platform::Animation>()->play(c.playing));
    }
    // Lets the clip run for a frame, so the hit finds it playing when it chooses the fall.
    frames(1);
    shoot(*enemy.head);
    frames(1);
    ASSERT_EQ(corpses(), 1u);
    // Read after the corpse's first frame, so an index set too late, or replaced as the corpse
    // woke, would show here.
    auto* death = named("SoldierCorpse(Clone)").front()->getComponent<RandomDeathAnims>();
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), death->AnimationofIndex),
              c.allowed.end())
        << death->AnimationofIndex;
}

// Sitting gives 2 however many are left. Fall 3 needs both conditions, standing fire and being the
// last: with two enemies, or with no clip playing, the choice is 0 or 1.
INSTANTIATE_TEST_SUITE_P(
    Poses, FallChoice,
    ::testing::Values(FallCase{"SittingFireLoop", 3, {2}}, FallCase{"SittingFireLoop", 1, {2}},
                      FallCase{"StandingFireLoop", 1, {3}},  // the last one standing
                      FallCase{"StandingFireLoop", 2, {0, 1}}, FallCase{"", 1, {0, 1}}));

// --- Hit-point targets ---------------------------------------------------------------------------

TEST_F(HitWorld, HeadComponentCostsTheStatusThreeTimesTheDamage) {
    auto& target = world.createObject("Dummy");
    auto& status = target.addComponent<Status>();
    status.hp = 100;
    auto& head = world.createObject("Head", &target);
    head.addComponent<platform::SphereCollider>();
    // These parts are linked to their target by hand and carry no tag, so damage to the Status is
    // the only effect a hit can have.
    head.addComponent<Hit_Head>().RootObject = &target;
    auto& body = world.createObject("Body", &target);
    body.addComponent<platform::SphereCollider>();
    body.addComponent<Hit_Body>().RootObject = &target;
    target.addComponent<Hit_Body>();
    frames(1);
    // The bullet's damage here is 10: the head takes three times that, 100 - 30 = 70, and the body
    // takes it once, 70 - 10 = 60. No frame is needed between the two hits.
    shoot(head);
    EXPECT_EQ(status.hp, 70);
    shoot(body);
    EXPECT_EQ(status.hp, 60);
    EXPECT_TRUE(world.find("Dummy")) << "untagged parts have no fate of their own";
}

}  // namespace
}  // namespace combat::test
