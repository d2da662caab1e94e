#pragma once
// The OpenGL 3.3 side of the renderer: mesh buffers, shaders, the instanced draws, the sky,
// the blur effect, the GUI pass (its own font texture and draw) and reading pixels back. Internal
// to platform/render.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/GuiVeil.h"
#include "platform/render/Renderer.h"

struct ImDrawData;

namespace platform {

struct ModelShot;

class GlBackend {
  public:
    GlBackend(MeshLibrary& meshes, TextureLibrary& textures, Window& window);
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    void draw(const RenderFrame& frame);
    // A picture of models, drawn off screen with the scene's shaders and read back.
    bool renderShot(const ModelShot& shot, Bitmap& out);
    // The GUI: bind the backend to the current GUI context and make its font texture (before
    // the GUI builds its frame), then draw the GUI's draw data over the scene.
    void guiNewFrame();
    void drawGui();
    void releaseGui();
    // The back buffer as RGBA rows top to bottom, fully opaque.
    void readPixels(int width, int height, Bitmap& out);
    void swap();
    std::string name() const;

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct Program {
        unsigned id = 0;
        int viewProj = -1, viewZ = -1, toSun = -1, sunColor = -1, ambient = -1, unlit = -1;
        int fogColor = -1, fogParams = -1, texture = -1, veil = -1, flash = -1, flashColor = -1;
        int groundDelta = -1, tile = -1, texelPixels = -1;
    };
    GpuMesh& mesh(int id);
    void setupInstanceAttribs(std::uint32_t firstInstance);
    void drawSky(const CameraPass& pass, const FrameLighting& light);
    void blur(const CameraPass& pass);
    void nightVision(const CameraPass& pass);
    void drawParticles(const RenderFrame& f, const CameraPass& pass);
    void drawScene(const RenderFrame& f, unsigned target);  // into a framebuffer (0: the window)

    MeshLibrary& meshes_;
    TextureLibrary& textures_;
    Window& window_;
    std::vector<GpuMesh> gpuMeshes_;
    Program lit_, textured_, layered_;
    unsigned layeredSampler_ = 0, nearestSampler_ = 0;
    unsigned skyProgram_ = 0, blurProgram_ = 0, copyProgram_ = 0, emptyVao_ = 0;
    int skyInvViewProj_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyCells_ = -1, skyVeil_ = -1;
    int blurSource_ = -1, blurTexel_ = -1, copySource_ = -1;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    // Particles: quads made from the vertex index, one instance each.
    struct ParticleProgram {
        unsigned id = 0;
        int viewProj = -1, viewZ = -1, right = -1, up = -1, flat = -1, light = -1;
        int fogColor = -1, fogParams = -1, texture = -1, veil = -1, additive = -1;
    } particle_;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    size_t particleCapacity_ = 0;
    bool particlesUploaded_ = false;  // this frame's instances are in particleVbo_
    // The blur works on small copies of the view: half size, quarter size, quarter blurred.
    struct Target {
        unsigned texture = 0, fbo = 0;
        int w = 0, h = 0;
    };
    Target blurTargets_[3];
    Target nightTarget_;  // the view's image, read by the night vision
    unsigned nightProgram_ = 0;
    int nightSource_ = -1, nightTint_ = -1, nightParams_ = -1;
    void ensureTarget(Target& t, int w, int h);
    // The GUI's own draw: large opaque plain shapes (masks, bars) go without blending or a
    // texture read, which a software rasteriser pays for at every pixel.
    void renderGui(const ImDrawData& data, const GuiVeils& veils);
    unsigned guiTextured_ = 0, guiPlain_ = 0, guiVao_ = 0, guiVbo_ = 0, guiIbo_ = 0;
    int guiTexturedProj_ = -1, guiTexturedTex_ = -1, guiPlainProj_ = -1;
    int guiTexturedVeil_ = -1, guiPlainVeil_ = -1;
    // This frame's GUI draw data, if the GUI pass was set up for the current GUI context.
    const ImDrawData* guiData() const;
    // The veils of this frame's GUI; the scene is drawn under all of them.
    GuiVeils guiVeils() const;
    GuiVeils veils_;              // this frame's, found when the scene is drawn
    bool veilsFresh_ = false;     // found since the last GUI pass
    VeilTint veil_;               // the scene's: all of them
    void* guiContext_ = nullptr;  // the GUI context the GUI pass was set up for
    unsigned fontTexture_ = 0;    // the GUI's font atlas on this GL context
};

}  // namespace platform
