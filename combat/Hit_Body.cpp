/*
 * Turns a bullet strike on an enemy's collider into a fate: a counted body hit, an immediate death
 * or a plain removal. OnHit runs on the struck part, but the fate runs on the Hit_Body of the
 * topmost object, which holds the shared hit counter and dead flag. A path that leaves a corpse
 * makes any choice of voice and fall first, then spawns the corpse, and destroys the root last,
 * because the earlier steps still read the root's animation and transform.
 */
#include "combat/Hit_Body.h"

#include "combat/AS_Bullet.h"
#include "combat/BulletCamera.h"
#include "combat/RandomDeathAnims.h"
#include "combat/Status.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/GameController.h"
#include "platform/anim/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/SceneFiles.h"

namespace combat {

using platform::GameObject;

namespace {
constexpr double kHitWindow = 0.2;  // seconds in which a second body hit is not counted
constexpr int kVoiceHealth = 20;    // no death voice at this player health or below
constexpr int kHeliVoiceHealth = 30;

// The enemy's clip player: on its root, or on the first part that has one.
platform::Animation* animationOf(GameObject& root) {
    if (auto* a = root.getComponent<platform::Animation>()) return a;
    return root.getComponentInChildren<platform::Animation>();
}

// Keeps a world batch open while a copy is spawned, so fields can be set before it wakes.
struct Batch {
    platform::World& w;
    explicit Batch(platform::World& world) : w(world) { w.beginBatch(); }
    // Closes the batch on every way out of the scope, so the early return after a failed spawn
    // does not leave it open.
    ~Batch() { w.endBatch(); }
};

// Each drawn part below `corpse` draws as the part at the same path below `living` does.
void copyLook(const GameObject& living, GameObject& corpse, const std::string& prefix) {
    for (GameObject* part : corpse.children()) {
        // Paths are relative to the two roots: a part "Head" under "Body" is looked up as
        // "Body/Head". A corpse part without a counterpart keeps its template's look.
        const std::string path = prefix + part->name();
        auto* to = part->getComponent<platform::MeshRenderer>();
        const GameObject* from = living.findChild(path);
        if (auto* look = from ? from->getComponent<platform::MeshRenderer>() : nullptr;
            look && to) {
            to->mesh = look->mesh;
            to->color = look->color;
            to->texture = look->texture;
        }
        copyLook(living, *part, path + "/");
    }
}
}  // namespace

// ApplyDamage hands "allowHitTrue" to invoke by name, so that op name must stay in step; otherwise
// allowHit would not come back after the first counted hit.
void Hit_Body::describe(platform::ClassBuilder<Hit_Body>& c) {
    c.base<AS_BulletHiter>()
        .field("deadBodyPrefab", &Hit_Body::deadBodyPrefab)
        .field("HeadShotCanvas", &Hit_Body::HeadShotCanvas)
        .field("deadBodyKeepsLook", &Hit_Body::deadBodyKeepsLook)
        .field("VPs", &Hit_Body::VPs)
        .field("allowHit", &Hit_Body::allowHit)
        .op("ApplyDamage", &Hit_Body::ApplyDamage)
        .op("HeadShot", &Hit_Body::HeadShot)
        .op("SingleHitDeath", &Hit_Body::SingleHitDeath)
        .op("CivilianHit", &Hit_Body::CivilianHit)
        .op("Blast", &Hit_Body::Blast)
        .op("HeliHit", &Hit_Body::HeliHit)
        .op("allowHitTrue", &Hit_Body::allowHitTrue);
}

int Hit_Body::hitsToKill(int gunEquipped, int current) {
    if (gunEquipped >= 0 && gunEquipped <= 3) return 2;
    if (gunEquipped == 4) return 1;
    return current;
}

GameObject& Hit_Body::enemyRoot(GameObject& part) {
    return *part.root();
}

Hit_Body* Hit_Body::rootOf(GameObject& part) {
    GameObject& root = enemyRoot(part);
    if (auto* h = root.getComponent<Hit_Body>()) return h;
    part.world().log().error("hit on " + part.path() + ": its root '" + root.name() +
                             "' has no Hit_Body, so the hit does nothing");
    return nullptr;
}

// Reads the rifle once, so a later change of rifle does not alter an enemy already started.
// Without a Prefs service the rifle counts as 0, which gives 2 hits.
void Hit_Body::start() {
    myScale = root().transform().localScale();
    const auto* prefs = world().service<platform::Prefs>();
    hitCounter =
        hitsToKill(prefs ? game::read(*prefs, game::ProfileKeys::GunEquipped) : 0, hitCounter);
}

// True as soon as destruction is asked for, while the object can still be reached; each fate
// checks it before acting.
bool Hit_Body::gone() const {
    return root().destroyRequested();
}

// The Status damage and the tag dispatch run first; the struck tag then selects a fate on the
// root's Hit_Body. A hit that carries no object falls back to this component's own.
void Hit_Body::OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) {
    GameObject& struck = hit.object ? *hit.object : gameObject();

    if (auto* cam = world().findWithTag("myActionCam"))
        if (auto* look = cam->getComponent<smoothlookAtCS>()) look->target = &root();
    if (auto* status = RootObject ? RootObject->getComponent<Status>() : nullptr)
        status->ApplyDamage(bullet.Damage, bullet.forward() * static_cast<float>(bullet.HitForce),
                            world().random().range(0, 2));
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);  // the tag dispatch

    const std::string tag = struck.tag();  // a copy: the dispatch may have destroyed things
    world().log().info(tag);
    // Other tags end here, with no fate applied by this method. If the dispatch has already
    // applied the hit through the same methods, allowHit or the dead checks keep it from counting
    // twice.
    if (tag != "EnemyHead" && tag != "EnemySingleHit" && tag != "Enemy" && tag != "Dog") return;
    Hit_Body* body = rootOf(struck);
    if (!body) return;
    if (tag == "EnemyHead")
        body->HeadShot();
    else if (tag == "EnemySingleHit")
        body->SingleHitDeath();
    else
        body->ApplyDamage();
}

