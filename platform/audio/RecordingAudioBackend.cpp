/*
 * Flattens each voice start into a record that stays after the voice ends, and keeps the latest
 * parameters of live voices by id.
 */
#include "platform/audio/RecordingAudioBackend.h"

namespace platform {

void RecordingAudioBackend::play(const VoiceStart& v) {
    PlayRecord r;
    r.id = v.id;
    r.clip = v.clip ? v.clip->name : std::string();
    r.time = v.time;
    r.gameTime = v.gameTime;
    r.volume = v.volume;
    r.attenuation = v.attenuation;
    r.gain = v.params.gain;
    r.pan = v.params.pan;
    r.pitch = v.params.pitch;
    r.loop = v.params.loop;
    r.spatial = v.spatial;
    r.oneShot = v.oneShot;
    r.startedHeld = focusPaused_ || (paused_ && v.pausable);
    r.position = v.position;
    r.distance = v.distance;
    r.listener = v.listener;
    r.source = v.source;
    // With the default limit, the 100001st start first erases the oldest 50000 records, so the
    // remaining ones are not shifted on every start. A limit of 0 keeps them all.
    if (limit_ > 0 && plays_.size() >= limit_)
        plays_.erase(plays_.begin(), plays_.begin() + static_cast<long>(limit_ / 2));
    plays_.push_back(std::move(r));
    ++total_;
    live_[v.id] = v.params;
}

void RecordingAudioBackend::update(VoiceId id, const VoiceParams& p) {
    // An update for an id that is not live is ignored, so it cannot bring a stopped voice back.
    auto it = live_.find(id);
    if (it != live_.end()) it->second = p;
}

std::vector<PlayRecord> RecordingAudioBackend::playsOf(std::string_view clip) const {
    std::vector<PlayRecord> out;
    for (const auto& r : plays_)
        if (r.clip == clip) out.push_back(r);
    return out;
}

}  // namespace platform
