/*
 * Advances a clip cycle by one step: it wraps the index, fades to that clip, books the component's
 * next call and moves the index on. The caller owns the index and the log guard, so nothing is
 * kept here between calls.
 */
#include "enemies/ClipCycle.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace enemies {

void nextInClipCycle(platform::Component& self, const std::vector<platform::ClipRef>& clips,
                     const std::vector<int>& timers, int& index, OnceLog& reported) {
    platform::World& world = self.world();
    // With timers {4, 6} the index goes 0, 1, 2, and that 2 becomes 0 here.
    if (index == static_cast<int>(timers.size())) index = 0;
    // Reached when timers is empty or index was set out of range; no call is booked.
    if (index < 0 || index >= static_cast<int>(timers.size())) {
        reported.error(world.log(), self.describe() + ": no timer for clip " +
                                        std::to_string(index) + "; the cycle stops");
        return;
    }
    const auto i = static_cast<size_t>(index);
    if (i < clips.size()) {
        if (auto* anim = animationOn(self.gameObject()))
            anim->crossFade(clips[i], 0.7f);
        else
            reported.error(world.log(), self.describe() + ": no Animation to play the cycle on");
    } else {
        reported.error(world.log(),
                       self.describe() + ": timer " + std::to_string(index) + " has no clip");
    }
    self.invoke("NextAnimation", timers[i]);
    ++index;
}

}  // namespace enemies
