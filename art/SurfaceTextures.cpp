// The surfaces of the world, four to a texture: each channel is one surface's grain in grey,
// 0.5 on average, which the layered shading multiplies into the vertex colour by the vertex's
// weights (so one texture read gives every surface, and the mesh keeps its colours).
//   surface_ground  R grass, G dirt, B sand, A rock
//   surface_walls   R plaster, G brick, B concrete, A corrugated metal
//   surface_props   R planks, G sacking, B stone blocks, A metal plate
// 128 x 128, seamless, painted on first use from lattice noise that wraps at the edge.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "art/Art.h"
#include "platform/render/TextureLibrary.h"

namespace art {

using namespace platform;

namespace {

constexpr int kSize = 128;

std::uint32_t hash(int x, int y, int seed) {
    auto h = static_cast<std::uint32_t>(x) * 374761393u +
             static_cast<std::uint32_t>(y) * 668265263u +
             static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float random01(int x, int y, int seed) {
    return static_cast<float>(hash(x, y, seed) & 0xffffu) / 65535.0f;
}

// Value noise on a lattice of `cells` a side that wraps round the texture; u, v in 0..1.
float noise(float u, float v, int cells, int seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        return random01(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// A few octaves, 0..1 around 0.5.
float fbm(float u, float v, int cells, int seed, int octaves = 3) {
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise(u, v, cells << o, seed + o * 17);
        weight += amp;
        amp *= 0.5f;
    }
    return sum / weight;
}

float band(float x, float width) {  // 1 inside a line of the given width round 0 (periodic 1)
    const float d = std::abs(x - std::round(x));
    return std::clamp(1 - d / width, 0.0f, 1.0f);
}

// --- the ground ------------------------------------------------------------------------------

float grass(float u, float v) {
    // Clumps, and short blades as fine streaks across the clumps.
    const float clump = fbm(u, v, 8, 1);
    const float blades = noise(u * 1.0f, v, 64, 2) * 0.6f + noise(u, v, 32, 3) * 0.4f;
    return 0.28f + 0.3f * clump + 0.42f * blades * blades;
}
float dirt(float u, float v) {
    float d = 0.38f + 0.3f * fbm(u, v, 6, 11);
    // Pebbles: bright specks with a dark rim.
    const float p = noise(u, v, 48, 12);
    if (p > 0.78f) d += (p - 0.78f) * 2.4f;
    if (p < 0.12f) d -= (0.12f - p) * 1.6f;
    return d;
}
float sand(float u, float v) {
    // Wind ripples, bent by a slow noise, and a fine grain.
    const float bend = fbm(u, v, 4, 21) * 2.0f;
    const float ripple = 0.5f + 0.5f * std::sin((v * 14.0f + bend) * 6.2831853f);
    return 0.36f + 0.08f * ripple + 0.2f * noise(u, v, 64, 22) + 0.18f * fbm(u, v, 8, 23);
}
float rock(float u, float v) {
    // Strata, broken by cracks where the noise crosses its middle.
    const float n = fbm(u, v, 4, 31, 4);
    const float strata = 0.5f + 0.5f * std::sin((v * 6.0f + n * 1.5f) * 6.2831853f);
    const float crack = std::clamp(1 - std::abs(fbm(u, v, 8, 32) - 0.5f) * 28.0f, 0.0f, 1.0f);
    return 0.3f + 0.25f * n + 0.2f * strata + 0.12f * noise(u, v, 64, 33) - 0.3f * crack;
}

// --- walls -----------------------------------------------------------------------------------

float plaster(float u, float v) {
    // Trowelled patches and stains, a fine sand grain.
    return 0.42f + 0.22f * fbm(u, v, 4, 41) + 0.14f * noise(u, v, 64, 42);
}
float brick(float u, float v) {
    // 16 courses of 8 bricks across a repeat, each course offset by half a brick, mortar
    // lines dark; each brick its own shade.
    const float rows = 16, cols = 8;
    const float y = v * rows;
    const int row = static_cast<int>(std::floor(y));
    const float x = u * cols + (row % 2 ? 0.5f : 0.0f);
    const int col = static_cast<int>(std::floor(x));
    const float mortar = std::max(band(y, 0.1f), band(x, 0.05f));
    const float shade = 0.42f + 0.22f * random01(col % 8, row, 43);
    const float b = shade + 0.1f * noise(u, v, 64, 44);
    return b * (1 - mortar) + (0.72f + 0.1f * noise(u, v, 32, 45)) * mortar;
}
float concrete(float u, float v) {
    // Cast panels (the form's seams), speckle and a few pits.
    const float seams = std::max(band(u * 2, 0.012f), band(v * 2, 0.012f));
    const float p = noise(u, v, 64, 52);
    float c = 0.44f + 0.14f * fbm(u, v, 8, 51) + 0.1f * p - 0.25f * seams;
    if (p < 0.08f) c -= 0.15f;
    return c;
}
float corrugated(float u, float v) {
    // Ribs across U (16 a repeat), rust streaks running down.
    const float rib = 0.5f + 0.5f * std::sin(u * 16 * 6.2831853f);
    const float rust = fbm(u * 0.5f, v, 8, 61);
    return 0.3f + 0.38f * rib + 0.2f * (rust - 0.5f) + 0.06f * noise(u, v, 64, 62);
}

// --- props -----------------------------------------------------------------------------------

float planks(float u, float v) {
    // Six boards across V, gaps dark, grain along U, each board its own shade.
    const float y = v * 6;
    const int board = static_cast<int>(std::floor(y));
    const float gap = band(y, 0.06f);
    const float grain = noise(u, v * 6 + static_cast<float>(board) * 0.37f, 16, 71);
    const float streaks = noise(u * 0.25f, v, 64, 72);
    const float w = 0.38f + 0.2f * random01(board % 6, 0, 73) + 0.16f * grain + 0.14f * streaks;
    return w * (1 - 0.85f * gap);
}
float sacking(float u, float v) {
    // A coarse weave and the sacks' seams.
    const float weave =
        0.5f + 0.25f * std::sin(u * 96 * 6.2831853f) * std::sin(v * 96 * 6.2831853f);
    const float seams = std::max(band(u * 4, 0.02f), band(v * 8, 0.03f));
    return 0.38f + 0.18f * weave + 0.16f * fbm(u, v, 8, 81) - 0.2f * seams;
}
float stone(float u, float v) {
    // Blocks of uneven length in four courses, joints dark, faces rough.
    const float y = v * 4;
    const int row = static_cast<int>(std::floor(y));
    const float x = u * 3 + 0.37f * static_cast<float>(row);
    const int col = static_cast<int>(std::floor(x));
    const float joint = std::max(band(y, 0.05f), band(x, 0.04f));
    const float face = 0.4f + 0.18f * random01(col % 3, row, 91) + 0.18f * fbm(u, v, 16, 92);
    return face * (1 - 0.7f * joint);
}
float plate(float u, float v) {
    // Painted plate: panel seams, rivets along them, scuffs.
    const float seams = std::max(band(u * 2, 0.01f), band(v * 2, 0.01f));
    const float rx = u * 2 - std::round(u * 2), ry = v * 16 - std::round(v * 16);
    const float rivet = std::abs(rx) < 0.03f && std::abs(ry) < 0.2f ? 1.0f : 0.0f;
    return 0.46f + 0.12f * fbm(u, v, 8, 101) - 0.22f * seams + 0.2f * rivet;
}

// Each channel painted, then set to average 0.5 with the given spread (its standard
// deviation), so a grain darkens and lightens its surface by as much as it was meant to and
// never shifts its colour as a whole.
template <class R, class G, class B, class A>
Bitmap paintLayers(R r, G g, B b, A a, glm::vec4 spread) {
    const int n = kSize * kSize;
    std::vector<float> v[4];
    for (auto& c : v) c.resize(static_cast<size_t>(n));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize;
            const float w = (static_cast<float>(y) + 0.5f) / kSize;
            const auto i = static_cast<size_t>(y * kSize + x);
            v[0][i] = r(u, w), v[1][i] = g(u, w), v[2][i] = b(u, w), v[3][i] = a(u, w);
        }
    Bitmap img(kSize, kSize);
    for (int c = 0; c < 4; ++c) {
        double sum = 0, sq = 0;
        for (float x : v[c]) sum += x, sq += static_cast<double>(x) * x;
        const double mean = sum / n, sd = std::sqrt(std::max(sq / n - mean * mean, 1e-8));
        const float k = spread[c] / static_cast<float>(sd);
        for (int i = 0; i < n; ++i) {
            const float x = 0.5f + (v[c][static_cast<size_t>(i)] - static_cast<float>(mean)) * k;
            img.rgba[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)] =
                static_cast<std::uint8_t>(std::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    return img;
}

}  // namespace

void addSurfaceTextures(TextureLibrary& lib) {
    lib.addLazy("surface_ground", [] {
        return paintLayers(grass, dirt, sand, rock, {0.13f, 0.12f, 0.07f, 0.15f});
    });
    lib.addLazy("surface_walls", [] {
        return paintLayers(plaster, brick, concrete, corrugated, {0.07f, 0.14f, 0.09f, 0.16f});
    });
    lib.addLazy("surface_props", [] {
        return paintLayers(planks, sacking, stone, plate, {0.15f, 0.1f, 0.13f, 0.09f});
    });
}

}  // namespace art
