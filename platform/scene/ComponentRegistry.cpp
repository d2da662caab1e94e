/*
 * Maps class names to ClassInfo records it does not own, so each record must outlive the registry.
 * Sample instances are made on first request and kept, keyed by the record's address.
 */
#include "platform/scene/ComponentRegistry.h"

#include <stdexcept>

namespace platform {

ComponentRegistry::ComponentRegistry() = default;
ComponentRegistry::~ComponentRegistry() = default;

void ComponentRegistry::add(const ClassInfo& info) {
    auto [it, fresh] = classes_.emplace(info.name, &info);
    // The address decides: the same record again passes, another record under that name throws.
    if (!fresh && it->second != &info)
        throw std::logic_error("two component classes are registered as '" + info.name +
                               "': give one of them another KV_COMPONENT name");
}

const ClassInfo* ComponentRegistry::find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, i] : classes_) out.push_back(n);
    return out;
}

const Component* ComponentRegistry::prototype(const ClassInfo& info) const {
    auto it = prototypes_.find(&info);
    if (it != prototypes_.end()) return it->second.get();
    std::unique_ptr<Component> p;
    if (info.create) p = info.create();
    // A null result is stored too, so a class without create is looked up only once.
    return prototypes_.emplace(&info, std::move(p)).first->second.get();
}

}  // namespace platform
