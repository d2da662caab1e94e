/*
 * Turns a route's waypoint list, or failing that its child objects, into the ordered list that
 * movers read.
 */
#include "platform/path/PathContainer.h"

namespace platform {

void PathContainer::describe(ClassBuilder<PathContainer>& c) {
    c.field("waypoints", &PathContainer::waypoints);
}

std::vector<Ref<GameObject>> PathContainer::points() const {
    std::vector<Ref<GameObject>> out;
    // A list holding only removed waypoints gives an empty route, not the children.
    if (!waypoints.empty()) {
        for (const auto& w : waypoints)
            if (w) out.push_back(w);
        return out;
    }
    for (GameObject* child : gameObject().children()) out.emplace_back(child);
    return out;
}

}  // namespace platform
