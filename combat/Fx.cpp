/*
 * Builds each effect as a burst of short-lived particles emitted into shared, named pools, with
 * sizes, speeds and colours scattered by a private generator. An effect call fetches the
 * renderer's pools through particlesOf(), gives up at once if there are none, then gets the pool
 * ids from kindsOf() and seeds a Dice from the point. Bullet hits take their numbers from a table
 * keyed by surface tag, while blood and explosions also cast rays to find where splashes and
 * scorch marks belong. Between calls only the pools and the burst counter behind the seeds live
 * on.
 */
#include "combat/Fx.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Particles.h"

namespace combat::fx {

using platform::Particle;
using platform::ParticleBlend;
using platform::ParticleFacing;
using platform::ParticleKind;
using platform::Particles;

namespace {

// The effects' own numbers, never the world's: how a puff scatters must not move the game.
struct Dice {
    std::uint32_t s;
    explicit Dice(const glm::vec3& at) {
        static std::uint32_t bursts = 0;
        // The running count goes into the seed, so two bursts at the same point still scatter
        // differently.
        s = 2166136261u ^ ++bursts * 16777619u;
        for (float f : {at.x, at.y, at.z})
            s = (s ^ static_cast<std::uint32_t>(f * 97.0f)) * 16777619u;
        // Shifting and xoring zero gives zero again, so a zero state would make value() return 0
        // on every call.
        if (!s) s = 1;
    }
    float value() {  // 0..1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Only the low 24 bits are used because a float holds any 24-bit integer exactly; both 0
        // and 1 can come out.
        return static_cast<float>(s & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * value(); }
    glm::vec3 ball() {  // in the unit ball
        // Points of the cube that lie outside the ball are thrown away, which keeps the scatter
        // even. The ball fills about 52% of the cube, so about two tries are needed on average.
        for (;;) {
            glm::vec3 v(range(-1, 1), range(-1, 1), range(-1, 1));
            if (glm::dot(v, v) <= 1) return v;
        }
    }
    // A direction within `spread` (0: along n, 1: the whole hemisphere) of n.
    glm::vec3 around(const glm::vec3& n, float spread) {
        glm::vec3 d = n + ball() * (spread * 1.2f);
        // Mirrors a direction that fell behind the surface back to the front, which needs n to be
        // of unit length. The push is at most spread * 1.2, so this can happen only above a spread
        // of about 0.83: at 0.5 the push reaches 0.6 against n's 1.
        if (glm::dot(d, n) < 0) d -= 2 * glm::dot(d, n) * n;
        const float len = glm::length(d);
        // The push can nearly cancel n, and so short a vector has no usable direction, so n itself
        // is returned.
        return len > 1e-4f ? d / len : n;
    }
};

// Pool ids for one renderer, filled by position in kindsOf(), so the order here and in its return
// statement must agree.
struct Kinds {
    int spark, flash, fire, smoke, dust, chunk, mark, splat, scorch;
};

// The pools, defined the first time a world's renderer is asked for them.
Kinds kindsOf(Particles& p) {
    // The spark pool stands for the whole set, since the nine are defined together; later calls
    // only look the ids up by name.
    if (p.idOf("fx_spark") < 0) {
        auto def = [&](const char* name, const char* texture, ParticleBlend blend,
                       ParticleFacing facing, int capacity, float gravity, float drag,
                       bool shaded) {
            ParticleKind k;
            k.texture = texture;
            k.blend = blend;
            k.facing = facing;
            k.capacity = capacity;
            k.gravity = gravity;
            k.drag = drag;
            k.shaded = shaded;
            p.define(name, k);
        };
        using B = ParticleBlend;
        using F = ParticleFacing;
        def("fx_spark", "fx_spark", B::Additive, F::Camera, 256, 9.8f, 0.5f, false);
        def("fx_flash", "fx_flash", B::Additive, F::Camera, 48, 0, 0, false);
        def("fx_fire", "fx_fire", B::Additive, F::Camera, 96, -1.5f, 1.2f, false);
        // Smoke and dust share a texture but not a pool, so heavy wheel dust cannot push out an
        // explosion's smoke.
        def("fx_smoke", "fx_puff", B::Alpha, F::Camera, 160, -0.4f, 0.45f, true);
        def("fx_dust", "fx_puff", B::Alpha, F::Camera, 224, 0.3f, 1.6f, true);
        def("fx_chunk", "fx_chunk", B::Alpha, F::Camera, 192, 9.8f, 0.2f, true);
        // Marks stay a while; a full pool paints over its oldest.
        def("fx_mark", "fx_mark_hole", B::Alpha, F::Flat, 96, 0, 0, true);
        def("fx_splat", "fx_mark_splat", B::Alpha, F::Flat, 48, 0, 0, true);
        def("fx_scorch", "fx_mark_scorch", B::Alpha, F::Flat, 16, 0, 0, true);
    }
    return {p.idOf("fx_spark"), p.idOf("fx_flash"), p.idOf("fx_fire"),
            p.idOf("fx_smoke"), p.idOf("fx_dust"),  p.idOf("fx_chunk"),
            p.idOf("fx_mark"),  p.idOf("fx_splat"), p.idOf("fx_scorch")};
}

// A zero vector has no direction; the fallback keeps NaN out of the positions and velocities
// computed from the result.
glm::vec3 unitOr(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : fallback;
}

// The rows of kSurfaces fill these fields by position, so a field inserted or moved here must be
// matched in each row.
struct SurfaceLook {
    std::string_view tag;
    glm::vec3 dust;  // the puff's colour
    float dustSize;  // its final width, metres
    int puffs;
    float spout;     // how far up the puffs throw (dirt flies, concrete dust hangs)
    glm::vec3 chip;  // the chips' colour
    int chips;
    float chipStretch;  // splinters are long
    int sparks;
    glm::vec3 mark;  // the mark's colour and alpha
    float markAlpha, markSize;
};

// The surfaces' looks, by the tag of what was struck.
constexpr SurfaceLook kSurfaces[] = {
    {"Metal",
     {0.62f, 0.6f, 0.58f},
     0.7f,
     2,
     0.6f,
     {0.3f, 0.3f, 0.32f},
     2,
     1,
     14,
     {0.78f, 0.78f, 0.8f},
     0.85f,
     0.12f},
    {"Concrete",
     {0.74f, 0.73f, 0.7f},
     1.5f,
     4,
     0.8f,
     {0.55f, 0.55f, 0.53f},
     7,
     1,
     0,
     {0.28f, 0.28f, 0.28f},
     0.9f,
     0.17f},
    {"RedRock",
     {0.68f, 0.38f, 0.26f},
     1.6f,
     4,
     0.9f,
     {0.5f, 0.26f, 0.17f},
     7,
     1,
     0,
     {0.3f, 0.13f, 0.09f},
     0.9f,
     0.17f},
    {"Snow",
     {0.96f, 0.97f, 1.0f},
     2.0f,
     5,
     1.2f,
     {0.92f, 0.94f, 1.0f},
     6,
     1,
     0,
     {0.55f, 0.62f, 0.74f},
     0.6f,
     0.22f},
    {"Wood",
     {0.6f, 0.49f, 0.35f},
     0.9f,
     2,
     0.6f,
     {0.7f, 0.54f, 0.33f},
     9,
     3.5f,
     0,
     {0.2f, 0.13f, 0.08f},
     0.95f,
     0.14f},
    {"DirtAndDust",
     {0.52f, 0.44f, 0.33f},
     1.8f,
     5,
     2.2f,
     {0.3f, 0.25f, 0.19f},
     7,
     1,
     0,
     {0.17f, 0.14f, 0.11f},
     0.75f,
     0.24f},
};

const SurfaceLook& lookOf(std::string_view tag) {
    for (const auto& s : kSurfaces)
        if (s.tag == tag) return s;
    // Index 5 is the DirtAndDust row, the answer for a tag not in the table; a row inserted ahead
    // of it would change that answer.
    return kSurfaces[5];
}

// Tags of things that move or bleed: no mark is left on them.
bool marksTake(const platform::GameObject& o) {
    // The list names what refuses marks, so an object with an empty or unlisted tag accepts them.
    // The splashes in blood() and the ground search in explosion() ask this; impact() leaves its
    // mark without asking.
    const std::string& t = o.tag();
    return t != "Enemy" && t != "EnemyHead" && t != "EnemySingleHit" && t != "EnemyRoot" &&
           t != "Dog" && t != "Civilian" && t != "Player" && t != "Lock" && t != "HeliRocket" &&
           t != "Blast";
}

}  // namespace

Particles* particlesOf(platform::World& world) {
    auto* p = world.service<Particles>();
    return p && p->active() ? p : nullptr;
}

void impact(platform::World& world, std::string_view surface, const glm::vec3& point,
            const glm::vec3& normal) {
    Particles* p = particlesOf(world);
    if (!p) return;
    const Kinds k = kindsOf(*p);
    const SurfaceLook& s = lookOf(surface);
    const glm::vec3 n = unitOr(normal, glm::vec3(0, 1, 0));
    Dice dice(point);

    for (int i = 0; i < s.puffs; ++i) {
        Particle q;
        q.position = point + n * 0.08f;
        // spout scales both the throw and the extra lift: for dirt at 2.2 the throw is 1.32 to
        // 3.52 and the lift 0.44 to 1.76, while for metal at 0.6 they are 0.36 to 0.96 and 0.12 to
        // 0.48.
        q.velocity = dice.around(n, 0.5f) * dice.range(0.6f, 1.6f) * s.spout +
                     glm::vec3(0, dice.range(0.2f, 0.8f), 0) * s.spout;
        q.life = dice.range(0.9f, 1.8f);
        q.size0 = s.dustSize * 0.4f;
        // With concrete's dustSize of 1.5, a puff opens at 0.6 and ends between 1.2 and 1.875.
        q.size1 = s.dustSize * dice.range(0.8f, 1.25f);
        q.color0 = glm::vec4(s.dust * dice.range(0.9f, 1.05f), 1.0f);
        q.color1 = glm::vec4(s.dust, 0);
        q.rotation = dice.range(0, glm::two_pi<float>());
        q.spin = dice.range(-0.8f, 0.8f);
        p->emit(k.dust, q);
    }
    for (int i = 0; i < s.chips; ++i) {
        Particle q;
        q.position = point + n * 0.04f;
        q.velocity = dice.around(n, 0.7f) * dice.range(3.0f, 7.0f);
        q.life = dice.range(0.5f, 1.0f);
        // Stretched chips are made smaller to offset their length: wood's come out at 0.024 to
        // 0.056 instead of 0.03 to 0.07.
        q.size0 = q.size1 = dice.range(0.03f, 0.07f) * (s.chipStretch > 1 ? 0.8f : 1.0f);
        q.color0 = q.color1 = glm::vec4(s.chip * dice.range(0.8f, 1.1f), 1);
        // Has to follow the chained assignment above, which gives both colours an alpha of 1.
        q.color1.a = 0.6f;
        q.rotation = dice.range(0, glm::two_pi<float>());
        q.spin = dice.range(-12.0f, 12.0f);
        q.stretch = s.chipStretch;
        // No ray is cast for the ground here; the floor is simply put 3 m under the hit, so chips
        // from a wall can drop well past the point struck.
        q.floor = point.y - 3;
        p->emit(k.chunk, q);
    }
    for (int i = 0; i < s.sparks; ++i) {
        Particle q;
        q.position = point + n * 0.03f;
        q.velocity = dice.around(n, 0.85f) * dice.range(4.0f, 11.0f);
        q.life = dice.range(0.15f, 0.4f);
        q.size0 = 0.08f;
        q.size1 = 0.03f;
        q.color0 = glm::vec4(1.0f, 0.85f, 0.45f, 1);
        q.color1 = glm::vec4(1.0f, 0.4f, 0.1f, 0);
        q.stretch = 3.5f;
        q.rotation = dice.range(0, glm::two_pi<float>());
        p->emit(k.spark, q);
    }
    // One flash for the whole burst, not one per spark. In the table only metal has sparks, so
    // only metal flashes.
    if (s.sparks > 0) {
        Particle q;
        q.position = point + n * 0.05f;
        q.life = 0.06f;
        q.size0 = 0.45f;
        q.size1 = 0.2f;
        q.color0 = glm::vec4(1.0f, 0.9f, 0.6f, 1);
        q.color1 = glm::vec4(1.0f, 0.6f, 0.2f, 0);
        q.rotation = dice.range(0, glm::two_pi<float>());
        p->emit(k.flash, q);
    }
    Particle mark;
    mark.position = point;
    mark.normal = n;
    mark.life = 45;
    mark.size0 = mark.size1 = s.markSize * dice.range(0.85f, 1.15f);
    mark.color0 = glm::vec4(s.mark, s.markAlpha);
    // The mark dims with age but does not fade to nothing: concrete goes from an alpha of 0.9 to
    // 0.63.
    mark.color1 = glm::vec4(s.mark, s.markAlpha * 0.7f);
    mark.rotation = dice.range(0, glm::two_pi<float>());
    p->emit(k.mark, mark);
}

void blood(platform::World& world, const glm::vec3& point, const glm::vec3& direction) {
    Particles* p = particlesOf(world);
    if (!p) return;
    const Kinds k = kindsOf(*p);
    const glm::vec3 dir = unitOr(direction, glm::vec3(0, 0, -1));
    Dice dice(point);
    for (int i = 0; i < 5; ++i) {  // the mist, thrown out of the far side mostly
        Particle q;
        q.position = point;
        // The first three puffs follow the bullet and the last two come back out of the side it
        // entered.
        q.velocity = dice.around(i < 3 ? dir : -dir, 0.6f) * dice.range(0.5f, 2.0f);
        q.life = dice.range(0.35f, 0.7f);
        q.size0 = 0.12f;
        q.size1 = dice.range(0.5f, 0.9f);
        q.color0 = glm::vec4(0.5f, 0.02f, 0.02f, 0.85f);
        q.color1 = glm::vec4(0.35f, 0.02f, 0.02f, 0);
        q.rotation = dice.range(0, glm::two_pi<float>());
        p->emit(k.dust, q);
    }
    for (int i = 0; i < 10; ++i) {  // drops
        Particle q;
        q.position = point;
        q.velocity = dice.around(dir, 0.5f) * dice.range(2.0f, 5.0f) + glm::vec3(0, 1, 0);
        q.life = dice.range(0.4f, 0.8f);
        q.size0 = q.size1 = dice.range(0.025f, 0.05f);
        q.color0 = glm::vec4(0.45f, 0.02f, 0.02f, 1);
        q.color1 = glm::vec4(0.3f, 0.01f, 0.01f, 0.8f);
        q.floor = point.y - 2.5f;
        q.stretch = 1.6f;
        p->emit(k.chunk, q);
    }
    auto* physics = world.service<platform::PhysicsWorld>();
    // The mist and drops are already emitted by now, so a world without physics loses only the
    // splashes.
    if (!physics) return;
    auto splash = [&](const glm::vec3& from, const glm::vec3& way, float reach, float size) {
        platform::RaycastHit hit;
        // The null test must come before marksTake(), which is handed the dereferenced object. A
        // refused hit ends the splash; the ray is not carried on to whatever lies behind.
        if (!physics->raycastStatic(from, way, reach, platform::kAllLayers, hit) || !hit.object ||
            !marksTake(*hit.object))
            return;
        Particle q;
        q.position = hit.point;
        q.normal = hit.normal;
        q.life = 60;
        // Wider the further it flew.
        q.size0 = q.size1 = size * (0.7f + 0.3f * hit.distance / reach) * dice.range(0.85f, 1.2f);
        q.color0 = glm::vec4(0.36f, 0.02f, 0.02f, 0.92f);
        q.color1 = glm::vec4(0.22f, 0.02f, 0.02f, 0.85f);  // darkens as it dries
        // The drops run away from the shot: the sprite's +x along the way it flew.
        q.rotation = dice.range(-0.4f, 0.4f);
        p->emit(k.splat, q);
    };
    splash(point + dir * 0.3f, dir, 4.0f, 1.25f);
    // This ray starts 0.2 m above the wound and runs 2.6 m, so it finds ground down to 2.4 m below
    // the wound; a body hit higher up leaves no pool under it.
    splash(point + glm::vec3(0, 0.2f, 0) + dir * 0.25f, glm::vec3(0, -1, 0), 2.6f, 0.9f);
}

void muzzleFlash(platform::World& world, const glm::vec3& point, const glm::vec3& direction,
                 float scale) {
    Particles* p = particlesOf(world);
    if (!p) return;
    const Kinds k = kindsOf(*p);
    const glm::vec3 dir = unitOr(direction, glm::vec3(0, 0, -1));
    Dice dice(point);
    Particle core;
    core.position = point + dir * 0.05f * scale;
    core.life = 0.07f;
    core.size0 = 0.7f * scale;
    core.size1 = 0.45f * scale;
    core.color0 = glm::vec4(1.0f, 0.92f, 0.65f, 1);
    core.color1 = glm::vec4(1.0f, 0.55f, 0.2f, 0);
    core.rotation = dice.range(0, glm::two_pi<float>());
    p->emit(k.flash, core);
    for (int i = 0; i < 3; ++i) {  // the flame's tongues out of the muzzle
        Particle q;
        // The tongues sit at 0.12, 0.26 and 0.40 along the shot and start 0.32, 0.25 and 0.18
        // wide, so together they taper to a point.
        q.position = point + dir * (0.12f + 0.14f * static_cast<float>(i)) * scale;
        q.velocity = dir * 4.0f * scale;
        q.life = 0.06f;
        q.size0 = (0.32f - 0.07f * static_cast<float>(i)) * scale;
        q.size1 = q.size0 * 0.5f;
        q.color0 = glm::vec4(1.0f, 0.7f, 0.3f, 0.9f);
        q.color1 = glm::vec4(1.0f, 0.35f, 0.1f, 0);
        q.rotation = dice.range(0, glm::two_pi<float>());
        p->emit(k.fire, q);
    }
    Particle smoke;
    smoke.position = point + dir * 0.3f * scale;
    // The drift does not follow scale, unlike the smoke's place and size, so a larger flash gives
    // a bigger cloud that moves no faster.
    smoke.velocity = dir * 1.2f + glm::vec3(0, 0.3f, 0);
    smoke.life = 0.9f;
    smoke.size0 = 0.15f * scale;
    smoke.size1 = 0.8f * scale;
    smoke.color0 = glm::vec4(0.7f, 0.7f, 0.68f, 0.35f);
    smoke.color1 = glm::vec4(0.7f, 0.7f, 0.68f, 0);
    smoke.rotation = dice.range(0, glm::two_pi<float>());
    p->emit(k.smoke, smoke);
    p->flash(point + dir * 0.3f, 7.0f * scale, glm::vec3(1.6f, 1.1f, 0.55f), 0.08f);
}

void explosion(platform::World& world, const glm::vec3& point, float size) {
    Particles* p = particlesOf(world);
    if (!p) return;
    const Kinds k = kindsOf(*p);
    // A zero size would give particles of no width, and a negative one would make the square roots
    // below NaN; the lower limit prevents both.
    size = std::max(size, 0.1f);
    Dice dice(point);
    // Where it stands: the ground under the blast, if there is any close below.
    float ground = point.y;
    glm::vec3 groundNormal(0, 1, 0);
    bool onGround = false;
    if (auto* physics = world.service<platform::PhysicsWorld>()) {
        platform::RaycastHit hit;
        // Starting 1.5 m above the blast still finds the ground when the point lies slightly
        // inside it, and the 4 m length reaches 2.5 m below the point. If nothing is hit, or the
        // object refuses marks, the blast stays at its own height and leaves no scorch.
        if (physics->raycastStatic(point + glm::vec3(0, 1.5f, 0), glm::vec3(0, -1, 0), 4.0f,
                                   platform::kAllLayers, hit) &&
            hit.object && marksTake(*hit.object)) {
            ground = hit.point.y;
            groundNormal = hit.normal;
            onGround = true;
        }
    }
    // From here on the burst is built up from the ground found below, not from the point passed
    // in.
    const glm::vec3 base(point.x, ground, point.z);

    Particle core;  // the first white-hot instant
    core.position = base + glm::vec3(0, 1.2f * size, 0);
    core.life = 0.22f;
    core.size0 = 5.0f * size;
    core.size1 = 9.0f * size;
    core.color0 = glm::vec4(1.0f, 0.95f, 0.8f, 1);
    core.color1 = glm::vec4(1.0f, 0.6f, 0.25f, 0);
    p->emit(k.flash, core);
    for (int i = 0; i < 10; ++i) {  // the fireball, rolling up
        Particle q;
        const glm::vec3 out = dice.ball();
        // The absolute value folds the lower half of the ball upward, so the fire starts 0.6 to
        // 1.6 sizes above the base. The same offset drives the sideways speed, so the ball opens
        // outward.
        q.position = base + glm::vec3(out.x, std::abs(out.y) + 0.6f, out.z) * size;
        q.velocity = glm::vec3(out.x * 4, dice.range(2.5f, 6.0f), out.z * 4) * size;
        q.life = dice.range(0.6f, 1.1f);
        q.size0 = dice.range(1.5f, 2.5f) * size;
        q.size1 = dice.range(4.0f, 6.0f) * size;
        q.color0 = glm::vec4(1.0f, dice.range(0.65f, 0.85f), 0.35f, 1);
        q.color1 = glm::vec4(0.8f, 0.2f, 0.04f, 0);
        q.rotation = dice.range(0, glm::two_pi<float>());
        q.spin = dice.range(-1.5f, 1.5f);
        p->emit(k.fire, q);
    }
    for (int i = 0; i < 16; ++i) {  // the smoke column: dark, rising, spreading, slow to go
        Particle q;
        // Runs from 0 to 15/16, so later puffs start higher and climb faster, from 2.5 up to about
        // 8.6 at size 1. That stretches the smoke into a column instead of a ball.
        const float up = static_cast<float>(i) / 16;
        q.position = base + glm::vec3(dice.range(-1, 1), 0.8f + up * 2, dice.range(-1, 1)) * size;
        q.velocity = glm::vec3(dice.range(-0.6f, 0.6f), 2.5f + up * 6.5f, dice.range(-0.6f, 0.6f)) *
                     std::sqrt(size);
        q.life = dice.range(4.5f, 7.5f);
        q.size0 = dice.range(2.0f, 3.0f) * size;
        q.size1 = dice.range(7.0f, 11.0f) * size;
        const float grey = dice.range(0.1f, 0.2f);
        q.color0 = glm::vec4(grey, grey * 0.95f, grey * 0.9f, 0.9f);
        q.color1 = glm::vec4(0.35f, 0.34f, 0.33f, 0);
        q.rotation = dice.range(0, glm::two_pi<float>());
        q.spin = dice.range(-0.4f, 0.4f);
        p->emit(k.smoke, q);
    }
    for (int i = 0; i < 8; ++i) {  // dust thrown along the ground
        Particle q;
        // Each puff gets its own eighth of the circle and a random place within it: number 2 lies
        // between 90 and 135 degrees. The ring stays irregular without leaving a wide side empty.
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + dice.value()) / 8;
        q.position = base + glm::vec3(std::cos(a), 0.3f, std::sin(a)) * size;
        q.velocity = glm::vec3(std::cos(a), 0.15f, std::sin(a)) * dice.range(6.0f, 10.0f) * size;
        q.life = dice.range(1.5f, 2.5f);
        q.size0 = 1.0f * size;
        q.size1 = 4.5f * size;
        q.color0 = glm::vec4(0.55f, 0.48f, 0.38f, 0.7f);
        q.color1 = glm::vec4(0.55f, 0.48f, 0.38f, 0);
        q.rotation = dice.range(0, glm::two_pi<float>());
        p->emit(k.dust, q);
    }
    for (int i = 0; i < 16; ++i) {  // debris: scraps of the drum and clods, falling back
        Particle q;
        q.position = base + glm::vec3(0, 0.6f * size, 0);
        // Under gravity the height reached goes with the square of the speed, so scaling speed by
        // the root of size makes the height, drag aside, grow in step with size. At size 4 the
        // range of 7 to 16 becomes 14 to 32.
        q.velocity =
            dice.around(glm::vec3(0, 1, 0), 0.9f) * dice.range(7.0f, 16.0f) * std::sqrt(size);
        q.life = dice.range(2.0f, 3.5f);
        q.size0 = q.size1 = dice.range(0.15f, 0.45f) * size;
        const float grey = dice.range(0.08f, 0.2f);
        q.color0 = glm::vec4(grey, grey * 0.9f, grey * 0.8f, 1);
        q.color1 = glm::vec4(grey, grey * 0.9f, grey * 0.8f, 0.9f);
        q.rotation = dice.range(0, glm::two_pi<float>());
        q.spin = dice.range(-9.0f, 9.0f);
        // Unlike bullet chips, debris uses the ground height found by the ray, or the blast's own
        // height if there was none.
        q.floor = ground + 0.05f;
        p->emit(k.chunk, q);
    }
    for (int i = 0; i < 24; ++i) {  // sparks and burning bits
        Particle q;
        q.position = base + glm::vec3(0, 0.8f * size, 0);
        q.velocity =
            dice.around(glm::vec3(0, 1, 0), 1.0f) * dice.range(8.0f, 20.0f) * std::sqrt(size);
        q.life = dice.range(0.5f, 1.3f);
        q.size0 = 0.12f * size;
        q.size1 = 0.05f * size;
        q.color0 = glm::vec4(1.0f, 0.8f, 0.4f, 1);
        q.color1 = glm::vec4(1.0f, 0.35f, 0.05f, 0);
        q.stretch = 3;
        q.rotation = dice.range(0, glm::two_pi<float>());
        p->emit(k.spark, q);
    }
    // Without a surface and its normal the scorch would hang in the air, so a blast too far above
    // the ground leaves none.
    if (onGround) {
        Particle q;
        q.position = base;
        q.normal = groundNormal;
        q.life = 90;
        q.size0 = q.size1 = 5.5f * size;
        q.color0 = glm::vec4(0.06f, 0.05f, 0.05f, 0.85f);
        q.color1 = glm::vec4(0.08f, 0.07f, 0.06f, 0.7f);
        q.rotation = dice.range(0, glm::two_pi<float>());
        p->emit(k.scorch, q);
    }
    p->flash(base + glm::vec3(0, 2 * size, 0), 30.0f * size, glm::vec3(2.2f, 1.3f, 0.55f), 0.6f);
}

void dustPuff(platform::World& world, const glm::vec3& point, const glm::vec3& velocity,
              const glm::vec4& color, float size) {
    Particles* p = particlesOf(world);
    if (!p) return;
    const Kinds k = kindsOf(*p);
    Dice dice(point);
    Particle q;
    q.position = point;
    // The random part always adds some lift, 0.4 to 0.9, so even a puff given no velocity rises
    // from the ground.
    q.velocity = velocity + glm::vec3(dice.range(-0.3f, 0.3f), dice.range(0.4f, 0.9f),
                                      dice.range(-0.3f, 0.3f));
    q.life = dice.range(1.4f, 2.0f);
    q.size0 = size * 0.35f;
    q.size1 = size * dice.range(0.9f, 1.3f);
    q.color0 = color;
    // Keeps the caller's colour and fades only the alpha, so the puff does not darken as it thins
    // out.
    q.color1 = glm::vec4(glm::vec3(color), 0);
    q.rotation = dice.range(0, glm::two_pi<float>());
    q.spin = dice.range(-0.5f, 0.5f);
    p->emit(k.dust, q);
}

}  // namespace combat::fx
