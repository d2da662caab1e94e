#pragma once
// Drawing for the UI: rectangles, circles, textures and text into one Dear ImGui draw list,
// in pixels from the top-left corner. Used by the retained canvases, the on-screen controls
// and the immediate-mode GUI alike, so all of it lands in ImGui's draw data in paint order.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Fonts.h"
#include "platform/ui/UiTypes.h"

struct ImDrawList;

namespace platform {

class Log;

// Answers a texture name with its handle and size; false if there is no such texture.
using TextureResolver = std::function<bool(std::string_view name, UiTexture& out)>;

struct TextStyle {
    float pixels = 16;
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    glm::vec2 shadowOffset{1, 1};  // pixels, y down
    bool clip = false;             // cut at the rectangle
};

class UiPainter {
  public:
    UiPainter(ImDrawList* list, const FontSet& fonts, const TextureResolver* textures, Log* log,
              std::set<std::string>* warned);

    void rect(const Rect& r, Color fill);
    void outline(const Rect& r, Color line, float thickness = 1.0f);
    void circle(glm::vec2 center, float radius, Color fill);
    // A filled quadrilateral a-b-c-d (convex, either winding) with hard edges: quads that
    // share an edge meet without a seam or an overlap.
    void quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, Color fill);
    void ring(glm::vec2 center, float radius, Color line, float thickness = 2.0f);
    // A named texture over r (uv in 0..1 of the texture); a missing one is a tinted block.
    void texture(const Rect& r, std::string_view name, Color tint, glm::vec2 uv0 = {0, 0},
                 glm::vec2 uv1 = {1, 1});
    bool findTexture(std::string_view name, UiTexture& out) const;
    void text(const Rect& r, std::string_view text, const TextStyle& style);
    // Size in pixels of text laid out as text() would (wrapWidth <= 0: no wrapping).
    glm::vec2 measure(std::string_view text, float pixels, bool bold, float wrapWidth,
                      float lineSpacing = 1.0f) const;

    ImDrawList* list() const { return list_; }

  private:
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> layout(std::string_view text, float pixels, bool bold, float wrapWidth) const;

    ImDrawList* list_;
    const FontSet& fonts_;
    const TextureResolver* textures_;
    Log* log_;
    std::set<std::string>* warned_;
};

unsigned toImColor(Color c);

}  // namespace platform
