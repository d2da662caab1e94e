#pragma once
// What shots and blasts look like: the puffs, sparks, flashes, smoke and marks of the game's
// effects, thrown into the renderer's particle pools. Each call is a one-off burst; nothing
// here holds a scene object or changes the game (no random numbers of the world's, no
// physics but read-only rays), and every call does nothing when nothing is drawn (headless).
#include <glm/glm.hpp>

#include <string_view>

namespace platform {
class World;
class Particles;
}  // namespace platform

namespace combat::fx {

// The particle pools, when this world draws them; null headless.
platform::Particles* particlesOf(platform::World& world);

// A bullet on a surface, by its tag ("Metal", "Concrete", "RedRock", "Snow", "Wood",
// "DirtAndDust"; anything else gets the dust of "DirtAndDust"): its own puff and its own mark.
void impact(platform::World& world, std::string_view surface, const glm::vec3& point,
            const glm::vec3& normal);
// A bullet in a body: a red mist where it went in, drops, and splashes on the wall or the
// ground behind (a ray along `direction`, the bullet's way) and on the ground below.
void blood(platform::World& world, const glm::vec3& point, const glm::vec3& direction);
// A rifle's flash along `direction`, with a brief light on what is near.
void muzzleFlash(platform::World& world, const glm::vec3& point, const glm::vec3& direction,
                 float scale = 1);
// A fireball, a column of smoke, thrown debris and sparks, a scorch on the ground and a light;
// `size` 1 is a fuel drum's.
void explosion(platform::World& world, const glm::vec3& point, float size = 1);
// One puff of dust kicked up at a point (a wheel), drifting with `velocity`.
void dustPuff(platform::World& world, const glm::vec3& point, const glm::vec3& velocity,
              const glm::vec4& color, float size);

}  // namespace combat::fx
