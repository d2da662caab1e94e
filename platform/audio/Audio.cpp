/*
 * Keeps the list of playing voices and mirrors it to an audio backend, telling it when a voice
 * starts, changes or stops. A new voice passes through start(), which makes room, assigns an id
 * and sends the first parameters. Each frame then has two halves: frameBegin() moves the voices'
 * cursors on and drops those that ended, and frameEnd() recomputes gain, pan, pitch and loop and
 * sends what changed. voices_ stays in start order, which the choice of a voice to evict relies
 * on.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"

namespace platform {

// Attenuation and pan are scaled by `blend` between the flat sound and the fully placed one.
// Linear with min 1, max 11 and a distance of 6 gives 1 - 5/10 = 0.5; at blend 0.5 the result is 1
// + (0.5 - 1) * 0.5 = 0.75. Logarithmic stops falling at the maximum: min 2, max 50 gives 2/50 =
// 0.04 at any distance past 50.
Spatial spatialize(const glm::vec3& pos, const ListenerPose& listener, float blend,
                   float minDistance, float maxDistance, Rolloff rolloff) {
    blend = std::clamp(blend, 0.0f, 1.0f);
    if (blend <= 0) return {};
    const float minD = std::max(minDistance, 1e-3f);
    const float maxD = std::max(maxDistance, minD);
    const glm::vec3 offset = pos - listener.position;
    const float d = glm::length(offset);
    float att = 1;
    if (d > minD) {
        if (rolloff == Rolloff::Logarithmic)
            att = minD / std::min(d, maxD);
        else
            att = maxD > minD ? std::clamp(1 - (d - minD) / (maxD - minD), 0.0f, 1.0f) : 0.0f;
    }
    float pan = 0;
    // The inverse rotation turns the offset into the listener's own axes, so x / d is the sideways
    // share of the direction. Almost on top of the listener there is no usable direction, and pan
    // stays centred.
    if (d > 1e-4f) pan = std::clamp((glm::inverse(listener.rotation) * offset).x / d, -1.0f, 1.0f);
    return {1 + (att - 1) * blend, pan * blend};
}

Audio::Audio(World& world, SoundBank& bank, std::unique_ptr<AudioBackend> backend)
    : world_(world), bank_(bank), backend_(std::move(backend)) {
    world_.setService<Audio>(this);
    world_.addSystem(this, SystemOrder::Audio);
    // The setters send nothing when a value is unchanged, so the backend has to get the starting
    // state here.
    pushListener();
}

Audio::~Audio() {
    for (const auto& v : voices_) backend_->stop(v.id);
    world_.removeSystem(this);
    // Another Audio may have taken over the service slot since; its registration must stay.
    if (world_.service<Audio>() == this) world_.setService<Audio>(nullptr);
}

void Audio::pushListener() {
    backend_->setListener(paused_, volume_);
}

void Audio::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    pushListener();
}

void Audio::setVolume(float volume) {
    // clamp() would let a NaN through, and the comparison below would then never match; non-finite
    // input counts as full volume.
    const float v = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    if (v == volume_) return;  // set every frame by the game's settings
    volume_ = v;
    pushListener();
}

// A group needs no declaration: the first call adds it, and until then groupVolume() answers 1.
// Voices already playing pick up the new gain at the next frameEnd().
void Audio::setGroupVolume(std::string_view group, float volume) {
    const float v = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    for (auto& [name, gain] : groups_)
        if (name == group) {
            gain = v;
            return;
        }
    groups_.emplace_back(std::string(group), v);
}

float Audio::groupVolume(std::string_view group) const {
    for (const auto& [name, gain] : groups_)
        if (name == group) return gain;
    return 1.0f;
}

void Audio::setFocusPaused(bool paused) {
    if (focusPaused_ == paused) return;
    focusPaused_ = paused;
    backend_->setFocusPaused(paused);
}

AudioListener* Audio::currentListener() const {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (AudioListener* l = it->get()) return l;
    return nullptr;
}

ListenerPose Audio::listenerPose() const {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (AudioListener* l = it->get())
            return {l->transform().position(), l->transform().rotation()};
    return {};
}

void Audio::listenerEnabled_(AudioListener& l) {
    // Removing first keeps one entry per listener and moves a re-enabled one to the end, where the
    // backward searches find it first.
    listenerDisabled_(l);
    listeners_.emplace_back(&l);
}

void Audio::listenerDisabled_(AudioListener& l) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r.get() == &l; });
}

std::shared_ptr<const AudioClip> Audio::lookUp(std::string_view clip, const std::string& who) {
    auto c = bank_.find(clip);
    // insert() succeeds only for a name not seen before, so a missing sound asked for every frame
    // is logged once.
    if (!c && reported_.insert(std::string(clip)).second)
        world_.log().error("audio: no sound named '" + std::string(clip) + "' (" + who + ")");
    return c;
}

// A voice with a live source reads the source's settings afresh on each call; one without is
// placed at its fixed point. For source volume 0.5, scale 0.8 and group gain 0.5, volumeOut gets
// 0.2, and an attenuation of 0.5 makes the gain 0.1.
VoiceParams Audio::paramsOf(const Voice& v, Spatial* spatialOut, float* volumeOut) const {
    const ListenerPose pose = listenerPose();
    VoiceParams p;
    float volume = v.scale;
    Spatial sp;
    if (const AudioSource* s = v.source.get()) {
        volume = s->mute ? 0.0f : std::max(0.0f, s->volume) * v.scale * groupVolume(s->group);
        sp = spatialize(s->transform().position(), pose, s->spatialBlend, s->minDistance,
                        s->maxDistance, s->rolloffMode);
        p.pitch = std::clamp(s->pitch, 0.01f, 8.0f);
        // Only a main voice takes the loop flag, so other voices of a looping source still end.
        p.loop = v.main && s->loop;
    } else {
        volume *= groupVolume("");
        sp = spatialize(v.point, pose, 1, kPointMinDistance, kPointMaxDistance,
                        Rolloff::Logarithmic);
    }
    volume = std::max(0.0f, std::isfinite(volume) ? volume : 0.0f);
    p.gain = volume * sp.attenuation;
    p.pan = sp.pan;
    if (spatialOut) *spatialOut = sp;
    if (volumeOut) *volumeOut = volume;
    return p;
}

void Audio::makeRoom(const AudioClip& clip, bool oneShot) {
    // The first match is the oldest, as voices_ is in start order. The cap per clip neither counts
    // nor evicts main voices.
    if (oneShot) {
        auto same = [&](const Voice& v) { return v.clip.get() == &clip && !v.main; };
        if (std::count_if(voices_.begin(), voices_.end(), same) >= kMaxVoicesPerClip) {
            auto oldest = std::find_if(voices_.begin(), voices_.end(), same);
            backend_->stop(oldest->id);
            voices_.erase(oldest);
        }
    }
    if (voices_.size() < static_cast<size_t>(kMaxVoices)) return;
    // The oldest voice that doesn't loop goes first, since it would end by itself anyway; a loop
    // is cut only when all voices loop.
    auto victim =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.sent.loop; });
    if (victim == voices_.end()) victim = voices_.begin();
    backend_->stop(victim->id);
    voices_.erase(victim);
}

VoiceId Audio::start(Voice v, const std::string& who, bool spatial, const glm::vec3& where,
                     bool oneShot) {
    makeRoom(*v.clip, oneShot);
    v.id = nextId_++;
    // Id 0 means no voice, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    Spatial sp;
    float volume = 1;
    // What is sent now is also the baseline that frameEnd() compares against.
    v.sent = paramsOf(v, &sp, &volume);
    VoiceStart s;
    s.id = v.id;
    s.clip = v.clip;
    s.params = v.sent;
    s.pausable = v.pausable;
    s.time = world_.time().unscaledTime;
    s.gameTime = world_.time().time;
    s.volume = volume;
    s.attenuation = sp.attenuation;
    s.spatial = spatial;
    s.position = where;
    s.source = who;
    s.oneShot = oneShot;
    s.distance = glm::distance(where, listenerPose().position);
    if (const AudioListener* l = currentListener()) s.listener = l->gameObject().name();
    backend_->play(s);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

VoiceId Audio::playClipAtPoint(std::string_view clip, const glm::vec3& position, float volume) {
    auto c = lookUp(clip, "sound at a point");
    if (!c) return 0;
    Voice v;
    v.clip = std::move(c);
    v.scale = volume;
    v.point = position;
    return start(std::move(v), "", true, position, true);
}

VoiceId Audio::startSourceVoice_(AudioSource& source, std::string_view clip, float scale, bool main,
                                 bool oneShot) {
    const std::string who = source.Component::describe();
    auto c = lookUp(clip, who);
    if (!c) return 0;
    Voice v;
    v.clip = std::move(c);
    v.source = Ref<AudioSource>(&source);
    // `owner` is only compared, never followed. Set while `source` is empty, it marks a voice
    // whose source is gone; a voice started at a point has neither.
    v.owner = &source;
    v.main = main;
    v.scale = scale;
    v.pausable = !source.ignoreListenerPause;
    return start(std::move(v), who, source.spatialBlend > 0, source.transform().position(),
                 oneShot);
}

bool Audio::isVoicePlaying(VoiceId id) const {
    if (id == 0) return false;
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
}

double Audio::voiceTime(VoiceId id) const {
    for (const auto& v : voices_)
        if (v.id == id) return v.cursor;
    return 0;
}

void Audio::stopVoice(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    backend_->stop(id);
    voices_.erase(it);
}

void Audio::stopSource_(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owner != &source) return false;
        backend_->stop(v.id);
        return true;
    });
}

void Audio::frameBegin(World& world) {
    const double dt = world.time().unscaledDeltaTime;
    if (!focusPaused_) backend_->advance(dt);
    std::erase_if(voices_, [&](Voice& v) {
        // Tested before held(), so a held voice is dropped too once its source is gone.
        if (v.owner && !v.source) {  // its object went away without a stop
            backend_->stop(v.id);
            return true;
        }
        if (held(v)) return false;
        v.cursor += dt * v.sent.pitch;
        const double length = v.clip->length();
        if (v.cursor < length) return false;
        // With length 10, a cursor at 10.5 wraps to 0.5, keeping the overshoot. A looping clip of
        // zero length ends instead, as fmod() by zero gives NaN.
        if (v.sent.loop && length > 0) {
            v.cursor = std::fmod(v.cursor, length);
            return false;
        }
        backend_->stop(v.id);
        return true;
    });
}

void Audio::frameEnd(World&) {
    std::erase_if(voices_, [&](Voice& v) {
        // This must precede paramsOf(), which would treat a voice without its source as a sound at
        // a point.
        if (v.owner && !v.source) {
            backend_->stop(v.id);
            return true;
        }
        const VoiceParams p = paramsOf(v);
        // The comparison is with the values last sent, not last frame's, so a slow drift adds up
        // until it passes the threshold and is sent.
        const bool changed = std::fabs(p.gain - v.sent.gain) > 1e-4f ||
                             std::fabs(p.pan - v.sent.pan) > 1e-4f ||
                             std::fabs(p.pitch - v.sent.pitch) > 1e-4f || p.loop != v.sent.loop;
        if (changed) {
            v.sent = p;
            backend_->update(v.id, p);
        }
        return false;
    });
}

void Audio::sceneChanged(World&) {
    std::erase_if(voices_, [&](const Voice& v) {
        // Voices started by a source are left to that source's lifetime; sounds at a point have no
        // owner to end them, so they stop here.
        if (v.owner) return false;
        backend_->stop(v.id);
        return true;
    });
    std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r; });
}

}  // namespace platform
