/*
 * Takes a corpse from its first frame to the moment its kill is counted. start() places the blood
 * and plays the chosen fall unless the body is a ragdoll, then schedules the delayed steps by op
 * name and plays a cry. AnimationofIndex must be set before start() runs, because it picks both
 * the clip and the blood marker there.
 */
#include "combat/RandomDeathAnims.h"

#include "game/SceneHelpers.h"
#include "mission/GameController.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/scene/SceneFiles.h"

namespace combat {

namespace {
constexpr double kScoreDelay = 4;
constexpr double kSkeletonDelay = 2;
constexpr float kFromStandingSpeed = 0.7f;
constexpr float kCryVolume = 2;
}  // namespace

void RandomDeathAnims::describe(platform::ClassBuilder<RandomDeathAnims>& c) {
    c.field("deathAnims", &RandomDeathAnims::deathAnims)
        .field("AddScore", &RandomDeathAnims::AddScore)
        .field("isRagdoll", &RandomDeathAnims::isRagdoll)
        .field("bloodSpreadPos0", &RandomDeathAnims::bloodSpreadPos0)
        .field("bloodSpreadPos1", &RandomDeathAnims::bloodSpreadPos1)
        .field("bloodSpreadPos2", &RandomDeathAnims::bloodSpreadPos2)
        .field("bloodSpreadGO", &RandomDeathAnims::bloodSpreadGO)
        .field("skeletonPrefab", &RandomDeathAnims::skeletonPrefab)
        .field("AnimationofIndex", &RandomDeathAnims::AnimationofIndex)
        .field("deathSounds", &RandomDeathAnims::deathSounds)
        .op("AddScoreNow", &RandomDeathAnims::AddScoreNow)
        .op("InstantiateSkeleton", &RandomDeathAnims::InstantiateSkeleton);
}

int RandomDeathAnims::bloodMarkerFor(int deathIndex) {
    if (deathIndex == 0) return 0;
    if (deathIndex == 3) return 2;
    return 1;
}

void RandomDeathAnims::start() {
    auto* anim = getComponent<platform::Animation>();
    if (!anim) anim = gameObject().getComponentInChildren<platform::Animation>();
    // Index 3 exists only with four or more clips. At speed 0.7 a clip of 1.4 s takes 2 s.
    if (anim && deathAnims.size() > 3)
        if (auto* s = anim->state(deathAnims[3])) s->setSpeed(kFromStandingSpeed);

    if (!isRagdoll) {
        const platform::Ref<platform::GameObject>* markers[] = {&bloodSpreadPos0, &bloodSpreadPos1,
                                                                &bloodSpreadPos2};
        // An index outside the clips still gets a marker: -1 gives marker 1, while the range check
        // below skips the clip.
        const auto& marker = *markers[bloodMarkerFor(AnimationofIndex)];
        if (bloodSpreadGO && marker)
            bloodSpreadGO->transform().setPosition(marker->transform().position());
        if (anim && AnimationofIndex >= 0 &&
            AnimationofIndex < static_cast<int>(deathAnims.size())) {
            const auto& clip = deathAnims[static_cast<size_t>(AnimationofIndex)];
            // ClampForever holds the last pose, so the body stays down once the clip has ended.
            if (auto* s = anim->state(clip)) s->setWrapMode(platform::WrapMode::ClampForever);
            anim->play(clip);
        }
    }

    const bool sound = game::soundOn(world());
    auto* voice = getComponent<platform::AudioSource>();
    if (sound && voice) voice->setEnabled(true);
    // Both names must match the ops registered in describe().
    invoke("AddScoreNow", kScoreDelay);
    if (isRagdoll) invoke("InstantiateSkeleton", kSkeletonDelay);
    if (mission::GameController::firstLevelActionCameraFirstEnemy)
        mission::GameController::firstLevelActionCameraFirstEnemy = false;
    if (sound && voice && !deathSounds.empty()) {
        // The upper end of the range is excluded, so the index stays below the list's size.
        const auto& cry = deathSounds[static_cast<size_t>(
            world().random().range(0, static_cast<int>(deathSounds.size())))];
        if (!cry.empty()) voice->playOneShot(cry, kCryVolume);
    }
}

// AddScore is read when the delay runs out, so clearing it within the 4 s still drops the kill.
void RandomDeathAnims::AddScoreNow() {
    if (!AddScore) return;
    // The bullet camera hides the controller for a while; a kill that falls due meanwhile
    // still counts, on the running mission's controller.
    mission::GameController* gc = nullptr;
    if (auto* o = world().find("GameController")) gc = o->getComponent<mission::GameController>();
    // Used when the lookup finds no object or one without the component; with no instance either,
    // the kill is not counted.
    if (!gc) gc = mission::GameController::Instance.get();
    if (gc) gc->enemyKilled += 1;
}

// Places the skeleton where the corpse's own transform is at the time of the call, not where it
// was at start().
void RandomDeathAnims::InstantiateSkeleton() {
    world().log().info("skeleton ins");
    if (skeletonPrefab.empty()) return;
    platform::instantiate(world(), skeletonPrefab, transform().position(), transform().rotation());
}

}  // namespace combat
