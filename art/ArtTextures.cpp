// Generated textures: the scope reticle, UI panels and the store's icons. Shapes are drawn
// as distance fields with a one-pixel soft edge, so they stay clean at any size the UI
// draws them. Icons share one look: a light silhouette with a tier colour.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/Art.h"
#include "platform/render/TextureLibrary.h"

namespace art {

using namespace platform;

namespace {

// Draws small images on the CPU by layering coloured shapes onto bitmaps, then hands them to a
// texture library under fixed names. A shape is a function of x and y that returns a signed
// distance; the shape builders return such functions, and paint turns them into blended pixels.
// Later layers cover earlier ones, so the order of the paint calls matters. Icons start from a
// shared framed background and add a silhouette and details on top.
struct Rgba {
    float r, g, b, a;
};

// Paints `c` over the image with coverage from a signed distance (negative inside).
template <class Sdf>
void paint(Bitmap& img, Rgba c, Sdf sdf) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Sampled at the pixel's centre, so an edge on a whole coordinate stays sharp: the
            // nearest centres lie 0.5 inside or outside it, giving full or no coverage.
            float d = sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
            if (cover <= 0) continue;
            std::uint8_t* p = img.at(x, y);
            float da = p[3] / 255.0f;
            // Source-over blending. Colours are stored without alpha multiplied in, hence the
            // division by oa in mix. Coverage 0.85 over alpha 0.9 gives 0.85 + 0.9 * 0.15 = 0.985.
            float oa = cover + da * (1 - cover);
            auto mix = [&](std::uint8_t dst, float src) {
                float v = oa > 0 ? (src * cover + dst / 255.0f * da * (1 - cover)) / oa : 0;
                return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
            };
            p[0] = mix(p[0], c.r);
            p[1] = mix(p[1], c.g);
            p[2] = mix(p[2], c.b);
            p[3] = static_cast<std::uint8_t>(oa * 255 + 0.5f);
        }
}

// Measures to a box shrunk by `radius`, then subtracts `radius`, which rounds the corners. The
// radius must not exceed half the shorter side, or the inner box turns negative. For (0, 0, 64,
// 64, 10) the inner half size is 22: the point (0.5, 32) gives 9.5 - 10 = -0.5, fully covered.
auto roundRect(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
        float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}
