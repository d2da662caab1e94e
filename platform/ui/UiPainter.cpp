/*
 * Translates the UI's shapes, textures and text into Dear ImGui draw-list calls, dropping most
 * invisible or empty ones early. Text goes through layout(), which splits it into measured lines;
 * measure() and text() both use it, so a measured size matches what is drawn for the same
 * settings. Textures are looked up by name through the caller's resolver, and a failed lookup
 * falls back to a plain rectangle. The painter keeps pointers and a reference to things the caller
 * owns, so the list, fonts, resolver and warning set must outlive it.
 */
#include "platform/ui/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {

unsigned toImColor(Color c) {
    auto u = [](float v) {
        // Clamping keeps a channel within its byte; a larger number would spill into the
        // neighbouring channel when packed. 0.5 becomes 127.5 and rounds to 128.
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(u(c.r), u(c.g), u(c.b), u(c.a));
}

namespace {
ImVec2 iv(glm::vec2 v) {
    return {v.x, v.y};
}
}  // namespace

UiPainter::UiPainter(ImDrawList* list, const FontSet& fonts, const TextureResolver* textures,
                     Log* log, std::set<std::string>* warned)
    : list_(list), fonts_(fonts), textures_(textures), log_(log), warned_(warned) {}

void UiPainter::rect(const Rect& r, Color fill) {
    if (fill.a <= 0 || r.width <= 0 || r.height <= 0) return;
    list_->AddRectFilled(iv(r.min()), iv(r.max()), toImColor(fill));
}

void UiPainter::quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, Color fill) {
    if (fill.a <= 0) return;
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    // Writes raw triangles, which get no anti-aliased fringe. The reservation must match what
    // PrimQuadUV emits, two triangles (6 indices) over 4 corners, and the white texel leaves the
    // fill colour unchanged.
    list_->PrimReserve(6, 4);
    list_->PrimQuadUV(iv(a), iv(b), iv(c), iv(d), white, white, white, white, toImColor(fill));
}

void UiPainter::outline(const Rect& r, Color line, float thickness) {
    if (line.a <= 0) return;
    list_->AddRect(iv(r.min()), iv(r.max()), toImColor(line), 0, 0, thickness);
}

void UiPainter::circle(glm::vec2 c, float radius, Color fill) {
    if (fill.a <= 0 || radius <= 0) return;
    list_->AddCircleFilled(iv(c), radius, toImColor(fill), 0);
}

void UiPainter::ring(glm::vec2 c, float radius, Color line, float thickness) {
    if (line.a <= 0 || radius <= 0) return;
    list_->AddCircle(iv(c), radius, toImColor(line), 0, thickness);
}

bool UiPainter::findTexture(std::string_view name, UiTexture& out) const {
    if (name.empty() || !textures_ || !*textures_) return false;
    // A resolver that answers true but leaves a zero handle counts as a failure too.
    if ((*textures_)(name, out) && out.id) return true;
    // insert() reports true for a new name only, so a texture missing on every frame is logged
    // once for as long as the caller keeps the set.
    if (warned_ && log_ && warned_->insert(std::string(name)).second)
        log_->error("UI: no texture named '" + std::string(name) + "'; drawing a plain block");
    return false;
}

void UiPainter::texture(const Rect& r, std::string_view name, Color tint, glm::vec2 uv0,
                        glm::vec2 uv1) {
    if (tint.a <= 0 || r.width <= 0 || r.height <= 0) return;
    UiTexture t;
    if (findTexture(name, t)) {
        const auto id = static_cast<ImTextureID>(t.id);
        const unsigned col = toImColor(tint);
        // A software rasteriser pays for every covered pixel, even a transparent one: a big
        // overlay (the scope's lens) draws only the runs of cells that show something.
        const bool sparse = t.cells && t.cellCols > 0 && t.cellRows > 0 && uv0 == glm::vec2(0, 0) &&
                            uv1 == glm::vec2(1, 1) && r.width * r.height >= 256.0f * 256.0f;
        if (!sparse) {
            list_->AddImage(id, iv(r.min()), iv(r.max()), iv(uv0), iv(uv1), col);
            return;
        }
        const float cw = r.width / static_cast<float>(t.cellCols),
                    ch = r.height / static_cast<float>(t.cellRows);
        for (int j = 0; j < t.cellRows; ++j) {
            const std::uint8_t* row =
                t.cells + static_cast<size_t>(j) * static_cast<size_t>(t.cellCols);
            for (int i = 0; i < t.cellCols;) {
                if (!row[i]) {
                    ++i;
                    continue;
                }
                // Joins neighbouring filled cells into one image: a row of 0 1 1 0 1 gives two
                // draws, cells 1 to 3 (u 0.2 to 0.6) and cell 4 (u 0.8 to 1).
                int end = i;
                while (end < t.cellCols && row[end]) ++end;
                const float u0 = static_cast<float>(i) / static_cast<float>(t.cellCols);
                const float u1 = static_cast<float>(end) / static_cast<float>(t.cellCols);
                const float v0 = static_cast<float>(j) / static_cast<float>(t.cellRows);
                const float v1 = static_cast<float>(j + 1) / static_cast<float>(t.cellRows);
                list_->AddImage(
                    id, ImVec2(r.x + cw * static_cast<float>(i), r.y + ch * static_cast<float>(j)),
                    ImVec2(r.x + cw * static_cast<float>(end),
                           r.y + ch * static_cast<float>(j + 1)),
                    ImVec2(u0, v0), ImVec2(u1, v1), col);
                i = end;
            }
        }
        return;
    }
    // Without the picture the element still shows where it is and what colour it has.
    rect(r, tint);
}

