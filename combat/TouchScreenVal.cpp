#include "combat/TouchScreenVal.h"

#include "platform/input/Input.h"

namespace combat {

bool TouchScreenVal::pressed(const platform::Input& input) const {
    const auto& s = input.screen();
    const auto r = screenRect(s.width, s.height);
    // Touch positions count from the bottom-left corner, the pad's rectangle from the top-left.
    for (const auto& t : input.touches())
        if (r.contains({t.position.x, static_cast<float>(s.height) - t.position.y})) return true;
    return false;
}

}  // namespace combat
