/*
 * Holds the bindings in one map, created on first use. Map nodes don't move, so a found pointer
 * survives later registrations; replacing a name changes the binding behind it.
 */
#include "platform/anim/AnimProperty.h"

#include <map>

namespace platform {

namespace {
std::map<std::string, PropertyBinding, std::less<>>& bindings() {
    static std::map<std::string, PropertyBinding, std::less<>> b;
    return b;
}
}  // namespace

void registerAnimProperty(std::string name, PropertyBinding binding) {
    bindings()[std::move(name)] = std::move(binding);
}

const PropertyBinding* findAnimProperty(std::string_view name) {
    auto& b = bindings();
    auto it = b.find(name);
    return it == b.end() ? nullptr : &it->second;
}

}  // namespace platform
