/*
 * Resolves clip names to states and leaves weights and fades to the player. Play, crossFade and
 * blend get their state from stateFor, which can make one, while stop, rewind and isPlaying only
 * look among the states the player has. Each tick advances the player and then samples the pose.
 */
#include "platform/anim/Animation.h"

namespace platform {

void Animation::describe(ClassBuilder<Animation>& b) {
    b.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("wrapMode", &Animation::wrapMode);
    // Reachable by name from scene bindings and messages.
    b.op("Play", &Animation::playOperation);
    b.op("Stop", static_cast<void (Animation::*)()>(&Animation::stop));
}

void Animation::playOperation(const std::string& name) {
    play(std::string_view(name));
}

void Animation::initState(AnimationState& s) {
    if (wrapMode != WrapMode::Default) s.setWrapMode(wrapMode);
}

void Animation::awake() {
    // Make the listed states up front so that unknown names show at load, not mid-mission.
    if (!clip.empty()) stateFor(clip.name);
    for (auto& c : clips)
        if (!c.empty()) stateFor(c.name);
}

void Animation::onEnable() {
    AnimPlayerComponent::onEnable();
    // A state that is already playing is kept rather than replaced by the default clip.
    if (playAutomatically && !clip.empty() && !player_.anyPlaying()) play(clip.name);
}

void Animation::onDisable() {
    AnimPlayerComponent::onDisable();
    player_.stopAll();
}

bool Animation::play(std::string_view name) {
    // Only play falls back to the default clip; crossFade and blend hand an empty name straight to
    // stateFor.
    if (name.empty()) name = clip.name;
    AnimationState* s = stateFor(name);
    if (!s) return false;
    player_.play(*s);
    return true;
}

bool Animation::crossFade(std::string_view name, float fadeSeconds) {
    AnimationState* s = stateFor(name);
    if (!s) return false;
    player_.crossFade(*s, fadeSeconds);
    return true;
}

bool Animation::blend(std::string_view name, float targetWeight, float fadeSeconds) {
    AnimationState* s = stateFor(name);
    if (!s) return false;
    player_.blend(*s, targetWeight, fadeSeconds);
    return true;
}

void Animation::stop() {
    player_.stopAll();
}

void Animation::stop(std::string_view name) {
    if (auto* s = player_.find(name)) player_.stop(*s);
}

void Animation::rewind(std::string_view name) {
    // A state running backwards starts at its end: at speed -1 and length 2 it goes to time 2, as
    // time 0 is where it finishes.
    if (auto* s = player_.find(name)) s->setTime(s->speed() < 0 ? s->length() : 0);
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = player_.find(name);
    return s && s->playing();
}

void Animation::setWrapMode(WrapMode m) {
    wrapMode = m;
    // The field alone reaches a state only through initState, so the existing states are changed
    // here.
    for (auto& s : player_.states()) s->setWrapMode(m);
}

void Animation::tick(const Time& time) {
    // With nothing playing, no pose is sampled. The check isn't repeated after the advance, so a
    // state that ends in this tick doesn't prevent the sampling.
    if (!player_.anyPlaying()) return;
    player_.advance(static_cast<float>(time.deltaTime));
    samplePose();
}

}  // namespace platform