std::vector<UiPainter::Line> UiPainter::layout(std::string_view text, float pixels, bool bold,
                                               float wrapWidth) const {
    // The lines point into the caller's text and copy nothing, so that text must stay alive while
    // they are used.
    std::vector<Line> lines;
    ImFont* font = fonts_.pick(pixels, bold);
    const float scale = pixels / font->FontSize;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (p <= end) {
        const char* nl = std::find(p, end, '\n');
        const char* s = p;
        // One paragraph, broken at words when it is wider than the box.
        do {
            const char* e = nl;
            if (wrapWidth > 0 && s < nl) {
                e = font->CalcWordWrapPositionA(scale, s, nl, wrapWidth);
                if (e == s) e = s + 1;  // a single glyph wider than the box still takes a line
            }
            // Trailing spaces and the carriage return of a CRLF ending are left out of the width;
            // counting them would push centred and right-aligned lines to the left.
            const char* trimmed = e;
            while (trimmed > s && (trimmed[-1] == ' ' || trimmed[-1] == '\r')) --trimmed;
            const float w = font->CalcTextSizeA(pixels, 1e9f, 0, s, trimmed).x;
            lines.push_back({s, trimmed, w});
            s = e;
            if (s < nl)
                while (s < nl && *s == ' ') ++s;  // the break eats the spaces at it
        } while (s < nl);
        // After a final newline p equals end, and the outer loop's <= lets it run once more, so
        // "a\n" yields two lines, the second empty.
        if (nl == end) break;
        p = nl + 1;
    }
    return lines;
}

glm::vec2 UiPainter::measure(std::string_view text, float pixels, bool bold, float wrapWidth,
                             float lineSpacing) const {
    auto lines = layout(text, pixels, bold, wrapWidth);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    // Three lines at 16 pixels with spacing 1.5 measure 72 high.
    return {w, lines.size() * pixels * lineSpacing};
}

void UiPainter::text(const Rect& r, std::string_view text, const TextStyle& st) {
    if (text.empty() || st.color.a <= 0 || st.pixels < 1) return;
    ImFont* font = fonts_.pick(st.pixels, st.bold);
    auto lines = layout(text, st.pixels, st.bold, st.wrap ? r.width : 0);
    const float lineH = st.pixels * st.lineSpacing;
    const float total = lines.size() * lineH;
    const int a = static_cast<int>(st.alignment);
    // Reads the anchor as a 3 by 3 grid, row by row: 4 gives column 1 and row 1, centred both
    // ways.
    const int col = a % 3, row = a / 3;
    // Text taller than the box gets a negative offset: 60 pixels of lines centred in 40 start 10
    // above the top edge and end 10 below the bottom.
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - total) * 0.5f : r.y + r.height - total;
    if (st.clip) list_->PushClipRect(iv(r.min()), iv(r.max()), true);
    for (auto& l : lines) {
        const float x = col == 0   ? r.x
                        : col == 1 ? r.x + (r.width - l.width) * 0.5f
                                   : r.x + r.width - l.width;
        // Whole pixels keep glyphs crisp.
        const ImVec2 at(std::floor(x), std::floor(y));
        // The shadow goes in first so that the glyphs cover it. Empty lines draw nothing but still
        // advance y.
        if (st.shadow && l.begin != l.end)
            list_->AddText(font, st.pixels,
                           ImVec2(at.x + st.shadowOffset.x, at.y + st.shadowOffset.y),
                           toImColor(st.shadowColor), l.begin, l.end);
        if (l.begin != l.end)
            list_->AddText(font, st.pixels, at, toImColor(st.color), l.begin, l.end);
        y += lineH;
    }
    if (st.clip) list_->PopClipRect();
}

}  // namespace platform
