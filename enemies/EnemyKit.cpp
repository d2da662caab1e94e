#include "enemies/EnemyKit.h"

#include <algorithm>
#include <cmath>

#include "game/ProfileKeys.h"
#include "platform/anim/Animation.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace enemies {

bool lookRotation(const glm::vec3& direction, glm::quat& out) {
    const float len = glm::length(direction);
    if (!(len > 1e-6f)) return false;
    const glm::vec3 f = direction / len;
    if (std::abs(f.y) > 0.9999f) return false;
    out = glm::quatLookAt(f, glm::vec3(0, 1, 0));  // right-handed: forward is -Z
    return true;
}

glm::quat lookRotation(const glm::vec3& direction, const glm::quat& fallback) {
    glm::quat q;
    return lookRotation(direction, q) ? q : fallback;
}

void setYawOnly(platform::Transform& t, const glm::quat& rotation) {
    // The yaw of a rotation is where it points its forward axis in the ground plane.
    const glm::vec3 f = rotation * glm::vec3(0, 0, -1);
    if (f.x * f.x + f.z * f.z < 1e-12f) {
        t.setRotation(rotation);
        return;
    }
    t.setRotation(glm::angleAxis(std::atan2(-f.x, -f.z), glm::vec3(0, 1, 0)));
}

platform::Animation* animationOn(platform::GameObject& object) {
    return object.getComponent<platform::Animation>();
}

platform::GameObject* findPlayer(platform::World& world,
                                 platform::Ref<platform::GameObject>& last) {
    // A scene holds one "Player": while that one stays findable, find() would return it.
    platform::GameObject* p = last.get();
    if (p && p->activeInHierarchy() && !p->destroyRequested() && p->name() == "Player") return p;
    p = world.find("Player");
    last = p;
    return p;
}

platform::Animation* ClipStates::animation(platform::GameObject& object) {
    platform::Animation* a = animationOn(object);
    // The lifeline's address is this Animation's alone while anim_ keeps it: the same one
    // means the states found on it are still there.
    const platform::Lifeline* life = a ? a->lifeline().get() : nullptr;
    if (life != anim_.lifelineAddress_()) {
        anim_ = a;
        ++epoch_;
    }
    return a;
}

platform::AnimationState* ClipStates::state(platform::Animation& anim, Slot& slot,
                                            const std::string& name) {
    if (slot.state && slot.epoch == epoch_ && slot.holds(name)) return slot.state;
    platform::AnimationState* s = anim.state(name);
    // An unknown clip is asked for again each time: the library may gain it.
    slot.state = s;
    slot.epoch = epoch_;
    slot.set(name);
    return s;
}

platform::AnimationState* ClipStates::find(platform::Animation& anim, Slot& slot,
                                           std::string_view name) {
    if (slot.epoch == epoch_ && slot.holds(name)) {
        if (slot.state) return slot.state;
        // States are only ever added: with no new one the name is still missing.
        if (slot.statesSeen == anim.player().states().size()) return nullptr;
    }
    slot.state = anim.player().find(name);
    slot.epoch = epoch_;
    slot.statesSeen = anim.player().states().size();
    slot.set(name);
    return slot.state;
}

bool ClipStates::isPlaying(platform::Animation& anim, Slot& slot, std::string_view name) {
    auto* s = find(anim, slot, name);
    return s && s->playing();
}

bool OnceLog::first(std::string_view cause) {
    if (std::find(seen_.begin(), seen_.end(), cause) != seen_.end()) return false;
    if (seen_.size() >= 8) return false;
    seen_.emplace_back(cause);
    return true;
}

void OnceLog::error(platform::Log& log, const std::string& text) {
    if (first(text)) log.error(text);
}

void OnceLog::info(platform::Log& log, const std::string& text) {
    if (first(text)) log.info(text);
}

bool ClipStates::play(platform::Animation& anim, Slot& slot, const std::string& name) {
    if (name.empty()) return anim.play();  // the default clip
    auto* s = state(anim, slot, name);
    if (!s) return false;
    anim.player().play(*s);
    return true;
}

bool ClipStates::crossFade(platform::Animation& anim, Slot& slot, const std::string& name,
                           float seconds) {
    auto* s = state(anim, slot, name);
    if (!s) return false;
    anim.player().crossFade(*s, seconds);
    return true;
}

}  // namespace enemies
