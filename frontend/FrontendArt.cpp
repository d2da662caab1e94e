// Drawn as signed distance fields with a one-pixel soft edge, over gradients and layered
// value-noise ridges, so every picture stays clean at the size the screens draw it.
#include "frontend/FrontendArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "art/FxArt.h"
#include "frontend/MapPictures.h"
#include "platform/core/World.h"
#include "platform/render/ModelShot.h"
#include "platform/render/TextureLibrary.h"

namespace frontend {

namespace {

using Image = platform::Bitmap;

// Channels run from 0 to 1, and the colour is straight, not multiplied by its alpha. Because a
// defaults to 1, a three-number brace such as {1, 1, 1} means an opaque colour.
struct C {
    float r, g, b, a = 1;
};

// Linear in each channel, alpha included. t is not clamped, so a value outside 0 to 1 would run
// past the two colours; gradient keeps it inside.
C mix(C a, C b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

using Sdf = std::function<float(float, float)>;

// Source-over compositing onto a straight-alpha pixel. c.a is not read here: paint multiplies it
// into cover first, and any new caller must do the same. Half cover of white over opaque black
// gives oa = 1 and a mid grey; over a fully transparent pixel it gives pure white with alpha 0.5.
void blend(std::uint8_t* p, C c, float cover) {
    const float da = p[3] / 255.0f, oa = cover + da * (1 - cover);
    auto m = [&](std::uint8_t dst, float src) {
        // The weighted sum is divided by the new alpha because the pixel stores unmultiplied
        // colour; without it soft edges over transparency would darken. The test on oa avoids 0 /
        // 0 when both the pixel and the cover are empty.
        float v = oa > 0 ? (src * cover + dst / 255.0f * da * (1 - cover)) / oa : 0;
        // The clamp keeps the conversion to a byte in range, and adding 0.5 rounds to the nearest
        // value instead of cutting down, so 0.5 becomes 128.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
    };
    p[0] = m(p[0], c.r);
    p[1] = m(p[1], c.g);
    p[2] = m(p[2], c.b);
    p[3] = static_cast<std::uint8_t>(std::clamp(oa, 0.0f, 1.0f) * 255 + 0.5f);
}

// Shapes are distance bounds that change by at most one a pixel, so an 8x8 block whose centre
// is farther than the block's half-diagonal from the edge is all out (skipped) or all in
// (filled without asking each pixel). `exact` shapes (the noisy hills) are asked everywhere.
void paint(Image& img, C c, const Sdf& sdf, bool exact = false) {
    constexpr int B = 8;
    // The exact value is about 5.657. It is rounded up so that the whole-block decisions below err
    // towards asking the pixels.
    constexpr float halfDiagonal = 5.66f;  // B * sqrt(2) / 2
    for (int by = 0; by < img.height; by += B)
        for (int bx = 0; bx < img.width; bx += B) {
            // Trims the last blocks when a side is no multiple of 8: at a height of 233 the bottom
            // row of blocks covers one line, 232. The centre below is still that of the full
            // block, which keeps the half-diagonal bound valid for the trimmed part.
            const int ex = std::min(bx + B, img.width), ey = std::min(by + B, img.height);
            if (!exact) {
                const float d = sdf(bx + B / 2.0f, by + B / 2.0f);
                // The half pixel is the soft edge's reach. With d at 6.16 or more, no pixel centre
                // in the block can come nearer than 0.5 outside, where cover is already 0.
                if (d - halfDiagonal >= 0.5f) continue;
                // The mirror case: at -6.16 or less each pixel centre is at least half a pixel
                // inside, so the cover is exactly c.a and the shape need not be called again.
                if (d + halfDiagonal <= -0.5f) {
                    for (int y = by; y < ey; ++y)
                        for (int x = bx; x < ex; ++x) blend(img.at(x, y), c, c.a);
                    continue;
                }
            }
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x) {
                    // Sampled at the pixel's centre, the distance turns into cover across one
                    // pixel: -0.5 or less is full, 0 is half, 0.5 or more is none. The colour's
                    // own alpha then scales it.
                    float cover = std::clamp(0.5f - sdf(x + 0.5f, y + 0.5f), 0.0f, 1.0f) * c.a;
                    if (cover > 0) blend(img.at(x, y), c, cover);
                }
        }
}

// Vertical gradient over the whole image (top to bottom).
void gradient(Image& img, C top, C bottom) {
    // Writes the pixels outright, alpha included, instead of blending, so it has to come before
    // the shapes painted over it.
    for (int y = 0; y < img.height; ++y) {
        // Dividing by height - 1 makes the last row reach the bottom colour exactly: in a 288-row
        // picture row 287 gives t = 1. The max keeps a one-row image from dividing by zero.
        C c = mix(top, bottom,
                  static_cast<float>(y) / static_cast<float>(std::max(1, img.height - 1)));
        for (int x = 0; x < img.width; ++x) {
            auto* p = img.at(x, y);
            // There is no clamp before the conversion to a byte, so the gradient's colours must
            // themselves lie within 0 to 1.
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = static_cast<std::uint8_t>(c.a * 255);
        }
    }
}

// Distance to a rectangle shrunk by r on each side, less r, which rounds the corners. For (2, 2,
// 254, 254, 26) the shrunk half-width is 100; at x = 254, y = 128 qx is 26 and qy is -100, so the
// result is 26 - 26 = 0, right on the edge.
Sdf roundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2 - r,
              hy = (y1 - y0) / 2 - r;
        float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        // The root measures points outside the shrunk rectangle and is 0 within it; the min term
        // measures depth inside and is 0 outside. So one of the two carries the distance and their
        // sum is continuous across the border.
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}
Sdf rect(float x0, float y0, float x1, float y1) {
    return roundRect(x0, y0, x1, y1, 0);
}
Sdf circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
// The band is centred on radius r, half of w to either side: radius 60 with width 3 covers 58.5 to
// 61.5.
Sdf ring(float cx, float cy, float r, float w) {
    return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - w / 2; };
}
// Shape a with b taken out: negating b swaps its inside and outside, and max keeps the overlap.
// Both functions are copied into the result, so it may outlive the arguments.
Sdf cut(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
// A convex polygon, its points in either winding.
Sdf polygon(std::vector<std::pair<float, float>> pts) {
    // Twice the signed area by the shoelace sum; only its sign is used, to learn the winding. The
    // triangle (100, 64), (178, 116), (100, 168) gives 208 + 18304 - 10400 = 8112, so outward is
    // -1.
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        auto [ax, ay] = pts[i];
        auto [bx, by] = pts[(i + 1) % pts.size()];
        area += ax * by - bx * ay;
    }
    const float outward =
        area > 0 ? -1.0f : 1.0f;  // (-ey, ex) points inwards when area > 0 (y down)
    return [pts, outward](float x, float y) {
        // Starts far below any real distance, so the first edge replaces it.
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto [ax, ay] = pts[i];
            auto [bx, by] = pts[(i + 1) % pts.size()];
            // The floor on the length prevents a division by zero if two neighbouring points
            // coincide. Such an edge then yields 0, which would hold the cover at a half at best,
            // so points should not repeat.
            float ex = bx - ax, ey = by - ay, len = std::max(std::hypot(ex, ey), 1e-6f);
            // Signed distance to the edge's line, positive on the outer side; the largest over the
            // edges is kept, which makes the shape the overlap of their half-planes. For the
            // triangle above, the left edge at (128, 116) gives 28 * 104 / 104 * -1 = -28, inside
            // by 28. Off a corner this understates the true distance, which paint's block test
            // tolerates.
            d = std::max(d, ((x - ax) * -ey + (y - ay) * ex) / len * outward);
        }
        return d;
    };
}

