#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Gain changes and stops glide over a few milliseconds so they never click.
constexpr float kGlideSeconds = 0.004f;
// About -80 dB: a fading voice below this on both sides can be cut without being heard.
constexpr float kSilent = 1e-4f;
}  // namespace

float softClip(float x) {
    constexpr float knee = Mixer::kKnee;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    const float over = (a - knee) / (1 - knee);
    const float y = knee + (1 - knee) * std::tanh(over);
    return x < 0 ? -y : y;
}

void Mixer::Level::add(float l, float r) {
    const double p = (double(l) * l + double(r) * r) / 2;
    peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
    block += p;
    total += p;
    ++frames;
    if (++inBlock < kBlock) return;
    window += block - (filled == kBlocks ? blocks[next] : 0.0);
    blocks[next] = block;
    next = (next + 1) % kBlocks;
    filled = std::min(filled + 1, kBlocks);
    if (filled == kBlocks) best = std::max(best, window);
    block = 0;
    inBlock = 0;
}

VoiceLevel Mixer::Level::result(VoiceId id) const {
    constexpr std::uint64_t win = std::uint64_t(kBlock) * kBlocks;
    // A clip shorter than the window: the mean over all of it, as the generator measures a
    // clip; a voice cut short still counts its whole window, so its onset alone is not loud.
    const std::uint64_t over = std::max<std::uint64_t>(1, std::min(win, span));
    const double mean = frames < win ? total / double(over) : std::max(best, window) / double(win);
    VoiceLevel v;
    v.id = id;
    v.loudness = 10.0f * static_cast<float>(std::log10(std::max(mean, 1e-20)));
    v.peak = peak;
    v.start = start;
    v.length = static_cast<double>(frames) / kAudioSampleRate;
    v.cut = cut;
    v.ducked = ducked;
    return v;
}

std::vector<VoiceLevel> Mixer::takeEndedLevels() {
    std::vector<VoiceLevel> out = std::move(levels_);
    levels_.clear();
    return out;
}

std::vector<VoiceLevel> Mixer::playingLevels() const {
    std::vector<VoiceLevel> out;
    for (const auto& v : voices_)
        if (v.active) out.push_back(v.level.result(v.id));
    return out;
}

float Mixer::clipPeak(const AudioClip* clip) {
    for (auto& [c, p] : peaks_)
        if (c == clip) return p;
    const float p = clip->peak();
    // Round-robin over the cache; a clip pushed out is measured again when next played.
    peaks_[nextPeak_++ % peaks_.size()] = {clip, p};
    return p;
}

void Mixer::ended(Voice& v) {
    v.level.cut = v.stopping;
    v.active = false;
    if (metering_) levels_.push_back(v.level.result(v.id));
}

