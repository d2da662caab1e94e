#include "tools/sfxgen/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace sfxgen {

namespace {

// Held as a float so that i / kRate, with an integer sample index i, gives seconds with their
// fraction.
constexpr float kRate = platform::kAudioSampleRate;
constexpr float kTwoPi = 6.28318530718f;
using Buf = std::vector<float>;

// Rounds down to whole samples, and a negative time counts as 0, so the result can be used as a
// size or an offset.
size_t frames(double seconds) {
    return static_cast<size_t>(std::max(0.0, seconds) * kRate);
}

// --- Building blocks -----------------------------------------------------------------

struct Rng {  // xorshift32: small, fast, the same everywhere
    std::uint32_t s;
    // Zero would stay zero through every shift and xor and the noise would be silent, so a zero
    // seed is replaced by a fixed one.
    explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // The top 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0, and the largest value,
    // 16777215, stays just under 1.
    float uni() { return static_cast<float>(next() >> 8) / 8388608.0f - 1.0f; }  // -1..1
    // Maps -1..1 onto lo..hi: with uni() at 0, range(0.3, 1) gives 0.65.
    float range(float lo, float hi) { return lo + (hi - lo) * (uni() * 0.5f + 0.5f); }
};

std::uint32_t seedOf(const std::string& name) {  // FNV-1a
    std::uint32_t h = 2166136261u;
    // Read as unsigned bytes, so a character above 127 gives the same seed whether plain char is
    // signed or not. The product wraps at 32 bits, as the hash intends.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// RBJ biquads.
struct Biquad {
    // The defaults pass the input through unchanged: b0 is 1 and the rest 0. z1 and z2 are the
    // filter's memory from one sample to the next.
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    float operator()(float x) {
        const float y = b0 * x + z1;
        // The order matters: y uses the old z1 and z1 the old z2, so z2 must be written last.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
    static Biquad make(int kind, float fc, float q) {
        // Keeps the cut-off below half the sample rate, where the formulas break down, and above
        // zero. Callers may therefore pass swept or random frequencies without checking them.
        fc = std::clamp(fc, 10.0f, kRate * 0.45f);
        const float w = kTwoPi * fc / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        float b0, b1, b2;
        if (kind == 0)
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;  // low-pass
        else if (kind == 1)
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;  // high-pass
        else
            b0 = alpha, b1 = 0, b2 = -alpha;  // band-pass, 0 dB peak
        const float a0 = 1 + alpha;
        Biquad f;
        // Dividing by a0 here saves doing it for every sample. For the low-pass the b terms sum to
        // 2 - 2c and the a terms, a0 included, also to 2 - 2c, so a constant input passes at gain
        // 1.
        f.b0 = b0 / a0, f.b1 = b1 / a0, f.b2 = b2 / a0, f.a1 = -2 * c / a0, f.a2 = (1 - alpha) / a0;
        return f;
    }
};
// Filters in place, starting from an empty memory. The default q of 0.707 gives a flat response
// with no bump at the cut-off.
void filter(Buf& b, int kind, float fc, float q = 0.707f) {
    Biquad f = Biquad::make(kind, fc, q);
    for (float& s : b) s = f(s);
}
void lowpass(Buf& b, float fc, float q = 0.707f) {
    filter(b, 0, fc, q);
}
void highpass(Buf& b, float fc, float q = 0.707f) {
    filter(b, 1, fc, q);
}
void bandpass(Buf& b, float fc, float q) {
    filter(b, 2, fc, q);
}
// A low-pass whose cut-off moves with time (the boom of a blast darkening).
void sweepLowpass(Buf& b, const std::function<float(float)>& fcOf) {
    Biquad f;
    for (size_t i = 0; i < b.size(); ++i) {
        // The coefficients are worked out anew every 32 samples, which spares a sine and a cosine
        // per sample. Index 0 is included, so the pass-through default does not touch the sound.
        if (i % 32 == 0) {
            Biquad n = Biquad::make(0, fcOf(i / kRate), 0.707f);
            // The memory moves over to the new filter; starting from zero 32 samples later, again
            // and again, would put a click at every change.
            n.z1 = f.z1, n.z2 = f.z2;
            f = n;
        }
        b[i] = f(b[i]);
    }
}

Buf noise(Rng& r, double seconds) {
    Buf b(frames(seconds));
    for (float& s : b) s = r.uni();
    return b;
}
// Brown-ish noise: integrated white noise, leaky, for rumbles.
Buf rumble(Rng& r, double seconds) {
    Buf b(frames(seconds));
    float y = 0;
    for (float& s : b) {
        // The leak keeps the sum bounded: with steps of at most 0.06 and 0.2% lost per sample, y
        // cannot pass 0.06 / 0.002 = 30.
        y = y * 0.998f + r.uni() * 0.06f;
        s = y;
    }
    highpass(b, 25);  // no drifting offset, only the low roar
    return b;
}

// Multiply by attack-then-exponential-decay: rises over `attack` s, falls with time constant `tau`
// s.
void envelope(Buf& b, double attack, double tau, double start = 0) {
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i / double(kRate) - start;
        double e = 0;
        // Silent before start, a straight rise to 1 at `attack`, then the decay counted from
        // there. With attack 0.05 and tau 0.9 the level is down to 0.37 at 0.95 s. An attack of 0
        // begins at full level.
        if (t >= 0) e = (attack > 0 && t < attack) ? t / attack : std::exp(-(t - attack) / tau);
        b[i] *= static_cast<float>(e);
    }
}
// Fade the last `seconds` to zero, so nothing ends in a click.
void fadeOut(Buf& b, double seconds) {
    const size_t n = std::min(b.size(), frames(seconds));
    // Counts from the end, so the last sample becomes exactly 0: with n = 4 the last four are
    // scaled by 0.75, 0.5, 0.25 and 0. A buffer shorter than the fade is faded over its whole
    // length, and an empty one skips the loop and its division.
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / n;
}

// Adds src to dst from `at` seconds on, lengthening dst with silence where needed; it does not
// shorten it. Sums may pass 1 on the way, since synthesize() scales the finished clip.
void mixInto(Buf& dst, const Buf& src, double at, float gain = 1) {
    const size_t off = frames(at);
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

// A tone whose frequency follows f(t), with the given harmonic amplitudes, amplitude a(t).
Buf tone(double seconds, const std::function<float(float)>& f, const std::vector<float>& harmonics,
         const std::function<float(float)>& a) {
    Buf b(frames(seconds));
    // The phase is summed step by step instead of computed as f * t, so a change of frequency
    // bends the wave without a jump.
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = i / kRate;
        const float fr = f(t);
        float s = 0;
        // Entry 0 is the fundamental, entry 1 twice its frequency, and so on. Partials at or above
        // 0.45 of the sample rate are left out, as they would fold back as false lower tones.
        for (size_t h = 0; h < harmonics.size(); ++h)
            if (fr * (h + 1) < kRate * 0.45f)
                s += harmonics[h] * std::sin(static_cast<float>(phase) * (h + 1));
        b[i] = s * a(t);
        phase += kTwoPi * fr / kRate;
        // Large phases lose precision once cast to float. Dropping whole turns changes nothing
        // audible, because the harmonics are whole multiples of the phase.
        if (phase > 1e4) phase = std::fmod(phase, double(kTwoPi));
    }
    return b;
}
// A falling sine thump: starts at f0, settles to f1, decays with tau (kicks, booms, thuds).
Buf thump(double seconds, float f0, float f1, float sweepTau, float tau) {
    // The pitch closes in on f1 exponentially: for 75 to 42 Hz with sweepTau 0.03 it is about 54
    // Hz after 0.03 s. The 1.5 ms rise keeps the start free of a click.
    return tone(
        seconds, [=](float t) { return f1 + (f0 - f1) * std::exp(-t / sweepTau); }, {1.0f},
        [=](float t) { return std::exp(-t / tau) * std::min(1.0f, t / 0.0015f); });
}
// Struck-object ringing: decaying sine partials {frequency, amplitude, tau}.
struct Mode {
    float freq, amp, tau;
};
// Each partial starts at a sine's zero, so no rise is needed. There is no frequency limit as in
// tone(): the caller must keep partials below half the sample rate.
Buf modes(double seconds, const std::vector<Mode>& ms) {
    Buf b(frames(seconds));
    for (const Mode& m : ms)
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = i / kRate;
            b[i] += m.amp * std::exp(-t / m.tau) * std::sin(kTwoPi * m.freq * t);
        }
    return b;
}
// A short burst of filtered noise: a click, a crack, a grain of grit.
Buf burst(Rng& r, double seconds, float tau, float hp, float lp) {
    // A cut-off of 0 for hp or lp leaves that filter out. The envelope comes after the filters, so
    // it shapes what they put out.
    Buf b = noise(r, seconds);
    if (hp > 0) highpass(b, hp);
    if (lp > 0) lowpass(b, lp);
    envelope(b, 0.0003, tau);
    return b;
}
// Debris: `count` small grains scattered over `spread` seconds after `start`.
void scatter(Buf& dst, Rng& r, int count, double start, double spread, float gain, float lp,
             float decay) {
    for (int i = 0; i < count; ++i) {
        // The power crowds the grains towards the start: a draw of 0.5 lands at 0.5^1.6 = 0.33 of
        // the spread.
        const double at = start + spread * std::pow(r.range(0, 1), 1.6);
        const float g = gain * r.range(0.3f, 1.0f) *
                        static_cast<float>(std::exp(-(at - start) / (spread * decay)));
        mixInto(dst, burst(r, 0.03, r.range(0.002f, 0.008f), 300, lp * r.range(0.6f, 1.2f)), at, g);
    }
}
// Delayed, darker copies: the landscape answering a shot.
void echoes(Buf& b, const std::vector<std::pair<double, float>>& taps, float lp) {
    // The repeats are taken from a copy, so one echo does not feed the next. b grows by the
    // longest delay, and callers that need a fixed length cut it afterwards.
    Buf dry = b;
    lowpass(dry, lp);
    for (auto [delay, gain] : taps) mixInto(b, dry, delay, gain);
}

// A soft saturation that keeps the shape and lowers the crest factor.
void saturate(Buf& b, float drive) {
    float p = 0;
    for (float s : b) p = std::max(p, std::fabs(s));
    if (p <= 0) return;
    const float k = drive / p;
    for (float& s : b) s = std::tanh(s * k);
}

// Fold the part past `length` back over the start with a cross-fade, for a seamless loop.
void makeLoop(Buf& b, double length, double fade) {
    const size_t n = frames(length), f = frames(fade);
    b.resize(std::max(b.size(), n + f), 0.0f);
    for (size_t i = 0; i < f; ++i) {
        const float w = static_cast<float>(i) / f;
        b[i] = b[i] * w + b[n + i] * (1 - w);
    }
    b.resize(n);
}

// --- Gunfire ----------------------------------------------------------------------------

struct ShotShape {
    float crack = 1, crackHp = 2500;
    float boomFreq = 70, boomGain = 0.8f, boomTau = 0.07f;
    float bodyLp = 1800, bodyGain = 0.7f, bodyTau = 0.05f;
    float tailGain = 0.22f, tailTau = 0.35f, tailLp = 1200;
    double length = 1.6;
    std::vector<std::pair<double, float>> taps{{0.19, 0.18}, {0.43, 0.1}, {0.8, 0.05}};
    float distanceLp = 0;  // > 0: heard from far away
    float punch = 1.6f;    // the 150-400 Hz band
};

Buf shot(Rng& r, const ShotShape& s) {
    Buf out(frames(s.length));
    mixInto(out, burst(r, 0.02, 0.0018f, s.crackHp, 0), 0, s.crack);
    Buf body = noise(r, 0.4);
    lowpass(body, s.bodyLp);
    envelope(body, 0.0005, s.bodyTau);
    mixInto(out, body, 0.0005, s.bodyGain * 2.2f);
    mixInto(out, thump(0.5, s.boomFreq * 1.8f, s.boomFreq * 0.7f, 0.03f, s.boomTau), 0, s.boomGain);
    // Weight in 150-400 Hz: what a phone's small speaker can give of the boom.
    Buf punch = noise(r, 0.7);  // long enough to have died away: no edge where it stops
    bandpass(punch, 240, 0.9f);
    lowpass(punch, 500);
    envelope(punch, 0.001, s.boomTau * 1.4f);
    mixInto(out, punch, 0.0008, s.punch);
    Buf tail = noise(r, s.length);
    highpass(tail, 150);
    lowpass(tail, s.tailLp);
    envelope(tail, 0.01, s.tailTau);
    mixInto(out, tail, 0.004, s.tailGain * 1.5f);
    echoes(out, s.taps, 900);
    if (s.distanceLp > 0) {
        lowpass(out, s.distanceLp);
        lowpass(out, s.distanceLp * 1.5f);
    }
    highpass(out, 30);
    out.resize(frames(s.length), 0.0f);
    fadeOut(out, 0.2);
    return out;
}

// The same shot in stereo: the crack, the body, the boom and its 150-400 Hz weight in the
// centre, the rolling tail made of each side's own noise, and the landscape's echoes a little
// sooner on the left than on the right, so the shot is wide behind a centred crack.
platform::AudioClip stereo(const std::string& name, const Buf& l, const Buf& rr);
platform::AudioClip stereoShot(Rng& r, const ShotShape& s, const std::string& name) {
    ShotShape direct = s;
    direct.tailGain = 0, direct.taps = {}, direct.distanceLp = 0;
    const Buf dry = shot(r, direct);
    const double spread[2] = {0.93, 1.08};
    Buf ch[2];
    for (int c = 0; c < 2; ++c) {
        Buf b = dry;
        b.resize(frames(s.length), 0.0f);
        Buf tail = noise(r, s.length);
        highpass(tail, 150);
        lowpass(tail, s.tailLp);
        envelope(tail, 0.01, s.tailTau);
        mixInto(b, tail, 0.004, s.tailGain * 1.5f);
        Buf d = b;
        lowpass(d, 900);
        for (auto [delay, gain] : s.taps) mixInto(b, d, delay * spread[c], gain);
        if (s.distanceLp > 0) {
            lowpass(b, s.distanceLp);
            lowpass(b, s.distanceLp * 1.5f);
        }
        highpass(b, 30);
        b.resize(frames(s.length), 0.0f);
        fadeOut(b, 0.2);
        ch[c] = std::move(b);
    }
    return stereo(name, ch[0], ch[1]);
}

// The partials are not whole multiples of the base, which is what makes the ring sound like metal.
// The highest is 3.9 times the base, 16380 Hz for a base of 4200, so there is little room for a
// higher base.
Buf metalClack(Rng& r, float base, float gain) {
    Buf b = modes(0.12, {{base, 0.5f, 0.012f},
                         {base * 1.73f, 0.35f, 0.009f},
                         {base * 2.61f, 0.25f, 0.007f},
                         {base * 3.9f, 0.15f, 0.005f}});
    mixInto(b, burst(r, 0.01, 0.0015f, 2000, 0), 0, 0.8f);
    for (float& s : b) s *= gain;
    return b;
}
Buf slide(Rng& r, double seconds, float f0, float f1) {
    Buf b = noise(r, seconds);
    Biquad f;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % 32 == 0) {
            // The band moves in a straight line from f0 to f1, re-tuned every 32 samples with the
            // memory carried over as in sweepLowpass.
            const float k = static_cast<float>(i) / b.size();
            Biquad n = Biquad::make(2, f0 + (f1 - f0) * k, 2.5f);
            n.z1 = f.z1, n.z2 = f.z2;
            f = n;
        }
        const float k = static_cast<float>(i) / b.size();
        // Half a sine wave over the whole length: the scrape swells from silence, is loudest in
        // the middle and returns to silence.
        b[i] = f(b[i]) * std::sin(3.14159f * k) * 0.5f;
    }
    return b;
}