// A repeatable pseudo-random number from 0 to 1: the same x and seed give the same value, so the
// pictures come out alike on each run. The arithmetic is unsigned because it relies on wrapping,
// which would be undefined for signed integers.
float hash(int x, int seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(seed) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h ^ (h >> 16)) / 4294967295.0f;
}
// Value noise: a random height at each whole number, joined by a smooth curve. floor, not a plain
// cast, keeps negative x continuous through 0.
float noise1(float x, int seed) {
    int i = static_cast<int>(std::floor(x));
    // u eases in and out with zero slope at both ends, so neighbouring cells meet without a kink:
    // f = 0.25 gives 0.0625 * 2.5 = 0.156, and f = 0.5 gives 0.5.
    float f = x - static_cast<float>(i), u = f * f * (3 - 2 * f);
    return hash(i, seed) * (1 - u) + hash(i + 1, seed) * u;
}
// Three octaves, each finer and fainter. The weights add up to 1, so the result stays within 0 to
// 1 and hills can rely on that for its height; the shifted seeds keep the octaves from repeating
// one another.
float ridge(float x, int seed) {
    return noise1(x, seed) * 0.6f + noise1(x * 2.3f, seed + 7) * 0.3f +
           noise1(x * 5.1f, seed + 13) * 0.1f;
}

// A band of hills: everything below base - amp * ridge(x) is filled.
void hills(Image& img, C c, float base, float amp, float freq, int seed) {
    // Dividing x by the width makes freq the number of coarse noise cells across the picture,
    // whatever its size. The crest lies between base - amp and base: a base of 178.6 with an amp
    // of 86.4 keeps it between about 92 and 179.
    const float W = static_cast<float>(img.width);
    paint(
        img, c, [=](float x, float y) { return (base - amp * ridge(x / W * freq, seed)) - y; },
        true);
}

// Position, brightness and size draw on four neighbouring seeds so that they don't move together.
// Alpha runs from 0.4 to 1 and the radius from 0.6 to 1.6 pixels. A star depends on its index
// alone, so raising count adds stars and leaves the earlier ones in place.
void stars(Image& img, int count, int seed, float maxY) {
    for (int i = 0; i < count; ++i) {
        float x = hash(i, seed) * img.width, y = hash(i, seed + 1) * maxY;
        paint(img, {1, 1, 0.9f, 0.4f + 0.6f * hash(i, seed + 2)},
              circle(x, y, 0.6f + hash(i, seed + 3)));
    }
}

// A five-pointed star, one point up.
Sdf starShape(float cx, float cy, float R) {
    // The point is folded by mirror lines until a single edge, from an upper tip to the notch
    // beside it, stands for the ten edges of the star.
    return [=](float x, float y) {
        // The numbers are the cosine and the negated sine of 36 degrees; k1 and k2 are the unit
        // normals of the two mirror lines.
        const float k1x = 0.809016994f, k1y = -0.587785252f, k2x = -k1x, k2y = k1y;
        float px = std::abs(x - cx), py = -(y - cy);  // y up from here
        // A positive projection means the point is on the far side of the mirror; taking away
        // twice that amount reflects it. The max leaves points already on the near side where they
        // are.
        float d1 = std::max(k1x * px + k1y * py, 0.0f);
        px -= 2 * d1 * k1x;
        py -= 2 * d1 * k1y;
        float d2 = std::max(k2x * px + k2y * py, 0.0f);
        px -= 2 * d2 * k2x;
        py -= 2 * d2 * k2y;
        // The second fold can carry the point across the vertical axis, so it is mirrored once
        // more; then the origin moves to the tip.
        px = std::abs(px);
        py -= R;
        // The radius of the notches as a share of R. The edge runs from the tip along (bax, bay) *
        // R and ends at 0.45 R from the centre; a smaller value makes thinner points.
        const float rf = 0.45f;
        const float bax = rf * -k1y, bay = rf * k1x - 1;
        // The nearest place along the edge, measured in units of R and clamped so that it stays
        // between tip and notch.
        const float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0f, R);
        const float dx = px - bax * h, dy = py - bay * h;
        // The sign tells which side of the edge the point is on. At the star's centre px is 0 and
        // py is -R, so side is -R * bax, negative, and the distance comes out as inside.
        const float side = py * bax - px * bay;
        return std::hypot(dx, dy) * (side > 0 ? 1.0f : -1.0f);
    };
}

// --- Buttons and panels -------------------------------------------------------------------

Image button(int w, int h, C top, C bottom, C rim) {
    Image img(w, h);
    const float r = h * 0.28f;
    Image fill(w, h);
    gradient(fill, top, bottom);
    // The inset of two pixels leaves room for the soft edge inside the image.
    auto shape = roundRect(2, 2, w - 2.0f, h - 2.0f, r);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float cover = std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            const auto* s = fill.at(x, y);
            if (cover > 0) blend(img.at(x, y), {s[0] / 255.f, s[1] / 255.f, s[2] / 255.f}, cover);
        }
    // Turns the shape into an outline: the band covers distances from -4 to 0, four pixels lying
    // just inside the edge.
    paint(img, rim, [=](float x, float y) { return std::abs(shape(x, y) + 2) - 2; });
    paint(img, {1, 1, 1, 0.16f}, roundRect(8, 6, w - 8.0f, h * 0.45f, r * 0.7f));  // gloss
    return img;
}

// The fill's own alpha is ignored in favour of the alpha argument, while the rim's is kept. The
// rim covers distances from -4.5 to -1.5, so a thin line of fill shows outside it.
Image panel(C fill, C rim, float alpha) {
    Image img(256, 256);
    auto shape = roundRect(2, 2, 254, 254, 26);
    paint(img, {fill.r, fill.g, fill.b, alpha}, shape);
    paint(img, rim, [=](float x, float y) { return std::abs(shape(x, y) + 3) - 1.5f; });
    return img;
}

// Hands the side length to draw as a float, so that the drawings can be written as fractions of it
// and hold at another size.
Image icon(int n, const std::function<void(Image&, float)>& draw) {
    Image img(n, n);
    draw(img, static_cast<float>(n));
    return img;
}

// The box and the horn overlap between 0.3 and 0.34 of the side; if they merely touched, their two
// soft edges would leave a faint seam.
void speaker(Image& img, float s, C c) {
    paint(img, c, rect(s * 0.18f, s * 0.38f, s * 0.34f, s * 0.62f));
    paint(img, c,
          polygon({{s * 0.3f, s * 0.38f},
                   {s * 0.52f, s * 0.2f},
                   {s * 0.52f, s * 0.8f},
                   {s * 0.3f, s * 0.62f}}));
}

