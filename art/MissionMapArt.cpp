// The relief is a height field over a fine grid, coloured per vertex by height and region
// (grass, sand, rock, snow, water, the road and the dashed border), with a dark skirt so it
// reads as a model standing on a table. The pictures are signed-distance drawings with a
// one-pixel soft edge.
#include "art/MissionMapArt.h"

#include "art/Art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/MeshLibrary.h"
#include "platform/render/TextureLibrary.h"

namespace art {

namespace {

// The relief spans -20..20 in x and -13..13 in z. relief() divides it into 160 x 104 cells, which
// makes square cells of 0.25; change a size and its cell count together, since the normals use one
// step for both axes.
constexpr float kHalfX = 20, kHalfZ = 13;

// Positions are in the relief's own x and z. Moving one also moves its level pad and its tinted
// ground, as both come from placeDistance(). Places 2, 7 and 4 are also points of kRoad, so the
// road passes through them only while the two tables agree.
constexpr std::array<MapPlace, 9> kPlaces{{
    {1, -4.0f, -8.0f},
    {2, -12.0f, -2.0f},
    {3, 9.0f, -5.0f},
    {4, 11.0f, 3.0f},
    {5, -11.0f, 8.0f},
    {6, -2.0f, 6.0f},
    {7, 4.0f, 0.0f},
    {8, 4.0f, -10.0f},
    {9, 12.5f, 9.0f},
}};

// The valley road, west to east: the convoy's road through the command centre to the border.
constexpr std::array<std::pair<float, float>, 8> kRoad{{
    {-20.5f, -3.0f},
    {-12.0f, -2.0f},
    {-6.0f, 1.0f},
    {0.0f, 0.5f},
    {4.0f, 0.0f},
    {8.0f, 1.5f},
    {11.0f, 3.0f},
    {14.0f, 3.5f},
}};

// The basin reaches 0.8 beyond kLakeR, so it reshapes ground up to 2.7 from this centre.
constexpr float kLakeX = -5.5f, kLakeZ = -3.5f, kLakeR = 1.9f;

// The edges may be given in falling order: smoothstep(-6.5, -12.5, -9.5) has t = -3 / -6 = 0.5 and
// returns 0.5, growing as x falls. Equal edges would divide by zero.
float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A repeatable value in 0..1 for a lattice point, so the relief is the same on each run. The work
// is done unsigned because that arithmetic wraps by definition, negative coordinates included.
float hash(int x, int z) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float valueNoise(float x, float z) {
    // floor, not a bare cast, which would round towards zero: x = -0.3 must give cell -1 and fx =
    // 0.7, or the noise would break at the axes.
    const int x0 = static_cast<int>(std::floor(x)), z0 = static_cast<int>(std::floor(z));
    const float fx = x - static_cast<float>(x0), fz = z - static_cast<float>(z0);
    const float sx = fx * fx * (3 - 2 * fx), sz = fz * fz * (3 - 2 * fz);
    const float a = hash(x0, z0), b = hash(x0 + 1, z0), c = hash(x0, z0 + 1),
                d = hash(x0 + 1, z0 + 1);
    // Blends along x on both z rows, then between the rows. The eased weights are flat at the
    // lattice points, so cells join without a crease.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sz;
}

// Ridged noise: sharp crests, like a range seen from above.
float ridged(float x, float z) {
    float sum = 0, amp = 0.55f, freq = 0.28f;
    for (int o = 0; o < 4; ++o) {
        // Folding the noise about its middle makes the crest: a value of 0.5 gives 1, while 0 and
        // 1 both give 0. The offsets per octave keep the four lattices from lining up at the
        // origin.
        const float n = 1 - std::abs(valueNoise(x * freq + 11.3f * o, z * freq - 7.1f * o) * 2 - 1);
        sum += n * n * amp;
        amp *= 0.5f;
        freq *= 2.1f;
    }
    // The weights 0.55, 0.275, 0.1375 and 0.06875 bound the sum to 0..1.03.
    return sum;
}

float distToSegment(float px, float pz, float ax, float az, float bx, float bz) {
    const float vx = bx - ax, vz = bz - az;
    // t is the nearest point's place along the segment; the clamp holds it to the ends, which
    // gives segment() its round caps. The two ends must differ, or this divides zero by zero.
    const float t = std::clamp(((px - ax) * vx + (pz - az) * vz) / (vx * vx + vz * vz), 0.0f, 1.0f);
    const float dx = px - (ax + t * vx), dz = pz - (az + t * vz);
    return std::sqrt(dx * dx + dz * dz);
}

float roadDistance(float x, float z) {
    float d = 1e9f;
    for (size_t i = 0; i + 1 < kRoad.size(); ++i)
        d = std::min(d, distToSegment(x, z, kRoad[i].first, kRoad[i].second, kRoad[i + 1].first,
                                      kRoad[i + 1].second));
    return d;
}

// Swings between x = 12.8 and 15.2. Only the colouring uses it; the ground's height ignores the
// border.
float borderX(float z) {
    return 14.0f + 1.2f * std::sin(z * 0.35f);
}

float placeDistance(float x, float z) {
    float d = 1e9f;
    for (auto& p : kPlaces) d = std::min(d, std::hypot(x - p.x, z - p.z));
    return d;
}

// How mountainous each part of the front is: the northern range, the western range, the
// hills beyond the border, and low rolling ground elsewhere.
float mountainMask(float x, float z) {
    // The edges fall because north is -z: nothing at z = -6.5, the full range from z = -12.5 on.
    const float north = smoothstep(-6.5f, -12.5f, z);
    const float west = smoothstep(-13.5f, -19.5f, x);
    const float east = smoothstep(14.5f, 19.0f, x) * 0.8f;
    // Between 0.05 and 0.45, so the low ground still rolls. The clamp below takes up the excess
    // where hills add to a full range.
    const float hills = 0.25f + 0.2f * std::sin(x * 0.31f + 1.0f) * std::cos(z * 0.27f);
    return std::clamp(std::max({north, west, east}) + hills, 0.0f, 1.0f);
}

// A product, so both conditions must hold: fully desert only where x is at most -6 and z at least
// 5.5, which takes in place 5.
float desertMask(float x, float z) {
    return smoothstep(-2.0f, -6.0f, x) * smoothstep(2.5f, 5.5f, z);
}

struct Rgb {
    float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Layers are laid in order, each over the last, so the road, the pads and the border stay visible
// on sand, rock or snow. slope is 1 minus the normal's y: 0 on level ground, about 0.29 at 45
// degrees.
Rgb groundColour(float x, float z, float h, float slope) {
    const Rgb grass{0.35f, 0.47f, 0.26f}, grassDark{0.27f, 0.38f, 0.21f}, sand{0.80f, 0.68f, 0.45f},
        earth{0.50f, 0.42f, 0.31f}, rock{0.52f, 0.50f, 0.47f}, snow{0.93f, 0.94f, 0.95f},
        water{0.22f, 0.42f, 0.58f}, road{0.66f, 0.58f, 0.44f}, pad{0.55f, 0.52f, 0.40f},
        border{0.78f, 0.20f, 0.14f};
    // Only the lake goes below zero in missionMapHeight(), so height alone marks water. Returning
    // here keeps the later layers off it.
    if (h < -0.05f) return water;
    const float patch = valueNoise(x * 0.9f, z * 0.9f);
    Rgb c = mix(grassDark, grass, patch);
    c = mix(c, sand, desertMask(x, z) * (0.8f + 0.2f * patch));
    c = mix(c, earth, smoothstep(0.6f, 1.4f, h));
    c = mix(c, rock, smoothstep(1.6f, 2.4f, h) * 0.9f + smoothstep(0.5f, 0.9f, slope) * 0.3f);
    c = mix(c, snow, smoothstep(2.6f, 3.1f, h));
    c = mix(c, road, 1 - smoothstep(0.22f, 0.42f, roadDistance(x, z)));
    c = mix(c, pad, (1 - smoothstep(0.85f, 1.15f, placeDistance(x, z))) * 0.7f);
    // The pattern repeats about every 2.4 units of z; the -0.2 threshold paints some 56% of it, so
    // dashes are a little longer than gaps.
    const float dash = std::sin(z * 2.6f) > -0.2f ? 1.0f : 0.0f;
    c = mix(c, border, (1 - smoothstep(0.1f, 0.24f, std::abs(x - borderX(z)))) * dash);
    return c;
}

platform::Mesh relief() {
    platform::MeshBuilder b;
    const int cellsX = 160, cellsZ = 104;
    b.grid({2 * kHalfX, 2 * kHalfZ}, cellsX, cellsZ);
    platform::Mesh& m = b.mesh();
    const float step = 2 * kHalfX / static_cast<float>(cellsX);
    // This loop must finish before the skirt is added: it reshapes and recolours all vertices in
    // the mesh, and would lift the skirt's lower edge to the ground.
    for (auto& v : m.vertices) {
        const float x = v.position.x, z = v.position.z;
        const float h = missionMapHeight(x, z);
        v.position.y = h;
        // Central differences over one cell either side. At the rim they sample outside the model,
        // which works because the height is defined for any x and z.
        const float hx = missionMapHeight(x + step, z) - missionMapHeight(x - step, z);
        const float hz = missionMapHeight(x, z + step) - missionMapHeight(x, z - step);
        v.normal = glm::normalize(glm::vec3(-hx, 2 * step, -hz));
        const Rgb c = groundColour(x, z, h, 1 - v.normal.y);
        v.color = platform::packColor(c.r, c.g, c.b);
    }
    // The skirt: each edge of the model drops to the table.
    b.color(0.16f, 0.13f, 0.10f);
    // Below the lake bed's -0.12, so the skirt hangs down from the rim wherever it starts.
    const float bottom = -1.2f;
    // Pass a and c from left to right as seen from outside the model; that winds both triangles
    // counter-clockwise to the viewer. This is why the north and east calls below name their ends
    // in reverse.
    auto edge = [&](glm::vec3 a, glm::vec3 c) {
        const glm::vec3 ab{a.x, bottom, a.z}, cb{c.x, bottom, c.z};
        b.triangle(a, ab, cb).triangle(a, cb, c);
    };
    const int sides = 80;
    for (int i = 0; i < sides; ++i) {
        const float t0 = static_cast<float>(i) / sides, t1 = static_cast<float>(i + 1) / sides;
        const float x0 = -kHalfX + 2 * kHalfX * t0, x1 = -kHalfX + 2 * kHalfX * t1;
        const float z0 = -kHalfZ + 2 * kHalfZ * t0, z1 = -kHalfZ + 2 * kHalfZ * t1;
        // South (+z) and north (-z) faces, east (+x) and west (-x) faces, all facing out.
        edge({x0, missionMapHeight(x0, kHalfZ), kHalfZ},
             {x1, missionMapHeight(x1, kHalfZ), kHalfZ});
        edge({x1, missionMapHeight(x1, -kHalfZ), -kHalfZ},
             {x0, missionMapHeight(x0, -kHalfZ), -kHalfZ});
        edge({kHalfX, missionMapHeight(kHalfX, z1), z1},
             {kHalfX, missionMapHeight(kHalfX, z0), z0});
        edge({-kHalfX, missionMapHeight(-kHalfX, z0), z0},
             {-kHalfX, missionMapHeight(-kHalfX, z1), z1});
    }
    return b.build();
}

// A flat annulus in XZ at y = 0, seen from above and below.
platform::Mesh ring(float inner, float outer, int sides) {
    platform::MeshBuilder b;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 i0{inner * std::cos(a0), 0, inner * std::sin(a0)},
            o0{outer * std::cos(a0), 0, outer * std::sin(a0)},
            i1{inner * std::cos(a1), 0, inner * std::sin(a1)},
            o1{outer * std::cos(a1), 0, outer * std::sin(a1)};
        b.triangle(i0, o1, o0).triangle(i0, i1, o1);
        // The same two triangles wound the other way, for the view from below. With inner = 0, as
        // for the disc, i0 and i1 coincide, so one triangle of each pair has no area and the other
        // fills the slice.
        b.triangle(i0, o0, o1).triangle(i0, o1, i1);
    }
    return b.build();
}

// A map pin: a thin post with a round head, white so the renderer's colour tints it.
platform::Mesh pin() {
    platform::MeshBuilder b;
    b.color(1, 1, 1);
    // Centred at half its height, so the foot is at y = 0 and the pin can be placed straight on
    // the ground. The head reaches down to 0.76 and hides the post's top at 0.84.
    b.place({0, 0.42f, 0}).cylinder(0.035f, 0.07f, 0.84f, 10);
    b.place({0, 0.98f, 0}).sphere(0.22f, 14, 10);
    b.color(0.2f, 0.2f, 0.2f);
    b.place({0, 0.02f, 0}).cylinder(0.16f, 0.16f, 0.04f, 14);
    return b.build();
}

// A padlock standing upright, for the places not yet open.
platform::Mesh padlock() {
    platform::MeshBuilder b;
    b.color(0.85f, 0.86f, 0.88f);
    // Ten boxes, 20 degrees apart on a radius of 0.11, lie about 0.038 from each other; at 0.045
    // wide they overlap into one shackle.
    const int parts = 9;
    for (int i = 0; i <= parts; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / parts;
        b.place({0.11f * std::cos(a), 0.3f + 0.11f * std::sin(a), 0}, {0, 0, 0})
            .box({0.045f, 0.045f, 0.045f});
    }
    b.color(1, 1, 1);
    b.place({0, 0.17f, 0}).box({0.32f, 0.26f, 0.12f});
    b.color(0.15f, 0.15f, 0.15f);
    // The body's front is at z = 0.06 and this plate reaches 0.067, so the keyhole stands just
    // proud and does not flicker against it.
    b.place({0, 0.17f, 0.062f}).box({0.05f, 0.1f, 0.01f});
    return b.build();
}

// --- Pictures --------------------------------------------------------------------------

struct C {
    // Components run 0..1 and are not premultiplied by alpha; a colour given as three values is
    // opaque.
    float r, g, b, a = 1;
};

void blend(std::uint8_t* p, C c, float cover) {
    cover = std::clamp(cover, 0.0f, 1.0f) * c.a;
    // The usual "over" blend for straight alpha. Both alphas are taken before the pixel is
    // written, as the colour channels need the old one. White at half cover on opaque black gives
    // oa = 1 and channels of 128.
    const float da = p[3] / 255.0f, oa = cover + da * (1 - cover);
    auto m = [&](std::uint8_t dst, float src) {
        // The division undoes the alpha weighting; the test avoids 0 / 0 where both the paint and
        // the pixel are fully clear.
        const float v = oa > 0 ? (src * cover + dst / 255.0f * da * (1 - cover)) / oa : 0;
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
    };
    p[0] = m(p[0], c.r);
    p[1] = m(p[1], c.g);
    p[2] = m(p[2], c.b);
    p[3] = static_cast<std::uint8_t>(std::clamp(oa, 0.0f, 1.0f) * 255 + 0.5f);
}

// Paints colour c wherever sdf(x, y) < 0, with a one-pixel soft edge.
template <class F>
void paint(platform::Bitmap& img, C c, F&& sdf) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Sampled at the pixel's centre. Cover is 0.5 - d: none at d = 0.5, half on the
            // outline, full from d = -0.5 inwards, where blend() clamps it.
            const float d = sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (d < 0.5f) blend(img.at(x, y), c, 0.5f - d);
        }
}

float circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
float segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    return distToSegment(x, y, ax, ay, bx, by) - r;
}
// Measured from an inner rectangle shrunk by r, then grown back by r. r may be at most half the
// shorter side; the soldier's helmet, 18 high with r = 9, is just at that limit.
float roundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    const float qx = std::abs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r);
    const float qy = std::abs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}

platform::Bitmap magnifier() {
    platform::Bitmap img(128, 128);
    const C dark{0.05f, 0.06f, 0.05f, 0.85f}, gold{1.0f, 0.8f, 0.32f},
        glass{0.75f, 0.88f, 1.0f, 0.35f};
    paint(img, dark, [](float x, float y) { return circle(x, y, 64, 64, 62); });
    paint(img, gold, [](float x, float y) { return segment(x, y, 72, 72, 100, 100, 9); });
    // abs() of a circle's distance, less 6, leaves a band 6 to each side of the outline: radius 19
    // to 31. The glass, of radius 19, fills it exactly.
    paint(img, gold, [](float x, float y) { return std::abs(circle(x, y, 56, 56, 25)) - 6; });
    paint(img, glass, [](float x, float y) { return circle(x, y, 56, 56, 19); });
    // A plus in the glass: this picture opens larger.
    paint(img, gold, [](float x, float y) { return segment(x, y, 46, 56, 66, 56, 3); });
    paint(img, gold, [](float x, float y) { return segment(x, y, 56, 46, 56, 66, 3); });
    return img;
}

