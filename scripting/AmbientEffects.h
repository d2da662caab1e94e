#pragma once
// What makes a map feel alive, and the audio gates of the player's settings. Every audio
// source in the scenes starts disabled; these components enable one only when "SoundOn"
// (effects) or "MusicOn" (music) reads exactly "True" at that moment. Some also need the
// mission running (not paused, over or complete), and several key on the first shot.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace scripting {

// Smoke and dust around the hide-out at random intervals, until a firing finds the
// mission stopped.
class PlayerHideOutEffects : public platform::Component {
    KV_COMPONENT(PlayerHideOutEffects)
  public:
    std::vector<platform::TemplateRef> AllEffects;
    std::vector<platform::Ref<platform::GameObject>> effectPositions;
    float minTimeInterval = 0, maxTimeInterval = 0;

    static void describe(platform::ClassBuilder<PlayerHideOutEffects>& c);
    void start() override;
    void EffectProduction();

  private:
    void scheduleNext();
};

// Thunder strikes at random points, first after 7 s, then every `repeatAfter` s.
class ThunderingEffects : public platform::Component {
    KV_COMPONENT(ThunderingEffects)
  public:
    static constexpr double kFirstStrike = 7;
    platform::TemplateRef thunderPrefabSmall, thunderPrefabBig;
    std::vector<platform::Ref<platform::GameObject>> thunderPos;
    float repeatAfter = 10;

    static void describe(platform::ClassBuilder<ThunderingEffects>& c);
    void start() override;
    void ThunderCall();
};

// The camp's siren: 1 s after the first shot (with sound on), for two clip lengths.
class SirenSound : public platform::Component {
    KV_COMPONENT(SirenSound)
  public:
    platform::SoundRef siren;

    static void describe(platform::ClassBuilder<SirenSound>& c);
    void update() override;
    void SirenStart();

  private:
    bool removing_ = false;
};

// On spawned effects (explosions): heard only while the mission runs with enemies left.
class EffectSoundController : public platform::Component {
    KV_COMPONENT(EffectSoundController)
  public:
    void awake() override;
};

// On spawned effects: its sound behind the sound switch, and gone after `destroyTimer` s.
class DestroyMe : public platform::Component {
    KV_COMPONENT(DestroyMe)
  public:
    float destroyTimer = 2;

    static void describe(platform::ClassBuilder<DestroyMe>& c);
    void awake() override;
    void start() override;
};

// An ambience that eases down to 0.2 volume over the 5 s after the first shot.
class DecreaseMySound : public platform::Component {
    KV_COMPONENT(DecreaseMySound)
  public:
    static constexpr float kTarget = 0.2f;
    static void describe(platform::ClassBuilder<DecreaseMySound>& c);
    void update() override;
    void RemoveMe();

  private:
    bool removing_ = false;
};

// The sound switches on a plain object's audio source.
class AudioChecker : public platform::Component {
    KV_COMPONENT(AudioChecker)
  public:
    bool isMusic = false, isSound = false;

    static void describe(platform::ClassBuilder<AudioChecker>& c);
    void awake() override;
};

// The menu music, kept across scene loads; it plays in the menu scenes and goes dormant
// (its object switched off) anywhere else.
class BGMusicLevel1n2 : public platform::Component {
    KV_COMPONENT(BGMusicLevel1n2)
  public:
    static constexpr const char* kMenuScene = "MainMenu 1";
    static constexpr const char* kStoreScene = "Store";
    void awake() override;
    void update() override;
};

// Motion props.
class RotateMe : public platform::Component {
    KV_COMPONENT(RotateMe)
  public:
    void update() override;
};

class RotateTyres : public platform::Component {
    KV_COMPONENT(RotateTyres)
  public:
    glm::vec3 rotationDirection{0};  // degrees a second about the object's x, y, z

    static void describe(platform::ClassBuilder<RotateTyres>& c);
    void update() override;
};

class TyreRotator : public platform::Component {
    KV_COMPONENT(TyreRotator)
  public:
    void update() override;
};

class rotatebullet : public platform::Component {
    KV_COMPONENT(rotatebullet)
  public:
    void update() override;
};

class RotationController : public platform::Component {
    KV_COMPONENT(RotationController)
};

// A texture from the game's built-in ones, by name, on the object's renderer.
class LoadFromResouces : public platform::Component {
    KV_COMPONENT(LoadFromResouces)
  public:
    std::string nameOfTexture;

    static void describe(platform::ClassBuilder<LoadFromResouces>& c);
    void awake() override;
    const platform::TextureRef& texture() const { return Mytexture_; }

  private:
    platform::TextureRef Mytexture_;
};

}  // namespace scripting
