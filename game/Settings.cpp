#include "game/Settings.h"

#include "game/Bindings.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace game {

float readSetting(const Prefs& prefs, const FloatSetting& s) {
    if (prefs.typeOf(s.key.name) != Prefs::Type::Float) return s.key.absent;
    const float v = prefs.getFloat(s.key.name, s.key.absent);
    if (!std::isfinite(v)) return s.key.absent;
    return std::clamp(v, s.min, s.max);
}

void writeSetting(Prefs& prefs, const FloatSetting& s, float value) {
    if (!std::isfinite(value)) value = s.key.absent;
    prefs.setFloat(s.key.name, std::clamp(value, s.min, s.max));
}

bool invertY(const Prefs& prefs) {
    return isFlagSet(prefs, ProfileKeys::InvertY);
}

void setInvertY(Prefs& prefs, bool on) {
    setFlag(prefs, ProfileKeys::InvertY, on);
}

glm::vec2 lookFactor(const Prefs& prefs, bool zoomed) {
    float s = readSetting(prefs, kMouseSensitivity);
    if (zoomed) s *= readSetting(prefs, kScopedSensitivity);
    return {s, invertY(prefs) ? -s : s};
}

namespace {
const float kLogSpan = std::log(kMouseSensitivity.max / kMouseSensitivity.min);
}

float sensitivityToSlider(float sensitivity) {
    const float s = std::clamp(sensitivity, kMouseSensitivity.min, kMouseSensitivity.max);
    return std::log(s / kMouseSensitivity.min) / kLogSpan;
}

float sliderToSensitivity(float t) {
    const float s = kMouseSensitivity.min * std::exp(std::clamp(t, 0.f, 1.f) * kLogSpan);
    return std::clamp(s, kMouseSensitivity.min, kMouseSensitivity.max);
}

float fieldOfView(const Prefs& prefs, float sceneFov) {
    if (prefs.typeOf(ProfileKeys::FieldOfView.name) != Prefs::Type::Float) return sceneFov;
    const float v = prefs.getFloat(ProfileKeys::FieldOfView.name);
    return std::isfinite(v) ? std::clamp(v, kMinFov, kMaxFov) : sceneFov;
}

float masterGain(const Prefs& prefs) {
    return readSetting(prefs, kMasterVolume) / 100.f;
}
float musicGain(const Prefs& prefs) {
    return readSetting(prefs, kMusicVolume) / 100.f;
}
float effectsGain(const Prefs& prefs) {
    return readSetting(prefs, kEffectsVolume) / 100.f;
}

int frameCap(const Prefs& prefs, int gameRate) {
    if (prefs.typeOf(ProfileKeys::FrameCap.name) != Prefs::Type::Int) return gameRate;
    const int cap = prefs.getInt(ProfileKeys::FrameCap.name);
    for (int c : kFrameCaps)
        if (c == cap) return cap;
    return gameRate;
}

void applySettings(platform::World& world) {
    auto* prefs = world.service<Prefs>();
    if (!prefs) return;
    if (auto* input = world.service<platform::Input>()) applyButtonBindings(*input, *prefs);
    if (auto* audio = world.service<platform::Audio>()) {
        audio->setVolume(masterGain(*prefs));
        audio->setGroupVolume(kMusicGroup, musicGain(*prefs));
        audio->setGroupVolume("", effectsGain(*prefs));
    }
    // The music plays from these objects in every scene that has music.
    for (const char* name : {"BGMusic", "IntroMusic", "StageMusic"})
        if (auto* o = world.find(name))
            for (auto* s : o->getComponentsInChildren<platform::AudioSource>(true))
                s->group = std::string(kMusicGroup);
}

}  // namespace game