void note(Image& img, float s, C c) {
    paint(img, c, circle(s * 0.33f, s * 0.7f, s * 0.11f));
    paint(img, c, circle(s * 0.67f, s * 0.62f, s * 0.11f));
    paint(img, c, rect(s * 0.4f, s * 0.22f, s * 0.45f, s * 0.7f));
    paint(img, c, rect(s * 0.74f, s * 0.16f, s * 0.79f, s * 0.62f));
    paint(img, c,
          polygon({{s * 0.4f, s * 0.22f},
                   {s * 0.79f, s * 0.14f},
                   {s * 0.79f, s * 0.25f},
                   {s * 0.4f, s * 0.33f}}));
}

// Measures from a centre right of the middle. a and b are the distances to the two diagonals, the
// nearer one making an arm, and the outer max clips the arms to a square. At a side of 128 the
// arms are about 7.7 pixels thick in a square of about 33.
void cross(Image& img, float s, C c) {
    paint(img, c, [=](float x, float y) {
        float u = (x - s * 0.78f), v = (y - s * 0.5f);
        float a = std::abs(u + v) / 1.414f, b = std::abs(u - v) / 1.414f;
        return std::max(std::min(a, b) - s * 0.03f, std::max(std::abs(u), std::abs(v)) - s * 0.13f);
    });
}

// Two rings around the icon's centre, of radius 0.18 and 0.3 of the side; the last max keeps the
// part right of 0.58, which leaves arcs beside the speaker's horn.
void waves(Image& img, float s, C c) {
    paint(img, c, [=](float x, float y) {
        float d = std::hypot(x - s * 0.5f, y - s * 0.5f);
        float arc = std::min(std::abs(d - s * 0.18f), std::abs(d - s * 0.3f)) - s * 0.03f;
        return std::max(arc, s * 0.58f - x);
    });
}

// --- Scenes -------------------------------------------------------------------------------

struct Palette {
    C skyTop, skyBottom, far, mid, near;
    bool night;
};

// x is the middle and h the height of the legs alone. The cabin and the roof add 0.32 h, so h = 90
// stands about 119 pixels tall.
void tower(Image& img, float x, float base, float h, C c) {
    paint(img, c, rect(x - h * 0.05f, base - h, x - h * 0.03f, base));
    paint(img, c, rect(x + h * 0.03f, base - h, x + h * 0.05f, base));
    paint(img, c, rect(x - h * 0.12f, base - h - h * 0.18f, x + h * 0.12f, base - h));
    paint(img, c,
          polygon({{x - h * 0.15f, base - h - h * 0.18f},
                   {x, base - h - h * 0.32f},
                   {x + h * 0.15f, base - h - h * 0.18f}}));
}

// Here x is the left wall, not the middle. The walls are 0.6 w high, the roof peaks at w, and the
// eaves stick out 0.08 w on either side; the snow of mission 8 repeats these proportions as plain
// numbers.
void house(Image& img, float x, float base, float w, C c) {
    paint(img, c, rect(x, base - w * 0.6f, x + w, base));
    paint(img, c,
          polygon({{x - w * 0.08f, base - w * 0.6f},
                   {x + w * 0.5f, base - w * 1.0f},
                   {x + w * 1.08f, base - w * 0.6f}}));
}

void truck(Image& img, float x, float base, float w, C c) {
    paint(img, c, roundRect(x, base - w * 0.42f, x + w * 0.68f, base - w * 0.1f, 2));
    paint(img, c, roundRect(x + w * 0.7f, base - w * 0.32f, x + w, base - w * 0.1f, 3));
    for (float wx : {0.15f, 0.5f, 0.85f})
        paint(img, c, circle(x + w * wx, base - w * 0.08f, w * 0.09f));
}

void tent(Image& img, float x, float base, float w, C c) {
    paint(img, c, polygon({{x, base}, {x + w * 0.5f, base - w * 0.55f}, {x + w, base}}));
}

// x is the middle of the body and base the ground under the feet. The rifle reaches 0.45 h to the
// right, so the figure needs more room on that side.
void soldier(Image& img, float x, float base, float h, C c) {
    paint(img, c, circle(x, base - h * 0.9f, h * 0.09f));
    paint(img, c,
          roundRect(x - h * 0.1f, base - h * 0.8f, x + h * 0.1f, base - h * 0.42f, h * 0.04f));
    paint(img, c, rect(x - h * 0.09f, base - h * 0.44f, x - h * 0.02f, base));
    paint(img, c, rect(x + h * 0.02f, base - h * 0.44f, x + h * 0.09f, base));
    paint(img, c, rect(x + h * 0.05f, base - h * 0.7f, x + h * 0.45f, base - h * 0.66f));
}

// x and y are the cabin's top left corner, not a point on the ground. The rotor starts 0.25 w to
// the left of x and the tail ends at x + w.
void heli(Image& img, float x, float y, float w, C c) {
    paint(img, c, roundRect(x, y, x + w * 0.45f, y + w * 0.2f, w * 0.09f));
    paint(img, c, rect(x + w * 0.4f, y + w * 0.06f, x + w, y + w * 0.1f));
    paint(img, c, rect(x - w * 0.25f, y - w * 0.05f, x + w * 0.7f, y - w * 0.03f));
    paint(img, c, rect(x + w * 0.2f, y - w * 0.04f, x + w * 0.24f, y));
    paint(img, c, rect(x + w * 0.93f, y - w * 0.02f, x + w * 0.97f, y + w * 0.16f));
}

