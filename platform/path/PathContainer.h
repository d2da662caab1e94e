#pragma once
// A route: an ordered list of waypoint objects. Movers read it when their route starts, so
// a waypoint moved or removed later does not change a route already under way.
#include <glm/glm.hpp>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {

class PathContainer : public Component {
    KV_COMPONENT(PathContainer)
  public:
    // The waypoints in order; empty: the object's children, in order.
    std::vector<Ref<GameObject>> waypoints;

    static void describe(ClassBuilder<PathContainer>& c);

    // The waypoints as a mover takes them (the list, or the children), skipping removed ones.
    std::vector<Ref<GameObject>> points() const;
};

}  // namespace platform