platform::Bitmap closeButton() {
    platform::Bitmap img(128, 128);
    // Centred 2 px lower and 4 px larger than the red disc, so it shows mostly below, as a shadow.
    paint(img, {0.05f, 0.05f, 0.05f, 0.6f},
          [](float x, float y) { return circle(x, y, 64, 66, 60); });
    paint(img, {0.78f, 0.2f, 0.15f}, [](float x, float y) { return circle(x, y, 64, 64, 56); });
    paint(img, {1.0f, 0.82f, 0.4f},
          [](float x, float y) { return std::abs(circle(x, y, 64, 64, 54)) - 3; });
    const C white{1, 1, 1};
    paint(img, white, [](float x, float y) { return segment(x, y, 42, 42, 86, 86, 8); });
    paint(img, white, [](float x, float y) { return segment(x, y, 86, 42, 42, 86, 8); });
    return img;
}

// A soldier kneeling with his rifle, in silhouette.
platform::Bitmap soldier() {
    platform::Bitmap img(256, 256);
    const C body{0.10f, 0.13f, 0.09f}, rim{1.0f, 0.78f, 0.3f, 0.9f};
    // The smallest distance joins the parts into one outline, so overlaps leave no seams.
    auto shape = [](float x, float y) {
        float d = circle(x, y, 118, 58, 22);                     // head
        d = std::min(d, roundRect(x, y, 92, 34, 146, 52, 9));    // helmet
        d = std::min(d, roundRect(x, y, 88, 82, 150, 170, 20));  // torso
        d = std::min(d, segment(x, y, 100, 165, 70, 215, 18));   // thigh
        d = std::min(d, segment(x, y, 70, 215, 70, 248, 16));    // shin
        d = std::min(d, segment(x, y, 140, 165, 176, 200, 18));  // knee
        d = std::min(d, segment(x, y, 176, 200, 176, 248, 15));  // shin
        d = std::min(d, segment(x, y, 60, 104, 250, 96, 6));     // rifle
        d = std::min(d, segment(x, y, 120, 100, 196, 110, 12));  // arm
        d = std::min(d, roundRect(x, y, 60, 98, 100, 122, 6));   // stock
        d = std::min(d, segment(x, y, 178, 88, 208, 88, 6));     // scope
        return d;
    };
    // Subtracting 3 grows the whole figure by 3 px. Painted first, it remains as a rim round the
    // body laid over it.
    paint(img, rim, [&](float x, float y) { return shape(x, y) - 3; });
    paint(img, body, shape);
    return img;
}