// Painted from back to front: sky, sun or stars, two bands of hills, the mission's own scene, a
// foreground band and the frame. Later paint covers earlier, so the order of the calls is the
// depth of the picture.
Image missionPicture(int n) {
    const int W = 512, H = 288;
    Image img(W, H);
    const Palette pals[9] = {
        {{0.36f, 0.55f, 0.78f},
         {0.93f, 0.78f, 0.55f},
         {0.45f, 0.55f, 0.6f},
         {0.26f, 0.38f, 0.25f},
         {0.13f, 0.2f, 0.12f},
         false},
        {{0.55f, 0.62f, 0.7f},
         {0.86f, 0.8f, 0.7f},
         {0.55f, 0.55f, 0.55f},
         {0.42f, 0.4f, 0.32f},
         {0.22f, 0.2f, 0.16f},
         false},
        {{0.85f, 0.45f, 0.25f},
         {0.98f, 0.8f, 0.5f},
         {0.6f, 0.4f, 0.35f},
         {0.38f, 0.3f, 0.22f},
         {0.16f, 0.12f, 0.1f},
         false},
        {{0.2f, 0.3f, 0.45f},
         {0.68f, 0.72f, 0.74f},
         {0.42f, 0.48f, 0.52f},
         {0.3f, 0.34f, 0.3f},
         {0.12f, 0.15f, 0.13f},
         false},
        {{0.55f, 0.72f, 0.9f},
         {0.98f, 0.9f, 0.7f},
         {0.86f, 0.7f, 0.48f},
         {0.78f, 0.6f, 0.38f},
         {0.55f, 0.4f, 0.24f},
         false},
        {{0.03f, 0.04f, 0.12f},
         {0.22f, 0.12f, 0.25f},
         {0.12f, 0.1f, 0.18f},
         {0.08f, 0.07f, 0.12f},
         {0.03f, 0.03f, 0.05f},
         true},
        {{0.25f, 0.28f, 0.32f},
         {0.62f, 0.58f, 0.52f},
         {0.4f, 0.4f, 0.42f},
         {0.28f, 0.28f, 0.28f},
         {0.12f, 0.12f, 0.12f},
         false},
        {{0.6f, 0.72f, 0.86f},
         {0.92f, 0.95f, 0.98f},
         {0.78f, 0.84f, 0.9f},
         {0.86f, 0.9f, 0.94f},
         {0.5f, 0.55f, 0.6f},
         false},
        {{0.9f, 0.4f, 0.2f},
         {0.4f, 0.12f, 0.1f},
         {0.35f, 0.18f, 0.15f},
         {0.22f, 0.12f, 0.1f},
         {0.08f, 0.05f, 0.05f},
         false},
    };
    // n must be 1 to 9. The table is read before the switch, so its default case is no protection
    // against another number.
    const Palette& p = pals[n - 1];
    gradient(img, p.skyTop, p.skyBottom);
    // The sixth palette is the night one. By day the sun moves right and grows with n: at 1 it
    // stands at 0.27 of the width with radius 21, at 9 at 0.83 with radius 29.
    if (p.night)
        stars(img, 140, n * 31, H * 0.6f);
    else
        paint(img, {1, 0.95f, 0.8f, 0.85f}, circle(W * (0.2f + 0.07f * n), H * 0.28f, 20 + n));
    hills(img, p.far, H * 0.62f, H * 0.3f, 3.0f, n * 11);
    hills(img, p.mid, H * 0.78f, H * 0.18f, 4.5f, n * 17 + 3);
    const C sil = p.near;
    const float base = H * 0.86f;
    switch (n) {
        case 1:
            tower(img, W * 0.7f, base - 4, 90, sil);
            paint(img, sil, rect(W * 0.45f, base - 30, W * 0.95f, base - 26));
            for (float x = W * 0.45f; x < W * 0.95f; x += 22)
                paint(img, sil, rect(x, base - 34, x + 3, base));
            soldier(img, W * 0.55f, base, 40, sil);
            break;
        case 2:
            paint(img, {0.3f, 0.28f, 0.25f}, rect(0, base - 8, W, base + 6));
            // The row just fits: the last truck starts at 61.4 + 354 = 415.4 and ends at 511.4 of
            // 512 pixels. Another truck or a wider step would run off the picture.
            for (int i = 0; i < 4; ++i) truck(img, W * 0.12f + i * 118.0f, base, 96, sil);
            break;
        case 3:
            for (int i = 0; i < 5; ++i)
                house(img, W * 0.08f + i * 92.0f, base, 56 + (i % 2) * 14.0f, sil);
            soldier(img, W * 0.83f, base, 42, sil);
            break;
        case 4:
            for (float x = 0; x < W; x += 26) paint(img, sil, rect(x, base - 46, x + 4, base));
            for (float y : {base - 42, base - 28, base - 14}) paint(img, sil, rect(0, y, W, y + 2));
            for (int i = 0; i < 6; ++i) soldier(img, W * 0.15f + i * 62.0f, base + 6, 36, sil);
            break;
        case 5:
            hills(img, p.near, base + 6, 26, 2.0f, 77);
            // Tents and truck bring their own darker colours because sil is the colour of the sand
            // just painted behind them, against which they would vanish.
            for (int i = 0; i < 3; ++i)
                tent(img, W * 0.2f + i * 120.0f, base - 4, 80, {0.3f, 0.26f, 0.16f});
            truck(img, W * 0.74f, base - 4, 110, {0.28f, 0.24f, 0.16f});
            break;
        case 6:
            hills(img, p.near, base + 8, 14, 2.0f, 5);
            for (int i = 0; i < 9; ++i) {
                float x = W * 0.08f + i * 52.0f;
                // A small bright disc, followed by a wide faint one at the same place, reads as a
                // lamp with its glow.
                paint(img, {1, 0.85f, 0.3f, 0.9f},
                      circle(x, H * 0.52f + std::sin(i * 1.3f) * 8, 4));
                paint(img, {1, 0.8f, 0.3f, 0.15f},
                      circle(x, H * 0.52f + std::sin(i * 1.3f) * 8, 14));
            }
            paint(img, {1, 0.8f, 0.3f, 0.6f}, [=](float x, float y) {
                // The wire follows the lamps' own curve: at x = 0.08 W + 52 i the sine's argument
                // is 1.3 i, as in the loop above. The step of 52, the 1.3 and the height of 8 must
                // change in both places, or the lamps leave the wire.
                return std::abs(y - (H * 0.52f + std::sin((x - W * 0.08f) / 52 * 1.3f) * 8)) - 0.8f;
            });
            for (int i = 0; i < 4; ++i) {
                float x = W * 0.18f + i * 100.0f;
                paint(img, sil, rect(x, base - 70, x + 3, base));
                paint(img, {0.7f, 0.12f, 0.1f},
                      polygon({{x + 3, base - 70}, {x + 34, base - 62}, {x + 3, base - 54}}));
            }
            break;
        case 7:
            paint(img, sil, rect(W * 0.2f, base - 70, W * 0.5f, base));
            paint(img, sil, rect(W * 0.52f, base - 100, W * 0.66f, base));
            paint(img, sil, rect(W * 0.68f, base - 56, W * 0.9f, base));
            paint(img, sil, rect(W * 0.58f, base - 150, W * 0.59f + 1, base - 100));
            paint(img, {1, 0.2f, 0.1f}, circle(W * 0.585f, base - 152, 3));
            paint(img, {0.35f, 0.35f, 0.3f}, circle(W * 0.35f, base - 78, 16));
            for (int i = 0; i < 6; ++i)
                paint(
                    img, {0.95f, 0.85f, 0.5f, 0.8f},
                    rect(W * 0.23f + i * 22.0f, base - 56, W * 0.23f + i * 22.0f + 10, base - 46));
            break;
        case 8:
            for (int i = 0; i < 4; ++i)
                house(img, W * 0.1f + i * 110.0f, base, 60, {0.3f, 0.3f, 0.34f});
            // Snow laid exactly over the roofs: for a house 60 wide the walls end 36 above base,
            // the ridge is at 60, and the eaves stick out 4.8, here 5. A new width or spacing
            // above needs new numbers here.
            for (int i = 0; i < 4; ++i)
                paint(img, {0.95f, 0.97f, 1},
                      polygon({{W * 0.1f + i * 110.0f - 5, base - 36},
                               {W * 0.1f + i * 110.0f + 30, base - 60},
                               {W * 0.1f + i * 110.0f + 65, base - 36}}));
            for (int i = 0; i < 60; ++i)
                paint(img, {1, 1, 1, 0.7f}, circle(hash(i, 8) * W, hash(i, 9) * H, 1.2f));
            break;
        case 9:
            heli(img, W * 0.55f, H * 0.3f, 130, {0.1f, 0.06f, 0.05f});
            paint(img, sil, rect(W * 0.15f, base - 40, W * 0.3f, base));
            soldier(img, W * 0.4f, base, 44, sil);
            soldier(img, W * 0.47f, base, 44, sil);
            break;
        default:
            break;
    }
    // Comes after the scene so that it hides what reaches below the ground line. Its highest
    // possible crest, 0.96 H - 0.1 H, is 0.86 H, the same as base, so it cannot rise in front of
    // the figures.
    hills(img, p.near, H * 0.96f, H * 0.1f, 6.0f, n * 23 + 9);
    // A thin frame, so the picture reads as a photograph on the board.
    const Sdf outer = rect(0, 0, W, H), inner = rect(6, 6, W - 6.0f, H - 6.0f);
    // The outer rectangle less the inner one leaves a border six pixels wide; painted last, it
    // lies over the scene's edges.
    paint(img, {0.95f, 0.92f, 0.85f},
          [=](float x, float y) { return std::max(outer(x, y), -inner(x, y)); });
    return img;
}

