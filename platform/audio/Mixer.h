#pragma once
// The voice mixer behind the SDL device. It runs on the audio thread; the main thread
// talks to it only through commands in a single-producer single-consumer ring, so the
// callback never takes a lock. It is plain code with no device, so tests drive it directly.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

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

    static MixerCommand play(VoiceId id, const AudioClip* clip, const VoiceParams& p,
                             bool pausable) {
        MixerCommand c;
        c.kind = Play;
        c.id = id;
        c.clip = clip;
        c.params = p;
        c.pausable = pausable;
        return c;
    }
    static MixerCommand update(VoiceId id, const VoiceParams& p) {
        MixerCommand c;
        c.kind = Update;
        c.id = id;
        c.params = p;
        return c;
    }
    static MixerCommand stop(VoiceId id) {
        MixerCommand c;
        c.kind = Stop;
        c.id = id;
        return c;
    }
    static MixerCommand listener(bool paused, float volume) {
        MixerCommand c;
        c.kind = Listener;
        c.paused = paused;
        c.volume = volume;
        return c;
    }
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

// What a mix check reads of the output: the summed signal before the limiter.
struct MixMeter {
    std::uint64_t frames = 0;
    float peak = 0;              // largest |sample| before the limiter, after the volume
    std::uint64_t overKnee = 0;  // samples that reached the limiter's knee
    std::vector<double> overAt;  // when (seconds of output), the first few, 10 ms apart
};

// How loud one voice was as heard (its own share of the output, before the limiter): dB of
// the RMS over its loudest 400 ms (all of it if it played for less), channels averaged, as
// the sound generator measures a clip; and its peak.
struct VoiceLevel {
    VoiceId id = 0;
    float loudness = -200;
    float peak = 0;
    double start = 0;     // seconds of output mixed before it began
    double length = 0;    // seconds it sounded (so far)
    bool cut = false;     // stopped before its end
    bool ducked = false;  // heard under a louder one for a while
};

class Mixer {
  public:
    static constexpr int kMaxVoices = 128;
    static constexpr float kKnee = 0.8f;  // the limiter's: identity below it
    // A voice heard with a peak of kDuckPeak or more (the player's own shot) ducks every
    // other voice by kDuckGain for its first kDuckSeconds, so what else is sounding cannot
    // stack with it into the limiter; the ear does the same after a shot.
    static constexpr float kDuckPeak = 0.3f, kDuckGain = 0.6f, kDuckSeconds = 0.35f;

    explicit Mixer(int outputRate = kAudioSampleRate) : rate_(outputRate) {}

    void apply(const MixerCommand& c);
    // Add every voice into `out` (stereo interleaved, `frames` frames), after clearing it,
    // then the listener volume and a soft limiter, so the output never leaves -1..1.
    void mix(float* out, int frames);
    int activeVoices() const;

    // Metering, for offline mix checks (the device's mixer leaves it off: it costs a little
    // on every sample). The levels of voices that have ended wait until taken.
    void setMetering(bool on) { metering_ = on; }
    const MixMeter& meter() const { return meter_; }
    std::vector<VoiceLevel> takeEndedLevels();
    std::vector<VoiceLevel> playingLevels() const;  // of the voices still sounding, so far

  private:
    // A voice's own level: power in 10 ms blocks, the last 40 of them summed as the window.
    struct Level {
        static constexpr int kBlock = 441, kBlocks = 40;
        std::array<double, kBlocks> blocks{};
        double block = 0, window = 0, best = 0, total = 0;
        int inBlock = 0, filled = 0, next = 0;
        std::uint64_t frames = 0;
        std::uint64_t span = 0;  // the window: 400 ms, or all of a shorter clip (cut or not)
        float peak = 0;
        double start = 0;
        bool cut = false, ducked = false;
        void add(float l, float r);
        VoiceLevel result(VoiceId id) const;
    };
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
        bool ducker = false;  // ducks the others while it starts
        Level level;
    };
    Voice* findVoice(VoiceId id);
    static void targetGains(const VoiceParams& p, float& l, float& r);
    void mixVoice(Voice& v, float* out, int frames);
    void mixBlock(float* out, int frames);
    void ended(Voice& v);
    float clipPeak(const AudioClip* clip);

    int rate_;
    std::array<Voice, kMaxVoices> voices_{};
    bool paused_ = false;
    float volume_ = 1;
    float duck_ = 1;                // the others' gain now, gliding to its target
    std::vector<float> duckCurve_;  // per frame of the block being mixed
    std::array<std::pair<const AudioClip*, float>, 64> peaks_{};  // a cache: clips are few
    size_t nextPeak_ = 0;
    bool metering_ = false;
    MixMeter meter_;
    std::vector<VoiceLevel> levels_;
};

// Soft limiter: identity below the knee, then eased into +-1.
float softClip(float x);

}  // namespace platform
