#pragma once
// What the engine knows of a component class: its exact name, a factory, which
// lifecycle calls it overrides, its fields (for scene files and tools) and its named
// operations (for scheduling, messages and UI bindings). Each class describes itself
// once, in a static describe(ClassBuilder<T>&).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace platform {

class Component;
class GameObject;

// A colour with components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// Template: a scene-file template (corpse, bullet, effect...) by name; see platform/scene.
enum class AssetKind { Mesh, Clip, Sound, Texture, Font, Material, Template };
const char* assetKindName(AssetKind k);

// A reference to an asset by name; resolved by the module that owns the kind.
template <AssetKind K>
struct AssetRef {
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};
using MeshRef = AssetRef<AssetKind::Mesh>;
using ClipRef = AssetRef<AssetKind::Clip>;
using SoundRef = AssetRef<AssetKind::Sound>;
using TextureRef = AssetRef<AssetKind::Texture>;
using FontRef = AssetRef<AssetKind::Font>;
using MaterialRef = AssetRef<AssetKind::Material>;
using TemplateRef = AssetRef<AssetKind::Template>;

enum class FieldType {
    Int,
    Float,
    Double,
    Bool,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Enum,
    ObjectRef,     // Ref<GameObject>
    ComponentRef,  // Ref<SomeComponent>
    Asset,         // AssetRef<K>
    Array,         // std::vector<element>
};
const char* fieldTypeName(FieldType t);

// Type-erased description of a field's type; `void*` always points at the field itself.
struct TypeDesc {
    FieldType type = FieldType::Int;
    std::vector<std::string> enumNames;  // Enum: names by value 0..n-1
    // Enum: read and write the value whatever the enum's underlying type.
    std::function<int(const void*)> getEnum;
    std::function<void(void*, int)> setEnum;
    std::string componentClass;             // ComponentRef: target class name (for messages)
    AssetKind assetKind = AssetKind::Mesh;  // Asset
    std::shared_ptr<TypeDesc> element;      // Array
    // ComponentRef: set from a component, false if it is not of the target class.
    std::function<bool(void*, Component*)> assignComponent;
    // ComponentRef: whether a component is of the target class (for checking scene files).
    std::function<bool(const Component*)> accepts;
    // ObjectRef / ComponentRef: current target as Object (null if empty).
    std::function<Object*(void*)> target;
    // Array accessors.
    std::function<size_t(void*)> size;
    std::function<void(void*, size_t)> resize;
    std::function<void*(void*, size_t)> at;
};

struct FieldInfo {
    std::string name;
    TypeDesc type;
    // A reference every scene must give: validation refuses a scene object whose component
    // leaves it empty (templates may leave it to the scenes that place them).
    bool required = false;
    std::function<void*(Component&)> address;
    size_t minElements = 0;  // Array: scene files must give at least this many (see atLeast)
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&, const Value&)> invoke;
};

// What a class may say about its built values beyond their types (lists that must match, a
// name that must be a scene of the build). `--validate` builds each scene that has such a
// class without waking it and asks every component of it.
struct ValueCheck {
    const std::vector<std::string>& scenes;                     // the build list
    std::vector<std::pair<std::string, std::string>> problems;  // (field, what is wrong)
    bool hasScene(std::string_view name) const;
    void problem(std::string field, std::string what) {
        problems.emplace_back(std::move(field), std::move(what));
    }
};

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::uint32_t calls = 0;  // CallMask bits
    // Created (awake, no onEnable) as soon as it is added, even on an inactive object, for a
    // component whose job is to decide whether its object starts active at all.
    bool awakeWhileInactive = false;
    std::vector<FieldInfo> fields;
    std::map<std::string, OperationInfo, std::less<>> operations;
    std::function<void(const Component&, ValueCheck&)> check;  // optional; see ValueCheck

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using element = T;
};
template <class T>
struct IsAsset : std::false_type {};
template <AssetKind K>
struct IsAsset<AssetRef<K>> : std::true_type {
    static constexpr AssetKind kind = K;
};
}  // namespace detail

// Builds the description of member type M. Enums need describeEnum<E>() to give names.
template <class E>
struct EnumNames;  // specialise: static std::vector<std::string> get();

template <class M>
TypeDesc describeType();