// --- The recipes ----------------------------------------------------------------------

Buf rifleShotHeavy(Rng& r) {
    ShotShape s;
    s.boomFreq = 48, s.boomGain = 1.0f, s.boomTau = 0.12f, s.bodyLp = 1200, s.bodyTau = 0.08f;
    s.tailGain = 0.3f, s.tailTau = 0.6f, s.tailLp = 800, s.length = 2.3;
    s.taps = {{0.23, 0.4}, {0.55, 0.25}, {1.1, 0.12}};
    return shot(r, s);
}
Buf rifleShotLight(Rng& r) {
    ShotShape s;
    s.crackHp = 3500, s.boomFreq = 95, s.boomGain = 0.5f, s.boomTau = 0.045f, s.bodyLp = 2600,
    s.bodyTau = 0.035f;
    s.tailGain = 0.16f, s.tailTau = 0.25f, s.tailLp = 1600, s.length = 1.2;
    s.taps = {{0.16, 0.3}, {0.37, 0.15}};
    return shot(r, s);
}
Buf rifleShotSuppressed(Rng& r) {
    ShotShape s;
    s.crack = 0.15f, s.crackHp = 1500, s.boomFreq = 80, s.boomGain = 0.6f, s.boomTau = 0.03f;
    s.bodyLp = 700, s.bodyGain = 0.8f, s.bodyTau = 0.025f, s.tailGain = 0.05f, s.tailTau = 0.15f,
    s.tailLp = 700;
    s.length = 0.6, s.taps = {{0.12, 0.12}};
    Buf b = shot(r, s);
    mixInto(b, metalClack(r, 2400, 0.25f), 0.03);  // the action cycling is what you hear most
    return b;
}
Buf enemyFire(Rng& r, float distanceLp, float gain, double extra) {
    ShotShape s;
    s.crack = 0.5f, s.boomGain = 0.6f, s.tailGain = 0.3f, s.tailTau = 0.5f, s.length = 1.6 + extra;
    s.taps = {{0.25, 0.45}, {0.6, 0.3}, {1.1, 0.15}};
    s.distanceLp = distanceLp;
    Buf b = shot(r, s);
    for (float& x : b) x *= gain;
    return b;
}
// Far off, most of a shot is the landscape answering: the same rifle, darker, in stereo.
platform::AudioClip enemyFireFar(Rng& r) {
    ShotShape s;
    s.crack = 0.5f, s.boomGain = 0.6f, s.tailGain = 0.3f, s.tailTau = 0.5f, s.length = 2.0;
    s.taps = {{0.25, 0.45}, {0.6, 0.3}, {1.1, 0.15}};
    s.distanceLp = 1300;
    return stereoShot(r, s, "enemy_fire_far");
}
// --- Voices -------------------------------------------------------------------------------

