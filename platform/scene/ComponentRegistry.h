#pragma once
// Component classes by their exact name, for scene files and tools. The app owns one
// registry and fills it through each module's registerXxx(ComponentRegistry&) before any
// scene loads; nothing registers itself (static libraries drop unreferenced registrars).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class ComponentRegistry {
  public:
    ComponentRegistry();
    ~ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    template <class T>
    void add() {
        add(classInfoOf<T>());
    }
    // Adding the same class twice is harmless; two classes under one name is a programmer
    // error and throws std::logic_error naming both.
    void add(const ClassInfo& info);

    const ClassInfo* find(std::string_view name) const;  // null if unknown
    std::vector<std::string> names() const;              // sorted
    size_t size() const { return classes_.size(); }

    // A default-constructed, unattached instance of the class, made once: it answers "is
    // this component of that class" while checking files, and gives default values. Null
    // for a class that cannot be created. Main thread only.
    const Component* prototype(const ClassInfo& info) const;

  private:
    std::map<std::string, const ClassInfo*, std::less<>> classes_;
    mutable std::map<const ClassInfo*, std::unique_ptr<Component>> prototypes_;
};

}  // namespace platform
