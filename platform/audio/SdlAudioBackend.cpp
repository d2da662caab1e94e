#include "platform/audio/SdlAudioBackend.h"

#include <algorithm>

#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms: a shot is heard on the frame it is fired
    want.callback = &SdlAudioBackend::callback;
    want.userdata = b.get();
    // The format and channels stay ours (SDL converts); only the rate may differ.
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (b->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer must be built with the rate the device really got: at 48000 Hz, a 44100 Hz clip
    // has to advance about 0.919 frames per output frame to keep its pitch.
    b->rate_ = have.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    b->driver_ = driver ? driver : "";
    b->mixer_ = std::make_unique<Mixer>(b->rate_);
    // SDL opens a device paused. Starting it must come last, because the callback uses mixer_
    // without a null check.
    SDL_PauseAudioDevice(b->device_, 0);
    return b;
}

// Members are destroyed after this body, so the mixer, the ring and the retained clips are still
// there for the last callback.
SdlAudioBackend::~SdlAudioBackend() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::callback(void* self, Uint8* stream, int len) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    MixerCommand c;
    while (b->ring_.pop(c)) b->mixer_->apply(c);
    // len is in bytes and a stereo float frame takes 8, so 4096 bytes make 512 frames.
    b->mixer_->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioBackend::post(const MixerCommand& c) {
    if (ring_.push(c)) return;
    // The queue is full (thousands of commands within one buffer). Dropping a stop would
    // leave a loop running, so take the device lock once and apply everything in order.
    SDL_LockAudioDevice(device_);
    // The ring allows one consumer at a time. While the lock holds the callback off, this thread
    // may pop in its place, and older commands go first so that c keeps its turn.
    MixerCommand queued;
    while (ring_.pop(queued)) mixer_->apply(queued);
    mixer_->apply(c);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::play(const VoiceStart& v) {
    if (!v.clip) return;
    if (std::find(retained_.begin(), retained_.end(), v.clip) == retained_.end())
        retained_.push_back(v.clip);
    post(MixerCommand::play(v.id, v.clip.get(), v.params, v.pausable));
}

void SdlAudioBackend::update(VoiceId id, const VoiceParams& p) {
    post(MixerCommand::update(id, p));
}

void SdlAudioBackend::stop(VoiceId id) {
    post(MixerCommand::stop(id));
}

void SdlAudioBackend::setListener(bool paused, float volume) {
    post(MixerCommand::listener(paused, volume));
}

// Stops the callback itself, so every voice holds its position, pausable or not. Commands posted
// meanwhile wait in the ring, or are applied by post() once it is full.
void SdlAudioBackend::setFocusPaused(bool paused) {
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

// Always returns a backend: every failure falls back to the recorder, so callers need no null
// check.
std::unique_ptr<AudioBackend> openAudioBackend(bool headless, Log& log) {
    if (headless) return std::make_unique<RecordingAudioBackend>();
    std::string error;
    auto sdl = SdlAudioBackend::open(error);
    if (!sdl) {
        log.info("audio: no sound device (" + error + "); the game runs silently");
        return std::make_unique<RecordingAudioBackend>();
    }
    if (sdl->driver() == "dummy") {
        log.info("audio: SDL audio driver 'dummy' has no sound card; the game runs silently");
        return std::make_unique<RecordingAudioBackend>();
    }
    log.info("audio: " + sdl->driver() + " device at " + std::to_string(sdl->sampleRate()) + " Hz");
    return sdl;
}

}  // namespace platform