// A vocal cry by formants: a glottal buzz (a band-limited sawtooth whose pitch falls) with a
// little breath, through three resonances of the vowel. `scale` moves the formants (a larger
// or smaller throat), so the same recipe gives several voices.
struct VoiceShape {
    float pitch0, pitch1;  // Hz at the start and the end
    float f1, f2, f3;      // the vowel's formants
    float scale = 1;
    double length = 0.7;
    double attack = 0.02;
    float breath = 0.25f;
    float jitter = 0.015f;  // pitch wobble, for a human edge
};

Buf cry(Rng& r, const VoiceShape& v) {
    const size_t n = frames(v.length);
    Buf glottal(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / n;
        const float hz = (v.pitch0 + (v.pitch1 - v.pitch0) * t) *
                         (1 + v.jitter * std::sin(37.0f * t + r.range(-0.3f, 0.3f)));
        phase += hz / kRate;
        phase -= std::floor(phase);
        float saw = 0;  // band-limited: the harmonics under 4 kHz
        for (int h = 1; h * hz < 4000 && h < 40; ++h)
            saw += std::sin(static_cast<float>(kTwoPi * phase * h)) / h;
        glottal[i] = saw + v.breath * r.range(-1.0f, 1.0f);
    }
    Buf out(n, 0.0f);
    const float gains[3] = {1.0f, 0.6f, 0.3f};
    const float fs[3] = {v.f1 * v.scale, v.f2 * v.scale, v.f3 * v.scale};
    for (int k = 0; k < 3; ++k) {
        Buf band = glottal;
        bandpass(band, fs[k], 6.0f);
        bandpass(band, fs[k], 6.0f);
        mixInto(out, band, 0, gains[k]);
    }
    envelope(out, v.attack, v.length * 0.45);
    fadeOut(out, v.length * 0.3);
    return out;
}

// A round passing close: the sharp snap of its shock wave, then a short torn-air hiss that
// falls in pitch as it goes by.
Buf bulletCrack(Rng& r) {
    Buf out(frames(0.35));
    mixInto(out, burst(r, 0.006, 0.0008f, 3000, 0), 0, 1.0f);
    Buf hiss = noise(r, 0.25);
    Biquad f;
    for (size_t i = 0; i < hiss.size(); ++i) {
        if (i % 32 == 0) {
            const float k = static_cast<float>(i) / hiss.size();
            Biquad n = Biquad::make(2, 5200 - 3400 * k, 3.0f);
            n.z1 = f.z1, n.z2 = f.z2;
            f = n;
        }
        hiss[i] = f(hiss[i]);
    }
    envelope(hiss, 0.004, 0.05);
    mixInto(out, hiss, 0.002, 0.8f);
    fadeOut(out, 0.05);
    return out;
}
Buf enemyBurst(Rng& r) {
    Buf out;
    for (int i = 0; i < 3; ++i)
        mixInto(out, enemyFire(r, 2600, 1.0f, 0), i * 0.11, 1.0f - 0.1f * i);
    fadeOut(out, 0.2);
    return out;
}

Buf boltOpen(Rng& r) {
    Buf b;
    // Built on an empty buffer that grows with each part: clack at 0, slide from 0.06 to 0.18 s,
    // second clack at 0.2 s.
    mixInto(b, metalClack(r, 1900, 0.9f), 0);            // handle up
    mixInto(b, slide(r, 0.12, 1800, 3200), 0.06, 0.6f);  // bolt back
    mixInto(b, metalClack(r, 2600, 0.7f), 0.2);          // at the stop
    fadeOut(b, 0.02);
    return b;
}
Buf boltClose(Rng& r) {
    Buf b;
    mixInto(b, slide(r, 0.1, 3000, 1700), 0, 0.6f);  // forward, chambering
    mixInto(b, metalClack(r, 1500, 1.0f), 0.1);
    mixInto(b, metalClack(r, 2200, 0.8f), 0.2);  // handle down, locked
    fadeOut(b, 0.02);
    return b;
}
Buf reloadStart(Rng& r) {
    Buf b;
    mixInto(b, metalClack(r, 3100, 0.6f), 0);            // release catch
    mixInto(b, slide(r, 0.25, 1200, 2400), 0.05, 0.7f);  // magazine out
    mixInto(b, thump(0.1, 300, 180, 0.02f, 0.02f), 0.3, 0.4f);
    fadeOut(b, 0.03);
    return b;
}
Buf reloadEnd(Rng& r) {
    Buf b;
    mixInto(b, slide(r, 0.15, 2200, 1400), 0, 0.6f);  // magazine in
    // The clack begins at 0.15 s, just as the slide fades out, and the thump follows 10 ms later.
    mixInto(b, metalClack(r, 1700, 1.0f), 0.15);
    mixInto(b, thump(0.15, 200, 110, 0.02f, 0.03f), 0.16, 0.7f);  // palm on the magazine
    mixInto(b, metalClack(r, 2900, 0.5f), 0.3);
    fadeOut(b, 0.03);
    return b;
}
Buf emptyClick(Rng& r) {
    Buf b = metalClack(r, 4200, 1.0f);
    b.resize(frames(0.12), 0.0f);
    fadeOut(b, 0.02);
    return b;
}

