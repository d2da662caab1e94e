#pragma once
// The base of every hit component: a component on a collider that player bullets report
// to. The bullet calls OnHit once per struck collider, after the hit's particle has been
// spawned and with the bullet moved to the hit point (see AS_Bullet). The game's hit
// components (body, head) derive from it and decide what a hit does.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace combat {

class AS_Bullet;

class AS_BulletHiter : public platform::Component {
    KV_COMPONENT(AS_BulletHiter)
  public:
    platform::TemplateRef ParticleHit;               // spawned by the bullet at the hit point
    platform::Ref<platform::GameObject> RootObject;  // the enemy's root object
    platform::TemplateRef DecayFX;                   // a mark left on the surface
    float DecayDuration = 10;                        // seconds the mark stays
    std::vector<platform::SoundRef> Sounds;          // one plays at each hit point

    // Subclasses take these fields with c.base<AS_BulletHiter>().
    static void describe(platform::ClassBuilder<AS_BulletHiter>& c);

    // A player bullet struck this component's collider. `hit` (point, normal, collider) and
    // the bullet are valid for the call only. This version is the tag dispatch every hit
    // component shares (combat/HitDispatch.h); overrides call it.
    virtual void OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet);

    // One of `Sounds`, picked at random, plays at `point` for 3 s, only while the sound
    // switch is on. Nothing happens without sounds.
    void AddAudio(const glm::vec3& point);

    // Leaves `DecayFX` at the hit point, pointed along the shot and a little down, for
    // `DecayDuration` seconds. Nothing happens without one.
    void SpawnDecal(const platform::RaycastHit& hit, const AS_Bullet& bullet);

    // Number of OnHit calls this component received (for tools and tests).
    int hitsTaken() const { return hits_; }

  protected:
    int hits_ = 0;
};

}  // namespace combat
