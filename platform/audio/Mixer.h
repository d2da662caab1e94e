#pragma once
// The voice mixer behind the SDL device. It runs on the audio thread; the main thread
// talks to it only through commands in a single-producer single-consumer ring, so the
// callback never takes a lock. It is plain code with no device, so tests drive it directly.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/audio/AudioBackend.h"

namespace platform {

struct MixerCommand {
    enum Kind : std::uint8_t { Play, Update, Stop, Listener } kind = Play;
    VoiceId id = 0;
    const AudioClip* clip = nullptr;  // Play; kept alive by the backend
    VoiceParams params;
    bool pausable = true;
    bool paused = false;  // Listener
    float volume = 1;     // Listener
};

// Fixed-size lock-free queue: one thread pushes, one pops.
template <class T, size_t N>
class SpscRing {
    static_assert((N & (N - 1)) == 0, "ring size must be a power of two");

  public:
    bool push(const T& v) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == N) return false;
        items_[head & (N - 1)] = v;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    bool pop(T& out) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        out = items_[tail & (N - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

  private:
    std::array<T, N> items_{};
    std::atomic<size_t> head_{0}, tail_{0};
};

class Mixer {
  public:
    static constexpr int kMaxVoices = 128;

    explicit Mixer(int outputRate = kAudioSampleRate) : rate_(outputRate) {}

    void apply(const MixerCommand& c);
    // Add every voice into `out` (stereo interleaved, `frames` frames), after clearing it,
    // then the listener volume and a soft limiter, so the output never leaves -1..1.
    void mix(float* out, int frames);
    int activeVoices() const;

  private:
    struct Voice {
        VoiceId id = 0;
        const AudioClip* clip = nullptr;
        double pos = 0;  // in clip frames
        VoiceParams params;
        float gainL = 0, gainR = 0;  // current, smoothed towards the target
        float held = 1;              // 1 playing, 0 held by the pause; glides between
        bool pausable = true;
        bool stopping = false;  // fading out, then freed
        bool active = false;
    };
    Voice* findVoice(VoiceId id);
    static void targetGains(const VoiceParams& p, float& l, float& r);
    void mixVoice(Voice& v, float* out, int frames);

    int rate_;
    std::array<Voice, kMaxVoices> voices_{};
    bool paused_ = false;
    float volume_ = 1;
};

// Soft limiter: identity below the knee, then eased into +-1.
float softClip(float x);

}  // namespace platform
