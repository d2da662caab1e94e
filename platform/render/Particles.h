#pragma once
// Billboards and decals: sparks, puffs, flashes, smoke, debris and marks on surfaces. Each
// kind has a fixed pool made when it is defined; emitting into a full pool takes the slot of
// the oldest particle, so nothing is allocated per frame and a long fight cannot grow it. The
// renderer ages them by the frame's game time (they freeze with the game and slow with it)
// and draws each kind in one instanced draw, after the scene's meshes.
//
// A world reaches it as world.service<Particles>() while a Renderer is attached. Main thread
// only. Nothing here draws from the world's random numbers: a caller brings its own.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ParticleBlend { Alpha, Additive };
// Camera: a quad that faces the viewer, turned by its rotation. Flat: a quad lying in the
// plane across its normal (a mark on a wall or the ground), drawn just off that plane.
enum class ParticleFacing { Camera, Flat };

struct ParticleKind {
    std::string texture;  // a TextureLibrary name; its alpha shapes the quad
    ParticleBlend blend = ParticleBlend::Alpha;
    ParticleFacing facing = ParticleFacing::Camera;
    int capacity = 128;   // the pool, fixed
    float gravity = 0;    // m/s^2, pulling down
    float drag = 0;       // per second: velocity *= 1 - drag * dt
    bool shaded = false;  // takes the scene's light (smoke, dust); otherwise shown as coloured
    int layer = 0;        // drawn by the cameras whose culling mask has this layer
};

// One particle as emitted. Size and colour go from the first to the second value over its
// life: the colour evenly (alpha included, so a puff fades by ending at alpha 0), the size
// fast at first and slowly at the end, as a puff swells.
struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    glm::vec3 normal{0, 1, 0};   // Flat: the surface's normal
    float life = 1;              // seconds
    float size0 = 1, size1 = 1;  // the quad's width, metres
    glm::vec4 color0{1}, color1{1, 1, 1, 0};
    float rotation = 0, spin = 0;  // radians, radians per second
    float floor = -1e30f;          // falling below this height it stops there (debris)
    float stretch = 1;             // Camera: height over width (a streak)
};

// What the backend draws for one particle.
struct ParticleInstance {
    glm::vec4 positionSize;  // xyz, width
    glm::vec4 color;
    glm::vec4 normalRotation;  // Flat: normal xyz; w: rotation
    glm::vec4 extra;           // x: height over width
};

// A brief point light (a muzzle flash, a blast): the scene's meshes near it are lit by it.
struct FlashLight {
    glm::vec3 position{0};
    float radius = 0;  // 0: none
    glm::vec3 color{0};
};

class Particles {
  public:
    // Off, emit and flash do nothing: the renderer turns its pools off when it has nothing to
    // draw them on (headless), so callers can skip the work of making effects too.
    bool active() const { return active_; }
    void setActive(bool on) { active_ = on; }

    // Defines a kind (or redefines one of that name: its pool is emptied); returns its id.
    int define(std::string name, const ParticleKind& kind);
    int idOf(std::string_view name) const;  // -1 if unknown
    const ParticleKind& kind(int id) const { return kinds_[static_cast<size_t>(id)].kind; }
    int kindCount() const { return static_cast<int>(kinds_.size()); }

    // Unknown ids are ignored.
    void emit(int kind, const Particle& p);
    // A light that lasts `seconds`, fading; a stronger one replaces a fading one.
    void flash(const glm::vec3& position, float radius, const glm::vec3& color, float seconds);

    // Ages every particle by dt seconds (0 keeps them as they are), drops the dead ones and
    // fills the instances of each kind.
    void update(float dt);
    void clear();  // every pool emptied (a scene change)

    int alive(int kind) const;
    int aliveTotal() const;
    // After update: what to draw of a kind, and the current light.
    const std::vector<ParticleInstance>& instances(int kind) const {
        return kinds_[static_cast<size_t>(kind)].drawn;
    }
    FlashLight light() const;
    // The texture id a kind uses, cached by the backend (-2: not looked up yet).
    int& textureSlot(int kind) { return kinds_[static_cast<size_t>(kind)].textureId; }

  private:
    struct State {
        Particle p;
        float age = 0;
        bool alive = false;
    };
    struct Pool {
        std::string name;
        ParticleKind kind;
        std::vector<State> slots;
        std::vector<ParticleInstance> drawn;
        size_t next = 0;  // the slot the next emission takes (the oldest, in a full pool)
        int alive = 0;
        int textureId = -2;
    };
    std::vector<Pool> kinds_;
    bool active_ = true;
    struct Flash {
        FlashLight light;
        float seconds = 0, left = 0;
    } flash_;
};

}  // namespace platform
