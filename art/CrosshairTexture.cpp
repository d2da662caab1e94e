// The unscoped aim mark: four short light strokes around a gap and a centre dot, each with a
// dark edge so it reads over sky and over ground alike.
#include <algorithm>
#include <cmath>

#include "art/Art.h"
#include "platform/render/TextureLibrary.h"

namespace art {

namespace {

platform::Bitmap crosshair() {
    const int n = 48;
    const float c = n / 2.0f;
    platform::Bitmap img(n, n);
    // Distance to the mark: the strokes from 6 to 18 px out, 1 px half-width; the dot 1.6 px.
    auto mark = [&](float x, float y) {
        const float dx = std::abs(x - c), dy = std::abs(y - c);
        const float along = std::max(dx, dy), across = std::min(dx, dy);
        const float stroke = std::max({across - 1.0f, 6.0f - along, along - 18.0f});
        const float dot = std::hypot(x - c, y - c) - 1.6f;
        return std::min(stroke, dot);
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = mark(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float light = std::clamp(0.5f - d, 0.0f, 1.0f);        // the stroke
            const float edge = std::clamp(1.8f - d, 0.0f, 1.0f) * 0.7f;  // its dark rim
            const float a = std::max(light, edge);
            if (a <= 0) continue;
            const float v = a > 0 ? light / a : 0;
            std::uint8_t* p = img.at(x, y);
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::lround(v * 240 + (1 - v) * 10));
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    return img;
}

}  // namespace

void addCrosshairTextures(platform::TextureLibrary& lib) {
    lib.add("crosshair", crosshair());
}

}  // namespace art