Buf hitFlesh(Rng& r) {
    Buf b = thump(0.3, 180, 60, 0.02f, 0.05f);
    Buf wet = noise(r, 0.25);
    lowpass(wet, 1400);
    envelope(wet, 0.001, 0.03);
    mixInto(b, wet, 0.002, 1.2f);
    mixInto(b, burst(r, 0.01, 0.001f, 3000, 0), 0, 0.3f);
    fadeOut(b, 0.05);
    return b;
}
Buf armourHit(Rng& r) {
    Buf b = thump(0.3, 150, 70, 0.015f, 0.04f);
    mixInto(b, burst(r, 0.1, 0.01f, 400, 2500), 0, 0.8f);
    mixInto(b, modes(0.3, {{1250, 0.2f, 0.05f}, {2890, 0.1f, 0.03f}}),
            0.002);  // a plate under the cloth
    fadeOut(b, 0.05);
    return b;
}
Buf impactMetal(Rng& r) {
    // The slowest partial has a tau of 0.2 s, so after 0.7 s it is still at about 3%; the closing
    // fade takes that to zero.
    Buf b = modes(0.7, {{1870, 0.4f, 0.2f},
                        {3110, 0.3f, 0.14f},
                        {4730, 0.25f, 0.09f},
                        {6620, 0.15f, 0.06f},
                        {910, 0.2f, 0.12f}});
    mixInto(b, burst(r, 0.02, 0.002f, 1500, 0), 0, 1.0f);
    fadeOut(b, 0.1);
    return b;
}
Buf impactConcrete(Rng& r) {
    Buf b = burst(r, 0.06, 0.006f, 1200, 0);
    mixInto(b, thump(0.1, 400, 200, 0.01f, 0.015f), 0, 0.4f);
    // The last chip can end at 0.02 + 0.25 + 0.03 = 0.3 s, so the 0.4 s set next cuts none of them
    // off.
    scatter(b, r, 14, 0.02, 0.25, 0.35f, 5000, 0.5f);  // chips falling
    b.resize(frames(0.4), 0.0f);
    fadeOut(b, 0.05);
    return b;
}
Buf impactWood(Rng& r) {
    Buf b = modes(0.3, {{420, 0.6f, 0.03f}, {980, 0.4f, 0.02f}, {1730, 0.2f, 0.012f}});
    // Both cut-offs are 0 because the band-pass that follows does the filtering.
    Buf knock = burst(r, 0.05, 0.006f, 0, 0);
    bandpass(knock, 800, 1.5f);
    mixInto(b, knock, 0, 1.5f);
    scatter(b, r, 5, 0.02, 0.12, 0.15f, 3000, 0.5f);
    fadeOut(b, 0.05);
    return b;
}
Buf impactDirt(Rng& r) {
    Buf b = thump(0.25, 160, 70, 0.02f, 0.04f);
    Buf puff = noise(r, 0.3);
    lowpass(puff, 700);
    envelope(puff, 0.002, 0.05);
    mixInto(b, puff, 0, 1.5f);
    scatter(b, r, 18, 0.03, 0.3, 0.25f, 2500, 0.6f);  // soil coming down
    b.resize(frames(0.45), 0.0f);
    fadeOut(b, 0.08);
    return b;
}
Buf impactSnow(Rng& r) {
    Buf b = noise(r, 0.3);
    lowpass(b, 1100);
    highpass(b, 150);
    envelope(b, 0.003, 0.045);
    mixInto(b, thump(0.2, 120, 60, 0.02f, 0.03f), 0, 0.3f);
    fadeOut(b, 0.05);
    return b;
}

Buf explosion(Rng& r) {
    const double len = 3.2;
    Buf b(frames(len));
    mixInto(b, burst(r, 0.03, 0.004f, 1000, 0), 0, 1.0f);
    Buf blast = noise(r, len);
    // The cut-off starts at 4200 Hz, is near 1670 Hz after 0.08 s and settles at 200 Hz.
    sweepLowpass(blast, [](float t) { return 200 + 4000 * std::exp(-t / 0.08f); });
    envelope(blast, 0.004, 0.25);
    mixInto(b, blast, 0, 2.5f);
    mixInto(b, thump(1.5, 70, 28, 0.1f, 0.35f), 0, 1.2f);
    Buf roll = rumble(r, len);
    lowpass(roll, 260);
    envelope(roll, 0.05, 0.9);
    mixInto(b, roll, 0.02, 4.0f);
    scatter(b, r, 40, 0.25, 1.6, 0.3f, 3500, 0.5f);  // debris raining down
    echoes(b, {{0.3, 0.3}, {0.75, 0.18}}, 500);
    // The echoes stretched the buffer to about 3.95 s; this restores the intended length before
    // the fade.
    b.resize(frames(len), 0.0f);
    fadeOut(b, 0.4);
    return b;
}
Buf rocketLaunch(Rng& r) {
    const double len = 1.8;
    Buf b = burst(r, 0.05, 0.01f, 200, 3000);
    Buf hiss = noise(r, len);
    // Falls from 5000 to 2500 Hz over 1.5 s and then stays there.
    sweepLowpass(hiss, [](float t) { return 5000 - 2500 * std::min(1.0f, t / 1.5f); });
    highpass(hiss, 400);
    for (size_t i = 0; i < hiss.size(); ++i) {
        const float t = i / kRate;
        hiss[i] *= std::min(1.0f, t / 0.03f) * std::exp(-t / 0.7f);
    }
    mixInto(b, hiss, 0.01, 0.9f);
    mixInto(b, thump(0.6, 90, 45, 0.05f, 0.12f), 0, 0.7f);
    fadeOut(b, 0.3);
    return b;
}

