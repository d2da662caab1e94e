/*
 * Ties the scene's render components to the renderer and holds the camera's geometry. Enabling a
 * component puts it in the world's RenderRegistry and disabling it takes it out, which is how the
 * renderer learns what to draw. The camera turns its fields into view and projection matrices and
 * a pixel viewport, and the two conversions between screen and world are built from those same
 * three, so picking agrees with them.
 */
#include "platform/render/RenderComponents.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

namespace {
// Overloads of RenderRegistry::add pick the list from the component's type. Without a renderer
// attached there is no registry and nothing happens; Renderer::attach later collects the
// components that are already enabled.
template <class T>
void enlist(T* c) {
    if (auto* r = c->world().template service<RenderRegistry>()) r->add(c);
}
template <class T>
void delist(T* c) {
    if (auto* r = c->world().template service<RenderRegistry>()) r->remove(c);
}
}  // namespace

// --- Camera --------------------------------------------------------------------------------

void Camera::describe(ClassBuilder<Camera>& b) {
    b.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("viewport", &Camera::viewport)
        .field("useBlur", &Camera::useBlur)
        .field("cullingMask", &Camera::cullingMask);
}

void Camera::onEnable() {
    enlist(this);
}
void Camera::onDisable() {
    delist(this);
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Scale on the camera's object must not squash the view.
    glm::mat4 world = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    const float n = std::max(nearClip, 1e-4f);
    // Far is kept beyond near, because equal planes would divide by zero in the matrix: near 0.3
    // with far 0 gives 0.3003.
    const float f = std::max(farClip, n * 1.001f);
    aspect = aspect > 0 ? aspect : 1;
    if (orthographic) {
        const float h = std::max(orthographicSize, 1e-4f);
        return glm::ortho(-h * aspect, h * aspect, -h, h, n, f);
    }
    // At 0 or 180 degrees the perspective formula breaks down, so the angle stays inside that
    // range.
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, n, f);
}

glm::ivec4 Camera::pixelViewport(int w, int h) const {
    auto px = [](float v, int size) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * static_cast<float>(size)));
    };
    // Both edges are rounded, not the width, so neighbouring viewports meet without a gap or
    // overlap. On a screen 1281 wide, two halves split at pixel 641 and are 641 and 640 wide.
    int x0 = px(viewport.x, w), y0 = px(viewport.y, h);
    int x1 = px(viewport.x + viewport.z, w), y1 = px(viewport.y + viewport.w, h);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

glm::ivec2 Camera::screenSize() const {
    if (auto* s = world().service<Screen>()) return {s->width, s->height};
    return {1280, 720};
}

Ray Camera::screenPointToRay(glm::vec2 pixel) const {
    glm::ivec2 size = screenSize();
    glm::ivec4 vp = pixelViewport(size.x, size.y);
    // A viewport without pixels would divide by zero below, so the answer is a ray straight ahead.
    if (vp.z <= 0 || vp.w <= 0) return {transform().position(), transform().forward()};
    // Pixel (top-left origin) to normalised device coordinates of this camera's viewport.
    float nx = (pixel.x - static_cast<float>(vp.x)) / static_cast<float>(vp.z) * 2 - 1;
    // Screen y runs down and viewport y runs up, hence the flip. With a full 1280 x 720 viewport,
    // pixel (640, 180) becomes (0, 0.5).
    float ny = ((static_cast<float>(size.y) - pixel.y) - static_cast<float>(vp.y)) /
                   static_cast<float>(vp.w) * 2 -
               1;
    glm::mat4 inv = glm::inverse(
        projectionMatrix(static_cast<float>(vp.z) / static_cast<float>(vp.w)) * viewMatrix());
    glm::vec4 a = inv * glm::vec4(nx, ny, -1, 1), b = inv * glm::vec4(nx, ny, 1, 1);
    // Undoing the projection needs the divide by w. The two points lie on the near and far planes,
    // so the ray starts on the near plane and not at the camera.
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    return {pa, glm::normalize(pb - pa)};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& point) const {
    glm::ivec2 size = screenSize();
    glm::ivec4 vp = pixelViewport(size.x, size.y);
    glm::vec4 eye = viewMatrix() * glm::vec4(point, 1);
    glm::vec4 clip =
        projectionMatrix(vp.w > 0 ? static_cast<float>(vp.z) / static_cast<float>(vp.w) : 1) * eye;
    // In perspective w is the depth, which is 0 for a point level with the camera; this avoids the
    // division by zero.
    if (std::abs(clip.w) < 1e-6f) clip.w = 1e-6f;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    float x = static_cast<float>(vp.x) + (ndc.x + 1) * 0.5f * static_cast<float>(vp.z);
    float yUp = static_cast<float>(vp.y) + (ndc.y + 1) * 0.5f * static_cast<float>(vp.w);
    // The camera looks along -Z, so the negated eye z is the distance ahead. Check its sign before
    // using x and y: in perspective a point behind the camera comes out mirrored.
    return {x, static_cast<float>(size.y) - yUp, -eye.z};
}

// --- MeshRenderer ----------------------------------------------------------------------------

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& b) {
    b.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("texture", &MeshRenderer::texture)
        .field("visible", &MeshRenderer::visible)
        .field("unlit", &MeshRenderer::unlit);
}

void MeshRenderer::onEnable() {
    enlist(this);
}
void MeshRenderer::onDisable() {
    delist(this);
}

// --- Light -----------------------------------------------------------------------------------

void Light::describe(ClassBuilder<Light>& b) {
    b.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity);
}

void Light::onEnable() {
    enlist(this);
}
void Light::onDisable() {
    delist(this);
}

// --- RenderSettings --------------------------------------------------------------------------

void RenderSettings::describe(ClassBuilder<RenderSettings>& b) {
    b.field("skyMode", &RenderSettings::skyMode)
        .field("skyColor", &RenderSettings::skyColor)
        .field("horizonColor", &RenderSettings::horizonColor)
        .field("ambientColor", &RenderSettings::ambientColor)
        .field("ambientIntensity", &RenderSettings::ambientIntensity)
        .field("groundAmbientColor", &RenderSettings::groundAmbientColor)
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd);
}

void RenderSettings::onEnable() {
    enlist(this);
}
void RenderSettings::onDisable() {
    delist(this);
}

}  // namespace platform
