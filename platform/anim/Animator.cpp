/*
 * Keeps one named state current on top of the shared clip player. Both play() and crossFade() go
 * through enter(), which finds or builds the state, decides whether it resumes or restarts, and
 * records its name in current_. Enabling registers the component, builds the listed states and
 * enters the first one; tick() then advances time and writes the pose until disabling stops
 * everything.
 */
#include "platform/anim/Animator.h"

namespace platform {

void Animator::describe(ClassBuilder<Animator>& b) {
    b.field("clips", &Animator::clips)
        .field("defaultState", &Animator::defaultState)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime);
    b.op("Play", &Animator::playOperation);
    b.op("SetSpeed", &Animator::setSpeed);
}

void Animator::initState(AnimationState& s) {
    // An animator's state stays current after a one-shot clip ends: it holds the last frame.
    if (s.clip().wrapMode == WrapMode::Once) s.setWrapMode(WrapMode::ClampForever);
}

bool Animator::hasState(std::string_view stateName) {
    // A successful query creates the state as a side effect; false keeps an unknown name out of
    // the log.
    return stateFor(stateName, false) != nullptr;
}

bool Animator::enter(std::string_view stateName, float fadeSeconds, float normalizedTime) {
    AnimationState* s = stateFor(stateName);
    if (!s) return false;
    // A ClampForever state keeps playing at its end, so playing() cannot tell that it is done; the
    // normalized time can.
    const bool finished =
        s->effectiveWrapMode() == WrapMode::ClampForever && s->normalizedTime() >= 1;
    const bool restart = current_ != stateName || !s->playing() || finished;
    if (restart) player_.stop(*s);  // so play/crossFade start it from the beginning
    if (fadeSeconds > 0)
        player_.crossFade(*s, fadeSeconds);
    else
        player_.play(*s);
    // Set after the start, which would otherwise put the time back to the beginning.
    if (normalizedTime >= 0) s->setNormalizedTime(normalizedTime);
    current_ = s->name();
    return true;
}

bool Animator::play(std::string_view stateName, float normalizedTime) {
    return enter(stateName, 0, normalizedTime);
}

bool Animator::crossFade(std::string_view stateName, float fadeSeconds, float normalizedTime) {
    return enter(stateName, fadeSeconds, normalizedTime);
}

float Animator::normalizedTime() const {
    const AnimationState* s = player_.find(current_);
    return s ? s->normalizedTime() : 0.f;
}

void Animator::onEnable() {
    AnimPlayerComponent::onEnable();
    // Building the states now reports unknown clip names on enable, not at their first use.
    for (auto& c : clips)
        if (!c.empty()) stateFor(c.name);
    std::string entry =
        !defaultState.empty() ? defaultState : (clips.empty() ? std::string() : clips.front().name);
    // With no current name, enter() takes the entry state as a new one and restarts it.
    current_.clear();
    if (!entry.empty()) play(entry);
}

void Animator::onDisable() {
    AnimPlayerComponent::onDisable();
    player_.stopAll();
    player_.restoreRest();
    current_.clear();
}

void Animator::tick(const Time& time) {
    if (!player_.anyPlaying()) return;
    const double dt = unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    player_.advance(static_cast<float>(dt) * speed);
    samplePose();
}

}  // namespace platform
