/*
 * Registers the night-vision component's tunable fields with its class builder, each under the
 * same name as its member.
 */
#include "platform/render/ScreenEffects.h"

namespace platform {

void NightVision::describe(ClassBuilder<NightVision>& c) {
    c.field("gain", &NightVision::gain)
        .field("tint", &NightVision::tint)
        .field("noise", &NightVision::noise)
        .field("vignette", &NightVision::vignette)
        .field("fitted", &NightVision::fitted);
}

}  // namespace platform
