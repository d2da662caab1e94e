/*
 * Passes each voice command to the recording base class and then straight to its own mixer, with
 * no queue between. Nothing is rendered until advance, so a command is heard from the first frame
 * of the next advance that renders. The mixer hands over the levels of ended voices once, so
 * advance and levels both gather them into levels_.
 */
#include "platform/audio/MixingAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace platform {

MixingAudioBackend::MixingAudioBackend(bool keepOutput) : keep_(keepOutput) {
    mixer_.setMetering(true);
}

void MixingAudioBackend::play(const VoiceStart& v) {
    RecordingAudioBackend::play(v);
    if (!v.clip) return;
    if (v.params.pitch != 1) pitched_.insert(v.id);
    // The command carries a raw pointer, so one shared reference for each distinct clip object
    // stays here. The search compares pointers, not names.
    if (std::find(retained_.begin(), retained_.end(), v.clip) == retained_.end())
        retained_.push_back(v.clip);
    mixer_.apply(MixerCommand::play(v.id, v.clip.get(), v.params, v.pausable));
}

void MixingAudioBackend::update(VoiceId id, const VoiceParams& p) {
    RecordingAudioBackend::update(id, p);
    if (p.pitch != 1) pitched_.insert(id);
    mixer_.apply(MixerCommand::update(id, p));
}

void MixingAudioBackend::stop(VoiceId id) {
    RecordingAudioBackend::stop(id);
    mixer_.apply(MixerCommand::stop(id));
}

void MixingAudioBackend::setListener(bool paused, float volume) {
    RecordingAudioBackend::setListener(paused, volume);
    mixer_.apply(MixerCommand::listener(paused, volume));
}

void MixingAudioBackend::advance(double seconds) {
    // The fraction of a frame carries over to the next call. At 44100 Hz, steps of 1/64 s owe
    // 689.0625 frames: 689 are rendered each time, and the sixteenth call renders 690. Negative
    // time counts as zero.
    owed_ += std::max(0.0, seconds) * kAudioSampleRate;
    const int frames = static_cast<int>(owed_);
    if (frames <= 0) return;
    owed_ -= frames;
    buffer_.resize(2 * static_cast<size_t>(frames));
    mixer_.mix(buffer_.data(), frames);
    auto done = mixer_.takeEndedLevels();
    levels_.insert(levels_.end(), done.begin(), done.end());
    if (!keep_) return;
    for (float s : buffer_)
        output_.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)));
}

std::vector<VoiceLevel> MixingAudioBackend::levels() {
    auto done = mixer_.takeEndedLevels();
    levels_.insert(levels_.end(), done.begin(), done.end());
    // Voices still playing go into the copy only; stored in levels_, they would appear again on
    // the next call.
    std::vector<VoiceLevel> out = levels_;
    const auto playing = mixer_.playingLevels();
    out.insert(out.end(), playing.begin(), playing.end());
    return out;
}

bool MixingAudioBackend::saveWav(const std::string& path, std::string& error) const {
    AudioClip clip;
    clip.name = "mix";
    clip.channels = 2;
    clip.samples.reserve(output_.size());
    for (std::int16_t s : output_) clip.samples.push_back(static_cast<float>(s) / 32767.0f);
    return saveWavFile(path, clip, error);
}

}  // namespace platform
