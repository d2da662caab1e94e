#pragma once
// The timed clip cycle that idling soldiers and a speaking leader share: cross-fade to the
// clip at `index` (0.7 s, every other clip fading out and stopping), come back after
// `timers[index]` seconds for the next one, and wrap when `index` reaches the end of
// `timers`. The wrap goes by `timers`: clips past its length never play.
#include <vector>

#include "enemies/EnemyKit.h"
#include "platform/core/Component.h"

namespace enemies {

// One step of the cycle, run by the component's own "NextAnimation" operation, which it
// schedules again through `self`. Bad data (no timers, a timer with no clip) is logged once
// through `reported`; a timer with no clip still keeps the cycle going.
void nextInClipCycle(platform::Component& self, const std::vector<platform::ClipRef>& clips,
                     const std::vector<int>& timers, int& index, OnceLog& reported);

}  // namespace enemies
