#pragma once
// An enemy soldier's gun, on the soldier's root object. It fires physical bullets
// (`BulletPrefab`, carrying a Rigidbody and a BulletDamage) at "Player" in step with the
// soldier's firing clip: one shot per cycle of `fireAnimation`, released when the cycle
// passes `AnimNormalizedTime` (10 % into "SittingFireLoop", 2 % into "StandingFireLoop").
// No shot while the crouched look-around or the hit reaction plays. It fires only while
// enabled; the soldier's EnemypetrolAI (or, for an assault soldier, MobileAttackEnemyAI at his
// attack points) enables it to fire and disables it to hold fire.
//
// After the per-frame calls the muzzle turns to look at "Player" (`aimHeight` above his
// feet), a unit left or down at random outside Level2 so that the shots scatter. A fault there is
// logged once per cause as "Exception Caught Safely: <message>".
#include <cstdint>
#include <vector>

#include "enemies/EnemyKit.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Animation;
}

namespace enemies {

class FiringScript : public platform::Component {
    KV_COMPONENT(FiringScript)
  public:
    platform::Ref<platform::GameObject> bulletFiredPos;  // the muzzle
    platform::TemplateRef BulletPrefab;
    platform::Ref<platform::GameObject> bulletCloneMade;  // runtime: the last bullet
    platform::Ref<platform::GameObject> PlayerPos;        // runtime: "Player"
    platform::TemplateRef FireEffectPrefab;               // muzzle flash, one per shot
    platform::Ref<platform::GameObject> fireEffectClone;  // runtime: the last flash
    platform::ClipRef fireAnimation;                      // runtime: the soldier's fireAnim
    float AnimNormalizedTime = 0;  // runtime: where in the cycle the shot leaves
    bool allowFire = false;        // runtime: this cycle's shot is still to come
    std::vector<platform::SoundRef> fireSounds;
    float fireEffectLifetime = 0.15f;  // seconds a flash stays before the gun removes it
    // How far above "Player"'s position the guns aim. The player rig stands on its feet, so
    // aiming at the position itself would put every shot into the floor of his hide-out.
    float aimHeight = 1.0f;

    static void describe(platform::ClassBuilder<FiringScript>& c);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void lateUpdate() override;

    // The push on a fresh bullet, along the muzzle's forward: gentler in the first mission.
    static float pushFor(const std::string& sceneName) {
        return sceneName == "Level1" ? 3000.0f : 8000.0f;
    }
    // The firing clips a bullet leaves from (besides `fireAnimation`).
    static bool isFiringClip(std::string_view clip);

  private:
    void shoot(platform::Animation& anim);
    bool firingClipPlaying(platform::Animation& anim);
    glm::vec3 aimPoint() const;  // "Player"'s position raised by aimHeight; PlayerPos must be set
    glm::quat facingPlayer(const glm::vec3& from, const glm::quat& fallback) const;

    bool scatters();  // the shots scatter: any scene but Level2

    OnceLog reported_;
    // scatters() for the scene of that load count: the name changes only with a load.
    std::uint64_t scatterLoad_ = ~std::uint64_t{0};
    bool scatter_ = false;
    ClipStates clips_;
    ClipStates::Slot cycleSlot_, lookAroundSlot_, hitSlot_;
    ClipStates::Slot firingSlots_[7];  // the firing clips, then fireAnimation
};

}  // namespace enemies
