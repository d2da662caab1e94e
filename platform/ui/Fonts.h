#pragma once
// The UI's fonts: DejaVu Sans and DejaVu Sans Bold from the system's font folder, baked once
// per process into one atlas at a ladder of pixel sizes. Text of any size is drawn from the
// nearest baked size at or above it (scaled down stays sharp). If the TTF files cannot be
// read the atlas falls back to Dear ImGui's built-in font and says so in the log.
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace platform {

class Log;

struct FontSet {
    ImFontAtlas* atlas = nullptr;
    std::vector<ImFont*> regular, bold;  // by ascending size, parallel to sizes
    std::vector<float> sizes;
    bool fromTtf = false;
    std::string source;  // folder the TTF files came from, or why they did not

    // The font to draw `pixels`-high text with.
    ImFont* pick(float pixels, bool boldFace) const;
};

// Built on first use; thread-safe. `log` receives the one line about a fallback.
const FontSet& uiFonts(Log* log = nullptr);

}  // namespace platform