// --- The enemy's fates --------------------------------------------------------------------------

void Hit_Body::ApplyDamage() {
    world().log().info("InSide body hit of : " + gameObject().name());
    if (thisOneDead || gone()) return;
    GameObject& r = root();
    int deathIndex = -1;
    // A dog skips the counter, the voice and the choice of fall: its first hit kills, and -1 is
    // passed on.
    if (r.name() != "Dog") {
        // With rifles 0 to 3 the counter starts at 2: the first hit makes it 1 and returns, a hit
        // 0.1 s later is not counted, and one after the 0.2 s window makes it 0 and kills.
        if (allowHit) {
            allowHit = false;
            --hitCounter;
            invoke("allowHitTrue", kHitWindow);
            if (auto* anim = animationOf(r)) anim->play("HitFromFront");
        }
        if (hitCounter > 0) return;
        deathVoice(kVoiceHealth);
        chooseDeathAnimation(deathIndex);
    }
    spawnCorpse(deathIndex);
    world().log().info("camera active hona chahye!");
    world().destroy(r);
}

void Hit_Body::HeadShot() {
    die(true);
}

void Hit_Body::SingleHitDeath() {
    die(false);
}

void Hit_Body::die(bool banner) {
    // A second report of the same death (two parts, or base and override) changes nothing.
    if (thisOneDead || gone()) return;
    deathVoice(kVoiceHealth);
    int deathIndex = -1;
    chooseDeathAnimation(deathIndex);
    spawnCorpse(deathIndex);
    if (banner && !HeadShotCanvas.empty()) platform::instantiate(world(), HeadShotCanvas.name);
    thisOneDead = true;
    world().time().timeScale = 1.0f;  // a kill at once ends any slow motion
    world().destroy(root());
}

// Restores the physics step but leaves timeScale alone, unlike die().
void Hit_Body::CivilianHit() {
    if (gone()) return;
    spawnCorpse(-1);
    world().time().fixedDeltaTime = kNormalPhysicsStep;
    world().destroy(root());
}

void Hit_Body::Blast() {
    if (!gone()) world().destroy(root());
}

void Hit_Body::HeliHit() {
    if (gone()) return;
    deathVoice(kHeliVoiceHealth);
    // Saved because spawnCorpse raises the flag in every case, even when it spawns nothing.
    const bool wasDead = thisOneDead;
    spawnCorpse(-1);
    thisOneDead = wasDead;  // a wreck does not mark the helicopter dead
    world().destroy(root());
}

// --- Steps
// ----------------------------------------------------------------------------------------

void Hit_Body::deathVoice(int healthAbove) {
    if (VPs.empty() || !game::soundOn(world())) return;
    // The limit itself is silent: with 20, a player at 20 health hears nothing and one at 21 does.
    if (mission::GameController::PlayerHealth <= healthAbove) return;
    auto* audio = world().service<platform::Audio>();
    auto* player = world().find("Player");
    if (!audio || !player) return;
    const auto& clip =
        VPs[static_cast<size_t>(world().random().range(0, static_cast<int>(VPs.size())))];
    // Played at the player's position, so the distance to the dying enemy plays no part.
    if (!clip.empty()) audio->playClipAtPoint(clip.name, player->transform().position());
}

// Must run before the root is destroyed: the enemy's loop is still playing and it still counts as
// an "EnemyRoot", so a count of 1 means it is the last. With two left, a standing shooter gets 0
// or 1 instead of 3.
void Hit_Body::chooseDeathAnimation(int& index) const {
    GameObject& r = root();
    auto* anim = animationOf(r);
    if (anim && anim->isPlaying("SittingFireLoop"))
        index = 2;
    else if (anim && anim->isPlaying("StandingFireLoop") && world().countWithTag("EnemyRoot") <= 1)
        index = 3;
    else
        index = world().random().range(0, 2);
}

// The corpse takes the enemy's place, size and (when chosen, index >= 0) its fall.
void Hit_Body::spawnCorpse(int deathIndex) {
    // Raised before the template check, so an enemy without a corpse template is marked dead all
    // the same.
    thisOneDead = true;
    if (deadBodyPrefab.empty()) {
        world().log().error(Component::describe() +
                            ": no deadBodyPrefab, the enemy leaves no corpse");
        return;
    }
    const auto& at = root().transform();
    // Scale, look and fall must all be set while this batch is open, since RandomDeathAnims::start
    // reads the index when the copy wakes.
    Batch batch(world());
    GameObject* copy = platform::instantiate(world(), deadBodyPrefab, at.position(), at.rotation());
    if (!copy) return;
    copy->transform().setLocalScale(myScale);
    if (deadBodyKeepsLook) copyLook(root(), *copy, "");
    if (deathIndex >= 0)
        if (auto* death = copy->getComponentInChildren<RandomDeathAnims>(true))
            death->AnimationofIndex = deathIndex;
    deadBody = copy;
}

}  // namespace combat
