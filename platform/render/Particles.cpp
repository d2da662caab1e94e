/*
 * Simulates short-lived particles in fixed ring buffers, one per kind, together with a single
 * fading light. Emitting writes into the ring's next slot; update() then ages the live slots,
 * moves them and rebuilds the list of instances that the renderer reads. What was emitted since
 * the last update is therefore not yet in that list.
 */
#include "platform/render/Particles.h"

#include <algorithm>

namespace platform {

int Particles::define(std::string name, const ParticleKind& kind) {
    int id = idOf(name);
    if (id < 0) {
        id = static_cast<int>(kinds_.size());
        kinds_.emplace_back();
    }
    Pool& pool = kinds_[static_cast<size_t>(id)];
    pool.name = std::move(name);
    pool.kind = kind;
    // At least one slot, because emit() wraps its position by the pool's size.
    pool.kind.capacity = std::max(1, kind.capacity);
    pool.slots.assign(static_cast<size_t>(pool.kind.capacity), State{});
    pool.drawn.clear();
    pool.drawn.reserve(pool.slots.size());
    pool.next = 0;
    pool.alive = 0;
    // Forgets the cached texture id, since the new kind may name another texture.
    pool.textureId = -2;
    return id;
}

int Particles::idOf(std::string_view name) const {
    for (size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Particles::emit(int kind, const Particle& p) {
    // Written as !(life > 0) so that NaN is turned away too; update() divides by the life.
    if (!active_ || kind < 0 || kind >= kindCount() || !(p.life > 0)) return;
    Pool& pool = kinds_[static_cast<size_t>(kind)];
    State& s = pool.slots[pool.next];
    // Taking over a live slot swaps one particle for another, so the count stays as it is.
    if (!s.alive) ++pool.alive;
    s.p = p;
    s.age = 0;
    s.alive = true;
    pool.next = (pool.next + 1) % pool.slots.size();
}

void Particles::flash(const glm::vec3& position, float radius, const glm::vec3& color,
                      float seconds) {
    if (!active_ || !(seconds > 0) || !(radius > 0)) return;
    // A fading light gives way to a new one at once; a fresh, stronger one is kept.
    const float now = flash_.seconds > 0 ? flash_.left / flash_.seconds : 0;
    const float strength = glm::dot(color, glm::vec3(1)) * radius;
    // A light of colour (1, 1, 1) and radius 4 weighs 12 when new and 9 with three quarters of its
    // time left. A flash of weight 6 is ignored then, but accepted once half the time or less
    // remains.
    const float held = glm::dot(flash_.light.color, glm::vec3(1)) * flash_.light.radius * now;
    if (held > strength && now > 0.5f) return;
    flash_.light = {position, radius, color};
    flash_.seconds = flash_.left = seconds;
}

void Particles::update(float dt) {
    dt = std::max(dt, 0.0f);
    for (Pool& pool : kinds_) {
        pool.drawn.clear();
        if (pool.alive == 0) continue;
        const ParticleKind& k = pool.kind;
        // Drag 2 with a step of 0.1 s keeps 0.8 of the velocity; the clamp at 0 stops a long step
        // from turning the particle round.
        const float keep = std::clamp(1 - k.drag * dt, 0.0f, 1.0f);
        for (State& s : pool.slots) {
            if (!s.alive) continue;
            s.age += dt;
            Particle& p = s.p;
            if (s.age >= p.life) {
                s.alive = false;
                --pool.alive;
                continue;
            }
            p.velocity.y -= k.gravity * dt;
            p.velocity *= keep;
            p.position += p.velocity * dt;
            if (p.position.y < p.floor) {
                p.position.y = p.floor;
                p.velocity = glm::vec3(0);
                p.spin = 0;
            }
            p.rotation += p.spin * dt;
            const float t = s.age / p.life;
            // Puffs swell fast and then hang: the size eases out; the colour goes evenly.
            const float grown = 1 - (1 - t) * (1 - t);
            ParticleInstance in;
            // At half its life a puff going from size 1 to 3 has grown by 0.75 and is 2.5 wide,
            // while its colour is just halfway.
            in.positionSize = glm::vec4(p.position, p.size0 + (p.size1 - p.size0) * grown);
            in.color = p.color0 + (p.color1 - p.color0) * t;
            in.normalRotation = glm::vec4(p.normal, p.rotation);
            in.extra = glm::vec4(p.stretch, 0, 0, 0);
            pool.drawn.push_back(in);
        }
    }
    if (flash_.left > 0) flash_.left = std::max(0.0f, flash_.left - dt);
}

void Particles::clear() {
    for (Pool& pool : kinds_) {
        for (State& s : pool.slots) s.alive = false;
        pool.drawn.clear();
        pool.alive = 0;
        pool.next = 0;
    }
    flash_ = {};
}

int Particles::alive(int kind) const {
    if (kind < 0 || kind >= kindCount()) return 0;
    return kinds_[static_cast<size_t>(kind)].alive;
}

int Particles::aliveTotal() const {
    int n = 0;
    for (const Pool& pool : kinds_) n += pool.alive;
    return n;
}

FlashLight Particles::light() const {
    if (flash_.left <= 0 || flash_.seconds <= 0) return {};
    FlashLight l = flash_.light;
    const float k = flash_.left / flash_.seconds;
    // Squared, so the light drops quickly at first: with half its time left it shows a quarter of
    // its colour.
    l.color *= k * k;
    return l;
}

}  // namespace platform
