// The flight template's pictures, drawn from signed distances so edges stay soft at any size.
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

#include "art/Art.h"
#include "platform/render/TextureLibrary.h"

namespace art {

namespace {

using Shade = std::function<glm::vec4(float x, float y)>;  // x, y in 0..1, y down

// Samples shade at pixel centres, hence the + 0.5, so the picture is not shifted by half a pixel.
platform::Bitmap paint(int w, int h, const Shade& shade) {
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const glm::vec4 c =
                glm::clamp(shade((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                 (static_cast<float>(y) + 0.5f) / static_cast<float>(h)),
                           0.0f, 1.0f);
            std::uint8_t* p = b.at(x, y);
            // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128. The clamp above is what
            // keeps the value within a byte.
            for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(c[i] * 255.0f + 0.5f);
        }
    return b;
}

// Turns a signed distance into alpha: with soft = 0.02 it fades from 1 at -0.01 to 0 at 0.01, and
// the edge itself gets 0.5.
float cover(float distance, float soft) {  // inside when distance < 0
    return std::clamp(0.5f - distance / soft, 0.0f, 1.0f);
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // Clamping t stops at the end points, which rounds the stroke's caps. a and b must differ, or
    // this divides by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// A missile seen from the side, pointing right-up, on a dark round badge.
platform::Bitmap missileIcon(float length, glm::vec3 colour) {
    return paint(128, 128, [=](float x, float y) {
        const glm::vec2 p{x, y};
        const float badge = glm::length(p - glm::vec2(0.5f)) - 0.47f;
        glm::vec4 c{0.08f, 0.1f, 0.09f, 0.75f * cover(badge, 0.02f)};
        // y runs down, so b is the upper right end: length 0.62 gives a = (0.19, 0.81) and b =
        // (0.81, 0.19).
        const glm::vec2 a{0.5f - length / 2, 0.5f + length / 2},
            b{0.5f + length / 2, 0.5f - length / 2};
        const float body = segment(p, a, b) - 0.05f;
        const float fin = std::min(segment(p, a, a + glm::vec2(-0.02f, -0.14f)),
                                   segment(p, a, a + glm::vec2(0.14f, 0.02f))) -
                          0.025f;
        const float tip = glm::length(p - b) - 0.06f;
        const float shape = std::min({body, fin});
        const float k = cover(shape, 0.02f);
        c = glm::mix(c, glm::vec4(colour, 1), k);
        // The tip's circle is wider than the body (0.06 against 0.05), so multiplying by k keeps
        // the red inside the missile's outline.
        c = glm::mix(c, glm::vec4(0.9f, 0.3f, 0.2f, 1), cover(tip, 0.02f) * k);
        return c;
    });
}

platform::Bitmap logo() {
    return paint(320, 120, [](float x, float y) {
        const glm::vec2 p{x * 320 / 120, y};  // square units: height 1
        glm::vec4 c{0, 0, 0, 0};
        // Three climbing stripes behind a swept-wing jet.
        for (int i = 0; i < 3; ++i) {
            const float off = 0.18f * static_cast<float>(i);
            // Each stripe lies 0.18 higher than the last and climbs 0.35 per unit of x, since
            // smaller y is up.
            const float d = std::abs((p.y - 0.75f + off) + (p.x - 0.4f) * 0.35f) - 0.035f;
            // Opacity grows from 0 at x = 0.1 to full strength at 2.5, so the stripes fade in from
            // the left.
            const float along = std::clamp((p.x - 0.1f) / 2.4f, 0.0f, 1.0f);
            c = glm::mix(c, glm::vec4(0.95f, 0.62f - 0.12f * i, 0.2f, along * 0.9f),
                         cover(d, 0.01f));
        }
        const glm::vec2 j = p - glm::vec2(2.05f, 0.45f);
        const float fuselage = segment(j, {-0.45f, 0.12f}, {0.42f, -0.14f}) - 0.05f;
        const float wing = segment(j, {-0.05f, 0.0f}, {-0.28f, 0.32f}) - 0.04f;
        const float tail = segment(j, {-0.4f, 0.1f}, {-0.5f, -0.12f}) - 0.03f;
        const float jet = std::min({fuselage, wing, tail});
        c = glm::mix(c, glm::vec4(0.9f, 0.93f, 0.96f, 1), cover(jet, 0.012f));
        return c;
    });
}

}  // namespace

void addFlightTextures(platform::TextureLibrary& lib) {
    lib.add("flight_icon_missile", missileIcon(0.62f, {0.92f, 0.92f, 0.9f}));
    lib.add("flight_icon_rocket", missileIcon(0.42f, {0.6f, 0.68f, 0.52f}));
    lib.add("flight_logo", logo());
}

}  // namespace art
