#pragma once
// Small helpers for the HUD and scene objects the mission components drive. Every one takes
// a handle that may be empty (an optional object, or one destroyed meanwhile) and then does
// nothing, so "if present" is written once, here.
#include <string>
#include <string_view>

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"

namespace platform {
class Prefs;
class World;
}  // namespace platform

namespace game {

using ObjectRef = platform::Ref<platform::GameObject>;

// The health and armour bars are rects (RectTransform, pivot at the left edge) whose
// horizontal scale is the remaining fraction (1 full, 0 empty). An absent bar reads as 0.
float barScale(const ObjectRef& bar);
void setBarScale(const ObjectRef& bar, float x);  // vertical and depth scale unchanged

void setActive(const ObjectRef& object, bool active);
bool activeSelf(const ObjectRef& object);

// The text of the object's text component.
void setText(const ObjectRef& object, std::string_view text);
std::string text(const ObjectRef& object);
void setTextEnabled(const ObjectRef& object, bool on);
// The colour of the object's image.
void setImageColor(const ObjectRef& object, const platform::Color& colour);

// Switches the audio source of the object on or off (an enabled source plays its clip).
void setAudioEnabled(const ObjectRef& object, bool on);
// Switches the object's animator on or off (hint animations).
void setAnimatorEnabled(const ObjectRef& object, bool on);
// Sets the animator's speed and enters `state` from its start.
void playAnimator(const ObjectRef& object, std::string_view state, float speed = 1.0f);

// The global audio listener paused or running (no-op without an audio service).
void pauseListener(platform::World& world, bool paused);
// The profile store of the world, or null in a world without one.
platform::Prefs* prefsOf(const platform::World& world);

// The sound and music switches, read at the moment of playing: on only when the stored text
// is exactly "True". No profile store in the world reads as off.
bool soundOn(const platform::World& world);
bool musicOn(const platform::World& world);

}  // namespace game
