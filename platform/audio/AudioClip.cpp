/*
 * Turns WAV bytes into float clips and clips back into WAV bytes, in memory or through a file.
 * Loading reads the whole file into a buffer and passes it to the decoder, which first walks the
 * chunks, then checks the format, then converts the samples. Saving runs the encoder first and
 * writes its bytes in one go. The caller's clip is replaced only after a full decode, so a failed
 * load leaves it as it was and explains itself in the error string.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

// Scans every sample, so the mixer caches the result per clip. An empty clip gives 0.
float AudioClip::peak() const {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

namespace {

// Built from shifts, so it reads little-endian on any host and needs no alignment: 44 AC 00 00
// gives 44100. The caller must make sure four bytes are there.
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

constexpr std::uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;

}  // namespace

// On success the name already in out is carried over to the new clip; everything else in it is
// replaced.
bool decodeWav(const std::uint8_t* data, size_t size, AudioClip& out, std::string& error) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* pcm = nullptr;
    size_t pcmBytes = 0;
    bool haveFmt = false;
    size_t at = 12;
    while (at + 8 <= size) {
        const std::uint8_t* chunk = data + at;
        const size_t len = u32(chunk + 4);
        const size_t body = at + 8;
        // The loop condition keeps body at or below size, so this subtraction cannot wrap.
        const size_t avail = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end 16 bytes into the body, hence the minimum length.
            if (len < 16 || len > avail) {
                error = "truncated fmt chunk";
                return false;
            }
            format = u16(chunk + 8);
            channels = u16(chunk + 10);
            rate = u32(chunk + 12);
            bits = u16(chunk + 22);
            // The extensible form keeps the real format code in the first two bytes of the
            // sub-format GUID, 24 bytes into the body; a length of 40 guarantees they are present.
            if (format == kFormatExtensible && len >= 40)
                format = u16(chunk + 8 + 24);  // sub-format GUID
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = data + body;
            pcmBytes = std::min(len, avail);  // a short last chunk is read as far as it goes
        }
        // Leaving here also keeps a huge declared length from being added to the offset.
        if (len > avail) break;
        // An odd chunk is followed by a pad byte: a length of 5 moves 6 bytes past the body's
        // start.
        at = body + len + (len & 1);  // chunks are word aligned
    }
    // Checked only after the walk, so fmt and data may come in either order; if one is repeated,
    // the last wins.
    if (!haveFmt) {
        error = "no fmt chunk";
        return false;
    }
    // A data chunk of zero length passes this test and yields a clip with no samples.
    if (!pcm) {
        error = "no data chunk";
        return false;
    }
    if (channels < 1 || channels > 2) {
        error = std::to_string(channels) + " channels (only mono and stereo are supported)";
        return false;
    }
    if (rate < 8000 || rate > 192000) {
        error = "sample rate " + std::to_string(rate) + " Hz out of range";
        return false;
    }
    const bool pcmInt =
        format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool pcmFloat = format == kFormatFloat && bits == 32;
    if (!pcmInt && !pcmFloat) {
        error = "unsupported sample format " + std::to_string(format) + " with " +
                std::to_string(bits) + " bits";
        return false;
    }
    const size_t bytes = bits / 8;
    // Rounds down to whole frames: 10 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
    const size_t count = pcmBytes / bytes / channels * channels;
    AudioClip clip;
    clip.name = out.name;
    clip.channels = channels;
    clip.sampleRate = static_cast<int>(rate);
    clip.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = pcm + i * bytes;
        float s = 0;
        if (pcmFloat) {
            std::uint32_t bitsOf = u32(p);
            std::memcpy(&s, &bitsOf, 4);
            // Must precede the clamp, which would let a NaN through. Infinities become silence
            // too, not full scale.
            if (!std::isfinite(s)) s = 0;
            s = std::clamp(s, -1.0f, 1.0f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 maps to -1 and 255 to about
            // 0.992.
            s = (int(p[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            s = std::int16_t(u16(p)) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go into the top of the word so that shifting back down extends the
            // sign: FF FF FF becomes -1, not 16777215.
            std::int32_t v = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                          std::uint32_t(p[2]) << 24) >>
                             8;
            s = v / 8388608.0f;
        } else {
            // Divided as a double because a float cannot hold every 32-bit integer; rounding
            // happens once, at the end.
            s = static_cast<float>(std::int32_t(u32(p)) / 2147483648.0);
        }
        clip.samples[i] = s;
    }
    out = std::move(clip);
    return true;
}

std::vector<std::uint8_t> encodeWav(const AudioClip& clip) {
    const std::uint16_t channels = static_cast<std::uint16_t>(std::clamp(clip.channels, 1, 2));
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.frames() * channels * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8, plus the data.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, kFormatPcm);
    put16(b, channels);
    put32(b, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second: 44100 Hz stereo gives 176400.
    put32(b, static_cast<std::uint32_t>(clip.sampleRate) * channels * 2);
    put16(b, static_cast<std::uint16_t>(channels * 2));
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    // A sample of 1.0 scales to 32768, one past the 16-bit range, so the clamp brings it to 32767
    // instead of letting it wrap to negative.
    for (size_t i = 0; i < clip.frames() * channels; ++i) {
        // The same scale as the reader (x 32768), so a round trip is exact to half a step.
        const long q = std::clamp(std::lround(clip.samples[i] * 32768.0f), -32768L, 32767L);
        put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return b;
}

bool loadWavFile(const std::string& path, AudioClip& out, std::string& error) {
    // Opened at the end so that tellg gives the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // In one read: byte by byte through a stream iterator was most of the game's sound load.
    const std::streamoff size = in.tellg();
    // A failed tellg returns -1; that leaves the buffer empty, and the decoder refuses it as too
    // short.
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (!bytes.empty() &&
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = "cannot read " + path;
        return false;
    }
    if (!decodeWav(bytes.data(), bytes.size(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool saveWavFile(const std::string& path, const AudioClip& clip, std::string& error) {
    const auto bytes = encodeWav(clip);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f || !f.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform
