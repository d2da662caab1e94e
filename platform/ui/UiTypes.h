#pragma once
#include <cstdint>
// Small types the retained and immediate-mode UI share.
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/input/Pointer.h"

namespace platform {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static std::vector<std::string> get() {
        return {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    }
};

enum class FontStyle { Normal, Bold };

template <>
struct EnumNames<FontStyle> {
    static std::vector<std::string> get() { return {"Normal", "Bold"}; }
};

// A texture as the renderer knows it: its GPU handle (an ImTextureID) and size in pixels.
struct UiTexture {
    void* id = nullptr;
    int width = 0, height = 0;
    // Optional: which cells of a grid over the texture show anything (0 = fully transparent),
    // row by row from the top. A big texture then draws only the cells that can be seen.
    const std::uint8_t* cells = nullptr;
    int cellCols = 0, cellRows = 0;
};

inline Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}
inline Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace platform
