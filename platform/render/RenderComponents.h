#pragma once
// The scene side of rendering: cameras, mesh renderers, lights and the scene's render
// settings (sky, ambient light, fog). Each registers with the renderer while it is active
// and enabled, so the renderer never searches the scene. Scene files set the fields below.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/ScreenEffects.h"

namespace platform {

class RenderRegistry;

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };
template <>
struct EnumNames<CameraClear> {
    static std::vector<std::string> get() { return {"Sky", "SolidColor", "DepthOnly", "Nothing"}; }
};

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, -1};  // unit length
};

// A view into the scene. Cameras draw in order of depth (lower first), each into its
// viewport, looking along the object's -Z. Pixel coordinates below have their origin at the
// top left of the screen, y down, like the pointer's.
class Camera : public Component {
    KV_COMPONENT(Camera)
  public:
    float fieldOfView = 60;  // vertical, degrees; the scope changes it every frame
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height, metres
    float depth = 0;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    glm::vec4 viewport{0, 0, 1,
                       1};  // x, y, width, height as fractions of the screen, from the bottom left
    bool useBlur = false;   // blur this camera's image (a screen effect)
    int cullingMask = -1;   // layers drawn: bit n for layer n

    static void describe(ClassBuilder<Camera>& b);

    void onEnable() override;
    void onDisable() override;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // The viewport in pixels (x, y from the bottom left, width, height) for a screen size.
    glm::ivec4 pixelViewport(int screenWidth, int screenHeight) const;
    // Through a screen pixel (top-left origin) into the scene; uses the Screen service size.
    Ray screenPointToRay(glm::vec2 pixel) const;
    // A world point to a screen pixel (top-left origin); z is the distance in front of the
    // camera (negative: behind it).
    glm::vec3 worldToScreenPoint(const glm::vec3& point) const;

    int registryIndex_ = -1;

  private:
    glm::ivec2 screenSize() const;
};

// Draws a mesh from the mesh library at the object's transform, in one colour, optionally
// textured. Colours with alpha below 1 draw blended after the opaque ones.
class MeshRenderer : public Component {
    KV_COMPONENT(MeshRenderer)
  public:
    MeshRef mesh;
    Color color{1, 1, 1, 1};
    TextureRef texture;
    bool visible = true;
    bool unlit = false;  // full colour regardless of lights (effects, markers)

    static void describe(ClassBuilder<MeshRenderer>& b);

    void onEnable() override;
    void onDisable() override;

    // The renderer's cache of resolved names; it checks them against the fields each frame.
    struct Resolved {
        std::string mesh, texture;
        std::uint64_t meshGeneration = 0;
        int key = -1;  // batch key, -1: nothing to draw
        bool transparent = false;
        bool unlit = false;
        bool reported = false;  // an unknown name has been logged
    } resolved_;
    int registryIndex_ = -1;
};

enum class LightType { Directional, Ambient };
template <>
struct EnumNames<LightType> {
    static std::vector<std::string> get() { return {"Directional", "Ambient"}; }
};

// A directional light shines along the object's -Z; an ambient light adds to the
// scene's ambient colour. No shadows.
class Light : public Component {
    KV_COMPONENT(Light)
  public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;

    static void describe(ClassBuilder<Light>& b);
    void onEnable() override;
    void onDisable() override;
    int registryIndex_ = -1;
};

enum class SkyMode { Color, Gradient };
template <>
struct EnumNames<SkyMode> {
    static std::vector<std::string> get() { return {"Color", "Gradient"}; }
};

// One per scene: the sky behind everything, the ambient light and the distance fog, so a
// map reads at a distance. Without one, a plain sky and a grey ambient light are used.
class RenderSettings : public Component {
    KV_COMPONENT(RenderSettings)
  public:
    SkyMode skyMode = SkyMode::Color;
    Color skyColor{0.58f, 0.7f, 0.86f, 1};     // the whole sky, or its top for a gradient
    Color horizonColor{0.8f, 0.85f, 0.9f, 1};  // gradient: at the horizon and below
    Color ambientColor{0.5f, 0.5f, 0.5f, 1};   // from the sky, above
    // The ambient from below, the light the ground throws back; with alpha 0 (the default)
    // the ambient is ambientColor from every side. Both scale by ambientIntensity.
    Color groundAmbientColor{0, 0, 0, 0};
    float ambientIntensity = 1;
    bool fog = false;
    Color fogColor{0.66f, 0.74f, 0.84f, 1};
    float fogStart = 60;  // metres from the camera (linear fog by view depth)
    float fogEnd = 520;

    static void describe(ClassBuilder<RenderSettings>& b);
    void onEnable() override;
    void onDisable() override;
    int registryIndex_ = -1;
};

// Adds the render components to a component registry (platform::ComponentRegistry or any
// class with add<T>()).
template <class Reg>
void registerRenderComponents(Reg& r) {
    r.template add<Camera>();
    r.template add<MeshRenderer>();
    r.template add<Light>();
    r.template add<RenderSettings>();
    r.template add<NightVision>();
    r.template add<BlobShadow>();
}

}  // namespace platform
