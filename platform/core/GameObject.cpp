/*
 * Implements the scene tree: poses computed on demand, the object hierarchy with its names and
 * active state, and the component calls that go to the world. A changed local value marks the
 * transform and its subtree dirty; the matrix is worked out when localToWorld is next asked,
 * parents first. Name, tag, parent and active-state changes set the object's own fields before
 * telling the world, and tell it only if the object is in it. Schedules and routines are handed
 * straight to the world, so a component must be attached before using them.
 */
#include "platform/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace platform {

// --- Transform ---------------------------------------------------------------------------

void Transform::markDirty_() {
    // Already dirty and unseen: so is every transform below (a child's matrix cannot be
    // brought up to date before its parent's, nor its version read without its parent's
    // being marked seen), so none of them has news to give.
    if (dirty_ && !seen_) return;
    // localToWorld clears dirty_ and version() sets seen_; either one makes the next mark go down
    // the subtree again. Three moves in a row with no read between them bump the version and tell
    // the watch once.
    dirty_ = true;
    seen_ = false;
    ++version_;
    if (watch_) watch_->objectChanged(owner_);
    // The children are objects of their own, scattered: ask for all their flags before the
    // visits, so that the misses overlap.
    const auto& children = owner_.children();
    if (children.size() > 1)
        for (auto* c : children) __builtin_prefetch(&c->transform().dirty_);
    for (auto* c : children) c->transform().markDirty_();
}

void Transform::markSeen_() const {
    // Up to the first one already seen: those above it were marked with it.
    for (const Transform* t = this; t && !t->seen_;) {
        t->seen_ = true;
        const GameObject* p = t->owner_.parent();
        t = p ? &p->transform() : nullptr;
    }
}

// Setting the value a transform already has changes nothing: no new version, and the
// children's cached matrices stay (animation and scripts write unchanged poses every frame).
void Transform::setLocalPosition(const glm::vec3& p) {
    if (p == localPos_) return;
    localPos_ = p;
    markDirty_();
}
void Transform::setLocalRotation(const glm::quat& q) {
    // Normalized before the comparison, so a longer copy of the present rotation counts as no
    // change, up to rounding. q and -q turn alike but compare unequal, so a flipped sign does
    // count as a change.
    const glm::quat n = glm::normalize(q);
    if (n == localRot_) return;
    localRot_ = n;
    markDirty_();
}
void Transform::setLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    markDirty_();
}

namespace {
// Euler angles in degrees, applied yaw (Y), then pitch (X), then roll (Z); read back in [0, 360).
glm::quat fromEuler(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}
float wrap360(float d) {
    // fmod keeps the sign of its input, hence the added turn: -450 gives -90, then 270. The last
    // test makes -0.0001 read as 0, not as 359.9999.
    d = std::fmod(d, 360.f);
    if (d < 0) d += 360.f;
    if (d >= 359.9995f) d = 0;
    return d;
}
// The matrix is indexed [column][row]; its third column is (sin y cos x, -sin x, cos y cos x),
// which yields pitch and yaw. asin keeps pitch within 90 degrees of level, so angles may not read
// back as they were set: (100, 0, 0) returns as (80, 180, 180), the same rotation.
glm::vec3 toEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the element slightly past 1, where asin would give NaN.
    float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold roll into yaw
        // Looking straight down or up, yaw and roll turn about the same line and only their
        // combination is left: pitch 90, yaw 30, roll 10 reads back as 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}
}  // namespace

glm::vec3 Transform::localEulerAngles() const {
    return toEuler(localRot_);
}
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    setLocalRotation(fromEuler(d));
}
glm::vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& d) {
    setRotation(fromEuler(d));
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        // The parent's transform is wanted at the end: ask for it before the local matrix's
        // arithmetic.
        auto* p = owner_.parent();
        if (p) prefetchLines(&p->transform(), sizeof(Transform));
        glm::mat4 local = glm::translate(glm::mat4(1), localPos_) * glm::mat4_cast(localRot_) *
                          glm::scale(glm::mat4(1), localScale_);
        // The recursion brings every ancestor up to date before dirty_ is cleared here; markDirty_
        // needs that order for its early stop.
        world_ = p ? p->transform().localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorld()[3]);
}

glm::quat Transform::rotation() const {
    auto* p = owner_.parent();
    return p ? p->transform().rotation() * localRot_ : localRot_;
}

// Multiplies the scales axis by axis and ignores the rotations between them. Under a parent scaled
// (2, 1, 1), a child turned 90 degrees about Y still reports (2, 1, 1), though the stretch runs
// along its own Z.
glm::vec3 Transform::lossyScale() const {
    auto* p = owner_.parent();
    return p ? p->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& p) {
    auto* parent = owner_.parent();
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2. The
    // parent's matrix must be invertible, so no scale above may be zero.
    setLocalPosition(parent ? glm::vec3(parent->transform().worldToLocal() * glm::vec4(p, 1)) : p);
}

