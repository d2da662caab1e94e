/*
 * Bakes one font atlas on first use and picks fonts from it by pixel height. build() loads a
 * regular and a bold face for each size, or replaces them all with the built-in font. The sizes,
 * regular and bold lists must keep equal lengths and ascending order, because pick() uses an index
 * from one in another.
 */
#include "platform/ui/Fonts.h"

#include <imgui.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"

namespace platform {

namespace {

std::string findFontDir() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("KORVANE_FONT_DIR")) dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    for (auto& d : dirs) {
        // With an error code, a folder that cannot be read is passed over instead of throwing.
        std::error_code ec;
        if (std::filesystem::exists(d + "/DejaVuSans.ttf", ec)) return d;
    }
    return {};
}

FontSet build() {
    FontSet f;
    f.atlas = new ImFontAtlas();  // lives for the process: every UI context shares it
    // Sizes the HUD, menus and titles use, from small labels to big banners on a 1080p screen.
    f.sizes = {13, 18, 24, 32, 44, 60, 80};
    const std::string dir = findFontDir();
    if (!dir.empty()) {
        f.fromTtf = true;
        f.source = dir;
        for (float s : f.sizes) {
            ImFontConfig cfg;
            cfg.OversampleH = s <= 24 ? 2 : 1;
            cfg.OversampleV = 1;
            ImFont* r = f.atlas->AddFontFromFileTTF((dir + "/DejaVuSans.ttf").c_str(), s, &cfg);
            ImFont* b =
                f.atlas->AddFontFromFileTTF((dir + "/DejaVuSans-Bold.ttf").c_str(), s, &cfg);
            // One size that fails to load gives up the whole ladder, and the block below clears
            // what had loaded.
            if (!r) {
                f.fromTtf = false;
                break;
            }
            f.regular.push_back(r);
            // A missing bold face is replaced by the regular one to keep the lists parallel.
            f.bold.push_back(b ? b : r);
        }
    }
    if (!f.fromTtf) {
        f.atlas->Clear();
        f.regular.clear();
        f.bold.clear();
        f.sizes = {13};
        ImFont* d = f.atlas->AddFontDefault();
        f.regular.push_back(d);
        f.bold.push_back(d);
        f.source = "DejaVuSans.ttf not found (set KORVANE_FONT_DIR or install fonts-dejavu-core)";
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    f.atlas->GetTexDataAsRGBA32(&pixels, &w, &h);  // bake now, also headless
    return f;
}

}  // namespace

ImFont* FontSet::pick(float pixels, bool boldFace) const {
    const auto& list = boldFace ? bold : regular;
    // The half pixel of slack lets 18.4 use size 18, while 18.6 moves up to 24. Beyond the largest
    // size, the last font is used.
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] >= pixels - 0.5f) return list[i];
    return list.back();
}

const FontSet& uiFonts(Log* log) {
    static const FontSet fonts = build();
    static bool told = false;
    // The flag waits for a call that brings a log, so a fallback is still reported if earlier
    // calls had none.
    if (!told && log) {
        told = true;
        if (!fonts.fromTtf) log->error("UI fonts: " + fonts.source + "; using the built-in font");
    }
    return fonts;
}

}  // namespace platform
