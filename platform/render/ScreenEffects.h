#pragma once
// Screen effects: a component on a camera's object that the renderer applies to that
// camera's image once its scene is drawn. Enabling or disabling the component switches the
// effect; a camera without one is drawn as it is.
#include "platform/core/Component.h"

namespace platform {

// Night vision: the image's luminance, amplified, in a green tint, with a little grain and
// darker corners. One full-view pass with one texture read a pixel, so a software
// rasteriser pays little for it.
class NightVision : public Component {
    KV_COMPONENT(NightVision)
  public:
    float gain = 2.4f;  // luminance multiplier
    Color tint{0.35f, 1.0f, 0.42f, 1};
    float noise = 0.06f;     // grain amplitude, 0..1 of full brightness
    float vignette = 0.65f;  // darkening at the corners, 0 none .. 1 black
    // False: this view has no night-vision unit. Whoever switches the effect need not know:
    // enabled or not, nothing is drawn (a template shared by day and night scenes).
    bool fitted = true;

    bool drawn() const { return fitted && enabled(); }

    static void describe(ClassBuilder<NightVision>& c);
};

}  // namespace platform