void Transform::setRotation(const glm::quat& q) {
    auto* parent = owner_.parent();
    setLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * q : q);
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, -1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1));
}
glm::vec3 Transform::transformDirection(const glm::vec3& d) const {
    return rotation() * d;
}

void Transform::rotate(const glm::vec3& localEulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    setLocalRotation(localRot_ * fromEuler(localEulerDegrees));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 d = target - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    d = glm::normalize(d);
    glm::vec3 u = up;
    // A view within about 0.8 degrees of the up line leaves no sideways axis to build from. Z
    // takes over, so the default Y up still works when looking straight down.
    if (std::abs(glm::dot(d, glm::normalize(u))) > 0.9999f) u = glm::vec3(0, 0, 1);
    setRotation(glm::quatLookAt(d, u));
}

// --- GameObject --------------------------------------------------------------------------

GameObject::GameObject(World& world, std::string name)
    : world_(world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Runs over all components while every sibling still exists; only then are they destroyed.
    for (auto& c : components_) c->severHandles();
    components_.clear();
}

void GameObject::setName(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    if (inWorld_) world_.nameChanged_(*this, old);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (inWorld_) world_.tagChanged_(*this, old);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes
    // now, and it takes effect once the parent is activated.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && !destroyRequested_;
    if (now != activeInHierarchy_) {
        // Set before the world is told, so code run from the callback already reads the new state.
        activeInHierarchy_ = now;
        if (inWorld_) {
            if (now)
                world_.objectActivated_(*this);
            else
                world_.objectDeactivated_(*this);
        }
    }
    // Children see the state this object has now (a callback above may have changed it).
    auto kids = children_;
    // Walks a copy, since callbacks may change children_.
    for (auto* c : kids) c->refreshActive(activeInHierarchy_);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (auto* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->isChildOf(*this))) {
        world_.log().error("setParent: cannot make " + path() + " a child of its own descendant");
        return;
    }
    // The world pose must be read before the links change, as it depends on the old parent.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    transform_.markDirty_();
    if (keepWorld) {
        // Both setters convert through the new parent, so they must follow the relinking. World
        // scale is not kept.
        transform_.setPosition(pos);
        transform_.setRotation(rot);
    }
    if (inWorld_) world_.reparented_(*this);
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Takes the first child that matches at each level and never goes back: with two children named A,
// "A/B" fails if only the second has a B. Inactive children are found too, and an empty path gives
// this object.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name_ == part && !c->destroyRequested_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& GameObject::addComponent(std::unique_ptr<Component> c, const ClassInfo& info) {
    Component& ref = *c;
    ref.attach_(this, &world_);
    // Room for a few at once: an instantiated object gets its handful one by one.
    if (components_.empty()) components_.reserve(4);
    components_.push_back(std::move(c));
    // Before the world is told, so that a look-up made from there cannot return a remembered
    // "none".
    componentsChanged_();
    if (inWorld_) world_.componentAdded_(*this, ref, info);
    return ref;
}

int GameObject::sendMessage(std::string_view operation, const Value& arg) {
    int n = 0;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Fetched afresh each round, because an added component may move the list's storage.
        // Components added meanwhile are reached as well, as the size is read again.
        Component* c = components_[i].get();
        if (c->destroyRequested_ || !c->classInfo().operation(operation)) continue;
        ++n;
        world_.call(*c, operation, arg);
    }
    return n;
}

int GameObject::broadcastMessage(std::string_view operation, const Value& arg) {
    int n = sendMessage(operation, arg);
    // Copied after this object's own receivers ran, so children they add still get the message.
    auto kids = children_;
    for (auto* c : kids) n += c->broadcastMessage(operation, arg);
    return n;
}

// --- Component ---------------------------------------------------------------------------

World& Component::world() const {
    return *world_;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before attachment only the flag changes, and there is no world to tell.
    if (world_) world_->componentEnabledChanged_(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !destroyRequested_;
}

void Component::invoke(std::string_view op, double delay) {
    world_->schedule(*this, op, delay);
}
void Component::invokeRepeating(std::string_view op, double delay, double rate) {
    world_->schedule(*this, op, delay, rate);
}
void Component::cancelInvoke(std::string_view op) {
    world_->cancel(*this, op);
}
void Component::cancelInvoke() {
    world_->cancel(*this, {});
}
bool Component::isInvoking(std::string_view op) const {
    return world_->isScheduled(*this, op);
}
void Component::startRoutine(Routine r) {
    world_->startRoutine(*this, std::move(r));
}
void Component::stopAllRoutines() {
    world_->stopRoutines(*this);
}

std::string Component::describe() const {
    return className() + " on " + (object_ ? object_->path() : std::string("(detached)"));
}

}  // namespace platform