Buf alarm(Rng&) {
    // A two-tone klaxon, four calls in two seconds; loops.
    const double len = 2.0;
    Buf b = tone(
        len,
        [](float t) {
            // Each half second holds 0.25 s at 740 Hz and 0.25 s at 587 Hz.
            const float ph = std::fmod(t, 0.5f);
            return ph < 0.25f ? 740.0f : 587.0f;
        },
        {1, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f, 0.14f, 0.0f, 0.11f},  // a softened square
        [](float t) {
            const float ph = std::fmod(t, 0.25f);
            // The level touches zero at every quarter second, with 10 ms ramps on both sides. The
            // pitch changes and the loop's seam fall on those points, so no cross-fade is needed.
            return std::min(1.0f, ph / 0.01f) * std::min(1.0f, (0.25f - ph) / 0.01f);
        });
    lowpass(b, 4000);
    return b;
}
Buf siren(Rng&) {
    // Air-raid siren: wind up, hold, wind down.
    const double len = 7.0;
    auto f = [](float t) {
        // The pieces do not meet exactly: about 574 Hz against 580 at 2.5 s, and 587 against 580
        // at 4 s. tone() sums its phase, so these are small steps in pitch and not clicks.
        if (t < 2.5f) return 180.0f + 420.0f * (1 - std::exp(-t / 0.9f));
        if (t < 4.0f) return 580.0f + 8 * std::sin(t * 5.0f);
        return 180.0f + 400.0f * std::exp(-(t - 4.0f) / 1.2f);
    };
    auto a = [](float t) {
        // Up over 0.6 s, down between 4.7 and 6.2 s, then silence. The last echo, 0.8 s behind,
        // thus ends just at 7 s, where the buffer is cut.
        return std::min(1.0f, t / 0.6f) * std::clamp((6.2f - t) / 1.5f, 0.0f, 1.0f);
    };
    Buf b = tone(len, f, {1, 0.5f, 0.25f, 0.12f, 0.06f}, a);
    Buf b2 = tone(
        len, [&](float t) { return f(t) * 1.5f; }, {0.5f, 0.2f}, a);  // the second rotor port
    mixInto(b, b2, 0, 0.6f);
    echoes(b, {{0.35, 0.3}, {0.8, 0.15}}, 1500);
    b.resize(frames(len));
    fadeOut(b, 0.4);
    return b;
}
Buf thunder(Rng& r, bool big) {
    const double len = big ? 5.5 : 3.5;
    Buf b(frames(len));
    if (big)
        for (int i = 0; i < 5; ++i)
            mixInto(b, burst(r, 0.15, r.range(0.02f, 0.06f), 600, 5000), r.range(0, 0.25f),
                    r.range(0.4f, 0.9f));
    Buf roll = rumble(r, len);
    lowpass(roll, big ? 220 : 160);
    // Rolling: slow random swells.
    float g = 0, target = 1;
    for (size_t i = 0; i < roll.size(); ++i) {
        // A new level is drawn every 4410 samples, and g covers 0.04% of the remaining gap per
        // sample, so the loudness glides instead of stepping.
        if (i % 4410 == 0) target = r.range(0.3f, 1.0f);
        g += (target - g) * 0.0004f;
        const float t = i / kRate;
        roll[i] *=
            g * std::min(1.0f, t / (big ? 0.08f : 0.4f)) * std::exp(-t / (big ? 1.8f : 1.2f));
    }
    mixInto(b, roll, big ? 0.05 : 0.0, 10.0f);
    mixInto(b, thump(1.2, 55, 30, 0.2f, 0.5f), 0.05, big ? 0.6f : 0.3f);
    b.resize(frames(len));
    fadeOut(b, 0.5);
    return b;
}
Buf uiClick(Rng& r) {
    Buf b = modes(0.06, {{2200, 0.7f, 0.006f}, {3600, 0.3f, 0.004f}});
    mixInto(b, burst(r, 0.005, 0.0008f, 3000, 0), 0, 0.5f);
    fadeOut(b, 0.01);
    return b;
}
Buf typingTick(Rng& r) {
    Buf b = burst(r, 0.03, 0.0025f, 2500, 0);
    mixInto(b, thump(0.06, 520, 300, 0.005f, 0.01f), 0, 0.5f);
    b.resize(frames(0.07), 0.0f);
    fadeOut(b, 0.01);
    return b;
}
Buf typingLoop(Rng& r) {
    Buf b(frames(2.0));
    double t = 0.02;
    // The last key starts before 1.9 s and lasts 0.07 s, so it ends before the 2 s seam. The first
    // starts at 0.02 s, after the 0.01 s cross-fade, so no key is cut or blended.
    while (t < 1.9) {
        mixInto(b, typingTick(r), t, r.range(0.6f, 1.0f));
        t += r.range(0.07f, 0.16f);
    }
    makeLoop(b, 2.0, 0.01);
    return b;
}
Buf heartbeat(Rng&) {
    // Lub-dub at 70 beats a minute; loops.
    const double period = 60.0 / 70;
    Buf b(frames(period));
    mixInto(b, thump(0.25, 75, 42, 0.03f, 0.07f), 0.01, 1.0f);
    mixInto(b, thump(0.25, 65, 38, 0.03f, 0.06f), 0.29, 0.7f);
    lowpass(b, 300);
    makeLoop(b, period, 0.005);
    return b;
}
Buf lowHealthBreath(Rng& r) {
    // Laboured breathing, in and out; loops.
    const double len = 2.4;
    Buf b = noise(r, len + 0.2);
    bandpass(b, 900, 0.8f);
    Buf rasp = noise(r, len + 0.2);
    bandpass(rasp, 2400, 3.0f);
    for (size_t i = 0; i < b.size(); ++i) {
        // The time wraps at 2.4 s, so the extra noise behind the loop follows the start of the
        // breath, and the cross-fade blends two parts of equal loudness.
        const float t = std::fmod(i / kRate, static_cast<float>(len));
        float e = 0;
        if (t < 0.9f)
            e = std::sin(3.14159f * t / 0.9f);  // in
        else if (t > 1.1f && t < 2.2f)
            e = 0.8f * std::sin(3.14159f * (t - 1.1f) / 1.1f);  // out
        // Squaring softens the start and end of each breath, and it lowers the outward one from
        // 0.8 to 0.64.
        b[i] = (b[i] + rasp[i] * 0.3f) * e * e;
    }
    makeLoop(b, len, 0.1);
    return b;
}
Buf dogBark(Rng& r) {
    Buf out;
    for (int i = 0; i < 2; ++i) {
        const float f0 = i == 0 ? 520.0f : 470.0f;
        Buf v = tone(
            0.18, [=](float t) { return f0 * (1.1f - 0.6f * t / 0.18f); },
            {1, 0.8f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f},
            [](float t) { return std::min(1.0f, t / 0.01f) * std::exp(-t / 0.06f); });
        // Two copies of the voice are filtered side by side and summed. One filter after the other
        // would leave little of either band.
        Buf f1 = v, f2 = v;
        bandpass(f1, 1000, 3);  // formants: a rough "wuf"
        bandpass(f2, 2300, 4);
        Buf bark = f1;
        mixInto(bark, f2, 0, 0.6f);
        Buf breath = burst(r, 0.12, 0.04f, 800, 4000);
        mixInto(bark, breath, 0, 0.15f);
        mixInto(out, bark, i * 0.32, i == 0 ? 1.0f : 0.85f);
    }
    echoes(out, {{0.2, 0.15}}, 1500);
    fadeOut(out, 0.05);
    return out;
}
Buf heliRotor(Rng& r) {
    // Blade slaps at 16 a second over turbine whine; loops.
    const double len = 2.0;
    Buf b(frames(len + 0.1));
    // 16 slaps a second make exactly 32 in the 2 s loop, so the beat carries on across the seam.
    // The slap at 2.0 s falls in the extra part and lines up with the first one in the cross-fade.
    for (double t = 0; t < len + 0.05; t += 1.0 / 16) {
        Buf slap = noise(r, 0.06);
        lowpass(slap, 500);
        envelope(slap, 0.006, 0.012);
        mixInto(b, slap, t, 1.0f);
        mixInto(b, thump(0.06, 90, 60, 0.01f, 0.015f), t, 0.3f);
    }
    mixInto(b,
            tone(
                len + 0.1, [](float t) { return 2900 + 20 * std::sin(t * 3); }, {1},
                [](float) { return 0.02f; }),
            0);
    makeLoop(b, len, 0.05);
    return b;
}
Buf engineLoop(Rng& r) {
    // A diesel idling: firing pulses at 28 a second through a muffler; loops.
    const double len = 2.0;
    Buf b(frames(len + 0.05));
    // 28 pulses a second give 56 per loop, and the 56 Hz tone below makes 112 whole cycles, so
    // both meet themselves at the seam.
    for (double t = 0; t < len + 0.04; t += 1.0 / 28)
        mixInto(b, burst(r, 0.03, r.range(0.006f, 0.01f), 0, 900), t, r.range(0.7f, 1.0f));
    lowpass(b, 400);
    mixInto(
        b,
        tone(
            len + 0.05, [](float) { return 56.0f; }, {1, 0.5f, 0.3f}, [](float) { return 0.15f; }),
        0);
    makeLoop(b, len, 0.04);
    return b;
}

// --- Stereo -------------------------------------------------------------------------

platform::AudioClip stereo(const std::string& name, const Buf& l, const Buf& rr) {
    platform::AudioClip c;
    c.name = name;
    c.channels = 2;
    // The shorter side sets the length. Samples are stored left, right, left, right.
    const size_t n = std::min(l.size(), rr.size());
    c.samples.resize(2 * n);
    for (size_t i = 0; i < n; ++i) c.samples[2 * i] = l[i], c.samples[2 * i + 1] = rr[i];
    return c;
}

platform::AudioClip windLoop(Rng& r) {
    const double len = 8.0;
    Buf ch[2];
    // Both channels draw from the same generator one after the other, so they carry different
    // noise and gusts, which gives the wind its width.
    for (auto& b : ch) {
        b = noise(r, len + 0.5);
        float g = 0.5f, target = 0.5f;
        Biquad f;
        for (size_t i = 0; i < b.size(); ++i) {
            if (i % 8820 == 0) target = r.range(0.25f, 1.0f);
            g += (target - g) * 0.00005f;
            if (i % 64 == 0) {
                // g sets the pitch as well as the loudness: 0.5 centres the band on 500 Hz, 1 on
                // 750 Hz.
                Biquad n = Biquad::make(2, 250 + 500 * g, 1.2f);  // gusts whistle higher
                n.z1 = f.z1, n.z2 = f.z2;
                f = n;
            }
            b[i] = f(b[i]) * g;
        }
        makeLoop(b, len, 0.5);
    }
    return stereo("wind_loop", ch[0], ch[1]);
}

// --- Ambience: each mission's bed ---------------------------------------------------------

// What a place sounds like when nobody fires: gusty wind in a band it whistles in, birds,
// insects, traffic far off, a crowd's murmur, a generator. Every layer is made per channel
// (or placed with a pan), so the bed is wide; 12 s, folded into a seamless loop.
struct BedShape {
    float wind = 1, windLo = 250, windHi = 750, hiss = 0;  // hiss: sand in the wind
    int birds = 0;
    float birdHz = 3200;
    float insects = 0, insectHz = 4500, insectRate = 30;  // pulses a second within a chirp
    float traffic = 0, murmur = 0, hum = 0;
};

void addPanned(Buf& l, Buf& rr, const Buf& b, double at, float gain, float pan) {
    mixInto(l, b, at, gain * std::min(1.0f, 1 - pan));
    mixInto(rr, b, at, gain * std::min(1.0f, 1 + pan));
}

Buf gustyWind(Rng& r, double len, const BedShape& s) {
    Buf b = noise(r, len);
    float g = 0.5f, target = 0.5f;
    Biquad f;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % 8820 == 0) target = r.range(0.25f, 1.0f);
        g += (target - g) * 0.00005f;
        if (i % 64 == 0) {
            Biquad n = Biquad::make(2, s.windLo + (s.windHi - s.windLo) * g, 1.2f);
            n.z1 = f.z1, n.z2 = f.z2;
            f = n;
        }
        b[i] = f(b[i]) * g;
    }
    if (s.hiss > 0) {  // sand: a bright hiss that follows the gusts
        Buf sand = noise(r, len);
        highpass(sand, 2500);
        lowpass(sand, 7000);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] += sand[i] * s.hiss * 0.15f * std::fabs(b[i]) * 4;
    }
    return b;
}

Buf birdCall(Rng& r, float hz) {
    Buf call;
    const int notes = static_cast<int>(r.range(2, 5));
    double t = 0;
    for (int k = 0; k < notes; ++k) {
        const float f0 = hz * r.range(0.8f, 1.3f), f1 = f0 * r.range(0.7f, 1.4f);
        const float dur = r.range(0.05f, 0.13f);
        Buf n = tone(
            dur, [=](float x) { return f0 + (f1 - f0) * x / dur; }, {1, 0.25f},
            [=](float x) { return std::sin(3.14159f * x / dur); });
        mixInto(call, n, t, r.range(0.6f, 1.0f));
        t += dur + r.range(0.03f, 0.09f);
    }
    return call;
}

// A cricket: a chirp of a few pulses of its tone, again and again, with a little drift.
Buf cricket(Rng& r, double len, float hz, float rate) {
    Buf b(frames(len));
    const double period = r.range(0.45f, 0.9f);
    const int pulses = static_cast<int>(r.range(3, 6));
    const double pulse = 1.0 / rate;
    for (double t = r.range(0, 0.5f); t < len; t += period * r.range(0.9f, 1.1f))
        for (int p = 0; p < pulses; ++p) {
            const float f = hz * r.range(0.98f, 1.02f);
            Buf n = tone(
                pulse * 0.6, [=](float) { return f; }, {1},
                [=](float x) { return std::sin(3.14159f * x / static_cast<float>(pulse * 0.6)); });
            mixInto(b, n, t + p * pulse, 1);
        }
    b.resize(frames(len));
    return b;
}

// Far-off engines: a low rumble that swells as a vehicle passes and fades again.
Buf traffic(Rng& r, double len) {
    Buf b = rumble(r, len);
    lowpass(b, 220);
    const int passes = 3;
    std::vector<std::pair<float, float>> at;  // centre, width
    for (int k = 0; k < passes; ++k) at.push_back({r.range(0, float(len)), r.range(1.5f, 3.0f)});
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = i / kRate;
        float e = 0.25f;
        for (auto [c, w] : at)
            for (float shift : {-float(len), 0.0f, float(len)}) {  // so the loop wraps
                const float d = (t - c - shift) / w;
                e += std::exp(-d * d);
            }
        b[i] *= e;
    }
    return b;
}

Buf murmur(Rng& r, double len) {
    Buf b = noise(r, len);
    bandpass(b, 550, 1.2f);
    lowpass(b, 1400);
    float g = 0, target = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % 2205 == 0) target = r.range(0.2f, 1.0f);  // syllables at about 20 a second
        g += (target - g) * 0.002f;
        b[i] *= g;
    }
    return b;
}

platform::AudioClip bed(Rng& r, const std::string& name, const BedShape& s) {
    const double len = 12, fade = 0.5, made = len + fade;
    Buf ch[2];
    for (auto& b : ch) {
        b.assign(frames(made), 0.0f);
        if (s.wind > 0) mixInto(b, gustyWind(r, made, s), 0, s.wind);
        if (s.traffic > 0) mixInto(b, traffic(r, made), 0, s.traffic * 3);
        if (s.murmur > 0) mixInto(b, murmur(r, made), 0, s.murmur * 0.8f);
        if (s.hum > 0)
            mixInto(b,
                    tone(
                        made, [](float) { return 50.0f; }, {1, 0.5f, 0.3f, 0.2f},
                        [](float) { return 1.0f; }),
                    0, s.hum * 0.02f);
    }
    for (int k = 0; k < s.birds; ++k)
        addPanned(ch[0], ch[1], birdCall(r, s.birdHz), r.range(0, float(len)), r.range(0.03f, 0.1f),
                  r.range(-0.9f, 0.9f));
    if (s.insects > 0)
        for (int k = 0; k < 4; ++k)
            addPanned(ch[0], ch[1],
                      cricket(r, made, s.insectHz * r.range(0.9f, 1.1f), s.insectRate), 0,
                      s.insects * r.range(0.02f, 0.05f), r.range(-0.8f, 0.8f));
    for (auto& b : ch) {
        b.resize(frames(made), 0.0f);
        makeLoop(b, len, fade);
    }
    return stereo(name, ch[0], ch[1]);
}

struct BedRecipe {
    const char* name;
    const char* what;
    BedShape shape;
};
const std::vector<BedRecipe>& beds() {
    static const std::vector<BedRecipe> list = [] {
        std::vector<BedRecipe> v;
        BedShape s;
        s.birds = 6;
        v.push_back({"ambience_outpost", "Level1: wind over the rocks, a few birds (stereo)", s});
        s = {};
        s.windLo = 180, s.windHi = 600, s.birds = 2, s.birdHz = 2400, s.traffic = 0.5f;
        v.push_back(
            {"ambience_valley", "Level2: valley wind, engines far down the road (stereo)", s});
        s = {};
        s.wind = 0.4f, s.insects = 0.6f, s.birds = 4, s.birdHz = 2800;
        v.push_back({"ambience_dusk", "Level3: a village at dusk, crickets starting (stereo)", s});
        s = {};
        s.wind = 0.5f, s.birds = 16, s.birdHz = 3600;
        v.push_back({"ambience_morning", "Level4: a cool morning, birdsong (stereo)", s});
        s = {};
        s.windLo = 500, s.windHi = 1400, s.hiss = 1;
        v.push_back({"ambience_desert", "Level5: desert wind carrying sand (stereo)", s});
        s = {};
        s.wind = 0.2f, s.insects = 1, s.insectHz = 4200, s.murmur = 0.5f;
        v.push_back({"ambience_night", "Level6: night insects, the crowd far off (stereo)", s});
        s = {};
        s.wind = 0.8f, s.windLo = 300, s.windHi = 900, s.hum = 1, s.birds = 2, s.birdHz = 2200;
        v.push_back({"ambience_plateau", "Level7: dry wind, a generator's hum (stereo)", s});
        s = {};
        s.wind = 0.4f, s.insects = 0.7f, s.insectHz = 6500, s.insectRate = 55, s.birds = 10;
        v.push_back(
            {"ambience_fields", "Level8: summer fields, grasshoppers and birds (stereo)", s});
        s = {};
        s.windLo = 160, s.windHi = 520, s.traffic = 0.6f;
        v.push_back(
            {"ambience_border", "Level9: mountain wind, traffic on the far road (stereo)", s});
        return v;
    }();
    return list;
}

// Music: a short A-minor loop at 100 beats a minute, eight bars, in stereo.
struct Voice {
    Buf l, r;
    void add(const Buf& b, double at, float gain, float pan) {
        // pan runs from -1 (left) to 1 (right). The centre leaves both sides at full gain, and 0.5
        // halves the left while the right stays full. Both sides get the same part at the same
        // time, so their lengths stay equal.
        mixInto(l, b, at, gain * std::min(1.0f, 1 - pan));
        mixInto(r, b, at, gain * std::min(1.0f, 1 + pan));
    }
};
float midiHz(int note) {
    // Note 69 is 440 Hz and 12 steps make an octave, so 57 is 220 Hz.
    return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}
Buf pluck(float hz, double seconds, float bright) {
    Buf b = tone(
        seconds, [=](float) { return hz; }, {1, 0.5f * bright, 0.3f * bright, 0.15f * bright},
        [](float t) { return std::min(1.0f, t / 0.004f) * std::exp(-t / 0.35f); });
    return b;
}
Buf pad(float hz, double seconds) {
    auto a = [=](float t) {
        // Rises over 0.4 s and falls over the last 0.5 s, reaching zero at the end of the note.
        return std::min(1.0f, t / 0.4f) * std::min(1.0f, std::max(0.0f, float(seconds) - t) / 0.5f);
    };
    Buf b = tone(
        seconds, [=](float) { return hz * 1.003f; }, {1, 0.4f, 0.25f, 0.12f, 0.08f}, a);
    mixInto(b,
            tone(
                seconds, [=](float) { return hz * 0.997f; }, {1, 0.4f, 0.25f, 0.12f, 0.08f}, a),
            0);
    lowpass(b, 1800);
    return b;
}
Buf snare(Rng& r) {
    Buf b = burst(r, 0.2, 0.05f, 1500, 8000);
    mixInto(b, thump(0.1, 260, 180, 0.01f, 0.03f), 0, 0.5f);
    return b;
}

