#pragma once
// Where voices go: the SDL device, or a recorder for headless runs and tests. The audio
// service (Audio.h) is the only caller, always on the main thread; it keeps the model of
// what plays (cursors, ends, pauses), so a backend only renders or records.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

class Log;

using VoiceId = std::uint32_t;

// What a voice sounds like now. gain already holds the source volume, the one-shot scale
// and the distance attenuation (not the listener volume, which the backend applies).
struct VoiceParams {
    float gain = 1;   // >= 0; above 1 is allowed (a one-shot at volume scale 2)
    float pan = 0;    // -1 left .. 1 right
    float pitch = 1;  // playback rate, > 0
    bool loop = false;
    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

// A voice being started, with what a recorder wants to know about it.
struct VoiceStart {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    bool pausable = true;  // held while the listener is paused
    // Description (for recording; renderers ignore it).
    double time = 0;        // real seconds since start
    double gameTime = 0;    // game seconds
    float volume = 1;       // what the caller asked: source volume x scale, or the point volume
    float attenuation = 1;  // distance factor 0..1 after the spatial blend
    bool spatial = false;   // spatial blend > 0
    glm::vec3 position{0};  // where it sounds from (the source's object or the point)
    std::string source;     // "AudioSource on path" or "" for a point sound
    bool oneShot = false;
    float distance = 0;    // from the listener, at the start
    std::string listener;  // the listener's object then ("" if none)
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual void play(const VoiceStart& v) = 0;
    virtual void update(VoiceId id, const VoiceParams& p) = 0;
    virtual void stop(VoiceId id) = 0;  // unknown or ended ids are ignored
    // The listener: pausable voices hold while paused; volume scales everything.
    virtual void setListener(bool paused, float volume) = 0;
    // The window lost focus: everything holds.
    virtual void setFocusPaused(bool paused) = 0;
    // The frame's real time went by (the service calls it as each frame begins, before
    // that frame's voices start). A backend that mixes offline renders this much sound;
    // the others ignore it.
    virtual void advance(double seconds) { (void)seconds; }
};

// The backend the app should use. Headless: a recorder, silent. Otherwise the default
// SDL device; when there is none (or the driver is "dummy") the game runs silently on a
// recorder, and one info line says so.
std::unique_ptr<AudioBackend> openAudioBackend(bool headless, Log& log);

}  // namespace platform
