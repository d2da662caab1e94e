// The blood under a corpse: a dark blot with a ragged edge and a few splashes beside it, as
// blood spreads on dust, not a disc. Drawn in code from fixed waves, so every run has the
// same blot; the pool's growth and darkening are the BloodSpread component's.
#include <algorithm>
#include <cmath>

#include "art/Art.h"
#include "platform/render/TextureLibrary.h"

namespace art {

namespace {

constexpr int kSize = 128;

// Distance from the blot's edge (negative inside), in pixels: a wavy main pool and three
// drops that ran off it.
float blot(float x, float y) {
    const float c = kSize * 0.5f;
    const float dx = x - c, dy = y - c;
    const float a = std::atan2(dy, dx);
    // A few waves of different length, out of step: an edge that never repeats round the pool.
    const float r = kSize * 0.34f *
                    (1 + 0.12f * std::sin(3 * a + 0.4f) + 0.08f * std::sin(5 * a + 2.1f) +
                     0.05f * std::sin(9 * a + 4.0f) + 0.03f * std::sin(14 * a + 1.3f));
    float d = std::sqrt(dx * dx + dy * dy) - r;
    const struct {
        float angle, out, radius;
    } drops[] = {{0.7f, 0.43f, 5.5f}, {2.6f, 0.41f, 4}, {4.4f, 0.44f, 3}};
    for (const auto& drop : drops) {
        const float px = c + std::cos(drop.angle) * kSize * drop.out;
        const float py = c + std::sin(drop.angle) * kSize * drop.out;
        d = std::min(d, std::hypot(x - px, y - py) - drop.radius);
    }
    return d;
}

platform::Bitmap bloodDecal() {
    platform::Bitmap img(kSize, kSize);
    const float c = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            const float cover = std::clamp(0.5f - blot(fx, fy) / 1.5f, 0.0f, 1.0f);
            // Darker and thicker where it is deepest, at the middle.
            const float depth =
                std::clamp(1 - std::hypot(fx - c, fy - c) / (kSize * 0.45f), 0.f, 1.f);
            const float shade = 0.75f + 0.25f * (1 - depth);
            std::uint8_t* p = img.at(x, y);
            p[0] = static_cast<std::uint8_t>(255 * shade);
            p[1] = static_cast<std::uint8_t>(255 * shade * 0.9f);
            p[2] = static_cast<std::uint8_t>(255 * shade * 0.9f);
            p[3] = static_cast<std::uint8_t>(255 * cover);
        }
    return img;
}

}  // namespace

void addBloodTextures(platform::TextureLibrary& lib) {
    lib.add("blood_decal", bloodDecal());
}

}  // namespace art
