/*
 * Chooses a camera preset and assembles its values. pickPreset() yields an index, and preset()
 * turns an index into a full set of values, taking each from the component's parallel lists or,
 * where a list is too short, from the built-in defaults. Those defaults come from a freshly
 * constructed component.
 */
#include "combat/AS_ActionCamera.h"

#include <random>

#include "platform/core/World.h"

namespace combat {

namespace {
template <class T>
T at(const std::vector<T>& v, int i, T fallback) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : fallback;
}
}  // namespace

void AS_ActionCamera::describe(platform::ClassBuilder<AS_ActionCamera>& c) {
    c.field("PresetIndex", &AS_ActionCamera::PresetIndex)
        .field("ActionPresets", &AS_ActionCamera::ActionPresets)
        .field("PresetDistance", &AS_ActionCamera::PresetDistance)
        .field("PresetAngle", &AS_ActionCamera::PresetAngle)
        .field("PresetHeight", &AS_ActionCamera::PresetHeight)
        .field("PresetOrbit", &AS_ActionCamera::PresetOrbit);
}

// A PresetIndex in range wins; any other value means a draw, and -1 comes back when there are no
// presets.
int AS_ActionCamera::pickPreset() {
    if (PresetIndex >= 0 && PresetIndex < presetCount()) return PresetIndex;
    if (presetCount() == 0) return -1;
    // Drawn from the frame number, not the game's own stream: a kill shot's camera must not
    // change what the soldiers do next.
    std::minstd_rand pick(static_cast<unsigned>(world().time().frameCount) + 1u);
    // The same frame and count give the same pick: frame 0 seeds with 1, the first draw is 48271,
    // and with five presets that selects index 1.
    return static_cast<int>(pick() % static_cast<unsigned>(presetCount()));
}

// Each value falls back separately, so lists may differ in length: if only PresetAngle lacks entry
// 2, only the angle comes from default 2. An index outside the defaults, such as -1, uses default
// 0 as the fallback.
ActionPreset AS_ActionCamera::preset(int i) const {
    static const std::vector<ActionPreset> kDefaults = defaults();
    const ActionPreset& d =
        kDefaults[static_cast<size_t>(i >= 0 && static_cast<size_t>(i) < kDefaults.size() ? i : 0)];
    return {at(ActionPresets, i, d.name), at(PresetDistance, i, d.distance),
            at(PresetAngle, i, d.angle), at(PresetHeight, i, d.height),
            at(PresetOrbit, i, d.orbit)};
}

// Reading a new component's initial values keeps the defaults in one place. The other four lists
// must start at least as long as ActionPresets, because they are indexed without a check.
std::vector<ActionPreset> AS_ActionCamera::defaults() {
    const AS_ActionCamera fields;
    std::vector<ActionPreset> out;
    for (size_t i = 0; i < fields.ActionPresets.size(); ++i)
        out.push_back({fields.ActionPresets[i], fields.PresetDistance[i], fields.PresetAngle[i],
                       fields.PresetHeight[i], fields.PresetOrbit[i]});
    return out;
}

}  // namespace combat
