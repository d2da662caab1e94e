/*
 * Turns an animation cycle into gunshots and keeps the muzzle pointed at the player. Each frame
 * update() reads the firing clip's progress, arms allowFire when a cycle wraps, and calls shoot()
 * once the threshold is passed; shoot() disarms it again. Bullet direction comes from the muzzle's
 * forward, which lateUpdate() sets after the update calls, so a shot uses the aim of an earlier
 * frame. Other behaviours steer the gun by enabling or disabling it and by setting fireAnimation.
 */
#include "enemies/FiringScript.h"

#include <exception>
#include <iterator>
#include <string>
#include <type_traits>

#include "enemies/EnemypetrolAI.h"
#include "enemies/MobileAttackEnemyAI.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneFiles.h"

namespace enemies {

using platform::Animation;
using platform::GameObject;

namespace {
// These two loops have a delayed release point of their own, set in start() and onEnable(); other
// clips use 0 in start().
constexpr const char* kSittingLoop = "SittingFireLoop";
constexpr const char* kStandingLoop = "StandingFireLoop";
constexpr const char* kLookAround = "mp40LookingAroundSquat";
// The position in this list is also the index into firingSlots_, so a new clip needs one more slot
// there.
constexpr const char* kFiringClips[] = {"sit_Fire",          "Stand_Fire", "Standing_Fire_Gun",
                                        "Shoot_Sitting_new", kSittingLoop, kStandingLoop};
}  // namespace

// The strings are separate from the C++ names: renaming a member does not rename the field that
// data refers to.
void FiringScript::describe(platform::ClassBuilder<FiringScript>& c) {
    c.field("bulletFiredPos", &FiringScript::bulletFiredPos)
        .field("BulletPrefab", &FiringScript::BulletPrefab)
        .field("bulletCloneMade", &FiringScript::bulletCloneMade)
        .field("PlayerPos", &FiringScript::PlayerPos)
        .field("FireEffectPrefab", &FiringScript::FireEffectPrefab)
        .field("fireEffectClone", &FiringScript::fireEffectClone)
        .field("fireAnimation", &FiringScript::fireAnimation)
        .field("AnimNormalizedTime", &FiringScript::AnimNormalizedTime)
        .field("allowFire", &FiringScript::allowFire)
        .field("fireSounds", &FiringScript::fireSounds)
        .field("fireEffectLifetime", &FiringScript::fireEffectLifetime)
        .field("aimHeight", &FiringScript::aimHeight);
}

// Compares whole names, case included. A soldier's own fireAnimation is not looked at here, while
// firingClipPlaying() does include it.
bool FiringScript::isFiringClip(std::string_view clip) {
    for (const char* name : kFiringClips)
        if (clip == name) return true;
    return false;
}

// --- Lifecycle ------------------------------------------------------------------------------

void FiringScript::start() {
    PlayerPos = world().find("Player");
    // The clip of the behaviour that runs him: an assault soldier's at his point, else the
    // patrol soldier's.
    auto* assault = getComponent<MobileAttackEnemyAI>();
    // The assault clip counts only while that behaviour is enabled and has already stopped at a
    // point; before that firingClip() is empty and the patrol clip is used.
    if (assault && assault->enabled() && !assault->firingClip().empty())
        fireAnimation = assault->firingClip();
    else if (auto* ai = getComponent<EnemypetrolAI>())
        fireAnimation = ai->fireAnim;
    // A threshold of 0.1 on a clip of 2 s releases the shot just after 0.2 s. With 0 it leaves on
    // the first frame that finds the clip past its beginning.
    if (fireAnimation.name == kSittingLoop)
        AnimNormalizedTime = 0.1f;
    else if (fireAnimation.name == kStandingLoop)
        AnimNormalizedTime = 0.02f;
    else
        AnimNormalizedTime = 0;
    // Starts disarmed, so the first shot waits until the clip has run past its end once.
    allowFire = false;
}

void FiringScript::onEnable() {
    // Goes by the clip that is playing, not by fireAnimation, so a caller should start the clip
    // before enabling the gun. If neither loop plays, the earlier threshold stays.
    if (auto* anim = animationOn(gameObject())) {
        if (anim->isPlaying(kSittingLoop))
            AnimNormalizedTime = 0.1f;
        else if (anim->isPlaying(kStandingLoop))
            AnimNormalizedTime = 0.02f;
    }
    PlayerPos = world().find("Player");
}

void FiringScript::onDisable() {
    // Leaves the gun armed for its next enabling: the first shot then needs only the threshold,
    // not a completed cycle.
    allowFire = true;
}

// --- Firing ---------------------------------------------------------------------------------

void FiringScript::update() {
    Animation* anim = clips_.animation(gameObject());
    if (!anim) {
        reported_.error(world().log(), gameObject().path() +
                                           ": FiringScript finds no Animation; the gun holds fire");
        return;
    }
    platform::AnimationState* cycle = clips_.state(*anim, cycleSlot_, fireAnimation.name);
    if (!cycle) return;  // an unknown clip: the player has already logged it
    // One shot per cycle of the firing clip.
    if (cycle->normalizedTime() > 1) {
        // Rewinding to 0 drops the overshoot and arms one shot. With a threshold of 0.1, a reading
        // of 1.03 becomes 0 and fires nothing; a later frame at 0.12 fires and disarms, and the
        // rest of the cycle stays silent.
        cycle->setNormalizedTime(0);
        allowFire = true;
    }
    // A blocking clip only postpones the shot: allowFire stays set, so it leaves on the first
    // unblocked frame that is still past the threshold.
    if (cycle->normalizedTime() > AnimNormalizedTime && allowFire &&
        !clips_.isPlaying(*anim, lookAroundSlot_, kLookAround) &&
        !clips_.isPlaying(*anim, hitSlot_, EnemypetrolAI::kHitReaction))
        shoot(*anim);
}

void FiringScript::shoot(Animation& anim) {
    GameObject* muzzle = bulletFiredPos.get();
    if (!muzzle) {
        reported_.error(world().log(),
                        gameObject().path() +
                            ": FiringScript has no muzzle (bulletFiredPos); the gun holds fire");
        return;
    }
    world().log().info("mn coming here");
    // Disarmed only after the muzzle check, so a gun without a muzzle stays armed and tries again
    // each frame.
    allowFire = false;

    const platform::Transform& m = muzzle->transform();
    // The bullet spawns unrotated; its flight direction comes from the force along the muzzle's
    // forward below.
    if (firingClipPlaying(anim) && !BulletPrefab.empty())
        bulletCloneMade =
            platform::instantiate(world(), BulletPrefab, m.position(), glm::quat(1, 0, 0, 0));
    if (auto* bullet = bulletCloneMade.get())
        if (auto* body = bullet->getComponent<platform::Rigidbody>())
            body->addForce(m.forward() * pushFor(world().activeSceneName()));

    if (!FireEffectPrefab.empty()) {
        fireEffectClone = platform::instantiate(world(), FireEffectPrefab, m.position(),
                                                facingPlayer(m.position(), m.rotation()));
        // The delayed destroy keeps flashes from piling up, one for each shot.
        if (auto* flash = fireEffectClone.get()) world().destroy(*flash, fireEffectLifetime);
    }

    if (!fireSounds.empty() && soundOn(world()))
        if (auto* source = getComponent<platform::AudioSource>()) {
            // The upper bound is excluded: with 3 sounds the index is 0, 1 or 2. The emptiness
            // test above keeps the range from being empty.
            const auto& clip = fireSounds[static_cast<size_t>(
                world().random().range(0, static_cast<int>(fireSounds.size())))];
            source->playOneShot(clip, 2.0f);
        }
}

bool FiringScript::firingClipPlaying(Animation& anim) {
    // Six fixed clips plus one slot for fireAnimation make 7; a list that grows without the array
    // stops the build here.
    static_assert(std::size(kFiringClips) + 1 == std::extent_v<decltype(firingSlots_)>);
    for (size_t i = 0; i < std::size(kFiringClips); ++i)
        if (clips_.isPlaying(anim, firingSlots_[i], kFiringClips[i])) return true;
    return !fireAnimation.empty() &&
           clips_.isPlaying(anim, firingSlots_[std::size(kFiringClips)], fireAnimation.name);
}

glm::quat FiringScript::facingPlayer(const glm::vec3& from, const glm::quat& fallback) const {
    // PlayerPos is tested first because aimPoint() dereferences it. The fallback also serves when
    // the muzzle is exactly at the aim point and no direction exists.
    return PlayerPos ? lookRotation(aimPoint() - from, fallback) : fallback;
}

glm::vec3 FiringScript::aimPoint() const {
    // The offset is along world y: a player at height 2 with aimHeight 1 is aimed at 3.
    return PlayerPos->transform().position() + glm::vec3(0, aimHeight, 0);
}

// --- Aim ------------------------------------------------------------------------------------

bool FiringScript::scatters() {
    const std::uint64_t load = world().sceneLoadCount();
    // scatterLoad_ begins with all bits set, which an ordinary load count does not equal, so the
    // first call works out the answer; later calls compare one number instead of the scene name.
    if (load != scatterLoad_) {
        scatterLoad_ = load;
        scatter_ = world().activeSceneName() != "Level2";
    }
    return scatter_;
}

void FiringScript::lateUpdate() {
    // Missing references are thrown so that they share one logging path with other exceptions, and
    // none leaves this call.
    try {
        GameObject* muzzle = bulletFiredPos.get();
        if (!muzzle)
            throw platform::EmptyReference(gameObject().path() + " has no muzzle (bulletFiredPos)");
        if (!PlayerPos)
            throw platform::EmptyReference(gameObject().path() + " finds no \"Player\"");
        // Scatter is drawn anew each frame, with x and y separately -1 or 0 on the world axes. For
        // a player at (5, 0, 9) and aimHeight 1, the aim is (5, 1, 9), (4, 1, 9), (5, 0, 9) or (4,
        // 0, 9).
        glm::vec3 aim = aimPoint();
        // Outside Level2 the shots scatter by up to a unit left and down.
        if (scatters())
            aim += glm::vec3(world().random().range(-1, 1), world().random().range(-1, 1), 0);
        platform::Transform& m = muzzle->transform();
        // The muzzle's own rotation is only the fallback: read it (a walk up its parents) only
        // when the direction gives none.
        glm::quat look;
        if (!lookRotation(aim - m.position(), look)) look = m.rotation();
        m.setRotation(look);
    } catch (const std::exception& e) {
        reported_.error(world().log(), std::string("Exception Caught Safely: ") + e.what());
    }
}

}  // namespace enemies