auto rect(float x0, float y0, float x1, float y1) {
    return roundRect(x0, y0, x1, y1, 0);
}
auto circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
template <class A, class B>
auto unite(A a, B b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
template <class A, class B>
auto cut(A a, B b) {
    // Inside the result means inside a and outside b; negating b swaps its inside and outside.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// Reticle: black outside a circle, a fine cross with thick outer posts and mil dots.
Bitmap reticle() {
    const int n = 512;
    const float c = n / 2.0f, r = n / 2.0f - 4;
    Bitmap img(n, n);
    const Rgba black{0.02f, 0.02f, 0.02f, 1};
    // Radius minus distance, the reverse of circle(), so the area beyond the lens is what gets
    // painted.
    paint(img, black,
          [=](float x, float y) { return r - std::hypot(x - c, y - c); });  // outside the lens
    paint(img, black, rect(c - 0.9f, c - r, c + 0.9f, c + r));
    paint(img, black, rect(c - r, c - 0.9f, c + r, c + 0.9f));
    const float post = r * 0.55f;
    paint(img, black, rect(c - 4, c + post, c + 4, c + r));
    paint(img, black, rect(c - r, c - 4, c - post, c + 4));
    paint(img, black, rect(c + post, c - 4, c + r, c + 4));
    for (int i = -4; i <= 4; ++i) {
        if (i == 0) continue;
        // Dots sit at fifths of the way to the posts, about 27.7 pixels apart. The fifth would
        // land where a post starts, so the loop stops at 4.
        float o = static_cast<float>(i) * post / 5;
        paint(img, black, circle(c + o, c, 2.6f));
        paint(img, black, circle(c, c + o, 2.6f));
    }
    paint(img, {0.85f, 0.1f, 0.08f, 1}, circle(c, c, 2.2f));  // red centre dot
    return img;
}

Bitmap panel(Rgba fill, Rgba border) {
    Bitmap img(64, 64);
    // The border is a full shape; the fill, inset by 3, leaves a ring of it showing. A translucent
    // fill lets some border colour through.
    paint(img, border, roundRect(0, 0, 64, 64, 10));
    paint(img, fill, roundRect(3, 3, 61, 61, 8));
    return img;
}

// Indexed by tier, 0 to 4; no caller here checks the range.
const Rgba kTier[5] = {{0.62f, 0.6f, 0.56f, 1},
                       {0.45f, 0.7f, 0.35f, 1},
                       {0.3f, 0.55f, 0.85f, 1},
                       {0.65f, 0.4f, 0.85f, 1},
                       {0.95f, 0.72f, 0.2f, 1}};
const Rgba kIconBack{0.12f, 0.13f, 0.15f, 0.92f};
const Rgba kLight{0.92f, 0.92f, 0.88f, 1};

Bitmap iconBase(Rgba tier) {
    Bitmap img(128, 128);
    paint(img, tier, roundRect(0, 0, 128, 128, 18));
    paint(img, kIconBack, roundRect(5, 5, 123, 123, 14));
    return img;
}

// A rifle silhouette; higher tiers get a longer barrel, a scope and a bipod.
Bitmap rifleIcon(int tier) {
    Bitmap img = iconBase(kTier[tier]);
    // The barrel tip runs from x = 102 at tier 0 to 126 at tier 4, just within the 128-pixel
    // image.
    const float len = 26 + 6.0f * static_cast<float>(tier);
    paint(img, kLight, roundRect(14, 60, 44, 76, 4));                 // stock
    paint(img, kLight, rect(40, 58, 78, 70));                         // receiver
    paint(img, kLight, rect(76, 61, 76 + len, 65));                   // barrel
    paint(img, kLight, rect(50, 68, 58, 84));                         // magazine
    paint(img, kLight, roundRect(38, 69, 46, 86, 3));                 // grip
    if (tier >= 1) paint(img, kLight, roundRect(48, 48, 78, 55, 3));  // scope
    if (tier >= 3) paint(img, kLight, rect(60, 55, 64, 59));
    if (tier >= 2) paint(img, kTier[tier], rect(76 + len - 6, 59, 76 + len, 67));  // muzzle brake
    if (tier >= 4) {
        paint(img, kLight, rect(92, 65, 95, 82));
        paint(img, kLight, rect(99, 65, 102, 82));
    }
    return img;
}

// A vest; higher tiers add plates.
Bitmap armourIcon(int tier) {
    Bitmap img = iconBase(kTier[tier]);
    auto vest = cut(roundRect(34, 26, 94, 106, 12), circle(64, 22, 16));
    paint(img, kLight, vest);
    paint(img, kIconBack, rect(62, 40, 66, 106));
    // One row of two plates per tier. At tier 4 the last row spans y = 89 to 98, above the vest's
    // hem at 106; a fifth would overrun it.
    for (int i = 0; i < tier; ++i) {
        float y = 50 + 13.0f * static_cast<float>(i);
        paint(img, kTier[tier], roundRect(40, y, 58, y + 9, 2));
        paint(img, kTier[tier], roundRect(70, y, 88, y + 9, 2));
    }
    return img;
}

Bitmap healthKitIcon() {
    Bitmap img = iconBase({0.85f, 0.2f, 0.18f, 1});
    paint(img, kLight, roundRect(24, 38, 104, 100, 10));
    // cut() only shapes the handle and erases nothing already painted, so the case below y = 38
    // stays whole.
    paint(img, kLight, cut(roundRect(48, 26, 80, 44, 5), rect(54, 31, 74, 44)));  // handle
    paint(img, {0.85f, 0.15f, 0.13f, 1}, unite(rect(57, 48, 71, 90), rect(43, 62, 85, 76)));
    return img;
}

Bitmap bulletsIcon() {
    Bitmap img = iconBase({0.8f, 0.62f, 0.25f, 1});
    const Rgba brass{0.86f, 0.68f, 0.3f, 1}, lead{0.7f, 0.7f, 0.72f, 1};
    for (int i = 0; i < 3; ++i) {
        float x = 36 + 22.0f * static_cast<float>(i);
        paint(img, brass, roundRect(x, 56, x + 14, 104, 2));
        // The circle's radius is half the rect's width, which gives the bullet a round nose.
        paint(img, lead, unite(rect(x + 1, 40, x + 13, 58), circle(x + 7, 40, 6)));
        paint(img, kIconBack, rect(x, 96, x + 14, 98));
    }
    return img;
}

}  // namespace

void addArtTextures(TextureLibrary& lib) {
    Bitmap white(1, 1);
    std::fill(white.rgba.begin(), white.rgba.end(), 255);
    lib.add("white", std::move(white));
    lib.add("scope_reticle", reticle());
    lib.add("ui_panel", panel({0.1f, 0.11f, 0.13f, 0.85f}, {0.55f, 0.56f, 0.5f, 0.9f}));
    lib.add("ui_button", panel({0.28f, 0.31f, 0.26f, 0.92f}, {0.8f, 0.8f, 0.72f, 1}));
    // The bound must match kTier's length, and the tier number becomes the name's suffix, such as
    // icon_rifle_0.
    for (int t = 0; t < 5; ++t) {
        lib.add("icon_rifle_" + std::to_string(t), rifleIcon(t));
        lib.add("icon_armour_" + std::to_string(t), armourIcon(t));
    }
    lib.add("icon_health_kit", healthKitIcon());
    lib.add("icon_bullets", bulletsIcon());
}

}  // namespace art
