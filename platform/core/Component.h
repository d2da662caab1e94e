#pragma once
// The component base. Lifecycle contract (the world calls these):
//   awake()       once, when the object is first active in the hierarchy
//   onEnable()    after awake, and on every later enable (component or object)
//   start()       once, before the first update, while enabled
//   fixedUpdate() each physics step;  update() each frame;  lateUpdate() after all updates
//   onGUI()       in the immediate-mode GUI pass (may run more than once a frame)
//   onDisable()   when disabled or the object deactivated;  onDestroy() when the destroy takes
//   effect
// Only the calls a class overrides are made: the world keeps a list per call.
// A call that throws is caught by the world, logged with class and object path, and the
// frame goes on.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ClassInfo.h"
#include "platform/core/Routine.h"

namespace platform {

class GameObject;
class Transform;
class World;
struct Collision;  // defined by platform/physics
class Collider;    // defined by platform/physics

namespace CallMask {
enum : std::uint32_t {
    Awake = 1u << 0,
    OnEnable = 1u << 1,
    Start = 1u << 2,
    Update = 1u << 3,
    LateUpdate = 1u << 4,
    FixedUpdate = 1u << 5,
    OnGUI = 1u << 6,
    OnDisable = 1u << 7,
    OnDestroy = 1u << 8,
};
}

class Component : public Object {
  public:
    ~Component() override = default;

    virtual const ClassInfo& classInfo() const = 0;
    const std::string& className() const { return classInfo().name; }

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lifecycle; see the contract above.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Physics calls, made after the step that found them (never during it).
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // Own operations by name, after game-time seconds (several schedules of one name all run).
    void invoke(std::string_view operation, double delaySeconds);
    void invokeRepeating(std::string_view operation, double delaySeconds, double rateSeconds);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    // Timed routines; they stop when the object is destroyed or deactivated.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // Sibling and hierarchy look-ups (shorthands for the object's).
    template <class T>
    T* getComponent() const;

    std::string describe() const;  // "Class on path/of/object", for log lines

    // Set by the world when it attaches the component.
    void attach_(GameObject* object, World* world) {
        object_ = object;
        world_ = world;
    }
    bool awoken_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
    bool enabledCalled_ = false;     // whether onEnable ran without a matching onDisable
    std::uint32_t listedCalls_ = 0;  // the world's per-call lists it was put in (CallMask bits)

  private:
    GameObject* object_ = nullptr;
    World* world_ = nullptr;
    bool enabled_ = true;
};

namespace detail {
template <class T>
std::uint32_t callMaskOf() {
    std::uint32_t m = 0;
#define KV_MASK_BIT(fn, bit) \
    if constexpr (!std::is_same_v<decltype(&T::fn), decltype(&Component::fn)>) m |= CallMask::bit;
    KV_MASK_BIT(awake, Awake)
    KV_MASK_BIT(onEnable, OnEnable)
    KV_MASK_BIT(start, Start)
    KV_MASK_BIT(update, Update)
    KV_MASK_BIT(lateUpdate, LateUpdate)
    KV_MASK_BIT(fixedUpdate, FixedUpdate)
    KV_MASK_BIT(onGUI, OnGUI)
    KV_MASK_BIT(onDisable, OnDisable)
    KV_MASK_BIT(onDestroy, OnDestroy)
#undef KV_MASK_BIT
    return m;
}
template <class T>
concept Describable = requires(ClassBuilder<T>& b) {
    T::describe(b);
};
}  // namespace detail

// The one ClassInfo of T, built on first use from T::describe (if T has one).
template <class T>
const ClassInfo& classInfoOf() {
    static const ClassInfo info = [] {
        ClassInfo i;
        i.name = T::kClassName;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            i.create = [] { return std::unique_ptr<Component>(new T()); };
        i.calls = detail::callMaskOf<T>();
        ClassBuilder<T> b(i);
        if constexpr (detail::Describable<T>) T::describe(b);
        return i;
    }();
    return info;
}

}  // namespace platform

// Inside every concrete component class: its registered name and class description.
#define KV_COMPONENT(T)                                       \
  public:                                                     \
    static constexpr const char* kClassName = #T;             \
    const ::platform::ClassInfo& classInfo() const override { \
        return ::platform::classInfoOf<T>();                  \
    }                                                         \
                                                              \
  private:
