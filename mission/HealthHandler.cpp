#include "mission/HealthHandler.h"

#include <glm/geometric.hpp>

#include <string>

#include "combat/BulletCamera.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/FPSInputController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace mission {

using platform::GameObject;

namespace {
constexpr float kDogReach = 4.4f;   // Level8: the dog this close empties a bar at once
constexpr float kHitShake = 0.35f;  // camera shake of a health hit

// The camera shake lives on "FPSmain" with the bullet camera's components; its `shake`
// field is set through the class description so the two folders need not know each other.
void shakeCamera(platform::World& world, float amount) {
    auto* cam = world.find("FPSmain");
    if (!cam) return;
    for (auto& c : cam->components()) {
        if (c->destroyRequested_ || c->className() != "ShakerJS") continue;
        if (const auto* f = c->classInfo().field("shake");
            f && f->type.type == platform::FieldType::Float)
            *static_cast<float*>(f->address(*c)) = amount;
    }
}
}  // namespace

void HealthHandler::describe(platform::ClassBuilder<HealthHandler>& c) {
    c.field("bloodTextureGO", &HealthHandler::bloodTextureGO)
        .field("healthBarWidth", &HealthHandler::healthBarWidth)
        .field("ArmourBarWidth", &HealthHandler::ArmourBarWidth)
        .field("ArmourSubtractFactor", &HealthHandler::ArmourSubtractFactor)
        .field("armourHealthText", &HealthHandler::armourHealthText)
        .field("IhaveArmour", &HealthHandler::IhaveArmour)
        .field("armourHitsRemaining", &HealthHandler::armourHitsRemaining)
        .field("vestGetHit", &HealthHandler::vestGetHit)
        .field("increaseHealthBtn", &HealthHandler::increaseHealthBtn)
        .field("playerGetHit", &HealthHandler::playerGetHit)
        .field("HealthSubtractFactor", &HealthHandler::HealthSubtractFactor)
        .field("lowHealthSound", &HealthHandler::lowHealthSound)
        .field("dogGO", &HealthHandler::dogGO)
        .field("player", &HealthHandler::player);
    c.op("HitArmour", &HealthHandler::HitArmour)
        .op("HitPlayer", &HealthHandler::HitPlayer)
        .op("DisableMe", &HealthHandler::DisableMe);
}

bool HealthHandler::armourFor(int armourEquipped, Armour& out) {
    switch (armourEquipped) {
        case 0:
            out = {2, 0.333f};
            return true;
        case 1:
            out = {3, 0.25f};
            return true;
        case 2:
        case 3:
            out = {4, 0.2f};
            return true;
        case 4:
            out = {5, 0.166f};
            return true;
        default:
            return false;  // 10: none worn
    }
}

float HealthHandler::healthStepFor(const std::string& sceneName, float current) {
    switch (game::missionNumber(sceneName)) {
        case 5:
        case 6:
            return 0.125f;  // 8 hits from full
        case 7:
        case 8:
        case 9:
            return 0.1f;  // 10 hits from full
        default:
            return current;
    }
}

// Runs on the first hit (the handler sits disabled until then), before that hit lands.
void HealthHandler::start() {
    HealthSubtractFactor = healthStepFor(world().activeSceneName(), HealthSubtractFactor);
    auto* prefs = world().service<platform::Prefs>();
    Armour a{};
    if (prefs && armourFor(game::read(*prefs, game::ProfileKeys::ArmourEquipped), a)) {
        armourHitsRemaining = a.hitsRemaining;
        IhaveArmour = true;
        ArmourSubtractFactor = a.subtractFactor;
    }
}

// Being enabled is the hit signal.
void HealthHandler::onEnable() {
    invoke("HitArmour", 0.2);
    invoke("DisableMe", 1.0);
}

void HealthHandler::DisableMe() {
    setEnabled(false);
}

