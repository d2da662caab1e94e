/*
 * Finds the GUI's full-display, single-colour rectangles and folds their blending into tints of
 * the form colour * scale + offset, so that whatever lies below can be coloured as if they had
 * been drawn over it. The search walks the draw lists in draw order, and a second pass runs from
 * the last veil back to the first to accumulate the tints.
 */
#include "platform/render/GuiVeil.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace platform {

VeilTint VeilTint::then(glm::vec4 veil) const {
    const float a = std::clamp(veil.a, 0.0f, 1.0f);
    return {offset * (1 - a) + glm::vec3(veil) * a, scale * (1 - a)};
}

namespace {

float area(ImVec2 a, ImVec2 b, ImVec2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

bool coversDisplay(const ImDrawData& d, float x0, float y0, float x1, float y1) {
    constexpr float kSlack = 0.5f;  // pixels
    return x0 <= d.DisplayPos.x + kSlack && y0 <= d.DisplayPos.y + kSlack &&
           x1 >= d.DisplayPos.x + d.DisplaySize.x - kSlack &&
           y1 >= d.DisplayPos.y + d.DisplaySize.y - kSlack;
}

}  // namespace

GuiVeils findVeils(const ImDrawData& data, glm::vec2 whiteUv) {
    GuiVeils out;
    const ImTextureID font = ImGui::GetIO().Fonts ? ImGui::GetIO().Fonts->TexID : ImTextureID{};
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        const ImDrawIdx* idx = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.GetTexID() != font) continue;
            // A clip rectangle smaller than the display would cut the shape, so it could not cover
            // everything.
            if (!coversDisplay(data, cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z,
                               cmd.ClipRect.w))
                continue;
            const ImDrawVert* vtx = list->VtxBuffer.Data + cmd.VtxOffset;
            const unsigned end = cmd.IdxOffset + cmd.ElemCount;
            // Steps by one triangle, not two, because a rectangle may start after an odd number of
            // triangles.
            for (unsigned i = cmd.IdxOffset; i + 6 <= end; i += 3) {
                const ImU32 col = vtx[idx[i]].col;
                if ((col >> IM_COL32_A_SHIFT & 0xFF) == 0) continue;
                bool same = true;
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                // Stops at the first mismatch, leaving the bounds incomplete; the test below
                // checks same first.
                for (unsigned k = 0; k < 6 && same; ++k) {
                    const ImDrawVert& v = vtx[idx[i + k]];
                    same = v.col == col && v.uv.x == whiteUv.x && v.uv.y == whiteUv.y;
                    x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
                    x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
                }
                if (!same || !coversDisplay(data, x0, y0, x1, y1)) continue;
                // Two triangles that each cover half of their bounds: a rectangle, no gap.
                const float box = (x1 - x0) * (y1 - y0);
                const float a = area(vtx[idx[i]].pos, vtx[idx[i + 1]].pos, vtx[idx[i + 2]].pos);
                const float b = area(vtx[idx[i + 3]].pos, vtx[idx[i + 4]].pos, vtx[idx[i + 5]].pos);
                if (std::abs(a - box / 2) > box * 1e-3f || std::abs(b - box / 2) > box * 1e-3f)
                    continue;
                const ImVec4 c = ImGui::ColorConvertU32ToFloat4(col);
                // Records the list and the pair's first index, which locate the veil in the draw
                // data.
                out.veils.push_back({n, i, {c.x, c.y, c.z, c.w}});
                i += 3;  // the pair is taken
            }
        }
    }
    // One entry more than there are veils: under[k] covers veil k and all later ones, under[0]
    // covers them all, and the last has none above it.
    out.under.assign(out.veils.size() + 1, VeilTint{});
    for (size_t k = out.veils.size(); k-- > 0;) {
        // Veil k is applied first, then everything after it.
        const VeilTint& after = out.under[k + 1];
        const VeilTint mine = VeilTint{}.then(out.veils[k].color);
        out.under[k] = {after.apply(mine.offset), mine.scale * after.scale};
    }
    return out;
}

}  // namespace platform