Image splashArt() {
    const int W = 1024, H = 576;
    Image img(W, H);
    gradient(img, {0.1f, 0.12f, 0.22f}, {0.95f, 0.5f, 0.22f});
    paint(img, {1, 0.8f, 0.45f, 0.9f}, circle(W * 0.68f, H * 0.58f, 90));
    // The halo, nearly twice as wide and very faint, shares the sun's centre. The reticle further
    // down repeats that centre too, so the three have to move together.
    paint(img, {1, 0.85f, 0.5f, 0.12f}, circle(W * 0.68f, H * 0.58f, 170));
    hills(img, {0.35f, 0.2f, 0.22f}, H * 0.7f, H * 0.28f, 3.0f, 3);
    hills(img, {0.2f, 0.12f, 0.14f}, H * 0.84f, H * 0.2f, 4.0f, 4);
    hills(img, {0.07f, 0.05f, 0.06f}, H * 0.97f, H * 0.12f, 6.0f, 5);
    // The sniper on the ridge, prone behind his rifle.
    const C s{0.04f, 0.03f, 0.04f};
    const float bx = W * 0.2f, by = H * 0.8f;
    paint(img, s, roundRect(bx, by - 26, bx + 150, by, 12));
    paint(img, s, circle(bx + 160, by - 24, 16));
    paint(img, s, rect(bx + 150, by - 36, bx + 330, by - 30));
    paint(img, s, roundRect(bx + 190, by - 50, bx + 250, by - 38, 5));
    paint(img, s, rect(bx + 290, by - 30, bx + 294, by - 6));
    // A reticle over the sun.
    paint(img, {0.05f, 0.05f, 0.05f, 0.85f}, ring(W * 0.68f, H * 0.58f, 60, 3));
    // The hairs reach 80 pixels from the centre, past the ring's outer edge at 61.5.
    paint(img, {0.05f, 0.05f, 0.05f, 0.85f},
          rect(W * 0.68f - 1, H * 0.58f - 80, W * 0.68f + 1, H * 0.58f + 80));
    paint(img, {0.05f, 0.05f, 0.05f, 0.85f},
          rect(W * 0.68f - 80, H * 0.58f - 1, W * 0.68f + 80, H * 0.58f + 1));
    return img;
}

Image menuBackground() {
    const int W = 1024, H = 576;
    Image img(W, H);
    gradient(img, {0.03f, 0.05f, 0.08f}, {0.16f, 0.22f, 0.2f});
    stars(img, 220, 99, H * 0.55f);
    paint(img, {0.9f, 0.92f, 0.85f, 0.9f}, circle(W * 0.8f, H * 0.2f, 30));
    // Makes the moon a crescent: a slightly smaller disc, shifted right and up, covers most of it.
    // Its colour is close to the gradient's at that height, so a change of sky needs a change
    // here.
    paint(img, {0.04f, 0.06f, 0.09f}, circle(W * 0.8f + 10, H * 0.2f - 6, 27));
    hills(img, {0.1f, 0.14f, 0.14f}, H * 0.72f, H * 0.25f, 3.0f, 41);
    hills(img, {0.06f, 0.09f, 0.08f}, H * 0.86f, H * 0.18f, 4.5f, 42);
    for (int i = 0; i < 5; ++i)
        house(img, W * 0.55f + i * 48.0f, H * 0.8f, 34, {0.04f, 0.06f, 0.05f});
    // One lit window for each house, so the start, the step of 48 and the ground line are those of
    // the loop above.
    for (int i = 0; i < 5; ++i)
        paint(img, {1, 0.8f, 0.4f, 0.8f},
              rect(W * 0.55f + i * 48.0f + 12, H * 0.8f - 14, W * 0.55f + i * 48.0f + 20,
                   H * 0.8f - 7));
    tower(img, W * 0.45f, H * 0.8f, 80, {0.04f, 0.06f, 0.05f});
    hills(img, {0.02f, 0.03f, 0.03f}, H * 1.0f, H * 0.1f, 7.0f, 43);
    return img;
}

Image publisherLogo() {
    Image img(512, 512);
    const float c = 256;
    // A hexagon with a corner radius of 216, then a dark one of 186 on top, which leaves the first
    // as a border. The 187 and 161 are those radii times the cosine of 30 degrees.
    paint(img, {0.96f, 0.62f, 0.12f},
          polygon(
              {{c, 40}, {c + 187, 148}, {c + 187, 364}, {c, 472}, {c - 187, 364}, {c - 187, 148}}));
    paint(img, {0.1f, 0.1f, 0.12f},
          polygon(
              {{c, 70}, {c + 161, 163}, {c + 161, 349}, {c, 442}, {c - 161, 349}, {c - 161, 163}}));
    // The P: a stem and a bowl.
    paint(img, {0.96f, 0.62f, 0.12f}, roundRect(c - 80, 140, c - 36, 380, 8));
    // The bowl is a rounded shape with a smaller one cut out. Its left side starts beneath the
    // stem and the hole begins where the stem ends, so the two join without a gap.
    paint(img, {0.96f, 0.62f, 0.12f},
          cut(roundRect(c - 70, 140, c + 90, 290, 70), roundRect(c - 36, 180, c + 46, 250, 35)));
    return img;
}

// --- Store items --------------------------------------------------------------------------

