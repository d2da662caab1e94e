#pragma once
// A destructible target with hit points, damaged by explosions ("ApplyDamage"). A target
// with a missile launcher among its children fights back for 3 s when hit (once every
// 0.5 s). When its hit points run out it calls its death hook (FlightOnDead) if it has one,
// leaves its Effect, pays the cash its name is worth into "cash", and is destroyed.
// Hit sounds play only while the integer "sound" reads 1.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace combat {

class DamageManager : public platform::Component {
    KV_COMPONENT(DamageManager)
  public:
    std::vector<platform::SoundRef> HitSound;
    platform::TemplateRef Effect;
    int HP = 100;
    platform::Ref<platform::GameObject> Target;  // runtime: the object tagged "Player"

    static constexpr double kAttackEvery = 0.5, kAttackFor = 3.0;

    static void describe(platform::ClassBuilder<DamageManager>& c);
    // What a destroyed object of this name pays (0 for a name not in the table).
    static int cashFor(std::string_view name);

    void start() override;
    void ApplyDamage(int damage, platform::GameObject* killer);
    void Dead();
    void attack();
    void stopAttack();

  private:
    void applyDamageMessage(int damage);  // the "ApplyDamage" message
    bool dead_ = false;
    bool attacking_ = false;
};

}  // namespace combat
