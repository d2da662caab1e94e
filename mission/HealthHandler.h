#pragma once
// The player's health and armour, on the scene object "HealthHandler". The two HUD bars are
// the model: their horizontal scale is what is left (1 full, 0 empty). Enemy fire carries no
// damage value; a shot that reaches the player enables this component, which takes one step
// off the armour while it lasts and off the health after that, 0.2 s later, and disables
// itself after a second. So the player takes at most one hit a second, and bullets that
// arrive while it is enabled are lost. The mission controller reads the health bar.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}

namespace mission {

class HealthHandler : public platform::Component {
    KV_COMPONENT(HealthHandler)
  public:
    platform::Ref<platform::GameObject> bloodTextureGO;  // blood overlay, on at every health hit
    platform::Ref<platform::GameObject> healthBarWidth;  // horizontal scale = health
    platform::Ref<platform::GameObject> ArmourBarWidth;  // horizontal scale = armour
    float ArmourSubtractFactor = 0;  // armour step per absorbed hit; set from the armour worn
    platform::Ref<platform::GameObject> armourHealthText;  // armour hits left
    bool IhaveArmour = false;
    int armourHitsRemaining = 0;  // counts down to -1
    platform::SoundRef vestGetHit;
    platform::Ref<platform::GameObject>
        increaseHealthBtn;  // the kit button; its animator is the hint
    platform::SoundRef playerGetHit;
    float HealthSubtractFactor = 0.166f;  // health step per hit; replaced per mission
    platform::Ref<platform::GameObject> lowHealthSound;  // alarm, an audio source
    platform::Ref<platform::GameObject> dogGO;           // Level8's attack dog
    platform::Ref<platform::GameObject> player;

    static void describe(platform::ClassBuilder<HealthHandler>& c);

    struct Armour {
        int hitsRemaining;  // the counter at mission start (it absorbs one more than this)
        float subtractFactor;
    };
    // The armour worn by "ArmourEquipped": 0 to 4; anything else (10) is none.
    static bool armourFor(int armourEquipped, Armour& out);
    // The health step of a mission scene; other scenes keep `current`.
    static float healthStepFor(const std::string& sceneName, float current);

    void start() override;
    void onEnable() override;
    void update() override;

    void HitArmour();
    void HitPlayer();
    void DisableMe();

  private:
    bool soundOn() const;
    int enemiesLeft() const;
};

// Switches `decreaser` on `timer` seconds after the player's first shot, then removes its own
// object (scripted damage, e.g. a hazard that starts once the shooting does).
class startDecreasingHealth : public platform::Component {
    KV_COMPONENT(startDecreasingHealth)
  public:
    platform::Ref<platform::GameObject> decreaser;
    float timer = 2.0f;

    static void describe(platform::ClassBuilder<startDecreasingHealth>& c);
    void update() override;
    void StartDec();

  private:
    double due_ = -1;  // game time the pending StartDec runs at (one pending copy at a time)
};

}  // namespace mission
