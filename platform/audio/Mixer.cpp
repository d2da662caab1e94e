#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Gain changes and stops glide over a few milliseconds so they never click.
constexpr float kGlideSeconds = 0.004f;
constexpr float kSilent = 1e-4f;
}  // namespace

float softClip(float x) {
    constexpr float knee = 0.8f;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    const float over = (a - knee) / (1 - knee);
    const float y = knee + (1 - knee) * std::tanh(over);
    return x < 0 ? -y : y;
}

Mixer::Voice* Mixer::findVoice(VoiceId id) {
    for (auto& v : voices_)
        if (v.active && v.id == id) return &v;
    return nullptr;
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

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
                v.active = false;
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
        out[2 * i] += l * v.gainL * v.held;
        out[2 * i + 1] += r * v.gainR * v.held;
        v.pos += step;
        if (v.held == 0) return;  // faded out: held here until the resume fades it back in
        if (v.stopping && v.gainL < kSilent && v.gainR < kSilent) {
            v.active = false;
            return;
        }
    }
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (auto& v : voices_) {
        if (!v.active) continue;
        if (paused_ && v.pausable && v.held == 0) {  // held where it is
            if (v.stopping) v.active = false;        // a stop while held needs no fade
            continue;
        }
        mixVoice(v, out, frames);
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = softClip(out[i] * volume_);
}

}  // namespace platform