// The menu's march, 32 bars (about 77 s) so it does not wear thin: a quiet opening (pads
// and bass), the theme, a middle section on another progression with a lead line, and the
// theme again with the lead. Pads are spread left and right, slightly detuned, for width.
platform::AudioClip musicMenu(Rng& r) {
    const double beat = 0.6, bar = 4 * beat;
    struct Chord {
        int root;
        bool minor;
    };
    const Chord theme[8] = {{57, true},  {53, false}, {48, false}, {55, false}, {57, true},
                            {53, false}, {55, false}, {52, false}};  // Am F C G | Am F G E
    const Chord middle[8] = {{50, true},  {57, true},  {53, false}, {52, false}, {50, true},
                             {53, false}, {55, false}, {52, false}};  // Dm Am F E | Dm F G E
    // The lead's notes, one per beat (0: rest), over the middle section and the last theme.
    const int leadMiddle[32] = {69, 0, 72, 74, 76, 0, 74, 72, 69, 0,  67, 69, 71, 0, 68, 0,
                                74, 0, 72, 71, 69, 0, 72, 0,  74, 72, 71, 0,  68, 0, 0,  0};
    const int leadTheme[32] = {76, 0, 72, 0, 77, 0,  76, 74, 72, 0, 71, 72, 74, 0, 71, 0,
                               76, 0, 72, 0, 77, 76, 74, 72, 74, 0, 71, 0,  68, 0, 69, 0};
    const double len = 32 * bar;
    Voice v;
    for (int i = 0; i < 32; ++i) {
        const int section = i / 8;  // 0 opening, 1 theme, 2 middle, 3 theme with lead
        const Chord c = section == 2 ? middle[i % 8] : theme[i % 8];
        const double t0 = i * bar;
        const int third = c.root + (c.minor ? 3 : 4), fifth = c.root + 7;
        int k = 0;
        for (int n : {c.root, third, fifth, c.root + 12}) {
            const float side = (k++ % 2) ? 0.6f : -0.6f;
            v.add(pad(midiHz(n) * 1.003f, bar + 0.5), t0, 0.07f, side);
            v.add(pad(midiHz(n) * 0.997f, bar + 0.5), t0, 0.07f, -side);
        }
        for (int b = 0; b < 8; ++b)  // bass on the eighths, pulsing
            v.add(pluck(midiHz(c.root - 24), 0.3, 0.8f), t0 + b * beat / 2,
                  (b % 2 ? 0.22f : 0.32f) * (section == 0 && b % 2 ? 0.0f : 1.0f), 0);
        if (section == 0) continue;
        const int arp[4] = {c.root + 12, third + 12, fifth + 12, third + 12};
        for (int st = 0; st < 8; ++st)
            v.add(pluck(midiHz(arp[st % 4]), 0.5, 0.5f), t0 + st * beat / 2 + beat / 4, 0.1f,
                  st % 2 ? 0.5f : -0.5f);
        for (int b = 0; b < 4; ++b) {  // a march: kick on 1 and 3, snare on 2 and 4, hats
            if (b % 2 == 0)
                v.add(thump(0.4, 120, 45, 0.02f, 0.12f), t0 + b * beat, 0.55f, 0);
            else
                v.add(snare(r), t0 + b * beat, 0.3f, 0.1f);
            for (int h = 0; h < 2; ++h)
                v.add(burst(r, 0.05, 0.012f, 7000, 0), t0 + b * beat + h * beat / 2, 0.08f, -0.3f);
            if (section >= 2) {
                const int n = (section == 2 ? leadMiddle : leadTheme)[(i % 8) * 4 + b];
                if (n) v.add(pluck(midiHz(n), 0.9, 0.9f), t0 + b * beat, 0.16f, 0.15f);
            }
        }
    }
    // Wrap what rings past the end over the start, so the loop has no seam.
    for (Buf* ch : {&v.l, &v.r}) {
        const size_t n = frames(len);
        ch->resize(std::max(ch->size(), n), 0.0f);
        for (size_t i = n; i < ch->size(); ++i) (*ch)[i - n] += (*ch)[i];
        ch->resize(n);
    }
    return stereo("music_menu", v.l, v.r);
}

platform::AudioClip jingle(Rng& r, const std::string& name, bool won) {
    Voice v;
    // Pairs of note number and start time in seconds.
    const std::vector<std::pair<int, double>> notes =
        won ? std::vector<std::pair<int, double>>{{60, 0},    {64, 0.15}, {67, 0.3},
                                                  {72, 0.45}, {67, 0.75}, {72, 0.9}}
            : std::vector<std::pair<int, double>>{{64, 0}, {63, 0.35}, {62, 0.7}, {57, 1.05}};
    for (auto [n, t] : notes) {
        v.add(pluck(midiHz(n), 1.2, 1.0f), t, 0.4f, 0);
        v.add(pluck(midiHz(n + 12), 1.0, 0.5f), t, 0.12f, 0.4f);
    }
    // The start of the last note, so the closing chord lands together with it.
    const double end = won ? 0.9 : 1.05;
    const std::vector<int> chord =
        won ? std::vector<int>{48, 60, 64, 67, 72} : std::vector<int>{45, 57, 60, 64};
    for (int n : chord) v.add(pad(midiHz(n), 2.2), end, 0.12f, 0);
    if (won)
        for (int i = 0; i < 4; ++i) v.add(snare(r), 0.45 + i * 0.075, 0.25f, 0);
    else
        v.add(thump(1.2, 60, 35, 0.1f, 0.4f), end, 0.5f, 0);
    for (Buf* ch : {&v.l, &v.r}) fadeOut(*ch, 0.3);
    return stereo(name, v.l, v.r);
}

// The level plan. Each sound is made to a loudness, not to a peak: `loud` is the level the
// player hears, in dB of the RMS over its loudest 400 ms (the whole clip if shorter), once
// the game's volume scale for it (`scale`: the hits, the clicks and enemy fire are played at
// x2) is applied. The player's rifle is the loudest thing in play; explosions, hits and the
// alarm sit below it; ambience and music under those; clicks and typing quiet. No sound may
// be heard above kHeardPeak, under the mixer's limiter knee (0.8), so that normal play never
// reaches the limiter: a sound whose peak would pass it is made quieter instead ("peak-
// limited" in `sfxgen --list`), which is why the shots are saturated a little (a lower
// crest factor, more loudness at the same peak).
struct Recipe {
    SoundInfo info;
    std::function<Buf(Rng&)> mono;                  // or
    std::function<platform::AudioClip(Rng&)> clip;  // for stereo ones
    float loud;                                     // dB, as heard
    float scale = 1;                                // the largest volume scale the game plays it at
    float drive = 0;                                // > 0: soft saturation before levelling (shots)
};