// A freed slot keeps its old id, hence the test of active. Null is normal for a voice that has
// already run out, and apply() then ignores the command.
Mixer::Voice* Mixer::findVoice(VoiceId id) {
    for (auto& v : voices_)
        if (v.active && v.id == id) return &v;
    return nullptr;
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

// With gain 1, a pan of 0.5 gives l = 0.5 and r = 1.
void Mixer::targetGains(const VoiceParams& p, float& l, float& r) {
    // Balance law: the centre is at full gain on both sides, a hard pan silences one.
    const float pan = std::clamp(p.pan, -1.0f, 1.0f);
    const float g = std::max(0.0f, p.gain);
    l = g * std::min(1.0f, 1 - pan);
    r = g * std::min(1.0f, 1 + pan);
}

void Mixer::apply(const MixerCommand& c) {
    switch (c.kind) {
        case MixerCommand::Play: {
            if (!c.clip || c.clip->frames() == 0) return;
            Voice* slot = nullptr;
            for (auto& v : voices_)
                if (!v.active) {
                    slot = &v;
                    break;
                }
            if (!slot) return;  // the service caps voices well below this
            *slot = Voice{};
            slot->id = c.id;
            slot->clip = c.clip;
            slot->params = c.params;
            slot->pausable = c.pausable;
            slot->held = paused_ && c.pausable ? 0.0f : 1.0f;  // started under a pause: held
            slot->active = true;
            targetGains(c.params, slot->gainL, slot->gainR);  // a shot starts at full strength
            slot->ducker = !c.params.loop && c.params.gain * clipPeak(c.clip) >= kDuckPeak;
            slot->level.start = static_cast<double>(meter_.frames) / rate_;
            slot->level.span =
                c.params.loop ? ~std::uint64_t(0)
                              : static_cast<std::uint64_t>(static_cast<double>(c.clip->frames()) *
                                                           rate_ / c.clip->sampleRate /
                                                           std::max(0.01f, c.params.pitch));
            break;
        }
        case MixerCommand::Update:
            if (Voice* v = findVoice(c.id)) v->params = c.params;
            break;
        case MixerCommand::Stop:
            if (Voice* v = findVoice(c.id)) v->stopping = true;
            break;
        case MixerCommand::Listener:
            paused_ = c.paused;
            volume_ = std::max(0.0f, c.volume);
            break;
    }
}

void Mixer::mixVoice(Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const size_t n = clip.frames();
    const double step =
        static_cast<double>(clip.sampleRate) / rate_ * std::max(0.01f, v.params.pitch);
    const float k = 1.0f - std::exp(-1.0f / (kGlideSeconds * static_cast<float>(rate_)));
    float tl = 0, tr = 0;
    if (!v.stopping) targetGains(v.params, tl, tr);
    // A pause and a resume glide like every other change, so holding every voice at once
    // does not chop the sound.
    const float holdTarget = paused_ && v.pausable ? 0.0f : 1.0f;
    const float holdStep = 1.0f / (kGlideSeconds * static_cast<float>(rate_));  // linear
    const float* s = clip.samples.data();
    const bool stereo = clip.channels == 2;
    for (int i = 0; i < frames; ++i) {
        size_t idx = static_cast<size_t>(v.pos);
        if (idx >= n) {
            if (!v.params.loop) {
                ended(v);
                return;
            }
            v.pos = std::fmod(v.pos, static_cast<double>(n));
            idx = static_cast<size_t>(v.pos);
        }
        const float frac = static_cast<float>(v.pos - static_cast<double>(idx));
        const size_t next = idx + 1 < n ? idx + 1 : (v.params.loop ? 0 : idx);
        float l, r;
        if (stereo) {
            l = s[2 * idx] + (s[2 * next] - s[2 * idx]) * frac;
            r = s[2 * idx + 1] + (s[2 * next + 1] - s[2 * idx + 1]) * frac;
        } else {
            l = r = s[idx] + (s[next] - s[idx]) * frac;
        }
        v.gainL += (tl - v.gainL) * k;
        v.gainR += (tr - v.gainR) * k;
        v.held = holdTarget > v.held ? std::min(holdTarget, v.held + holdStep)
                                     : std::max(holdTarget, v.held - holdStep);
        const float duck = v.ducker ? 1.0f : duckCurve_[static_cast<size_t>(i)];
        if (duck < 0.99f) v.level.ducked = true;
        const float heardL = l * v.gainL * v.held * duck, heardR = r * v.gainR * v.held * duck;
        out[2 * i] += heardL;
        out[2 * i + 1] += heardR;
        if (metering_) v.level.add(heardL * volume_, heardR * volume_);
        v.pos += step;
        if (v.held == 0) return;  // faded out: held here until the resume fades it back in
        if (v.stopping && v.gainL < kSilent && v.gainR < kSilent) {
            ended(v);
            return;
        }
    }
}

void Mixer::mix(float* out, int frames) {
    // In short blocks, so the duck follows its voices closely whatever the buffer's size.
    constexpr int kBlock = 256;
    for (int done = 0; done < frames; done += kBlock)
        mixBlock(out + 2 * done, std::min(kBlock, frames - done));
}

void Mixer::mixBlock(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    // The duck: on while a ducking voice is in its first moments (and not held), gliding in
    // within a millisecond (the shot's crack is its first sample) and out over 50 ms.
    bool ducking = false;
    for (const auto& v : voices_)
        if (v.active && v.ducker && !v.stopping && v.held > 0 &&
            v.pos * rate_ / v.clip->sampleRate < kDuckSeconds * rate_)
            ducking = true;
    const float target = ducking ? kDuckGain : 1.0f;
    const float fall = 1.0f - std::exp(-1.0f / (0.0005f * static_cast<float>(rate_)));
    const float rise = 1.0f - std::exp(-1.0f / (0.05f * static_cast<float>(rate_)));
    duckCurve_.resize(static_cast<size_t>(frames));
    for (auto& d : duckCurve_) {
        duck_ += (target - duck_) * (target < duck_ ? fall : rise);
        d = duck_;
    }
    for (auto& v : voices_) {
        if (!v.active) continue;
        if (paused_ && v.pausable && v.held == 0) {  // held where it is
            if (v.stopping) ended(v);                // a stop while held needs no fade
            continue;
        }
        mixVoice(v, out, frames);
    }
    if (metering_) {
        meter_.frames += static_cast<std::uint64_t>(frames);
        for (int i = 0; i < 2 * frames; ++i) {
            const float a = std::fabs(out[i] * volume_);
            meter_.peak = std::max(meter_.peak, a);
            if (a < kKnee) continue;
            ++meter_.overKnee;
            const double at =
                static_cast<double>(meter_.frames - static_cast<std::uint64_t>(frames - i / 2)) /
                rate_;
            if (meter_.overAt.size() < 32 &&
                (meter_.overAt.empty() || at > meter_.overAt.back() + 0.01))
                meter_.overAt.push_back(at);
        }
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = softClip(out[i] * volume_);
}

}  // namespace platform
