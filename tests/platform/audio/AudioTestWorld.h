/*
 * Builds the shared fixture: a clip bank, a world and an audio service whose backend records
 * instead of sounding. Tests create sources through it, step time in 1/60 s frames, and read the
 * results from rec and capture.
 */
#pragma once
// A world with an audio service on the recording backend and a few plain clips.
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace kvtest {

// The samples hold one constant level, not a wave, so any output sample equals level times gain.
// The count is cut to whole frames, then multiplied by the channels.
inline platform::AudioClip toneClip(const std::string& name, double seconds, float level = 0.5f,
                                    int channels = 1) {
    platform::AudioClip c;
    c.name = name;
    c.channels = channels;
    c.samples.assign(static_cast<size_t>(seconds * platform::kAudioSampleRate) * channels, level);
    return c;
}

struct AudioWorld {
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> capture = std::make_shared<platform::CaptureSink>();
    platform::World world{log};
    platform::SoundBank bank;
    // Borrowed: audio owns the backend, so this dangles once audio is reset.
    platform::RecordingAudioBackend* rec = nullptr;
    std::unique_ptr<platform::Audio> audio;

    AudioWorld() {
        log.addSink(capture);
        bank.add(toneClip("beep", 1.0));
        bank.add(toneClip("tick", 0.1));
        bank.add(toneClip("music", 2.0, 0.25f, 2));
        auto backend = std::make_unique<platform::RecordingAudioBackend>();
        rec = backend.get();
        audio = std::make_unique<platform::Audio>(world, bank, std::move(backend));
    }
    ~AudioWorld() { audio.reset(); }  // the service goes before the world

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    // Adding 0.5 rounds to the nearest frame: 0.45 s gives 27 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    platform::AudioSource& source(const std::string& name, const std::string& clip = "",
                                  bool enabled = true) {
        auto& o = world.createObject(name);
        auto& s = o.addComponent<platform::AudioSource>();
        s.clip.name = clip;
        s.playOnAwake = false;
        if (!enabled) s.setEnabled(false);
        return s;
    }
};

}  // namespace kvtest
