#pragma once
// The kit's action-camera presets: where the bullet camera stands to watch a kill shot once
// it lets go of the bullet. The scene has at most one; the bullet camera reads the preset of
// the next shot from it (or uses these defaults when the scene has none), and the help
// overlay's F key steps through them. Index -1 picks a preset at random for each shot.
//
// A preset places the camera round the struck man's centre, measured from the line of fire:
// angle 0 is behind him on the shooter's side, 90 square to his side. The camera keeps him in
// the middle of its picture; the slow motion is the bullet camera's own and the same for all.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace combat {

struct ActionPreset {
    std::string name;
    float distance;  // metres from the man's centre (more for a bigger target)
    float angle;     // degrees round him from the line of fire
    float height;    // metres above his centre
    float orbit;     // degrees a second the camera circles him while it watches
};

class AS_ActionCamera : public platform::Component {
    KV_COMPONENT(AS_ActionCamera)
  public:
    int PresetIndex = -1;
    // One entry per preset, in parallel (see ActionPreset).
    std::vector<std::string> ActionPresets{"Follow", "Side", "Orbit"};
    std::vector<float> PresetDistance{5.0f, 5.5f, 6.5f};
    std::vector<float> PresetAngle{0, 70, 35};
    std::vector<float> PresetHeight{0.6f, 0.4f, 2.0f};
    std::vector<float> PresetOrbit{0, 0, 18};

    static void describe(platform::ClassBuilder<AS_ActionCamera>& c);

    int presetCount() const { return static_cast<int>(ActionPresets.size()); }
    // The preset for the next shot: PresetIndex when in range, else one at random.
    int pickPreset();
    // Preset `i`, a missing number taken from the default of the same index (or the first).
    ActionPreset preset(int i) const;
    // The presets of a scene without this component.
    static std::vector<ActionPreset> defaults();
};

}  // namespace combat
