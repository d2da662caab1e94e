#pragma once
// The framework's events. A scene sets an event's listeners as UI bindings
// ("Path:Class.operation(arg)", see platform/input/Binding.h); code adds its own at run time.
// Invoking runs the scene's bindings, then the run-time listeners in the order they were
// added. removeAllListeners() drops the run-time listeners only: the scene's stay, as a
// designer set them.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"

namespace Qor {

class customEvent {
  public:
    std::vector<std::string> bindings;  // from the scene file

    void addListener(std::function<void()> fn) {
        if (fn) listeners_.push_back(std::move(fn));
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    bool empty() const { return bindings.empty() && listeners_.empty(); }

    // Runs on behalf of `owner` (the bindings resolve against its world). A listener added
    // meanwhile waits for the next invoke; one that throws is logged and the rest still run.
    void invoke(platform::Component& owner);

  private:
    std::vector<std::function<void()>> listeners_;
};

// The same with a text and a scene object; nothing invokes it yet.
class MyEvent {
  public:
    using Listener = std::function<void(const std::string&, platform::GameObject*)>;
    void addListener(Listener fn) {
        if (fn) listeners_.push_back(std::move(fn));
    }
    void removeAllListeners() { listeners_.clear(); }
    void invoke(const std::string& text, platform::GameObject* object) {
        auto copy = listeners_;
        for (auto& f : copy) f(text, object);
    }

  private:
    std::vector<Listener> listeners_;
};

// A scene-file field that lives inside a record of the component (a nested value such as
// "screenAnimProperties.left"): `get` gives the member from the component.
template <class M, class T, class F>
void nestedField(platform::ClassBuilder<T>& c, std::string name, F get) {
    platform::FieldInfo f;
    f.name = std::move(name);
    f.type = platform::describeType<M>();
    f.address = [get](platform::Component& comp) -> void* {
        return static_cast<void*>(&get(static_cast<T&>(comp)));
    };
    c.info().fields.push_back(std::move(f));
}

}  // namespace Qor
