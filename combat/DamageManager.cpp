/*
 * Lets an object take damage, fire back when hit, and finally give way to a wreck effect and a
 * cash reward. Hits arrive as a message or a direct call and both end in ApplyDamage, which calls
 * Dead() once HP runs out. Return fire runs on timed calls that share the attacking_ flag.
 */
#include "combat/DamageManager.h"

#include <array>
#include <utility>

#include "flight/FlightOnDead.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/flight/Damage.h"
#include "platform/flight/Weapons.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneFiles.h"

namespace combat {

void DamageManager::describe(platform::ClassBuilder<DamageManager>& c) {
    c.field("HitSound", &DamageManager::HitSound)
        .field("Effect", &DamageManager::Effect)
        .field("HP", &DamageManager::HP)
        .op("ApplyDamage", &DamageManager::applyDamageMessage)
        .op("Dead", &DamageManager::Dead)
        .op("attack", &DamageManager::attack)
        .op("stopAttack", &DamageManager::stopAttack);
}

// The whole name must match, "(Clone)" included; any other name earns 0.
int DamageManager::cashFor(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int>, 11> table{{
        {"FighterAI(Clone)", 1000},
        {"Mi24", 800},
        {"turretsmisile", 500},
        {"turretsrocket", 250},
        {"minijeep", 250},
        {"APC", 250},
        {"AntiAircraftGun", 250},
        {"Tents", 100},
        {"OilTank", 100},
        {"VEHICLE_SUV", 100},
        {"WoodenWatchTower1", 100},
    }};
    for (auto& [n, cash] : table)
        if (n == name) return cash;
    return 0;
}

void DamageManager::start() {
    Target = platform::Ref<platform::GameObject>(world().findWithTag("Player"));
}

void DamageManager::applyDamageMessage(int damage) {
    // The message carries only the amount, so the killer is whoever damageSource() names at this
    // moment.
    ApplyDamage(damage, platform::flight::damageSource());
}

void DamageManager::ApplyDamage(int damage, platform::GameObject* killer) {
    // Hit: a target with a launcher fires back for a while (even one already down).
    if (Target.get() != &gameObject() &&
        gameObject().getComponentInChildren<platform::flight::WeaponLauncher>()) {
        attacking_ = true;
        invokeRepeating("attack", 0, kAttackEvery);
        invoke("stopAttack", kAttackFor);
    }
    // An object whose HP starts at 0 or below stops here on every hit, so damage alone never
    // brings it to Dead().
    if (HP <= 0) return;
    if (!HitSound.empty())
        if (auto* prefs = game::prefsOf(world());
            prefs && game::read(*prefs, game::ProfileKeys::sound) == 1)
            if (auto* audio = world().service<platform::Audio>()) {
                const auto& clip = HitSound[static_cast<size_t>(
                    world().random().range(0, static_cast<int>(HitSound.size())))];
                // The sound plays at the player's position, not at the struck object, which is
                // used only when no player was found.
                const platform::GameObject* at = Target ? Target.get() : &gameObject();
                audio->playClipAtPoint(clip.name, at->transform().position());
            }
    HP -= damage;
    if (HP <= 0) {
        // The hook runs before Dead() asks for the object's destruction. A "Dead" message sent
        // directly bypasses it.
        if (auto* hook = getComponent<flight::FlightOnDead>()) hook->OnDead(killer);
        Dead();
    }
}

void DamageManager::Dead() {
    // Dead() can be reached by message as well as by damage; without this guard a second call
    // would spawn another effect and pay again.
    if (dead_) return;
    dead_ = true;
    platform::World& w = world();
    // The wreck's effect appears where this object was, carried on at its speed.
    if (!Effect.empty())
        if (platform::GameObject* fx =
                platform::instantiate(w, Effect, transform().position(), glm::quat(1, 0, 0, 0))) {
            // The speed carries over only when both objects have a rigidbody; otherwise the effect
            // keeps its own.
            auto* mine = getComponent<platform::Rigidbody>();
            auto* theirs = fx->getComponent<platform::Rigidbody>();
            if (mine && theirs) theirs->setVelocity(mine->velocity());
        }
    // The reward is added to the stored total: with 300 saved, "Mi24" leaves 1100. Without a prefs
    // store nothing is paid, but the object is still destroyed.
    if (const int cash = cashFor(gameObject().name()); cash > 0)
        if (auto* prefs = game::prefsOf(w))
            prefs->setInt(game::ProfileKeys::cash,
                          game::read(*prefs, game::ProfileKeys::cash) + cash);
    w.destroy(gameObject());
}

void DamageManager::attack() {
    // A stop due in the same pass as a repeat cancels only what is still waiting: the repeat
    // already taken out of the queue would schedule itself again.
    if (!attacking_) {
        cancelInvoke("attack");
        return;
    }
    if (auto* launcher = gameObject().getComponentInChildren<platform::flight::WeaponLauncher>())
        launcher->Shoot();
}

void DamageManager::stopAttack() {
    attacking_ = false;
    cancelInvoke("attack");
}

}  // namespace combat
