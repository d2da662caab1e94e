// The effects' sprites and marks: soft puffs, a flash, a spark, chips and splinters, and the
// marks a bullet, blood or a blast leaves on a surface. White (or grey) shapes in alpha, tinted
// by each particle's colour, so one sprite serves every surface. Small, and painted on first
// use, so a run that fires no shot pays nothing for them.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/FxArt.h"
#include "platform/render/TextureLibrary.h"

namespace art {

namespace {

constexpr int kSize = 64;

float hash2(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise on a grid of `cells` per side, wrapping.
float noise(float u, float v, int cells, int seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        return hash2((i % cells + cells) % cells, (j % cells + cells) % cells, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

template <class F>
platform::Bitmap paint(F&& f) {
    platform::Bitmap img(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            float grey = 1, alpha = 0;
            f(u, v, grey, alpha);
            std::uint8_t* p = img.at(x, y);
            const auto g = static_cast<std::uint8_t>(255 * std::clamp(grey, 0.0f, 1.0f));
            p[0] = p[1] = p[2] = g;
            p[3] = static_cast<std::uint8_t>(255 * std::clamp(alpha, 0.0f, 1.0f));
        }
    return img;
}

float fbm(float u, float v, int seed) {
    return 0.55f * noise(u * 0.5f + 0.5f, v * 0.5f + 0.5f, 4, seed) +
           0.3f * noise(u * 0.5f + 0.5f, v * 0.5f + 0.5f, 8, seed + 1) +
           0.15f * noise(u * 0.5f + 0.5f, v * 0.5f + 0.5f, 16, seed + 2);
}

// A soft, lumpy ball of smoke or dust: thick in the middle, a billowed edge, lighter on top.
platform::Bitmap puff() {
    return paint([](float u, float v, float& grey, float& alpha) {
        const float r = std::sqrt(u * u + v * v);
        const float edge = 0.75f + 0.3f * (fbm(u, v, 11) - 0.5f);
        const float body = std::clamp(1 - r / edge, 0.0f, 1.0f);
        alpha = body * body * (3 - 2 * body) * (0.75f + 0.35f * fbm(u * 1.7f, v * 1.7f, 5));
        grey = 0.78f + 0.22f * (-v * 0.5f + 0.5f) * (0.7f + 0.3f * fbm(u, v, 3));
    });
}

// A flame's heart: a hot round core with tongues about it.
platform::Bitmap fire() {
    return paint([](float u, float v, float& grey, float& alpha) {
        const float r = std::sqrt(u * u + v * v);
        const float a = std::atan2(v, u);
        const float tongue = 0.7f + 0.18f * std::sin(5 * a + 1.3f) + 0.1f * std::sin(9 * a) +
                             0.2f * (fbm(u, v, 21) - 0.5f);
        const float body = std::clamp(1 - r / tongue, 0.0f, 1.0f);
        alpha = std::pow(body, 0.8f);
        grey = 0.7f + 0.3f * std::clamp(1 - r * 1.4f, 0.0f, 1.0f);
    });
}

// A muzzle's flash: a white core and a four-pointed star of light.
platform::Bitmap flash() {
    return paint([](float u, float v, float& grey, float& alpha) {
        const float r = std::sqrt(u * u + v * v);
        const float a = std::atan2(v, u);
        const float star =
            std::pow(std::abs(std::cos(2 * a)), 6.0f) * std::clamp(1 - r, 0.0f, 1.0f);
        const float core = std::exp(-r * r * 14);
        alpha = std::clamp(core + star * 0.9f + 0.25f * std::exp(-r * r * 3), 0.0f, 1.0f);
        grey = 1;
    });
}

// A hot point: a spark, stretched into a streak by its particle.
platform::Bitmap spark() {
    return paint([](float u, float v, float& grey, float& alpha) {
        const float r2 = u * u * 3 + v * v;
        alpha = std::exp(-r2 * 3.5f);
        grey = 1;
    });
}

// A ragged chip: a stone fragment, a splinter or a scrap of a barrel.
platform::Bitmap chunk() {
    return paint([](float u, float v, float& grey, float& alpha) {
        const float a = std::atan2(v, u);
        const float r = std::sqrt(u * u + v * v);
        const float edge = 0.62f + 0.18f * std::sin(3 * a + 0.7f) + 0.12f * std::sin(7 * a + 2.0f);
        alpha = std::clamp((edge - r) * 14, 0.0f, 1.0f);
        grey = 0.55f + 0.45f * std::clamp(0.5f - 0.6f * (u + v), 0.0f, 1.0f);  // a lit face
    });
}

// A bullet's mark: a dark hole, a ring of broken surface, chips thrown out round it.
platform::Bitmap hole() {
    return paint([](float u, float v, float& grey, float& alpha) {
        const float r = std::sqrt(u * u + v * v);
        const float a = std::atan2(v, u);
        const float ragged = 1 + 0.25f * (fbm(u * 2, v * 2, 31) - 0.5f);
        const float hole = std::clamp((0.22f * ragged - r) * 30, 0.0f, 1.0f);
        const float ring = std::clamp(1 - std::abs(r - 0.38f * ragged) / 0.2f, 0.0f, 1.0f);
        const float rays =
            std::pow(std::max(0.0f, std::sin(7 * a + 1.1f) * std::sin(4 * a)), 3.0f) *
            std::clamp(1 - r, 0.0f, 1.0f) * (r > 0.3f ? 1.0f : 0.0f);
        alpha = std::clamp(hole + ring * 0.7f + rays * 0.5f, 0.0f, 1.0f);
        grey = hole > 0.5f ? 0.05f : 0.35f + 0.3f * ring;
    });
}

// A splash of blood thrown against a surface: a blot, runs and droplets off to one side.
platform::Bitmap splat() {
    return paint([](float u, float v, float& grey, float& alpha) {
        const float a = std::atan2(v, u);
        const float r = std::sqrt(u * u + v * v);
        float d = r - (0.42f + 0.1f * std::sin(4 * a + 0.3f) + 0.06f * std::sin(9 * a + 1.7f) +
                       0.12f * (fbm(u, v, 41) - 0.5f));
        // Drops thrown out along +x, smaller further out.
        const struct {
            float x, y, r;
        } drops[] = {{0.62f, 0.08f, 0.09f}, {0.78f, -0.12f, 0.06f}, {0.88f, 0.2f, 0.04f},
                     {0.55f, -0.4f, 0.06f}, {-0.6f, 0.45f, 0.05f},  {0.3f, 0.7f, 0.05f},
                     {0.7f, 0.5f, 0.035f},  {-0.2f, -0.72f, 0.04f}};
        for (const auto& drop : drops) d = std::min(d, std::hypot(u - drop.x, v - drop.y) - drop.r);
        alpha = std::clamp(0.5f - d * 20, 0.0f, 1.0f) * 0.95f;
        grey = 0.75f + 0.25f * std::clamp(r, 0.0f, 1.0f);
    });
}

// A blast's scorch: a soft black blot, streaked outwards.
platform::Bitmap scorch() {
    return paint([](float u, float v, float& grey, float& alpha) {
        const float r = std::sqrt(u * u + v * v);
        const float a = std::atan2(v, u);
        const float streak = 0.85f + 0.15f * std::sin(11 * a + 0.5f) * std::sin(5 * a);
        const float body = std::clamp(1 - r / (0.95f * streak), 0.0f, 1.0f);
        alpha = std::pow(body, 0.7f) * (0.7f + 0.3f * fbm(u, v, 51));
        grey = 0.1f + 0.15f * r;
    });
}

}  // namespace

void addFxTextures(platform::TextureLibrary& lib) {
    lib.addLazy("fx_puff", [] { return puff(); });
    lib.addLazy("fx_fire", [] { return fire(); });
    lib.addLazy("fx_flash", [] { return flash(); });
    lib.addLazy("fx_spark", [] { return spark(); });
    lib.addLazy("fx_chunk", [] { return chunk(); });
    lib.addLazy("fx_mark_hole", [] { return hole(); });
    lib.addLazy("fx_mark_splat", [] { return splat(); });
    lib.addLazy("fx_mark_scorch", [] { return scorch(); });
}

}  // namespace art
