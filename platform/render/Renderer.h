#pragma once
// Draws the scene: every enabled camera by depth, each showing the active mesh renderers it
// can see, batched by mesh and material and drawn instanced; then the GUI's draw data; then
// the swap. Without a window it is the null backend: it still gathers, culls and batches
// (so tests can read the counts) but draws nothing.
//
// Add it as a System after the other services (attach), so it renders at stage 6 and draws
// the GUI and swaps last, at stage 7.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Particles.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/TextureLibrary.h"

namespace platform {

class Window;
class GlBackend;

// One drawn object: its world matrix as three rows of an affine 3x4, and its colour.
struct InstanceData {
    glm::vec4 row0, row1, row2;
    glm::vec4 color;
};

// Instances of one mesh with one texture and one kind of shading, in one draw.
struct DrawBatch {
    int mesh = -1;
    int texture = -1;  // -1: untextured
    bool transparent = false;
    bool unlit = false;
    bool layered = false;                // the mesh's own layered texture (Mesh::layered)
    std::uint32_t first = 0, count = 0;  // range in RenderFrame::instances
};

struct CameraPass {
    glm::mat4 view{1}, projection{1};
    glm::vec3 eye{0};
    glm::ivec4 viewport{0};  // pixels from the bottom left
    CameraClear clear = CameraClear::Sky;
    Color background;
    bool blur = false;
    struct NightVisionPass {
        bool on = false;
        glm::vec3 tint{0};
        float gain = 1, noise = 0, vignette = 0;
        float seed = 0;  // moves the grain from frame to frame
    } nightVision;
    std::uint32_t firstBatch = 0, batchCount = 0;  // range in RenderFrame::batches
    std::uint32_t cullingMask = ~0u;               // which particle kinds it shows, by layer
};

// The living particles of one kind, drawn in one instanced draw after a pass's meshes.
struct ParticleBatch {
    int kind = -1;
    int texture = -1;  // -1: none (drawn as plain quads)
    ParticleBlend blend = ParticleBlend::Alpha;
    ParticleFacing facing = ParticleFacing::Camera;
    bool shaded = false;
    int layer = 0;
    std::uint32_t first = 0, count = 0;  // range in RenderFrame::particleInstances
};

struct FrameLighting {
    glm::vec3 toSun{0, 1, 0};  // unit, towards the light
    glm::vec3 sunColor{0};
    glm::vec3 ambient{0.5f};
    glm::vec3 groundAmbient{0.5f};  // the ambient on a face turned down (the same: no hemisphere)
    SkyMode skyMode = SkyMode::Color;
    glm::vec3 skyColor{0.58f, 0.7f, 0.86f}, horizonColor{0.8f, 0.85f, 0.9f};
    bool fog = false;
    glm::vec3 fogColor{0.66f, 0.74f, 0.84f};
    float fogStart = 60, fogEnd = 520;
};

struct RenderStats {
    int cameras = 0;    // passes drawn
    int renderers = 0;  // active, enabled mesh renderers
    int drawn = 0;      // instances drawn, all passes
    int culled = 0;     // outside a camera's view or smaller than a pixel, all passes
    int batches = 0;    // draw calls for meshes, all passes
};

// Everything one frame draws, built by Renderer::prepare.
struct RenderFrame {
    int width = 0, height = 0;
    FrameLighting lighting;
    std::vector<CameraPass> passes;
    std::vector<DrawBatch> batches;
    std::vector<InstanceData> instances;
    // Particles, the same in every pass (a pass draws the kinds its culling mask has), in
    // drawing order: marks, then soft puffs, then glowing ones.
    std::vector<ParticleBatch> particles;
    std::vector<ParticleInstance> particleInstances;
    FlashLight flash;
    RenderStats stats;
};

class Renderer : public System {
  public:
    // `window` null: the null backend. The libraries and the window must outlive the renderer.
    Renderer(MeshLibrary& meshes, TextureLibrary& textures, Window* window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Joins a world: sets the RenderRegistry, Renderer, MeshLibrary, TextureLibrary and
    // Particles services, finds the render components already enabled, and adds itself as a system.
    // detach() undoes it; detach (or destroy the renderer) before the world goes.
    void attach(World& world);
    void detach();

    void frameBegin(World&) override;
    void render(World&) override;
    void frameEnd(World&) override;

    // The CPU part of a frame: gather, cull, batch. render() calls it; benchmarks too.
    const RenderFrame& prepare(World& world);
    const RenderFrame& lastFrame() const { return frame_; }
    const RenderStats& stats() const { return frame_.stats; }

    bool hasGpu() const { return gl_ != nullptr; }
    std::string gpuName() const;  // GL_RENDERER, or "null" without a window
    MeshLibrary& meshes() { return meshes_; }
    Particles& particles() { return particles_; }
    TextureLibrary& textures() { return textures_; }

    // Screenshots. The frame is read back before the swap, so ask first: captureNextFrame()
    // for one frame, keepLastFrame(true) to read every frame (for "save the last frame at
    // exit"). screenshot() writes the latest frame read; false with a log line if none.
    void captureNextFrame() { captureNext_ = true; }
    void keepLastFrame(bool on) { keepLast_ = on; }
    bool screenshot(const std::string& path);
    const Bitmap& capturedFrame() const { return captured_; }

    // Things whose bounding sphere covers less than this many pixels of radius are not
    // drawn: at most a pixel, which a zoomed scope brings back. 0 draws everything.
    void setMinimumPixelRadius(float px) { minPixelRadius_ = px; }

    // Off: frameEnd neither draws the GUI nor swaps (a caller that wants to do both itself).
    void setPresent(bool on) { present_ = on; }
    // Before the GUI starts its frame (ImGui::NewFrame) with its context current: binds the
    // GUI backend to that context and makes sure the font texture exists.
    void prepareGui();
    // The GUI backend is bound to the current GUI context; call before destroying that context.
    void releaseGui();

  private:
    std::uint32_t grainFrame_ = 0;  // the night vision's grain pattern, a new one each pass
    struct Key {
        int mesh, texture;
        bool transparent, unlit, layered;
    };
    struct Item {  // one renderer this frame, after resolving and placing it
        InstanceData data;
        glm::vec3 center;
        float radius;
        int key;
        int layer;
    };
    int resolve(MeshRenderer& r);
    void gatherParticles(RenderFrame& f);
    void gatherLighting(RenderFrame& f);
    void gatherShadows();
    int shadowKey();  // the contact shadows' batch key, -1 without the plane mesh
    int shadowKey_ = -1;
    std::uint64_t shadowKeyGeneration_ = 0;

    MeshLibrary& meshes_;
    TextureLibrary& textures_;
    Window* window_ = nullptr;
    std::unique_ptr<GlBackend> gl_;
    World* world_ = nullptr;
    RenderRegistry registry_;
    Particles particles_;
    std::uint64_t particleScene_ = 0;  // the world's scene-load count the particles belong to

    std::vector<Key> keys_;
    std::unordered_map<std::uint64_t, int> keyIndex_;
    std::vector<Item> items_;
    std::vector<std::uint32_t> counts_;
    std::vector<float> reach_;  // per key in a pass: the largest bounding radius drawn
    std::vector<Camera*> cameras_;
    RenderFrame frame_;

    bool captureNext_ = false, keepLast_ = false, present_ = true;
    float minPixelRadius_ = 0.4f;
    Bitmap captured_;
};

}  // namespace platform
