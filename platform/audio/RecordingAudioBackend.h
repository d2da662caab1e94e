#pragma once
// A silent backend that remembers what played, for headless runs and tests: each start
// (clip, time, volume, attenuation, pan, position, source), every voice still sounding
// with its latest parameters, and the listener's state.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

struct PlayRecord {
    VoiceId id = 0;
    std::string clip;
    double time = 0;      // real seconds
    double gameTime = 0;  // game seconds
    float volume = 1;     // asked: source volume x scale, or the point volume
    float attenuation = 1;
    float gain = 1;  // volume x attenuation (before the listener volume)
    float pan = 0;
    float pitch = 1;
    bool loop = false;
    bool spatial = false;
    bool oneShot = false;
    bool startedHeld = false;  // started while the listener (or focus) was paused
    glm::vec3 position{0};
    float distance = 0;  // from the listener, at the start
    std::string listener;
    std::string source;
};

class RecordingAudioBackend : public AudioBackend {
  public:
    // Keeps at most `limit` play records (when full, the oldest half goes) so a long bot run
    // stays small; totalPlays() still counts them all.
    explicit RecordingAudioBackend(size_t limit = 100000) : limit_(limit) {}

    const char* name() const override { return "recording"; }
    void play(const VoiceStart& v) override;
    void update(VoiceId id, const VoiceParams& p) override;
    void stop(VoiceId id) override { live_.erase(id); }
    void setListener(bool paused, float volume) override {
        paused_ = paused;
        volume_ = volume;
    }
    void setFocusPaused(bool paused) override { focusPaused_ = paused; }

    const std::vector<PlayRecord>& plays() const { return plays_; }
    std::vector<PlayRecord> playsOf(std::string_view clip) const;
    size_t totalPlays() const { return total_; }  // including records dropped past the limit
    const PlayRecord* last() const { return plays_.empty() ? nullptr : &plays_.back(); }
    // Voices the service still has sounding (started, not stopped or ended).
    const std::map<VoiceId, VoiceParams>& live() const { return live_; }
    bool isLive(VoiceId id) const { return live_.count(id) != 0; }
    bool listenerPaused() const { return paused_; }
    float listenerVolume() const { return volume_; }
    bool focusPaused() const { return focusPaused_; }
    void clear() { plays_.clear(); }

  private:
    size_t limit_;
    size_t total_ = 0;
    std::vector<PlayRecord> plays_;
    std::map<VoiceId, VoiceParams> live_;
    bool paused_ = false;
    bool focusPaused_ = false;
    float volume_ = 1;
};

}  // namespace platform
