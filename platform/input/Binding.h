#pragma once
// A binding from a UI element or on-screen control to a named operation of a component,
// written in scene files as one string:
//
//   "Path/To/Object:Class.Operation(argument)"
//
// - the path is resolved when the binding fires, active or inactive objects alike; an
//   empty path is the element's own object;
// - without "Class." every component of the object that has the operation receives it,
//   as a message would;
// - the argument is optional: true/false, an integer, a number, or text (quotes optional).
//   Without one the element's own value is passed (a slider's value, a toggle's state).
// A binding that names nothing that exists logs one error line and does nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace platform {

class GameObject;
class World;

struct Binding {
    std::string path;
    std::string className;  // empty: any component with the operation
    std::string operation;
    Value argument;
    bool hasArgument = false;

    // Nullopt with a reason in *error for text that is not a binding.
    static std::optional<Binding> parse(std::string_view text, std::string* error = nullptr);
    std::string toString() const;

    // Runs it now; `self` is the element's object, `dynamicValue` its value. Returns how many
    // components received the call (0 after logging an error).
    int invoke(World& world, GameObject& self, const Value& dynamicValue = {}) const;
};

// The object at "Root/Child/Leaf" whether or not it is active (World::find sees active ones).
GameObject* findObjectAnyState(World& world, std::string_view path);

// Parses and runs each binding of a list; errors name `who` (the element's description).
void invokeBindings(World& world, GameObject& self, const std::vector<std::string>& bindings,
                    const Value& dynamicValue, std::string_view who);

}  // namespace platform