void HealthHandler::update() {
    if (game::missionNumber(world().activeSceneName()) != 8) return;
    auto* dog = dogGO.get();
    auto* me = player.get();
    if (!dog || !me) return;
    const float distance = glm::distance(dog->transform().position(), me->transform().position());
    world().log().info(std::to_string(distance));
    if (distance < kDogReach) {
        // The bite tears the armour off: with the counter left as it was, the emptied bar
        // would absorb every later hit and the dog at the hide-out would make him safe.
        if (armourHitsRemaining >= 0 && IhaveArmour) {
            game::setBarScale(ArmourBarWidth, 0.0f);
            armourHitsRemaining = -1;
            game::setText(armourHealthText, "0");
        } else {
            game::setBarScale(healthBarWidth, 0.0f);
        }
    }
}

void HealthHandler::HitArmour() {
    // While the bullet camera has his view the player can neither see the fire nor answer it
    // (the HUD is hidden too): a hit then is lost, as one arriving within a second of another.
    if (combat::myActionCam::showing(world())) {
        world().log().info("hit during the bullet camera: no damage");
        return;
    }
    if (armourHitsRemaining < 0 || !IhaveArmour) {
        HitPlayer();
        return;
    }
    // An emptied bar, or a hit after the last enemy, is absorbed without effect.
    if (game::barScale(ArmourBarWidth) <= 0.05f || enemiesLeft() == 0) return;
    game::setBarScale(ArmourBarWidth, game::barScale(ArmourBarWidth) - ArmourSubtractFactor);
    // The label counts the hits still to absorb after this one.
    game::setText(armourHealthText, std::to_string(armourHitsRemaining));
    --armourHitsRemaining;
    // The hit that empties the armour is silent.
    if (game::barScale(ArmourBarWidth) > 0.1f && soundOn())
        if (auto* source = getComponent<platform::AudioSource>())
            source->playOneShot(vestGetHit, 2.0f);
}

void HealthHandler::HitPlayer() {
    const float before = game::barScale(healthBarWidth);
    auto* prefs = world().service<platform::Prefs>();
    if (before < 0.57f && prefs && game::read(*prefs, game::ProfileKeys::TotalHealthKits) > 0) {
        game::setAnimatorEnabled(increaseHealthBtn, true);  // hint: use a kit
        world().log().info("animation chalao!");
    }
    game::setActive(bloodTextureGO, true);
    // A bar at 0.05 or below is not lowered further (a kit may have left it a little over a
    // multiple of the step); the mission ends when it reads below one percent.
    if (before > 0.05f) {
        shakeCamera(world(), kHitShake);
        if (soundOn())
            if (auto* source = getComponent<platform::AudioSource>())
                source->playOneShot(playerGetHit, 2.0f);
        game::setBarScale(healthBarWidth, before - HealthSubtractFactor);
    }
    game::setAudioEnabled(lowHealthSound,
                          game::barScale(healthBarWidth) < 0.35f && soundOn() && enemiesLeft() > 0);
}

bool HealthHandler::soundOn() const {
    return game::soundOn(world());
}

int HealthHandler::enemiesLeft() const {
    return static_cast<int>(world().countWithTag("EnemyRoot"));
}

// --- startDecreasingHealth ------------------------------------------------------------------

void startDecreasingHealth::describe(platform::ClassBuilder<startDecreasingHealth>& c) {
    c.field("decreaser", &startDecreasingHealth::decreaser)
        .field("timer", &startDecreasingHealth::timer);
    c.op("StartDec", &startDecreasingHealth::StartDec);
}

void startDecreasingHealth::update() {
    if (!FPSInputController::firstFire) return;
    // Every request does the same, so one pending at a time.
    const double now = world().time().time;
    if (now < due_) return;
    invoke("StartDec", timer);
    due_ = now + timer;
}

void startDecreasingHealth::StartDec() {
    game::setActive(decreaser, true);
    world().destroy(gameObject(), 2.0);
}

}  // namespace mission
