#pragma once
// Scene objects: name, tag, layer, active flag, parent and children, transform, components.
// Objects are owned by the world; create and destroy them through it. Changing the
// hierarchy or the component list while the world walks it is safe: additions wait for
// the next walk, destroys take effect at the end of the frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Memory.h"
#include "platform/core/Object.h"

namespace platform {

class World;
class GameObject;

// Told when an object's transform gets a new version (its own change or a parent's) or its layer
// changes: the physics world watches the objects it simulates, so it need not ask every one of
// them each step.
class ObjectWatch {
  public:
    virtual void objectChanged(GameObject& o) = 0;

  protected:
    ~ObjectWatch() = default;
};

// Right-handed, Y up; an object looks along its local -Z (forward), +X is right.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    const glm::vec3& localPosition() const { return localPos_; }
    const glm::quat& localRotation() const { return localRot_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;  // degrees
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;  // degrees
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const;

    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const glm::vec3& localEulerDegrees);  // about local axes
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    // Bumped whenever the world matrix may have changed (own or a parent's change). Reading
    // it leaves the matrix alone (the physics sync reads the pose, not the matrix): it marks
    // this transform and those above as seen. A dirty transform nobody has seen since its
    // bump has a subtree just as dirty and unseen, so marking it again can stop there.
    std::uint64_t version() const {
        if (!seen_) markSeen_();
        return version_;
    }
    void markDirty_();
    // One watch at most; null for none.
    ObjectWatch* watcher_() const { return watch_; }
    void setWatcher_(ObjectWatch* w) { watch_ = w; }

  private:
    GameObject& owner_;
    glm::vec3 localPos_{0};
    glm::quat localRot_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::mat4 world_{1};
    void markSeen_() const;

    mutable bool dirty_ = true;
    mutable bool seen_ = false;  // version_ read since its last bump
    std::uint64_t version_ = 1;
    ObjectWatch* watch_ = nullptr;
};

class GameObject : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        if (ObjectWatch* w = transform_.watcher_()) w->objectChanged(*this);
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* root();
    // Re-parent; keepWorld keeps the world position and rotation.
    void setParent(GameObject* parent, bool keepWorld = false);
    GameObject* findChild(std::string_view pathOrName) const;  // "A/B/C" below this object
    std::string path() const;                                  // "Root/Child/This"
    bool isChildOf(const GameObject& ancestor) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    Component& addComponent(std::unique_ptr<Component> c, const ClassInfo& info);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Send a named operation to every component of this object that has it.
    // Returns how many received it.
    int sendMessage(std::string_view operation, const Value& arg = {});
    // The same for this object and all its descendants.
    int broadcastMessage(std::string_view operation, const Value& arg = {});

    bool destroyRequested() const { return destroyRequested_; }
    bool persistent() const { return persistent_; }
    // Where the state every per-frame walk checks lives, for those that ask for it ahead.
    const void* stateAddress_() const { return &activeInHierarchy_; }

  private:
    friend class World;
    void refreshActive(bool parentActive);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const;
    // The component list changed (one added, one going): remembered look-ups are stale.
    void componentsChanged_() { ++componentsEpoch_; }

    // What the frame's walks read of every object comes first and together: the state the
    // per-frame calls check, then the links the world matrices and the dirty marks follow,
    // then the transform itself.
    World& world_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the world when the object enters it
    bool destroyRequested_ = false;
    bool persistent_ = false;  // survives scene loads
    bool inWorld_ = false;
    std::uint64_t serial_ = 0;  // creation order: the world's object list is sorted by it
    std::size_t nameSlot_ = 0;  // where it is in the world's list of its name
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent<T>() remembers its last few answers while the list stays as it was: scripts
    // ask for the same types every frame, and the scan touches and casts every component.
    struct Lookup {
        const void* type = nullptr;  // typeKey<T>()
        void* found = nullptr;       // a T*, or null for "none"
        std::uint32_t epoch = 0;
    };
    std::uint32_t componentsEpoch_ = 1;
    mutable std::uint32_t nextLookup_ = 0;
    mutable std::array<Lookup, 4> lookups_{};
};

template <class T>
T* GameObject::getComponent() const {
    const void* key = typeKey<T>();
    for (const Lookup& l : lookups_)
        if (l.type == key && l.epoch == componentsEpoch_) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : components_)
        if (!c->destroyRequested_)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                break;
            }
    lookups_[nextLookup_++ % lookups_.size()] = {
        key, const_cast<void*>(static_cast<const void*>(found)), componentsEpoch_};
    return found;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyRequested_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (!c->destroyRequested_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->collectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    // The first that collectInChildren would list, without a list to fill (effects ask as
    // they spawn).
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (auto& c : components_)
        if (!c->destroyRequested_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    for (auto* ch : children_)
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    addComponent(std::move(c), classInfoOf<T>());
    return ref;
}

template <class T>
T* Component::getComponent() const {
    return gameObject().getComponent<T>();
}

inline Transform& Component::transform() const {
    return object_->transform();
}

}  // namespace platform