// Square like every store picture (the plane is a unit quad); the rifle lies across the middle.
Image rifle(int tier) {
    // tier must be 0 to 4, since it indexes the five body colours.
    const int W = 576, H = 576;
    Image img(W, H);
    const C body[5] = {{0.28f, 0.22f, 0.16f},
                       {0.3f, 0.33f, 0.24f},
                       {0.22f, 0.24f, 0.28f},
                       {0.16f, 0.16f, 0.17f},
                       {0.62f, 0.5f, 0.3f}};
    const C metal{0.1f, 0.1f, 0.11f}, glint{0.55f, 0.6f, 0.65f};
    const C b = body[tier];
    // Better rifles grow longer: the barrel goes from 150 at tier 0 to 206 at tier 4, the scope
    // from 110 to 158. At tier 4 the muzzle brake ends at 300 + 206 + 32 = 538, still within the
    // 576 of the picture.
    const float barrel = 150 + tier * 14.0f, scopeLen = 110 + tier * 12.0f, y = H / 2.0f;
    // Stock and grip.
    paint(img, b,
          polygon({{30, y - 8},
                   {170, y - 16},
                   {190, y + 10},
                   {150, y + 22},
                   {60, y + 40},
                   {24, y + 42}}));
    paint(img, b, polygon({{170, y + 4}, {196, y + 4}, {186, y + 52}, {164, y + 52}}));
    if (tier >= 3) paint(img, metal, rect(36, y + 10, 120, y + 14));  // cheek rest rail
    // Receiver, magazine and barrel.
    paint(img, metal, roundRect(170, y - 18, 300, y + 8, 4));
    paint(img, metal, roundRect(222, y + 6, 252, y + 40 + tier * 3.0f, 3));
    paint(img, metal, rect(300, y - 10, 300 + barrel, y - 2));
    paint(img, metal,
          roundRect(300 + barrel - 4, y - 13, 300 + barrel + 16 + tier * 4.0f, y + 1,
                    3));                                                    // muzzle brake
    paint(img, b, roundRect(296, y - 16, 300 + barrel * 0.55f, y + 6, 5));  // fore-end
    // Bipod on the better rifles.
    if (tier >= 2) {
        // Two legs spreading from the same point halfway along the barrel, so they move forward as
        // the barrel grows.
        paint(img, metal,
              polygon({{300 + barrel * 0.5f, y + 4},
                       {306 + barrel * 0.5f, y + 4},
                       {290 + barrel * 0.5f, y + 70},
                       {284 + barrel * 0.5f, y + 70}}));
        paint(img, metal,
              polygon({{300 + barrel * 0.5f, y + 4},
                       {306 + barrel * 0.5f, y + 4},
                       {326 + barrel * 0.5f, y + 70},
                       {320 + barrel * 0.5f, y + 70}}));
    }
    // Scope.
    paint(img, metal, rect(214, y - 30, 222, y - 18));
    paint(img, metal, rect(214 + scopeLen * 0.7f, y - 30, 222 + scopeLen * 0.7f, y - 18));
    paint(img, metal, roundRect(190, y - 46, 200 + scopeLen, y - 28, 8));
    paint(img, metal, roundRect(186 + scopeLen, y - 52, 214 + scopeLen, y - 22, 6));
    paint(img, glint, roundRect(198, y - 44, 190 + scopeLen, y - 41, 2));
    paint(img, glint, rect(176, y - 14, 296, y - 12));
    return img;
}

// tier must be 0 to 4, as for rifle. It picks the colour and also shows as the number of bars and
// the size of the star.
Image armour(int tier) {
    const int n = 256;
    Image img(n, n);
    const C colours[5] = {{0.42f, 0.45f, 0.3f},
                          {0.35f, 0.4f, 0.28f},
                          {0.45f, 0.38f, 0.26f},
                          {0.2f, 0.24f, 0.3f},
                          {0.12f, 0.12f, 0.14f}};
    const C c = colours[tier], dark{c.r * 0.6f, c.g * 0.6f, c.b * 0.6f};
    paint(img, c,
          polygon({{70, 40},
                   {104, 40},
                   {128, 66},
                   {152, 40},
                   {186, 40},
                   {212, 80},
                   {204, 220},
                   {52, 220},
                   {44, 80}}));
    paint(img, dark, cut(roundRect(40, 30, 216, 100, 30), roundRect(96, 20, 160, 80, 30)));
    // One bar more than the tier. At tier 4 the fifth bar ends at 132 + 72 = 204, above the vest's
    // lower edge at 220.
    for (int i = 0; i <= tier; ++i)
        paint(img, dark, roundRect(70, 120 + i * 18.0f, 186, 132 + i * 18.0f, 4));
    paint(img, {0.85f, 0.8f, 0.4f}, starShape(128, 98, 12 + tier * 1.5f));
    return img;
}

Image kitPack(int size) {
    Image img(256, 256);
    const int boxes = size == 0 ? 1 : size == 1 ? 2 : 3;
    // Runs from the rearmost box to the front one, so nearer boxes cover those behind. Each box
    // back is shifted 22 right and 18 up; the third starts at (84, 34) and ends, border included,
    // at 237 of 256.
    for (int i = boxes - 1; i >= 0; --i) {
        float ox = 40 + i * 22.0f, oy = 70 - i * 18.0f;
        paint(img, {0.55f, 0.1f, 0.1f}, roundRect(ox - 3, oy - 3, ox + 153, oy + 123, 16));
        paint(img, {0.92f, 0.92f, 0.9f}, roundRect(ox, oy, ox + 150, oy + 120, 14));
        paint(img, {0.8f, 0.12f, 0.12f}, rect(ox + 62, oy + 24, ox + 88, oy + 96));
        paint(img, {0.8f, 0.12f, 0.12f}, rect(ox + 39, oy + 47, ox + 111, oy + 73));
        paint(img, {0.4f, 0.4f, 0.4f}, roundRect(ox + 55, oy - 14, ox + 95, oy + 2, 6));
    }
    return img;
}

Image ammoPack(int size) {
    Image img(256, 256);
    paint(img, {0.22f, 0.26f, 0.16f}, roundRect(30, 120, 226, 226, 10));
    paint(img, {0.3f, 0.35f, 0.22f}, roundRect(30, 120, 226, 140, 6));
    // 4, 6 or 8 rounds for sizes 0 to 2.
    const int rounds = 4 + size * 2;
    for (int i = 0; i < rounds; ++i) {
        // Dividing by rounds - 1 spreads them from end to end whatever their number: the first
        // starts at 40 and the last at 200, ending at 216, inside the box's 30 to 226.
        float x = 48 + i * (160.0f / static_cast<float>(rounds - 1)) - 8;
        paint(img, {0.78f, 0.58f, 0.25f}, roundRect(x, 56, x + 16, 124, 3));
        paint(img, {0.55f, 0.36f, 0.2f}, [=](float px, float py) {
            return polygon({{x, 58}, {x + 8, 30}, {x + 16, 58}})(px, py);
        });
        paint(img, {0.6f, 0.45f, 0.2f}, rect(x, 112, x + 16, 116));
    }
    paint(img, {0.9f, 0.85f, 0.6f}, rect(60, 170, 196, 178));
    return img;
}

// Pictures shown on quads in the scene are stored bottom row first: the renderer samples a
// quad's texture with v running up from the bottom row. Pictures for the UI keep the usual
// top-down rows.
Image forQuad(Image img) {
    // Bytes in a row, at four to a pixel.
    const size_t row = static_cast<size_t>(img.width) * 4;
    // Stops at half the height, because going on would swap the rows back again. With an odd
    // height the middle row stays where it is.
    for (int y = 0; y < img.height / 2; ++y)
        std::swap_ranges(
            img.rgba.begin() + static_cast<long>(row * static_cast<size_t>(y)),
            img.rgba.begin() + static_cast<long>(row * static_cast<size_t>(y + 1)),
            img.rgba.begin() + static_cast<long>(row * static_cast<size_t>(img.height - 1 - y)));
    return img;
}

}  // namespace

// Registers the pictures under the names the screens ask for. addLazy is handed a function that
// paints later, so those functions hold copies of what they need, whereas add takes a finished
// picture. A name ending in _quad, or meant for the scene, goes through forQuad.
void addFrontendTextures(platform::TextureLibrary& lib) {
    // The big painted pictures are made when first shown: a run straight into a mission
    // never pays for them.
    lib.addLazy("fe_publisher_logo", [=] { return publisherLogo(); });
    lib.addLazy("fe_splash_art", [] { return splashArt(); });
    lib.addLazy("fe_menu_bg", [] { return menuBackground(); });
    lib.addLazy("fe_menu_bg_quad", [] { return forQuad(menuBackground()); });
    for (int n = 1; n <= 9; ++n) {
        // the map's panel (a canvas), and the selection screen's picture
        lib.addLazy("fe_mission_ui_" + std::to_string(n), [n] { return missionPicture(n); });
        lib.addLazy("fe_mission_" + std::to_string(n), [n] { return forQuad(missionPicture(n)); });
    }
    // The store's items are rendered from their models, lit, once each when first shown;
    // with nothing to render with (headless), the flat paintings stand in.
    auto item = [&lib](art::StoreItem what, int tier, Image (*painted)(int)) {
        // Runs after this function has returned: what, tier and painted are copied, while lib
        // refers to the caller's library, which therefore has to exist for as long as the function
        // may be called.
        return [&lib, what, tier, painted] {
            Image shot;
            // Both ways go through forQuad, so the rendered and the painted picture end up the
            // same way round.
            if (lib.renderShot(art::storeShot(what, tier), shot)) return forQuad(std::move(shot));
            return forQuad(painted(tier));
        };
    };
    // Five tiers, matching the five colours that rifle and armour index; a sixth would need a
    // colour in both tables.
    for (int t = 0; t < 5; ++t) {
        lib.addLazy("fe_rifle_" + std::to_string(t), item(art::StoreItem::Rifle, t, rifle));
        lib.addLazy("fe_armour_" + std::to_string(t), item(art::StoreItem::Armour, t, armour));
    }
    for (int s = 0; s < 3; ++s) {
        lib.addLazy("fe_kit_" + std::to_string(s), item(art::StoreItem::Kit, s, kitPack));
        lib.addLazy("fe_ammo_" + std::to_string(s), item(art::StoreItem::Ammo, s, ammoPack));
    }
    // The painted packs again, unflipped because these are for the UI: one box for the kit and six
    // rounds for the ammunition.
    lib.addLazy("fe_icon_kit", [=] { return kitPack(0); });
    lib.addLazy("fe_icon_ammo", [=] { return ammoPack(1); });

    auto lock = [] {
        return icon(256, [](Image& img, float s) {
            paint(img, {0, 0, 0, 0.55f}, circle(s / 2, s / 2, s * 0.48f));
            // The shackle is a rounded shape with its inside cut out, down to 0.6 of the side. The
            // body, painted next from 0.44 on, covers its lower end, so the order matters.
            paint(img, {0.85f, 0.85f, 0.88f},
                  cut(roundRect(s * 0.32f, s * 0.18f, s * 0.68f, s * 0.6f, s * 0.18f),
                      roundRect(s * 0.39f, s * 0.25f, s * 0.61f, s * 0.6f, s * 0.11f)));
            paint(img, {0.95f, 0.75f, 0.2f},
                  roundRect(s * 0.26f, s * 0.44f, s * 0.74f, s * 0.8f, s * 0.05f));
            paint(img, {0.3f, 0.22f, 0.05f}, circle(s / 2, s * 0.58f, s * 0.05f));
            paint(img, {0.3f, 0.22f, 0.05f}, rect(s * 0.485f, s * 0.58f, s * 0.515f, s * 0.7f));
        });
    };
    lib.addLazy("fe_lock", [=] { return lock(); });
    lib.addLazy("fe_lock_quad", [=] { return forQuad(lock()); });
    lib.addLazy("fe_star_on", [=] {
        return icon(128, [](Image& img, float s) {
            // A larger dark star under the bright one forms the outline. The centre sits at 0.54
            // because a star reaches R upwards but about 0.81 R downwards; with R = 0.47 that
            // leaves margins of 0.07 above and 0.08 below.
            paint(img, {0.55f, 0.35f, 0.05f}, starShape(s / 2, s * 0.54f, s * 0.47f));
            paint(img, {1.0f, 0.8f, 0.2f}, starShape(s / 2, s * 0.54f, s * 0.4f));
        });
    });
    // Uses the same centre and radii as the lit star, so swapping the pictures doesn't move the
    // shape.
    lib.addLazy("fe_star_off", [=] {
        return icon(128, [](Image& img, float s) {
            paint(img, {0.2f, 0.2f, 0.22f, 0.9f}, starShape(s / 2, s * 0.54f, s * 0.47f));
            paint(img, {0.32f, 0.32f, 0.35f, 0.9f}, starShape(s / 2, s * 0.54f, s * 0.4f));
        });
    });
    lib.addLazy("fe_coin", [=] {
        return icon(128, [](Image& img, float s) {
            paint(img, {0.6f, 0.4f, 0.05f}, circle(s / 2, s / 2, s * 0.46f));
            paint(img, {1.0f, 0.8f, 0.2f}, circle(s / 2, s / 2, s * 0.4f));
            paint(img, {0.85f, 0.6f, 0.1f}, ring(s / 2, s / 2, s * 0.3f, s * 0.04f));
            paint(img, {0.75f, 0.5f, 0.08f}, starShape(s / 2, s * 0.52f, s * 0.2f));
        });
    });
    auto arrow = [](bool next) {
        return icon(128, [next](Image& img, float s) {
            paint(img, {0, 0, 0, 0.45f}, roundRect(4, 4, s - 4, s - 4, s * 0.3f));
            const float l = s * 0.36f, r = s * 0.66f;
            if (next)
                paint(img, {1, 0.8f, 0.25f},
                      polygon({{l, s * 0.22f}, {r, s * 0.5f}, {l, s * 0.78f}}));
            else
                paint(img, {1, 0.8f, 0.25f},
                      polygon({{r, s * 0.78f}, {s - r, s * 0.5f}, {r, s * 0.22f}}));
        });
    };
    lib.addLazy("fe_arrow_next", [=] { return arrow(true); });
    lib.addLazy("fe_arrow_prev", [=] { return arrow(false); });
    {
        // Painted at once and handed over with add, unlike the lazy pictures around it, so its
        // cost falls on each call of this function.
        Image play(256, 233);
        paint(play, {0.08f, 0.3f, 0.08f}, circle(128, 116, 112));
        paint(play, {0.25f, 0.72f, 0.22f}, circle(128, 116, 104));
        paint(play, {1, 1, 1, 0.18f}, circle(128, 80, 70));
        // The triangle's corners average to x = 126, near the disc's centre at 128, so it looks
        // centred although its tip reaches further right.
        paint(play, {1, 1, 1}, polygon({{100, 64}, {178, 116}, {100, 168}}));
        lib.add("fe_btn_play", std::move(play));
    }
    lib.addLazy("fe_btn_back", [=] {
        return icon(128, [](Image& img, float s) {
            paint(img, {0.5f, 0.1f, 0.08f}, circle(s / 2, s / 2, s * 0.47f));
            paint(img, {0.85f, 0.25f, 0.15f}, circle(s / 2, s / 2, s * 0.42f));
            paint(img, {1, 1, 1},
                  polygon({{s * 0.56f, s * 0.28f}, {s * 0.56f, s * 0.72f}, {s * 0.26f, s * 0.5f}}));
            paint(img, {1, 1, 1}, rect(s * 0.52f, s * 0.43f, s * 0.74f, s * 0.57f));
        });
    });
    lib.addLazy("fe_panel", [=] {
        return panel({0.06f, 0.08f, 0.07f}, {0.95f, 0.72f, 0.25f, 0.9f}, 0.88f);
    });
    lib.addLazy("fe_panel_light", [=] {
        return panel({0.16f, 0.2f, 0.17f}, {0.55f, 0.62f, 0.5f, 0.9f}, 0.92f);
    });
    lib.addLazy("fe_button_green", [=] {
        return button(512, 128, {0.45f, 0.78f, 0.3f}, {0.16f, 0.42f, 0.12f}, {0.08f, 0.2f, 0.06f});
    });
    lib.addLazy("fe_button_orange", [=] {
        return button(512, 128, {1.0f, 0.72f, 0.25f}, {0.8f, 0.4f, 0.05f}, {0.4f, 0.2f, 0.02f});
    });
    lib.addLazy("fe_button_red", [=] {
        return button(512, 128, {0.9f, 0.35f, 0.25f}, {0.55f, 0.1f, 0.06f}, {0.3f, 0.05f, 0.03f});
    });
    lib.addLazy("fe_button_grey", [=] {
        return button(512, 128, {0.36f, 0.4f, 0.38f}, {0.16f, 0.19f, 0.17f}, {0.06f, 0.07f, 0.06f});
    });
    lib.addLazy("fe_tab", [=] {
        return button(384, 128, {0.22f, 0.26f, 0.23f}, {0.1f, 0.12f, 0.11f}, {0.35f, 0.4f, 0.36f});
    });
    lib.addLazy("fe_tab_selected", [=] {
        return button(384, 128, {1.0f, 0.75f, 0.3f}, {0.78f, 0.42f, 0.08f}, {1, 0.9f, 0.6f});
    });
    // One painter for the four icons: music picks the symbol, on picks the green or red disc. The
    // waves appear for sound that is on, the cross for whatever is off.
    auto face = [](bool music, bool on) {
        return icon(128, [=](Image& img, float s) {
            paint(img, on ? C{0.2f, 0.55f, 0.18f} : C{0.45f, 0.14f, 0.12f},
                  circle(s / 2, s / 2, s * 0.47f));
            if (music)
                note(img, s, {1, 1, 1});
            else
                speaker(img, s, {1, 1, 1});
            if (on && !music) waves(img, s, {1, 1, 1});
            if (!on) cross(img, s, {1, 1, 1});
            if (!on && music)
                paint(img, {1, 1, 1}, [=](float x, float y) {
                    // A stripe along the diagonal from top left to bottom right, 0.07 of the side
                    // thick. Beyond a radius of 0.4 the extra distance is added, so the stripe
                    // tapers and ends by 0.435, inside the disc's 0.47.
                    return std::abs((x - y) / 1.414f) - s * 0.035f +
                           std::max(0.0f, std::hypot(x - s / 2, y - s / 2) - s * 0.4f);
                });
        });
    };
    lib.addLazy("fe_sound_on", [=] { return face(false, true); });
    lib.addLazy("fe_sound_off", [=] { return face(false, false); });
    lib.addLazy("fe_music_on", [=] { return face(true, true); });
    lib.addLazy("fe_music_off", [=] { return face(true, false); });
    {
        Image v(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Distance from the middle, scaled so that it is about 1 at the middle of a side
                // and 1.41 in a corner.
                float d = std::hypot((x - 127.5f) / 128.0f, (y - 127.5f) / 128.0f);
                auto* p = v.at(x, y);
                p[0] = p[1] = p[2] = 0;
                // The colour stays black and alpha alone varies: clear up to 0.55, about 0.72 at
                // the middle of a side, and held at 0.85 from a distance of about 1.08 outwards,
                // so the corners don't turn solid.
                p[3] = static_cast<std::uint8_t>(std::clamp((d - 0.55f) * 1.6f, 0.0f, 0.85f) * 255);
            }
        lib.add("fe_vignette", std::move(v));
    }
    {
        Image bg(512, 64), fill(512, 64);
        paint(bg, {0.05f, 0.06f, 0.05f, 0.9f}, roundRect(1, 1, 511, 63, 30));
        paint(bg, {0.5f, 0.5f, 0.45f}, [](float x, float y) {
            return std::abs(roundRect(1, 1, 511, 63, 30)(x, y) + 2) - 1.5f;
        });
        // The fill is a plain rectangle with no rounded ends, unlike the background, whose rim
        // covers distances from -3.5 to -0.5.
        gradient(fill, {1, 0.82f, 0.3f}, {0.85f, 0.45f, 0.05f});
        lib.add("fe_bar_bg", std::move(bg));
        lib.add("fe_bar_fill", std::move(fill));
    }
}

