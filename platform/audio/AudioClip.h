#pragma once
// A sound clip: interleaved float samples (-1..1), mono or stereo, usually 44.1 kHz.
// Clips are immutable once built; the bank, the audio service and the mixer share them
// through shared_ptr<const AudioClip>, so a clip outlives every voice that plays it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int kAudioSampleRate = 44100;

struct AudioClip {
    std::string name;
    int channels = 1;  // 1 or 2
    int sampleRate = kAudioSampleRate;
    std::vector<float> samples;  // frames * channels, interleaved

    size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    double length() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
    float peak() const;  // largest |sample|
};

// RIFF/WAVE in memory. Reads PCM 8/16/24/32-bit and 32-bit float, mono or stereo (more
// channels are refused); writes 16-bit PCM. A malformed file gives false and a reason.
bool decodeWav(const std::uint8_t* data, size_t size, AudioClip& out, std::string& error);
std::vector<std::uint8_t> encodeWav(const AudioClip& clip);

bool loadWavFile(const std::string& path, AudioClip& out, std::string& error);
bool saveWavFile(const std::string& path, const AudioClip& clip, std::string& error);

}  // namespace platform