platform::Bitmap glow() {
    platform::Bitmap img(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) - 127.5f, static_cast<float>(y) - 127.5f) / 128;
            // Without the clamp the square would rise again in the corners: there 1 - d is about
            // -0.41, which would give an alpha near 42 instead of 0.
            const float a = std::pow(std::clamp(1 - d, 0.0f, 1.0f), 2.0f);
            auto* p = img.at(x, y);
            // The colour is the same in clear pixels too, so filtering the texture brings no dark
            // fringe into the fade.
            p[0] = 255;
            p[1] = 214;
            p[2] = 110;
            p[3] = static_cast<std::uint8_t>(a * 255);
        }
    return img;
}

platform::Bitmap dot() {
    platform::Bitmap img(64, 64);
    paint(img, {1, 1, 1}, [](float x, float y) { return circle(x, y, 32, 32, 28); });
    return img;
}

}  // namespace

// The reference is to a constant table that lasts as long as the program, so callers may keep it.
const std::array<MapPlace, 9>& missionMapPlaces() {
    return kPlaces;
}

// The one source of the ground's height: relief() uses it for vertices, normals and the skirt's
// top, so they agree. The order matters: the road and pads flatten the finished hills, and the
// lake is cut last.
float missionMapHeight(float x, float z) {
    const float mask = mountainMask(x, z);
    float h = ridged(x, z) * (0.25f + 3.4f * mask * mask);
    // Dunes in the desert: long, low ripples instead of crests.
    const float desert = desertMask(x, z);
    // Full desert keeps a fifth of the ridges and adds dunes of 0 to 0.24.
    h = h * (1 - 0.8f * desert) + desert * 0.12f * (1 + std::sin(x * 1.3f + z * 0.6f));
    // The road keeps to the valley floor; the places stand on level pads.
    h *= smoothstep(0.3f, 2.2f, roadDistance(x, z));
    // Zero within 1.1 of a place, untouched beyond 2.6.
    h *= smoothstep(1.1f, 2.6f, placeDistance(x, z));
    const float lake = std::hypot(x - kLakeX, z - kLakeZ);
    // The test is needed because the cap below levels off at 0.38 and would flatten the mountains
    // if applied everywhere. The bed is -0.12 out to 1.6 from the centre and crosses zero near
    // 1.86; min() means the basin only lowers ground.
    if (lake < kLakeR + 0.8f)
        h = std::min(h, -0.12f + 0.5f * smoothstep(kLakeR - 0.3f, kLakeR + 0.8f, lake));
    return h;
}

void addMissionMapMeshes(platform::MeshLibrary& lib) {
    lib.add("map_relief", relief());
    lib.add("map_pin", pin());
    // The outer radius is 1 here and for the disc, so a scale applied to either is its radius.
    lib.add("map_ring", ring(0.78f, 1.0f, 48));
    lib.add("map_disc", ring(0.0f, 1.0f, 48));
    lib.add("map_lock", padlock());
}

void addMissionMapTextures(platform::TextureLibrary& lib) {
    lib.add("map_magnifier", magnifier());
    lib.add("map_close", closeButton());
    lib.add("map_soldier", soldier());
    lib.add("map_glow", glow());
    lib.add("map_dot", dot());
}

}  // namespace art
