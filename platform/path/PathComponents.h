#pragma once
// Registers the route components with a component registry (anything with add<T>()).
#include "platform/path/PathContainer.h"
#include "platform/path/PathMover.h"

namespace platform {

template <class Reg>
void registerPathComponents(Reg& r) {
    r.template add<PathContainer>();
    r.template add<PathMover>();
}

}  // namespace platform
