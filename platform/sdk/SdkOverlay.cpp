/*
 * Draws banners and the full-screen ad afresh in each GUI pass from what SdkCore holds at that
 * moment, keeping no state of its own. Sizes follow one scale taken from the screen's short side,
 * and the drawing uses the same public bannerRect that layouts can ask, so the two agree. The one
 * way back into the core is the Close button.
 */
#include "platform/sdk/SdkOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkHost.h"
#include "platform/ui/Gui.h"

namespace platform {

namespace {

GuiStyle style(Color background, Color text, int fontSize, TextAnchor align) {
    GuiStyle s;
    s.normal.backgroundColor = s.active.backgroundColor = background;
    s.normal.textColor = s.active.textColor = text;
    s.fontSize = fontSize;
    s.alignment = align;
    s.wordWrap = true;
    return s;
}

// Banners and ads grow with the screen from a 600-pixel short side.
float overlayScale(int screenW, int screenH) {
    // Never below 1: a 1080 x 1920 screen gives 1080 / 600 = 1.8, while a 480-pixel short side
    // still gives 1.
    return std::max(1.0f, std::min(screenW, screenH) / 600.0f);
}

void drawBanner(const BannerState& b, float scale, int screenW, int screenH) {
    const Rect r = SdkOverlay::bannerRect(b, screenW, screenH);
    const float h = r.height;
    // Text takes about a third of the strip's height up to a cap: at scale 1 a height of 50 gives
    // 16, while 250 would give 80 and is held to 18.
    const int font = static_cast<int>(std::round(std::min(h * 0.32f, 18 * scale)));
    Gui::box(r, {}, style({0.97f, 0.97f, 0.93f, 1}, {0, 0, 0, 1}, font, TextAnchor::MiddleCenter));
    const std::string kind = b.height >= 200 ? "medium rectangle" : "banner";
    Gui::label(r, b.network + " " + kind + "\n" + b.unitId,
               style({0, 0, 0, 0}, {0.15f, 0.15f, 0.2f, 1}, font, TextAnchor::MiddleCenter));
}

void drawAd(SdkCore& core, const AdPresentation& p, float scale, int screenW, int screenH) {
    const float W = static_cast<float>(screenW), H = static_cast<float>(screenH);
    Gui::box({0, 0, W, H}, {},
             style({0.06f, 0.07f, 0.1f, 0.97f}, {1, 1, 1, 1}, 16, TextAnchor::MiddleCenter));
    const float card = std::min(W * 0.8f, 560 * scale);
    const Rect body{(W - card) / 2, H * 0.22f, card, H * 0.5f};
    Gui::box(body, {}, style({0.16f, 0.2f, 0.3f, 1}, {1, 1, 1, 1}, 16, TextAnchor::MiddleCenter));
    // y and h are fractions of the card's height; size is the font size before scaling.
    const auto text = [&](float y, float h, const std::string& s, int size, Color c) {
        Gui::label(
            {body.x, body.y + y * body.height, body.width, h * body.height}, s,
            style({0, 0, 0, 0}, c, static_cast<int>(size * scale), TextAnchor::MiddleCenter));
    };
    text(0.08f, 0.25f, p.network, 40, {1, 1, 1, 1});
    text(0.36f, 0.18f, p.format, 26, {0.85f, 0.9f, 1, 1});
    text(0.56f, 0.14f, p.detail, 15, {0.65f, 0.7f, 0.8f, 1});
    if (p.rewarded) {
        // Rounded up below so the count never reads 0 while time is left: 5 seconds with 1.2 shown
        // leaves 3.8, which reads as 4.
        const double left = core.settings().rewardSeconds - core.shownFor();
        text(0.74f, 0.16f,
             left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                      : std::string("Reward earned"),
             20, left > 0 ? Color{1, 0.85f, 0.4f, 1} : Color{0.5f, 1, 0.6f, 1});
    }
    const float bw = 150 * scale, bh = 52 * scale, m = 16 * scale;
    // p refers to the ad held inside the core, so closing comes last and nothing here reads p
    // afterwards.
    if (Gui::button({W - bw - m, m, bw, bh}, "Close",
                    style({0.3f, 0.32f, 0.38f, 0.95f}, {1, 1, 1, 1}, static_cast<int>(20 * scale),
                          TextAnchor::MiddleCenter)))
        core.closeShowing();
}

}  // namespace

void SdkOverlay::onGUI() {
    // Headless runs without a UI draw nothing; an overlay being replaced leaves it to the new one.
    if (!Gui::inPass() || gameObject().destroyRequested()) return;
    auto* host = world().service<SdkHost>();
    if (!host) return;
    SdkCore& core = host->core();
    const int w = Gui::screenWidth(), h = Gui::screenHeight();
    const float scale = overlayScale(w, h);
    for (const auto& [id, b] : core.banners())
        if (b.loaded && b.visible) drawBanner(b, scale, w, h);
    if (const AdPresentation* p = core.showing()) drawAd(core, *p, scale, w, h);
}

Rect SdkOverlay::bannerRect(const BannerState& b, int screenW, int screenH) {
    const float scale = overlayScale(screenW, screenH);
    // A 320 x 50 banner on a 1080 x 1920 screen becomes 576 x 90 at x 252, with y 1830 when it
    // sits at the bottom. Only the width is limited to the screen.
    const float w = std::min(b.width * scale, static_cast<float>(screenW));
    const float h = b.height * scale;
    return {(screenW - w) / 2, b.top ? 0.f : screenH - h, w, h};
}

}  // namespace platform
