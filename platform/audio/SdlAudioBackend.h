#pragma once
// The default SDL audio device, 44.1 kHz float stereo. Commands go to the mixer on the
// audio thread through a lock-free ring; the callback never waits on the main thread.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Mixer.h"

namespace platform {

class SdlAudioBackend : public AudioBackend {
  public:
    // Opens the default device; null with `error` set when there is none.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    void play(const VoiceStart& v) override;
    void update(VoiceId id, const VoiceParams& p) override;
    void stop(VoiceId id) override;
    void setListener(bool paused, float volume) override;
    void setFocusPaused(bool paused) override;

    const std::string& driver() const { return driver_; }
    int sampleRate() const { return rate_; }

  private:
    SdlAudioBackend() = default;
    static void callback(void* self, Uint8* stream, int len);
    void post(const MixerCommand& c);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = kAudioSampleRate;
    std::string driver_;
    std::unique_ptr<Mixer> mixer_;
    SpscRing<MixerCommand, 4096> ring_;
    // Every clip ever handed to the mixer, released only after the device is closed, so
    // the audio thread never reads a freed clip and never frees one itself.
    std::vector<std::shared_ptr<const AudioClip>> retained_;
};

}  // namespace platform
