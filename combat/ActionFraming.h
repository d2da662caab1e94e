#pragma once
// Where the bullet camera stands for its close-up, and what it looks at: the struck man's
// centre, a place round him chosen by an action-camera preset, and the check that the man
// can be seen from there (a wall between them is no close-up).
#include <glm/glm.hpp>

#include <vector>

#include "combat/AS_ActionCamera.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace combat {

// The middle of what is drawn of `o` and its children (the box round their opaque, solid
// meshes: a blood pool or a muzzle flash does not move it), and half the box's diagonal.
// False when nothing of it is drawn; `centre` is then the object's position.
bool visualCentre(const platform::GameObject& o, glm::vec3& centre, float& radius);

// Nothing solid but `subject` (and its children) lies between `a` and `b`.
bool clearLine(platform::World& world, const glm::vec3& a, const glm::vec3& b,
               const platform::GameObject* subject);

// The camera's place for `preset` round a man at `centre` (`radius` his size), the shot
// having come along `lineOfFire`; `side` +1 or -1 picks the side of the line, `turn` adds
// degrees round him (an orbit's progress).
glm::vec3 presetPlace(const ActionPreset& preset, const glm::vec3& centre, float radius,
                      const glm::vec3& lineOfFire, float side, float turn = 0);

// Of four lines from `from` to a man at `centre` (to his middle, above it and to either side;
// none below, where a fallen man meets the ground), how many nothing solid but `subject`
// crosses.
inline constexpr int kSightLines = 4;
int sightLines(platform::World& world, const glm::vec3& from, const glm::vec3& centre, float radius,
               const platform::GameObject* subject);

struct Framing {
    int preset = -1;  // index into the presets; -1 when there are none
    float side = 1;
    glm::vec3 place{0};
    bool clear = false;  // all of him can be seen from `place`
};

// The first preset, from `first` on round the list and on either side of the line of fire,
// from which all of the man can be seen, else the one from which most of him can; failing
// that the first from which `struck` (the point the shot aimed at) can; failing that `first`.
Framing chooseFraming(platform::World& world, const std::vector<ActionPreset>& presets, int first,
                      const platform::GameObject& subject, const glm::vec3& centre, float radius,
                      const glm::vec3& lineOfFire, const glm::vec3& struck);

}  // namespace combat