std::vector<Recipe> withBeds(std::vector<Recipe> list) {
    // Each mission's bed, at the wind's level, so the scenes play them as they played it.
    for (const auto& b : beds())
        list.push_back(
            {{b.name, b.what, true}, {}, [&b](Rng& r) { return bed(r, b.name, b.shape); }, -30.0f});
    return list;
}

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> list = withBeds({
        {{"rifle_shot", "bolt-action rifle: crack, boom and a rolling tail (stereo)", false},
         {},
         [](Rng& r) { return stereoShot(r, {}, "rifle_shot"); },
         -14.0f,
         1,
         4.0f},
        {{"rifle_shot_heavy", "large-calibre rifle: deeper boom, longer tail", false},
         rifleShotHeavy,
         {},
         -13.0f,
         1,
         2.2f},
        {{"rifle_shot_light", "light marksman rifle: sharper, shorter", false},
         rifleShotLight,
         {},
         -17.0f,
         1,
         2.2f},
        {{"rifle_shot_suppressed", "suppressed rifle: a muffled thump and the action", false},
         rifleShotSuppressed,
         {},
         -20.0f,
         1,
         1.5f},
        {{"bolt_open", "bolt lifted and drawn back", false}, boltOpen, {}, -36.0f},
        {{"bolt_close", "bolt pushed home and locked", false}, boltClose, {}, -37.0f},
        {{"reload_start", "magazine released and pulled out", false}, reloadStart, {}, -36.5f},
        {{"reload_end", "magazine seated and slapped", false}, reloadEnd, {}, -33.5f},
        {{"empty_click", "dry click of an empty rifle", false}, emptyClick, {}, -35.5f},
        {{"hit_flesh", "bullet striking a body", false}, hitFlesh, {}, -25.5f, 2},
        {{"armour_hit", "round stopped by body armour", false}, armourHit, {}, -26.5f, 2},
        {{"impact_metal", "ricochet ping off metal", false}, impactMetal, {}, -25.5f},
        {{"impact_concrete", "chip off concrete or rock", false}, impactConcrete, {}, -35.5f},
        {{"impact_wood", "knock into wood", false}, impactWood, {}, -28.0f},
        {{"impact_dirt", "thud into dirt, with soil falling", false}, impactDirt, {}, -25.5f},
        {{"impact_snow", "soft puff into snow", false}, impactSnow, {}, -28.0f},
        {{"explosion", "blast, rumble and debris", false}, explosion, {}, -20.0f},
        {{"rocket_launch", "rocket leaving its tube", false}, rocketLaunch, {}, -21.5f},
        {{"enemy_fire", "enemy rifle at a distance", false},
         [](Rng& r) { return enemyFire(r, 2600, 1, 0); },
         {},
         -21.0f,
         2,
         1.8f},
        {{"enemy_fire_far", "enemy rifle far off: its echoes from all round (stereo)", false},
         {},
         [](Rng& r) { return enemyFireFar(r); },
         -21.0f,
         2,
         1.8f},
        {{"bullet_crack", "an enemy round passing close: snap and hiss", false},
         bulletCrack,
         {},
         -33.5f},
        {{"death_cry_a", "a soldier's death cry: a long falling 'aah'", false},
         [](Rng& r) {
             return cry(r, {190, 120, 750, 1150, 2600, 1.0f, 0.9, 0.03});
         },
         {},
         -21.0f,
         2},
        {{"death_cry_b", "a death cry: a deeper, shorter 'ugh'", false},
         [](Rng& r) {
             return cry(r, {140, 90, 600, 1000, 2400, 0.92f, 0.55, 0.015, 0.35f});
         },
         {},
         -22.5f,
         2},
        {{"death_cry_c", "a death cry: a higher, strangled 'ah'", false},
         [](Rng& r) {
             return cry(r, {240, 150, 800, 1250, 2800, 1.08f, 0.7, 0.02, 0.3f});
         },
         {},
         -21.0f,
         2},
        {{"death_cry_d", "a death cry: a groan that tails off", false},
         [](Rng& r) {
             return cry(r, {120, 80, 520, 900, 2300, 0.95f, 1.1, 0.08, 0.4f});
         },
         {},
         -22.0f,
         2},
        {{"player_hit", "the player hit: a short grunt", false},
         [](Rng& r) {
             return cry(r, {125, 95, 500, 1000, 2400, 1.0f, 0.28, 0.008, 0.3f});
         },
         {},
         -23.5f,
         2},
        {{"enemy_burst", "three-round burst at a distance", false},
         enemyBurst,
         {},
         -19.0f,
         2,
         1.8f},
        {{"alarm", "two-tone base klaxon", true}, alarm, {}, -21.0f},
        {{"siren", "air-raid siren winding up and down", false}, siren, {}, -21.0f},
        {{"thunder", "close thunder: crack and long roll", false},
         [](Rng& r) { return thunder(r, true); },
         {},
         -18.5f},
        {{"thunder_small", "distant thunder roll", false},
         [](Rng& r) { return thunder(r, false); },
         {},
         -22.0f},
        {{"ui_click", "menu button click", false}, uiClick, {}, -27.5f, 2},
        {{"typing", "one typewriter key", false}, typingTick, {}, -30.0f},
        {{"typing_loop", "briefing being typed", true}, typingLoop, {}, -31.5f},
        {{"heartbeat", "heartbeat at 70 a minute", true}, heartbeat, {}, -23.0f},
        {{"low_health_breath", "laboured breathing", true}, lowHealthBreath, {}, -23.0f},
        {{"dog_bark", "guard dog barking twice", false}, dogBark, {}, -24.5f},
        {{"heli_rotor", "helicopter rotor and turbine", true}, heliRotor, {}, -22.5f},
        {{"engine_loop", "truck diesel idling", true}, engineLoop, {}, -25.0f},
        {{"wind_loop", "wind over open ground (stereo)", true}, {}, windLoop, -30.0f},
        {{"music_menu", "menu music, a 32-bar march in A minor (stereo)", true},
         {},
         musicMenu,
         -16.0f},
        {{"mission_complete", "short victory fanfare (stereo)", false},
         {},
         [](Rng& r) { return jingle(r, "mission_complete", true); },
         -19.5f},
        {{"mission_failed", "short falling cue (stereo)", false},
         {},
         [](Rng& r) { return jingle(r, "mission_failed", false); },
         -20.0f},
    });
    return list;
}

const Recipe* recipeOf(std::string_view name) {
    for (const auto& r : recipes())
        if (name == r.info.name) return &r;
    return nullptr;
}

}  // namespace

float loudness(const platform::AudioClip& clip) {
    const size_t ch = static_cast<size_t>(std::max(1, clip.channels));
    const size_t n = clip.samples.size() / ch;
    if (n == 0) return -200;
    const size_t win = std::min<size_t>(n, static_cast<size_t>(0.4 * clip.sampleRate));
    // The channels' mean power, summed over a sliding window.
    std::vector<double> power(n);
    for (size_t i = 0; i < n; ++i) {
        double p = 0;
        for (size_t c = 0; c < ch; ++c)
            p += double(clip.samples[i * ch + c]) * clip.samples[i * ch + c];
        power[i] = p / double(ch);
    }
    double acc = 0, best = 0;
    for (size_t i = 0; i < n; ++i) {
        acc += power[i];
        if (i >= win) acc -= power[i - win];
        best = std::max(best, acc);
    }
    return 10.0f * static_cast<float>(std::log10(std::max(best / double(win), 1e-20)));
}

namespace {
float heardPeakOf(std::string_view name) {
    if (name.starts_with("rifle_shot")) return kRiflePeak;
    if (name == "music_menu") return kMenuPeak;
    if (name.starts_with("bolt_") || name.starts_with("reload_") || name == "empty_click")
        return kFoleyPeak;
    return kHeardPeak;
}
}  // namespace

std::optional<LevelPlan> planOf(const std::string& name) {
    const Recipe* r = recipeOf(name);
    if (!r) return std::nullopt;
    return LevelPlan{r->loud, r->scale, heardPeakOf(name)};
}

namespace {
// To its planned loudness as heard, under its heard-peak ceiling. A sound whose peaks would
// pass the ceiling first has them rounded off by a soft limiter (at most 6 dB of them: the
// clacks and cracks of foley are all peak), and is made quieter only past that.
void level(platform::AudioClip& clip, const Recipe& r) {
    const float ceiling = heardPeakOf(r.info.name) / r.scale;  // as a sample of the clip
    // 1 dB over the plan, for what the limiter takes; the last pass brings it down.
    const float wanted = std::pow(10.0f, (r.loud + 1 - loudness(clip)) / 20.0f) / r.scale;
    const float peak = clip.peak();
    if (peak <= 0) return;
    const float boost = std::min(wanted, 2 * ceiling / peak);  // the limiter takes the rest
    for (float& s : clip.samples) s *= boost;
    if (boost * peak > ceiling) {
        const float knee = 0.5f * ceiling;
        for (float& s : clip.samples) {
            const float a = std::fabs(s);
            if (a <= knee) continue;
            const float y = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
            s = s < 0 ? -y : y;
        }
    }
    // What the limiter cost, or a sound that needed less: one more pass to the plan, never
    // past the ceiling.
    const float again = std::pow(10.0f, (r.loud - loudness(clip)) / 20.0f) / r.scale;
    const float gain = std::min(again, ceiling / std::max(clip.peak(), 1e-9f));
    for (float& s : clip.samples) s *= gain;
}
}  // namespace

const std::vector<SoundInfo>& sounds() {
    // Copied out of the table once, in its order; the returned reference stays valid for later
    // calls.
    static const std::vector<SoundInfo> list = [] {
        std::vector<SoundInfo> out;
        for (const auto& r : recipes()) out.push_back(r.info);
        return out;
    }();
    return list;
}

platform::AudioClip synthesize(const std::string& name) {
    for (const auto& rec : recipes()) {
        if (name != rec.info.name) continue;
        Rng rng(seedOf(name));
        platform::AudioClip clip;
        if (rec.clip) {
            clip = rec.clip(rng);
        } else {
            clip.channels = 1;
            clip.samples = rec.mono(rng);
        }
        clip.name = name;
        clip.sampleRate = platform::kAudioSampleRate;
        if (rec.drive > 0) saturate(clip.samples, rec.drive);
        level(clip, rec);
        return clip;
    }
    platform::AudioClip none;
    none.name = name;
    return none;
}

}  // namespace sfxgen
