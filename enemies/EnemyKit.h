#pragma once
// Small pieces every enemy behaviour shares: turning to face a point, the sound gate, the
// animation player of an object, and a log that reports a cause once per component rather
// than once per frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Animation;
class GameObject;
class Log;
class Transform;
class World;
}  // namespace platform

namespace enemies {

// The rotation whose forward (-Z) points along `direction`, Y up. `fallback` when the
// direction is zero or straight up or down.
glm::quat lookRotation(const glm::vec3& direction, const glm::quat& fallback);

// Sets the rotation, then keeps only its turn about the vertical axis (pitch and roll 0).
void setYawOnly(platform::Transform& t, const glm::quat& rotation);

// Sound effects play only while "SoundOn" reads exactly "True".
bool soundOn(const platform::World& world);

// The clip player on the object itself, or null.
platform::Animation* animationOn(platform::GameObject& object);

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
