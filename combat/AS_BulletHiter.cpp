/*
 * Counts a bullet's report of a hit and passes it on to the tag dispatch. The sound and the mark
 * are separate helpers, each of which creates an object of its own and destroys it after a set
 * time, so the struck object's end does not cut them short.
 */
#include "combat/AS_BulletHiter.h"

#include <glm/gtc/quaternion.hpp>

#include "combat/AS_Bullet.h"
#include "combat/HitDispatch.h"
#include "game/SceneHelpers.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/scene/SceneFiles.h"

namespace combat {

void AS_BulletHiter::describe(platform::ClassBuilder<AS_BulletHiter>& c) {
    c.field("ParticleHit", &AS_BulletHiter::ParticleHit)
        .field("RootObject", &AS_BulletHiter::RootObject)
        .field("DecayFX", &AS_BulletHiter::DecayFX)
        .field("DecayDuration", &AS_BulletHiter::DecayDuration)
        .field("Sounds", &AS_BulletHiter::Sounds);
}

void AS_BulletHiter::OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) {
    // Counted before the dispatch, so a hit whose dispatch fails still shows in hitsTaken.
    ++hits_;
    dispatchHitByTag(*this, hit, bullet);
}

void AS_BulletHiter::AddAudio(const glm::vec3& point) {
    if (Sounds.empty() || !game::soundOn(world())) return;
    const auto& clip =
        Sounds[static_cast<size_t>(world().random().range(0, static_cast<int>(Sounds.size())))];
    if (clip.empty()) return;
    auto& o = world().createObject("HitSound");
    o.transform().setPosition(point);
    auto& source = o.addComponent<platform::AudioSource>();
    source.playOnAwake = false;
    source.spatialBlend = 1;
    source.playOneShot(clip);
    world().destroy(o, 3.0);
}

void AS_BulletHiter::SpawnDecal(const platform::RaycastHit& hit, const AS_Bullet& bullet) {
    if (DecayFX.empty()) return;
    auto* mark = platform::instantiate(world(), DecayFX, hit.point, glm::quat(1, 0, 0, 0));
    if (!mark) return;
    // A level shot along (0, 0, -1) gives (0, -0.5, -1), about 27 degrees below the horizontal;
    // the surface normal plays no part.
    const glm::vec3 along = bullet.transform().forward() - glm::vec3(0, 0.5f, 0);
    if (glm::length(along) > 1e-4f) mark->transform().lookAt(hit.point + along);
    world().destroy(*mark, DecayDuration);
}

}  // namespace combat