template <class M>
TypeDesc describeType() {
    TypeDesc d;
    if constexpr (std::is_same_v<M, bool>)
        d.type = FieldType::Bool;
    else if constexpr (std::is_enum_v<M>) {
        d.type = FieldType::Enum;
        d.enumNames = EnumNames<M>::get();
        d.getEnum = [](const void* f) { return static_cast<int>(*static_cast<const M*>(f)); };
        d.setEnum = [](void* f, int v) { *static_cast<M*>(f) = static_cast<M>(v); };
    } else if constexpr (std::is_same_v<M, int>)
        d.type = FieldType::Int;
    else if constexpr (std::is_same_v<M, float>)
        d.type = FieldType::Float;
    else if constexpr (std::is_same_v<M, double>)
        d.type = FieldType::Double;
    else if constexpr (std::is_same_v<M, std::string>)
        d.type = FieldType::String;
    else if constexpr (std::is_same_v<M, glm::vec2>)
        d.type = FieldType::Vec2;
    else if constexpr (std::is_same_v<M, glm::vec3>)
        d.type = FieldType::Vec3;
    else if constexpr (std::is_same_v<M, glm::vec4>)
        d.type = FieldType::Vec4;
    else if constexpr (std::is_same_v<M, glm::quat>)
        d.type = FieldType::Quat;
    else if constexpr (std::is_same_v<M, Color>)
        d.type = FieldType::Color;
    else if constexpr (detail::IsAsset<M>::value) {
        d.type = FieldType::Asset;
        d.assetKind = detail::IsAsset<M>::kind;
    } else if constexpr (detail::IsRef<M>::value) {
        using T = typename detail::IsRef<M>::target;
        d.target = [](void* f) -> Object* { return static_cast<Ref<T>*>(f)->get(); };
        if constexpr (std::is_same_v<T, GameObject>) {
            d.type = FieldType::ObjectRef;
        } else {
            d.type = FieldType::ComponentRef;
            d.componentClass = T::kClassName;
            d.assignComponent = [](void* f, Component* c) {
                auto* t = dynamic_cast<T*>(c);
                if (!t && c) return false;
                *static_cast<Ref<T>*>(f) = Ref<T>(t);
                return true;
            };
            d.accepts = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        }
    } else if constexpr (detail::IsVector<M>::value) {
        using E = typename detail::IsVector<M>::element;
        d.type = FieldType::Array;
        d.element = std::make_shared<TypeDesc>(describeType<E>());
        d.size = [](void* f) { return static_cast<M*>(f)->size(); };
        d.resize = [](void* f, size_t n) { static_cast<M*>(f)->resize(n); };
        d.at = [](void* f, size_t i) -> void* { return &(*static_cast<M*>(f))[i]; };
    } else {
        static_assert(sizeof(M) == 0, "field type not supported by scene files");
    }
    return d;
}

template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class M>
    ClassBuilder& field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = describeType<M>();
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // See ClassInfo::awakeWhileInactive.
    ClassBuilder& awakeWhileInactive() {
        info_.awakeWhileInactive = true;
        return *this;
    }

    // Marks the field described last as required (see FieldInfo::required).
    ClassBuilder& required() {
        if (!info_.fields.empty()) info_.fields.back().required = true;
        return *this;
    }

    // An operation reachable by name: void(), or void(X) for X = bool, int, float, string.
    template <class R>
    ClassBuilder& op(std::string name, R (T::*fn)()) {
        info_.operations[name] = {name,
                                  [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    template <class R, class A>
    ClassBuilder& op(std::string name, R (T::*fn)(A)) {
        using D = std::decay_t<A>;
        info_.operations[name] = {name, [fn](Component& c, const Value& v) {
                                      T& t = static_cast<T&>(c);
                                      if constexpr (std::is_same_v<D, bool>)
                                          (t.*fn)(v.asBool());
                                      else if constexpr (std::is_same_v<D, int>)
                                          (t.*fn)(v.asInt());
                                      else if constexpr (std::is_same_v<D, float>)
                                          (t.*fn)(v.asFloat());
                                      else if constexpr (std::is_same_v<D, std::string>)
                                          (t.*fn)(v.asString());
                                      else if constexpr (std::is_same_v<D, Value>)
                                          (t.*fn)(v);
                                      else
                                          static_assert(sizeof(D) == 0,
                                                        "unsupported operation argument");
                                  }};
        return *this;
    }

    // Checks of the built values, for `--validate` (see ValueCheck).
    ClassBuilder& check(void (*fn)(const T&, ValueCheck&)) {
        info_.check = [fn](const Component& c, ValueCheck& v) { fn(static_cast<const T&>(c), v); };
        return *this;
    }

    // The array field just described needs at least `n` entries in every scene file that
    // uses the class (the check names file, object and field): c.field("points",
    // &T::points).atLeast(2).
    ClassBuilder& atLeast(size_t n) {
        if (!info_.fields.empty() && info_.fields.back().type.type == FieldType::Array)
            info_.fields.back().minElements = n;
        return *this;
    }

    // A subclass takes its base class's fields and operations first: c.base<Base>().field(...).
    template <class B>
    ClassBuilder& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        ClassBuilder<B> b(info_);
        B::describe(b);
        return *this;
    }

    ClassInfo& info() { return info_; }

  private:
    ClassInfo& info_;
};

}  // namespace platform
