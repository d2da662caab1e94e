#pragma once
// The kit's action-camera presets: how the bullet camera frames a kill shot. The scene has
// at most one; the bullet camera reads the preset of the next shot from it, and the help
// overlay's F key steps through them. Index -1 picks a preset at random for each shot.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace combat {

class AS_ActionCamera : public platform::Component {
    KV_COMPONENT(AS_ActionCamera)
  public:
    int PresetIndex = -1;
    // One entry per preset, in parallel: its name, the slow motion of its flight (time
    // scale) and how far behind the bullet the camera rides (metres).
    std::vector<std::string> ActionPresets{"Follow", "Side", "Orbit"};
    std::vector<float> PresetTimeScale{0.2f, 0.15f, 0.1f};
    std::vector<float> PresetDistance{1.5f, 3.0f, 5.0f};

    static void describe(platform::ClassBuilder<AS_ActionCamera>& c);

    int presetCount() const { return static_cast<int>(ActionPresets.size()); }
    // The preset for the next shot: PresetIndex when in range, else one at random.
    int pickPreset();
    float timeScaleOf(int preset) const;  // 0.2 for an entry that is missing
    float distanceOf(int preset) const;   // 2 for an entry that is missing
};

}  // namespace combat
