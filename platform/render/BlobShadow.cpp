/*
 * Works out where a soft ground shadow lies and how strong it is, and paints the round texture it
 * is drawn with. Enabling the component records the heights of that moment and adds it to the
 * render registry; place() then measures the climb since those heights to fade the patch, and
 * builds its matrix.
 */
#include "platform/render/BlobShadow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/TextureLibrary.h"

namespace platform {

void BlobShadow::describe(ClassBuilder<BlobShadow>& b) {
    b.field("size", &BlobShadow::size)
        .field("offset", &BlobShadow::offset)
        .field("opacity", &BlobShadow::opacity)
        .field("follow", &BlobShadow::follow)
        .field("fadeHeight", &BlobShadow::fadeHeight)
        .field("liftOff", &BlobShadow::liftOff)
        .field("lift", &BlobShadow::lift);
}

void BlobShadow::onEnable() {
    startHeight_ = transform().position().y;
    // An empty `follow` at this moment leaves restHeight_ as it was, so it has to be set before
    // enabling for the climb to be measured from its resting height.
    if (const GameObject* f = follow.get())
        restHeight_ = f->transform().position().y - transform().position().y;
    if (auto* r = world().service<RenderRegistry>()) r->add(this);
}

void BlobShadow::onDisable() {
    if (auto* r = world().service<RenderRegistry>()) r->remove(this);
}

bool BlobShadow::place(glm::vec4 rows[3], float& alpha) const {
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    // Flat on the ground, turned with the object about the vertical only.
    glm::vec3 ahead = t.forward();
    ahead.y = 0;
    const float len = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
    // Looking straight up or down leaves no horizontal direction; -z stands in, which avoids a
    // division by zero.
    ahead = len > 1e-4f ? ahead / len : glm::vec3(0, 0, -1);
    const glm::vec3 right{-ahead.z, 0, ahead.x};
    glm::vec3 centre = origin + right * offset.x - ahead * offset.y;
    alpha = std::clamp(opacity, 0.0f, 1.0f);
    if (const GameObject* f = follow.get()) {
        const glm::vec3 p = f->transform().position();
        centre.x = p.x;
        centre.z = p.z;
        // With restHeight_ 1, the origin at 0 and the followed object at 1.75, the climb is 0.75,
        // and a fadeHeight of 1.5 halves the opacity.
        const float lift = p.y - origin.y - restHeight_;
        if (fadeHeight > 0) alpha *= std::clamp(1.0f - lift / fadeHeight, 0.0f, 1.0f);
    } else if (liftOff && fadeHeight > 0) {
        alpha *= std::clamp(1.0f - (origin.y - startHeight_) / fadeHeight, 0.0f, 1.0f);
    }
    if (alpha <= 0.004f || size.x <= 0 || size.y <= 0) return false;
    // The unit plane's x across, z along (its -z ahead, as the object's), y up.
    const glm::vec3 x = right * size.x, z = -ahead * size.y;
    centre.y = (liftOff ? startHeight_ : origin.y) + lift;
    rows[0] = {x.x, 0, z.x, centre.x};
    rows[1] = {x.y, 1, z.y, centre.y};
    rows[2] = {x.z, 0, z.z, centre.z};
    return true;
}

Bitmap paintBlobShadow(int size) {
    Bitmap b(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Dense under the middle, a long soft rim: smoothstep from the rim inwards.
            const float t = std::clamp((1.0f - r) / 0.75f, 0.0f, 1.0f);
            // The inner quarter of the radius is solid; at r = 0.625, t and a are both 0.5, stored
            // as 128.
            const float a = t * t * (3 - 2 * t);
            std::uint8_t* p = b.at(x, y);
            p[0] = p[1] = p[2] = 0;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    return b;
}

}  // namespace platform
