/*
 * Maps a progress value to an eased one by closed formulas, one per curve, with no state kept
 * between calls. The input is clamped first, so the formulas can assume 0 to 1. The bounce curves
 * share one helper, the In form being its mirror image.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas joined end to end. Since n is d squared, the first reaches 1 at t = 1/d; the
// later ones dip to 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: 0.5 - 1.5/2.75 is
// about -0.045, giving 0.7656.
float outBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float ease(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The halves mirror each other about the middle: 0.25 gives 0.125 and 0.75 gives
            // 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(kPi * t));
        case Ease::InExpo:
            // The power alone would give about 0.001 at t = 0, so the start is pinned to 0.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0 || t >= 1) return t;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10)
                            : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case Ease::InBack:
            // Goes below 0 first: t = 0.5 gives about -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack: {
            const float s = kBack * 1.525f;
            if (t < 0.5f) {
                float u = 2 * t;
                return 0.5f * u * u * ((s + 1) * u - s);
            }
            float u = 2 * t - 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::InElastic:
            if (t <= 0 || t >= 1) return t;
            return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1.075f) * 2 * kPi / 0.3f);
        case Ease::OutElastic:
            // At t = 1 the formula would still be about 0.0005 too high, so the ends are returned
            // as they are.
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * 2 * kPi / 0.3f) + 1;
        case Ease::InBounce:
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
    }
    // Reached just for a value outside the enum, which then behaves as Linear.
    return t;
}

}  // namespace platform
