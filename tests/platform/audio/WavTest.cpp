/*
 * Checks WAV reading and writing, and the loading of whole folders of clips into a sound bank.
 * Reader tests use either the program's own encoder or bytes assembled by hand, so a mistake
 * shared by encoder and decoder cannot hide. Malformed input must give a failure with a reason,
 * not just a false result. The folder tests write real files to a temporary directory, load them,
 * and read the captured log to see which files were reported.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "AudioTestWorld.h"
#include "platform/audio/SoundBank.h"

using namespace platform;

namespace {

// A WAV header by hand, to check the reader against the format rather than the writer.
std::vector<std::uint8_t> wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t bits, const std::vector<std::uint8_t>& data,
                              bool withFmt = true, bool withData = true) {
    std::vector<std::uint8_t> b;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
    };
    // WAV numbers are little-endian, so the low byte goes first: 44100 (0xAC44) becomes 44 AC 00
    // 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
    };
    tag("RIFF");
    // The overall size is left at 0, so files built here decode only if the reader does not depend
    // on it.
    u32(0);
    tag("WAVE");
    tag("LIST");  // an unrelated chunk first, odd-sized, padded
    // The length says 3 but four bytes follow, as chunks are padded to an even size. A reader that
    // skipped just 3 would look for the next tag one byte early.
    u32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    if (withFmt) {
        tag("fmt ");
        u32(16);
        u16(format);
        u16(channels);
        u32(rate);
        u32(rate * channels * bits / 8);
        u16(std::uint16_t(channels * bits / 8));
        u16(bits);
    }
    if (withData) {
        tag("data");
        u32(static_cast<std::uint32_t>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
    }
    return b;
}

}  // namespace

TEST(Wav, RoundTripsSixteenBitMonoAndStereo) {
    for (int channels : {1, 2}) {
        AudioClip c;
        c.channels = channels;
        c.sampleRate = 22050;
        for (int i = 0; i < 200; ++i) c.samples.push_back(std::sin(i * 0.1f) * 0.9f);
        c.samples.push_back(1.7f);  // out of range: written as full scale
        // The second extra sample keeps the stereo clip to whole frames: 202 samples, 101 frames.
        if (channels == 2) c.samples.push_back(-1.7f);
        const auto bytes = encodeWav(c);
        AudioClip back;
        std::string err;
        ASSERT_TRUE(decodeWav(bytes.data(), bytes.size(), back, err)) << err;
        EXPECT_EQ(back.channels, channels);
        EXPECT_EQ(back.sampleRate, 22050);
        ASSERT_EQ(back.samples.size(), c.samples.size());
        // The last two samples are left out because the clipped ones sit there; the peak check
        // covers those. The tolerance is half a 16-bit step of 1/32768, which takes rounding to
        // the nearest value, not truncation.
        for (size_t i = 0; i + 2 < c.samples.size(); ++i)
            EXPECT_NEAR(back.samples[i], c.samples[i], 1.0 / 65536);
        EXPECT_NEAR(back.peak(), 1.0f, 1e-3);
        EXPECT_NEAR(back.length(), back.frames() / 22050.0, 1e-12);
    }
}

TEST(Wav, ReadsOtherSampleFormats) {
    AudioClip c;
    std::string err;
    // Eight-bit WAV samples are unsigned with silence at 128, so 0 maps to (0 - 128) / 128 = -1.
    auto b8 = wav(1, 1, 8000, 8, {0, 128, 255});
    ASSERT_TRUE(decodeWav(b8.data(), b8.size(), c, err)) << err;
    EXPECT_FLOAT_EQ(c.samples[0], -1);
    EXPECT_FLOAT_EQ(c.samples[1], 0);

    // Read low byte first, 00 00 40 is 0x400000, and 4194304 / 8388608 = 0.5; 00 00 C0 has the
    // sign bit set and gives -0.5.
    auto b24 = wav(1, 1, 44100, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0});  // +0.5, -0.5
    // The clip still holds the previous decode, so checking index 0 also shows that decoding
    // replaces old samples and does not append to them.
    ASSERT_TRUE(decodeWav(b24.data(), b24.size(), c, err)) << err;
    EXPECT_FLOAT_EQ(c.samples[0], 0.5f);
    EXPECT_FLOAT_EQ(c.samples[1], -0.5f);

    float f[2] = {0.25f, -2.0f};
    std::vector<std::uint8_t> fb(8);
    std::memcpy(fb.data(), f, 8);
    // Format 3 is IEEE float; the eight bytes make one stereo frame.
    auto b32 = wav(3, 2, 48000, 32, fb);
    ASSERT_TRUE(decodeWav(b32.data(), b32.size(), c, err)) << err;
    EXPECT_EQ(c.channels, 2);
    EXPECT_FLOAT_EQ(c.samples[0], 0.25f);
    EXPECT_FLOAT_EQ(c.samples[1], -1.0f);  // clamped
}

// The label names the case when a check fails; the reason is a piece of text the decoder's error
// must contain.
struct BadWav {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
};

TEST(Wav, RefusesMalformedFilesWithAReason) {
    std::vector<BadWav> cases = {
        {"empty", {}, "not a RIFF"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF"},
        {"no fmt", wav(1, 1, 44100, 16, {0, 0}, false), "no fmt"},
        {"no data", wav(1, 1, 44100, 16, {}, true, false), "no data"},
        {"six channels", wav(1, 6, 44100, 16, {0, 0}), "channels"},
        {"zero rate", wav(1, 1, 0, 16, {0, 0}), "sample rate"},
        {"adpcm", wav(2, 1, 44100, 4, {0, 0}), "unsupported"},
    };
    auto truncated = wav(1, 1, 44100, 16, {0, 0});
    // The RIFF header takes 12 bytes, the LIST chunk 12 and the fmt chunk's own header 8, so 36
    // leaves only 4 of its 16 bytes.
    truncated.resize(36);  // cut inside the fmt chunk
    cases.push_back({"truncated fmt", truncated, "truncated"});
    for (const auto& c : cases) {
        AudioClip out;
        std::string err;
        EXPECT_FALSE(decodeWav(c.bytes.data(), c.bytes.size(), out, err)) << c.what;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
    }
}

TEST(Wav, AShortDataChunkReadsAsFarAsItGoes) {
    auto b = wav(1, 1, 44100, 16, {0, 0x40, 0, 0x40, 0, 0x40});
    // The header still promises 6 bytes but 3 remain: one whole sample and a stray byte, which
    // must be dropped.
    b.erase(b.end() - 3, b.end());  // one and a half samples lost
    AudioClip c;
    std::string err;
    ASSERT_TRUE(decodeWav(b.data(), b.size(), c, err)) << err;
    EXPECT_EQ(c.samples.size(), 1u);
}

TEST(SoundBank, LoadsAFolderAndSkipsWhatDoesNotDecode) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() /
        ("kv_audio_bank_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // A failed ASSERT returns before the clean-up at the end, so leftovers under the same name are
    // cleared first or they would be counted.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string err;
    ASSERT_TRUE(saveWavFile((dir / "rifle_shot.wav").string(), kvtest::toneClip("x", 0.5), err))
        << err;
    ASSERT_TRUE(
        saveWavFile((dir / "alarm.wav").string(), kvtest::toneClip("x", 0.25, 0.5f, 2), err))
        << err;
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before the bank reads it.
    std::ofstream(dir / "broken.wav") << "not audio";
    std::ofstream(dir / "notes.txt") << "ignored";

    Log log;
    auto capture = std::make_shared<CaptureSink>();
    log.addSink(capture);
    SoundBank bank;
    EXPECT_EQ(bank.loadDirectory(dir.string(), log), 2);
    // Names come back sorted, not in the order saved, and are taken from the file names: both
    // clips were created as "x".
    EXPECT_EQ(bank.names(), (std::vector<std::string>{"alarm", "rifle_shot"}));
    EXPECT_NEAR(bank.length("rifle_shot"), 0.5, 1e-4);
    EXPECT_EQ(bank.find("rifle_shot")->name, "rifle_shot");
    ASSERT_EQ(capture->errors().size(), 1u);
    EXPECT_NE(capture->errors()[0].find("broken.wav"), std::string::npos);

    capture->clear();
    EXPECT_EQ(bank.loadDirectory((dir / "missing").string(), log), 0);
    ASSERT_EQ(capture->errors().size(), 1u);
    EXPECT_NE(capture->errors()[0].find("missing"), std::string::npos);
    fs::remove_all(dir);
}

// A folder big enough to be decoded on several threads: every clip is there, and the files
// that do not decode are reported in the files' order, as one thread would.
TEST(Wav, ManyFilesLoadInFileOrder) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() /
        ("kv_audio_many_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string err;
    for (int i = 0; i < 40; ++i) {
        char name[24];
        // Zero padding makes alphabetical order match numeric order, which the error order below
        // relies on.
        std::snprintf(name, sizeof name, "s%02d.wav", i);
        if (i == 7 || i == 31)
            std::ofstream(dir / name) << "not audio";
        else
            ASSERT_TRUE(
                saveWavFile((dir / name).string(), kvtest::toneClip("x", 0.01 * (i + 1)), err))
                << err;
    }
    Log log;
    auto capture = std::make_shared<CaptureSink>();
    log.addSink(capture);
    SoundBank bank;
    EXPECT_EQ(bank.loadDirectory(dir.string(), log), 38);
    EXPECT_EQ(bank.size(), 38u);
    // Every clip has its own length, so one stored under the wrong name would show: file 20 lasts
    // 0.01 * 21 = 0.21 s.
    EXPECT_NEAR(bank.length("s20"), 0.21, 1e-4);
    EXPECT_FALSE(bank.contains("s07"));
    ASSERT_EQ(capture->errors().size(), 2u);
    EXPECT_NE(capture->errors()[0].find("s07.wav"), std::string::npos);
    EXPECT_NE(capture->errors()[1].find("s31.wav"), std::string::npos);
    fs::remove_all(dir);
}

TEST(Wav, EveryTruncationAndCorruptionIsSafe) {
    AudioClip c = kvtest::toneClip("x", 0.002, 0.5f, 2);
    const auto good = encodeWav(c);
    // Runs from no bytes up to the whole file; each cut must either decode to no more samples than
    // the original or leave an error text.
    for (size_t n = 0; n <= good.size(); ++n) {
        AudioClip out;
        std::string err;
        if (decodeWav(good.data(), n, out, err))
            EXPECT_LE(out.samples.size(), c.samples.size());
        else
            EXPECT_FALSE(err.empty());
    }
    // A chunk length that points far past the end of the file.
    auto bad = good;
    // Bytes 16 to 19 are the first chunk's length, after the 12-byte header and a 4-byte tag. At
    // 0xFFFFFFFF, adding 8 in 32-bit arithmetic would wrap round to 7 and seem to fit.
    bad[16] = bad[17] = bad[18] = bad[19] = 0xFF;
    AudioClip out;
    std::string err;
    EXPECT_FALSE(decodeWav(bad.data(), bad.size(), out, err));
}
