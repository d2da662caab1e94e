#pragma once
// The player's settings: read from the profile at the moment they are used, clamped to
// their range, with the value the game always had while a key is absent (so a profile
// written before the settings existed plays as it did). Writes clamp too, and reach the
// file at the frame's commit like every other entry.
//
//   motor->mouseDirection = look * game::lookFactor(prefs, zoomed);
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "game/ProfileKeys.h"

namespace platform {
class World;
}

namespace game {

// A setting's range; `absent` is the key's own default.
struct FloatSetting {
    FloatKey key;
    float min, max;
};
inline constexpr FloatSetting kMouseSensitivity{ProfileKeys::MouseSensitivity, 0.1f, 5.f};
inline constexpr FloatSetting kScopedSensitivity{ProfileKeys::ScopedSensitivity, 0.2f, 2.f};
inline constexpr FloatSetting kMasterVolume{ProfileKeys::MasterVolume, 0.f, 100.f};
inline constexpr FloatSetting kMusicVolume{ProfileKeys::MusicVolume, 0.f, 100.f};
inline constexpr FloatSetting kEffectsVolume{ProfileKeys::EffectsVolume, 0.f, 100.f};
inline constexpr FloatSetting kTouchControlsSize{ProfileKeys::TouchControlsSize, 80.f, 140.f};
inline constexpr FloatSetting kTouchControlsOpacity{ProfileKeys::TouchControlsOpacity, 40.f, 100.f};

// The stored value held in range; absent, of another type or not a number reads the default.
float readSetting(const Prefs& prefs, const FloatSetting& s);
void writeSetting(Prefs& prefs, const FloatSetting& s, float value);  // clamped

bool invertY(const Prefs& prefs);  // "InvertY" exactly "True"
void setInvertY(Prefs& prefs, bool on);

// What a mouse motion is multiplied by before it turns the view: the sensitivity, times the
// scoped multiplier while zoomed (the rifle already slows the look by its zoom), with y
// negated when inverted. Exactly {1, 1} for a profile without the keys.
glm::vec2 lookFactor(const Prefs& prefs, bool zoomed);

// The sensitivity slider is logarithmic: 0..1 along it spans 0.1..5, 1 sits at about 0.41.
float sensitivityToSlider(float sensitivity);
float sliderToSensitivity(float t);

// The unscoped field of view: "FieldOfView" held in 60..100 degrees, or the scene's own
// while absent.
float fieldOfView(const Prefs& prefs, float sceneFov);
inline constexpr float kMinFov = 60, kMaxFov = 100;

// Volumes as gains 0..1 (the profile keeps percent).
float masterGain(const Prefs& prefs);
float musicGain(const Prefs& prefs);
float effectsGain(const Prefs& prefs);

// The frame rate the window is paced to: the "FrameCap" choice (30, 60, 120; 0 uncapped,
// returned as 0), or `gameRate` while absent or not one of the choices.
int frameCap(const Prefs& prefs, int gameRate);
inline constexpr int kFrameCaps[] = {30, 60, 120, 0};

// --- The window (window runs only: a headless run keeps the command line's size) ---------
// The sizes the page offers, smallest first: the common ones that fit on `display` (neither
// side larger); without a display to ask, those up to 1920x1080.
std::vector<glm::ivec2> windowSizes(std::optional<glm::ivec2> display);
// The size after `current` in `sizes` (the first larger one if `current` is not listed),
// and round to the smallest again; `current` itself if `sizes` is empty.
glm::ivec2 nextWindowSize(glm::ivec2 current, const std::vector<glm::ivec2>& sizes);
// A saved size on the display the window opened on: itself if it fits, else the largest
// offered size that does.
glm::ivec2 fitWindowSize(glm::ivec2 size, std::optional<glm::ivec2> display);
// "WindowWidth" / "WindowHeight": both ints, each 64..16384 (what --size takes), or empty.
std::optional<glm::ivec2> savedWindowSize(const Prefs& prefs);
void saveWindowSize(Prefs& prefs, glm::ivec2 size);
inline constexpr int kMinWindowSide = 64, kMaxWindowSide = 16384;
inline constexpr glm::ivec2 kDefaultWindowSize{1280, 720};
// "FullScreen": exactly "True" or "False", or empty (the command line decides).
std::optional<bool> savedFullscreen(const Prefs& prefs);
void saveFullscreen(Prefs& prefs, bool on);

// The on-screen touch controls: their size and opacity as factors (1 = as laid out).
float touchControlsScale(const Prefs& prefs);
float touchControlsOpacity(const Prefs& prefs);

// Brings the world's services in line with the profile: the listener volume and the music
// and effects groups, the look of the on-screen controls. Cheap; the game calls it every frame, so
// a change is heard at once.
void applySettings(platform::World& world);

// The mixer group the game's music sources play in.
inline constexpr std::string_view kMusicGroup = "music";

}  // namespace game
