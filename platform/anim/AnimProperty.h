#pragma once
// Float properties that clips may animate besides the transform: a module that owns
// the value registers a binding once (at start-up, on the main thread), by a name that
// clip files use in their "property" tracks. The UI module, for instance, can bind
// "alpha" to an image's colour alpha. A track whose property is not registered, or whose
// object lacks what the binding needs, is skipped.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class GameObject;

struct PropertyBinding {
    // Whether the object has the property (e.g. carries the component the value lives on).
    std::function<bool(GameObject&)> has;
    std::function<float(GameObject&)> get;
    std::function<void(GameObject&, float)> set;
};

// Register or replace a binding. Not thread-safe: call before frames run.
void registerAnimProperty(std::string name, PropertyBinding binding);
// Null when no binding has that name.
const PropertyBinding* findAnimProperty(std::string_view name);

}  // namespace platform
