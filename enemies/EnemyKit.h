#pragma once
// Small pieces every enemy behaviour shares: turning to face a point, the sound gate, the
// animation player of an object, and a log that reports a cause once per component rather
// than once per frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "platform/core/Object.h"

namespace platform {
class Animation;
class AnimationState;
class GameObject;
class Log;
class Transform;
class World;
}  // namespace platform

namespace enemies {

// The rotation whose forward (-Z) points along `direction`, Y up. `fallback` when the
// direction is zero or straight up or down.
glm::quat lookRotation(const glm::vec3& direction, const glm::quat& fallback);
// The same without a fallback: false (and `out` untouched) where lookRotation falls back,
// for callers whose fallback costs a walk up the hierarchy to compute.
bool lookRotation(const glm::vec3& direction, glm::quat& out);

// Sets the rotation, then keeps only its turn about the vertical axis (pitch and roll 0).
void setYawOnly(platform::Transform& t, const glm::quat& rotation);

using game::soundOn;  // sound effects play only while "SoundOn" reads exactly "True"

// The clip player on the object itself, or null.
platform::Animation* animationOn(platform::GameObject& object);

// "Player" as World::find gives it, for scripts that ask every frame: the one last found
// while it is still active, not being destroyed and so named; else looked up again.
platform::GameObject* findPlayer(platform::World& world, platform::Ref<platform::GameObject>& last);

// A script's view of its object's Animation and the states it names every frame, looked up
// once instead of by name each time. A state lives as long as its Animation: a slot holds
// it only while animationOn() still gives the Animation it was found on. A slot also keeps
// the name it was found by, so a script that changes a clip field gets the new state.
class ClipStates {
  public:
    class Slot {
      public:
        bool holds(std::string_view name) const {
            return name.size() == size_ && name.size() <= sizeof(name_) &&
                   std::memcmp(name.data(), name_, size_) == 0;
        }
        void set(std::string_view name) {
            size_ = name.size();
            if (size_ <= sizeof(name_)) std::memcpy(name_, name.data(), size_);  // else never held
        }

        platform::AnimationState* state = nullptr;
        std::uint32_t epoch = 0;  // of the Animation it was found on
        size_t statesSeen = 0;    // the player's state count when the name was not found

      private:
        size_t size_ = 0;
        char name_[24] = {};  // names of clips are short; a longer one is looked up each time
    };

    // animationOn(object), noting when it is another Animation than last time.
    platform::Animation* animation(platform::GameObject& object);
    // As anim.state(name) (made on first use; null and one error line if the clip is
    // unknown), `anim` being what animation() returned this frame.
    platform::AnimationState* state(platform::Animation& anim, Slot& slot, const std::string& name);
    // The state of that name if the player has made it, else null (as anim.isPlaying(name)
    // looks it up).
    platform::AnimationState* find(platform::Animation& anim, Slot& slot, std::string_view name);
    bool isPlaying(platform::Animation& anim, Slot& slot, std::string_view name);
    // As anim.play(name) and anim.crossFade(name, seconds).
    bool play(platform::Animation& anim, Slot& slot, const std::string& name);
    bool crossFade(platform::Animation& anim, Slot& slot, const std::string& name, float seconds);

  private:
    // Held so that its lifeline, which tells this Animation from any later one, lives on.
    platform::Ref<platform::Animation> anim_;
    std::uint32_t epoch_ = 1;  // bumped when the Animation is another one
};

// Remembers which causes a component has already logged, so a fault that repeats every
// frame (a missing patrol point, a destroyed target) leaves one line, not sixty a second.
// Bounded: past a handful of distinct causes the rest are dropped too.
class OnceLog {
  public:
    // True (and the cause is remembered) the first time `cause` is seen.
    bool first(std::string_view cause);
    void error(platform::Log& log, const std::string& text);  // logs `text` at error level once
    void info(platform::Log& log, const std::string& text);   // the same at info level

  private:
    std::vector<std::string> seen_;
};

}  // namespace enemies
