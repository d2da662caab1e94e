/*
 * Turns stored preferences into values ready for use, and carries them to the input and audio
 * services. Numeric reads check the stored type, then turn away unusable values, falling back to
 * the key's default or to a value the caller supplies. The window functions work as a chain: a
 * saved pair is validated, fitted to the display, and stepped through the sizes on offer. That
 * chain depends on the size table staying in ascending order of area.
 */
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
    // std::clamp would let NaN through, since its comparisons are all false. Infinity also gives
    // the default here, not the nearer end of the range.
    if (!std::isfinite(v)) return s.key.absent;
    return std::clamp(v, s.min, s.max);
}

void writeSetting(Prefs& prefs, const FloatSetting& s, float value) {
    // Replaced before the clamp, so a NaN is never stored; a finite 150 for a volume is simply
    // stored as 100.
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
    // With sensitivity 2, scoped 0.5, zoomed and inverted, the result is {1, -1}. The scoped
    // factor applies to both axes, the inversion to y alone.
    return {s, invertY(prefs) ? -s : s};
}

namespace {
// The natural log of 5 / 0.1, about 3.91. Both conversions use it, which makes them inverses of
// each other.
const float kLogSpan = std::log(kMouseSensitivity.max / kMouseSensitivity.min);
}

float sensitivityToSlider(float sensitivity) {
    const float s = std::clamp(sensitivity, kMouseSensitivity.min, kMouseSensitivity.max);
    // The ends map to 0 and 1; a sensitivity of 1 gives 2.303 / 3.912, about 0.59.
    return std::log(s / kMouseSensitivity.min) / kLogSpan;
}

float sliderToSensitivity(float t) {
    // Equal steps of the slider multiply the sensitivity equally: the middle, 0.5, gives 0.1 times
    // the square root of 50, about 0.71.
    const float s = kMouseSensitivity.min * std::exp(std::clamp(t, 0.f, 1.f) * kLogSpan);
    // Rounding in exp can land just outside the range at the ends, so the result is clamped again.
    return std::clamp(s, kMouseSensitivity.min, kMouseSensitivity.max);
}

float fieldOfView(const Prefs& prefs, float sceneFov) {
    if (prefs.typeOf(ProfileKeys::FieldOfView.name) != Prefs::Type::Float) return sceneFov;
    const float v = prefs.getFloat(ProfileKeys::FieldOfView.name);
    // Only the player's value is clamped; the scene's own passes through even if it lies outside
    // 60..100.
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
    // Only listed values pass: 0 is one of them and stays 0, while 45 or the key's -1 leads to
    // gameRate.
    for (int c : kFrameCaps)
        if (c == cap) return cap;
    return gameRate;
}

namespace {
// Common desktop sizes, by area: 16:9 first of each step, then 16:10 and 4:3.
constexpr glm::ivec2 kWindowSizes[] = {
    {1024, 576},  {1152, 648},  {1280, 720},  {1280, 800},  {1366, 768},  {1440, 900}, {1600, 900},
    {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {2560, 1600}, {3840, 2160}};
constexpr glm::ivec2 kNoDisplay{1920, 1080};

bool fits(glm::ivec2 size, glm::ivec2 display) {
    // Each side is compared separately, because a smaller area can still be too tall: 1280x800
    // does not fit on 1366x768.
    return size.x <= display.x && size.y <= display.y;
}
}  // namespace

std::vector<glm::ivec2> windowSizes(std::optional<glm::ivec2> display) {
    const glm::ivec2 limit = display.value_or(kNoDisplay);
    // Filtering keeps the table's order, which nextWindowSize scans and from which fitWindowSize
    // takes the last entry as the largest.
    std::vector<glm::ivec2> out;
    for (auto s : kWindowSizes)
        if (fits(s, limit)) out.push_back(s);
    return out;
}

glm::ivec2 nextWindowSize(glm::ivec2 current, const std::vector<glm::ivec2>& sizes) {
    if (sizes.empty()) return current;
    const auto area = [](glm::ivec2 s) { return long(s.x) * s.y; };
    for (size_t i = 0; i < sizes.size(); ++i) {
        // A listed size steps to its neighbour, and the modulo takes the last one back to the
        // first.
        if (sizes[i] == current) return sizes[(i + 1) % sizes.size()];
        // For an unlisted size the first larger area wins: 1300x700 is 910000 pixels, so 1280x720
        // with 921600 follows it. If nothing is larger, the loop ends and the smallest is
        // returned.
        if (area(sizes[i]) > area(current)) return sizes[i];
    }
    return sizes.front();
}

glm::ivec2 fitWindowSize(glm::ivec2 size, std::optional<glm::ivec2> display) {
    if (!display || fits(size, *display)) return size;
    const auto offered = windowSizes(display);
    // 1920x1080 on a 1366x768 display becomes 1366x768. On a display too small for the whole
    // table, each side is cut by itself: 1000x400 on 800x480 becomes 800x400.
    return offered.empty() ? glm::min(size, *display) : offered.back();
}

std::optional<glm::ivec2> savedWindowSize(const Prefs& prefs) {
    const auto side = [&](std::string_view key) -> std::optional<int> {
        if (prefs.typeOf(key) != Prefs::Type::Int) return std::nullopt;
        const int v = prefs.getInt(key);
        if (v < kMinWindowSide || v > kMaxWindowSide) return std::nullopt;
        return v;
    };
    const auto w = side(ProfileKeys::WindowWidth.name), h = side(ProfileKeys::WindowHeight.name);
    // One bad or absent side voids the pair, so a stored width is never combined with a guessed
    // height.
    if (!w || !h) return std::nullopt;
    return glm::ivec2{*w, *h};
}

void saveWindowSize(Prefs& prefs, glm::ivec2 size) {
    // Clamped to the limits savedWindowSize accepts, so whatever is written here reads back as
    // valid.
    prefs.setInt(ProfileKeys::WindowWidth.name, std::clamp(size.x, kMinWindowSide, kMaxWindowSide));
    prefs.setInt(ProfileKeys::WindowHeight.name,
                 std::clamp(size.y, kMinWindowSide, kMaxWindowSide));
}

std::optional<bool> savedFullscreen(const Prefs& prefs) {
    const std::string v = read(prefs, ProfileKeys::FullScreen);
    if (v == CapitalFlag::kTrue) return true;
    if (v == CapitalFlag::kFalse) return false;
    return std::nullopt;
}

void saveFullscreen(Prefs& prefs, bool on) {
    setFlag(prefs, ProfileKeys::FullScreen, on);
}

float touchControlsScale(const Prefs& prefs) {
    return readSetting(prefs, kTouchControlsSize) / 100.f;
}
float touchControlsOpacity(const Prefs& prefs) {
    return readSetting(prefs, kTouchControlsOpacity) / 100.f;
}

void applySettings(platform::World& world) {
    auto* prefs = world.service<Prefs>();
    if (!prefs) return;
    if (auto* input = world.service<platform::Input>()) {
        applyButtonBindings(*input, *prefs);
        input->setControlsLook(touchControlsScale(*prefs), touchControlsOpacity(*prefs));
    }
    if (auto* audio = world.service<platform::Audio>()) {
        audio->setVolume(masterGain(*prefs));
        // The loop below puts the music sources in this group. It looks the objects up again on
        // each call, so those of a newly loaded scene are covered by the next one.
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
