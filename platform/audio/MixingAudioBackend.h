#pragma once
// The recorder that also hears: every voice goes through the game's mixer, rendered offline
// as the frames go by (advance), so a headless run can measure what a player would hear —
// the output's peak against the limiter, each voice's loudness — and keep it as a WAV.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/RecordingAudioBackend.h"

namespace platform {

class MixingAudioBackend : public RecordingAudioBackend {
  public:
    // `keepOutput`: keep the mixed output (16-bit) for saveWav.
    explicit MixingAudioBackend(bool keepOutput = false);

    const char* name() const override { return "mixing"; }
    void play(const VoiceStart& v) override;
    void update(VoiceId id, const VoiceParams& p) override;
    void stop(VoiceId id) override;
    void setListener(bool paused, float volume) override;
    void advance(double seconds) override;

    const MixMeter& meter() const { return mixer_.meter(); }
    // Every voice's level: those that ended, then (their levels so far) those still playing.
    std::vector<VoiceLevel> levels();
    // Played at another pitch than 1 at some time (a slow-motion camera): its loudness is
    // not the clip's.
    bool pitched(VoiceId id) const { return pitched_.count(id) != 0; }
    double seconds() const { return static_cast<double>(mixer_.meter().frames) / kAudioSampleRate; }
    // The output so far as a 16-bit stereo WAV (only with keepOutput).
    bool saveWav(const std::string& path, std::string& error) const;

  private:
    Mixer mixer_;
    bool keep_;
    double owed_ = 0;  // frames of time not yet rendered (a frame is not a whole number of them)
    std::vector<float> buffer_;
    std::vector<std::int16_t> output_;
    std::vector<VoiceLevel> levels_;
    std::set<VoiceId> pitched_;
    std::vector<std::shared_ptr<const AudioClip>> retained_;  // the mixer reads them
};

}  // namespace platform
