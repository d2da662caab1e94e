#pragma once
// Easing curves: f(0) = 0, f(1) = 1; the Back and Elastic ones overshoot in between.
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"

namespace platform {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InBounce,
    OutBounce,
};

// The curve a tween gets when none is asked for.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float ease(Ease e, float t);  // t in 0..1 (clamped)

template <>
struct EnumNames<Ease> {
    static std::vector<std::string> get() {
        return {"Linear",    "InQuad",     "OutQuad",    "InOutQuad", "InCubic",
                "OutCubic",  "InOutCubic", "InSine",     "OutSine",   "InOutSine",
                "InExpo",    "OutExpo",    "InOutExpo",  "InBack",    "OutBack",
                "InOutBack", "InElastic",  "OutElastic", "InBounce",  "OutBounce"};
    }
};

}  // namespace platform
