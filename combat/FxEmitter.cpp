/*
 * Two components that turn scene objects into effects: one fires a single burst, chosen by name,
 * as it starts; the other watches its own movement each frame and drops a dust puff whenever
 * enough ground has been covered. Both do nothing when there are no particle pools.
 */
#include "combat/FxEmitter.h"

#include <cmath>

#include "combat/Fx.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace combat {

void FxEmitter::describe(platform::ClassBuilder<FxEmitter>& c) {
    c.field("effect", &FxEmitter::effect).field("size", &FxEmitter::size);
}

void FxEmitter::start() {
    auto& w = world();
    if (!fx::particlesOf(w)) return;
    const glm::vec3 at = transform().position();
    const glm::vec3 facing = transform().forward();
    // A name that matches none of the three is passed on to impact() as a surface tag.
    if (effect == "Blood")
        fx::blood(w, at, -facing);  // the copy faces back out of the wound
    else if (effect == "MuzzleFlash")
        fx::muzzleFlash(w, at, facing, size);
    else if (effect == "Explosion")
        fx::explosion(w, at, size);
    else
        fx::impact(w, effect, at, facing);
}

void DustTrail::describe(platform::ClassBuilder<DustTrail>& c) {
    c.field("rear", &DustTrail::rear)
        .field("width", &DustTrail::width)
        .field("spacing", &DustTrail::spacing)
        .field("minSpeed", &DustTrail::minSpeed)
        .field("puffSize", &DustTrail::puffSize)
        .field("color", &DustTrail::color);
}

void DustTrail::update() {
    auto& w = world();
    if (!fx::particlesOf(w)) return;
    const glm::vec3 here = transform().position();
    if (!placed_) {
        placed_ = true;
        last_ = here;
        return;
    }
    glm::vec3 moved = here - last_;
    moved.y = 0;
    // Updated before the early returns below, so a jump or a slow frame is not counted again on
    // the next one.
    last_ = here;
    const float dt = static_cast<float>(w.time().deltaTime);
    const float step = glm::length(moved);
    if (dt <= 0 || step / dt < minSpeed || step > 50) return;  // standing, or set down elsewhere
    travelled_ += step;
    if (travelled_ < spacing) return;
    // Keeping the remainder holds the spacing even: with 5.3 travelled and a spacing of 2, one
    // puff is emitted and 1.3 carries over.
    travelled_ = std::fmod(travelled_, spacing);
    // Alternate wheels; the puff trails a little of the vehicle's speed.
    const glm::vec3 way = moved / step;
    const glm::vec3 side(-way.z, 0, way.x);
    left_ = !left_;
    const glm::vec3 at =
        here - way * rear + side * (left_ ? 0.5f : -0.5f) * width + glm::vec3(0, 0.3f, 0);
    fx::dustPuff(w, at, moved / dt * 0.15f, color, puffSize);
}

}  // namespace combat