// Puts rendered maps under the names of the mission pictures, so the screens ask for them as
// before. Without a library, a scene source or the means to render, it returns and changes
// nothing.
void useMapPictures(platform::World& world) {
    auto* lib = world.service<platform::TextureLibrary>();
    platform::SceneSource* source = world.sceneSource();
    if (!lib || !source || !lib->canRenderShots()) return;
    // Once per library: a screen opened again finds its pictures already in place.
    constexpr const char* kDone = "fe_mission_maps_in_place";
    // A one-pixel texture under this name serves as the mark that the work is done. It lives in
    // the library, not in a static, so a new library starts unmarked.
    if (lib->idOf(kDone) >= 0) return;
    lib->add(kDone, Image(1, 1));
    for (int n = 1; n <= 9; ++n) {
        auto render = [lib, source, n](bool quad) {
            // Runs when the picture is first needed. It keeps plain pointers to the library and
            // the scene source, so both must still exist at that time.
            return [lib, source, n, quad] {
                platform::ModelShot shot;
                Image img;
                // The || renders only if the shot could be set up. Should either step fail, the
                // painted picture takes its place; the 512 by 288 asked for here is that picture's
                // size too.
                if (!missionMapShot(*source, "Level" + std::to_string(n), 512, 288, shot) ||
                    !lib->renderShot(shot, img))
                    img = missionPicture(n);
                // The flip comes after the choice, so map and painting are treated alike, and only
                // the scene's version is turned over.
                return quad ? forQuad(std::move(img)) : img;
            };
        };
        lib->addLazy("fe_mission_ui_" + std::to_string(n), render(false));
        lib->addLazy("fe_mission_" + std::to_string(n), render(true));
    }
}

}  // namespace frontend
