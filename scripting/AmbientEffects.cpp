/*
 * Small effects for mission and menu scenes: timed spawns, a siren, sounds that follow the
 * player's settings, moving props and a texture chosen by name. The components don't call one
 * another; what several of them share is the first-shot flag FPSInputController::firstFire, the
 * sound and music settings and the mission state. Sounds start by enabling the AudioSource on the
 * same object, and a component without one skips that step. Delayed steps go through invoke, which
 * takes the operation's name as text, the same name that describe registers.
 */
#include "scripting/AmbientEffects.h"

#include "mission/FPSInputController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/TextureLibrary.h"
#include "platform/scene/SceneFiles.h"
#include "scripting/LevelTriggers.h"
#include "scripting/ScriptingCommon.h"

namespace scripting {

using mission::FPSInputController;

namespace {
platform::AudioSource* sourceOf(const platform::Component& c) {
    return c.getComponent<platform::AudioSource>();
}
}  // namespace

// --- PlayerHideOutEffects --------------------------------------------------------------------

void PlayerHideOutEffects::describe(platform::ClassBuilder<PlayerHideOutEffects>& c) {
    c.field("AllEffects", &PlayerHideOutEffects::AllEffects)
        .field("effectPositions", &PlayerHideOutEffects::effectPositions)
        .field("minTimeInterval", &PlayerHideOutEffects::minTimeInterval)
        .field("maxTimeInterval", &PlayerHideOutEffects::maxTimeInterval)
        .op("EffectProduction", &PlayerHideOutEffects::EffectProduction);
}

void PlayerHideOutEffects::scheduleNext() {
    // Arms a single wait of random length, so spawning goes on only as long as EffectProduction
    // calls this again.
    invoke("EffectProduction", world().random().range(minTimeInterval, maxTimeInterval));
}

void PlayerHideOutEffects::start() {
    scheduleNext();
}

void PlayerHideOutEffects::EffectProduction() {
    if (!missionRunning()) return;  // the chain ends here for the rest of the mission
    if (!effectPositions.empty() && !AllEffects.empty()) {
        // The upper bound is excluded: with three positions the draw is 0, 1 or 2. The drawn entry
        // gives the place, while the rotation comes from the first entry and the effect is the
        // first of AllEffects.
        const int i = world().random().range(0, static_cast<int>(effectPositions.size()));
        GameObject* at = effectPositions[static_cast<size_t>(i)].get();
        GameObject* facing = effectPositions.front().get();
        if (at && facing)
            platform::instantiate(world(), AllEffects.front(), at->transform().position(),
                                  facing->transform().rotation());
    }
    // Also reached when a list is empty or a position object is gone, so a round that spawns
    // nothing doesn't end the chain.
    scheduleNext();
}

// --- ThunderingEffects -----------------------------------------------------------------------

void ThunderingEffects::describe(platform::ClassBuilder<ThunderingEffects>& c) {
    c.field("thunderPrefabSmall", &ThunderingEffects::thunderPrefabSmall)
        .field("thunderPrefabBig", &ThunderingEffects::thunderPrefabBig)
        .field("thunderPos", &ThunderingEffects::thunderPos)
        .field("repeatAfter", &ThunderingEffects::repeatAfter)
        .op("ThunderCall", &ThunderingEffects::ThunderCall);
}

void ThunderingEffects::start() {
    invoke("ThunderCall", kFirstStrike);
}

void ThunderingEffects::ThunderCall() {
    auto& rng = world().random();
    // The draw is 0 or 1: 1 takes the small strike, 0 the big one.
    const platform::TemplateRef& strike =
        rng.range(0, 2) == 1 ? thunderPrefabSmall : thunderPrefabBig;
    if (!thunderPos.empty()) {
        const auto n = static_cast<int>(thunderPos.size());
        // Place and facing are separate draws, so a strike may stand at one entry and take its
        // rotation from another.
        GameObject* at = thunderPos[static_cast<size_t>(rng.range(0, n))].get();
        GameObject* facing = thunderPos[static_cast<size_t>(rng.range(0, n))].get();
        if (at && facing && !strike.empty())
            platform::instantiate(world(), strike, at->transform().position(),
                                  facing->transform().rotation());
    }
    // Re-arms whatever happened above, after a fixed time. Unlike EffectProduction, this chain
    // doesn't look at the mission state.
    invoke("ThunderCall", repeatAfter);
}

// --- SirenSound ------------------------------------------------------------------------------

void SirenSound::describe(platform::ClassBuilder<SirenSound>& c) {
    c.field("siren", &SirenSound::siren).op("SirenStart", &SirenSound::SirenStart);
}

void SirenSound::update() {
    // Asked again every frame the condition holds; one pending request behaves the same.
    if (soundOn(world()) && FPSInputController::firstFire && !isInvoking("SirenStart"))
        invoke("SirenStart", 1);
}

// May run more than once, as update asks again once a request has been served; removing_ lets the
// removal be set up a single time.
void SirenSound::SirenStart() {
    auto* source = sourceOf(*this);
    if (source) source->setEnabled(true);
    if (removing_) return;  // the removal counts from the first start
    removing_ = true;
    // The component's own siren names the clip, or else the source's clip does. The object then
    // lives for two clip lengths, so a 4 s clip removes it after 8 s. Without an Audio service the
    // length is 0 and so is the delay.
    const std::string& clip =
        !siren.empty() ? siren.name : (source ? source->clip.name : siren.name);
    auto* audio = world().service<platform::Audio>();
    const double length = audio ? audio->clipLength(clip) : 0;
    world().destroy(gameObject(), 2 * length);
}

// --- Effect sounds ---------------------------------------------------------------------------

void EffectSoundController::awake() {
    // Checked once, in awake: enemies that appear later don't switch the sound on.
    if (soundOn(world()) && missionRunning() && world().countWithTag(kEnemyRootTag) > 0)
        if (auto* s = sourceOf(*this)) s->setEnabled(true);
}

void DestroyMe::describe(platform::ClassBuilder<DestroyMe>& c) {
    c.field("destroyTimer", &DestroyMe::destroyTimer);
}

void DestroyMe::awake() {
    if (auto* s = sourceOf(*this); s && soundOn(world())) s->setEnabled(true);
}

// The countdown runs whether or not the sound was switched on.
void DestroyMe::start() {
    world().destroy(gameObject(), destroyTimer);
}

void DecreaseMySound::describe(platform::ClassBuilder<DecreaseMySound>& c) {
    c.op("RemoveMe", &DecreaseMySound::RemoveMe);
}

void DecreaseMySound::update() {
    if (!FPSInputController::firstFire) return;
    if (auto* s = sourceOf(*this)) {
        const float v = s->volume;
        // Closes a share of the gap to kTarget equal to the frame time: at 0.02 s a gap of 0.5
        // shrinks by 0.01. By the time RemoveMe runs, 5 s later, less than 1% of the gap is left.
        s->volume = v + (kTarget - v) * static_cast<float>(world().time().deltaTime);
    }
    if (!removing_) {
        removing_ = true;
        invoke("RemoveMe", 5);
    }
}

// Destroys this component alone, not its object, so the AudioSource stays with the volume it has
// reached.
void DecreaseMySound::RemoveMe() {
    world().destroy(*this);
}

void AudioChecker::describe(platform::ClassBuilder<AudioChecker>& c) {
    c.field("isMusic", &AudioChecker::isMusic).field("isSound", &AudioChecker::isSound);
}

void AudioChecker::awake() {
    auto* s = sourceOf(*this);
    if (!s) return;
    // A source marked as both sound and music needs just one of the two settings to be on. Neither
    // test switches a source off.
    if (soundOn(world()) && isSound) s->setEnabled(true);
    if (musicOn(world()) && isMusic) s->setEnabled(true);
}

void BGMusicLevel1n2::awake() {
    // Kept across scene loads, so a scene change doesn't destroy the music; update goes by the
    // scene's name to decide whether the object stays active.
    world().dontDestroyOnLoad(gameObject());
    pauseListener(world(), false);
    if (auto* s = sourceOf(*this); s && musicOn(world())) s->setEnabled(true);
}

void BGMusicLevel1n2::update() {
    const std::string& scene = world().activeSceneName();
    if ((scene == kMenuScene || scene == kStoreScene) && musicOn(world())) {
        if (auto* s = sourceOf(*this)) s->setEnabled(true);
        gameObject().setActive(true);
        world().log().info("idhr");
    } else {
        gameObject().setActive(false);
    }
}

// --- Motion props ----------------------------------------------------------------------------

void RotateMe::update() {
    // Both steps scale with the frame time: at 0.02 s they are a move of 0.06 and a turn of 0.5.
    // The direction is read from the transform again each frame, so the turning bends the path.
    const float dt = static_cast<float>(world().time().deltaTime);
    transform().translate(transform().right() * (3 * dt));
    transform().rotate({0, 0, 25 * dt});
}

void RotateTyres::describe(platform::ClassBuilder<RotateTyres>& c) {
    c.field("rotationDirection", &RotateTyres::rotationDirection);
}

void RotateTyres::update() {
    // The tyres turn until the first shot and then stand still.
    if (FPSInputController::firstFire) return;
    transform().rotate(rotationDirection * static_cast<float>(world().time().deltaTime));
}

void TyreRotator::update() {
    transform().rotate({50, 0, 0});
}

void rotatebullet::update() {
    transform().rotate({0, 0, 10});
}

// --- LoadFromResouces ------------------------------------------------------------------------

void LoadFromResouces::describe(platform::ClassBuilder<LoadFromResouces>& c) {
    c.field("nameOfTexture", &LoadFromResouces::nameOfTexture);
}

void LoadFromResouces::awake() {
    auto* lib = world().service<platform::TextureLibrary>();
    // Cleared first, so a name the library doesn't know leaves an empty reference. The renderer is
    // given the result either way, in place of the texture it had.
    Mytexture_ = {};
    if (lib && !nameOfTexture.empty() && lib->find(nameOfTexture)) Mytexture_.name = nameOfTexture;
    if (auto* r = getComponent<platform::MeshRenderer>()) r->texture = Mytexture_;
}

}  // namespace scripting
