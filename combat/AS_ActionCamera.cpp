#include "combat/AS_ActionCamera.h"

#include "platform/core/World.h"

namespace combat {

void AS_ActionCamera::describe(platform::ClassBuilder<AS_ActionCamera>& c) {
    c.field("PresetIndex", &AS_ActionCamera::PresetIndex)
        .field("ActionPresets", &AS_ActionCamera::ActionPresets)
        .field("PresetTimeScale", &AS_ActionCamera::PresetTimeScale)
        .field("PresetDistance", &AS_ActionCamera::PresetDistance);
}

int AS_ActionCamera::pickPreset() {
    if (PresetIndex >= 0 && PresetIndex < presetCount()) return PresetIndex;
    if (presetCount() == 0) return -1;
    return world().random().range(0, presetCount());
}

float AS_ActionCamera::timeScaleOf(int preset) const {
    return preset >= 0 && static_cast<size_t>(preset) < PresetTimeScale.size()
               ? PresetTimeScale[static_cast<size_t>(preset)]
               : 0.2f;
}

float AS_ActionCamera::distanceOf(int preset) const {
    return preset >= 0 && static_cast<size_t>(preset) < PresetDistance.size()
               ? PresetDistance[static_cast<size_t>(preset)]
               : 2.0f;
}

}  // namespace combat
