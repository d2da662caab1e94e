/*
 * Checks the mixer by sending it commands and reading back the samples it renders. A test builds
 * clips of known level, applies Play, Stop or Listener commands, then compares chosen output
 * frames with levels worked out by hand. The mixer keeps its voices between calls, so successive
 * renders are consecutive stretches of one output and their order matters. The last test exercises
 * a small fixed-size queue by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AudioTestWorld.h"
#include "platform/audio/Mixer.h"

using namespace platform;

namespace {

// The command holds only the clip's address, so the clip must outlive its voice: pass a named
// clip, not a temporary.
MixerCommand playCmd(VoiceId id, const AudioClip& clip, float gain = 1, float pan = 0,
                     bool loop = false) {
    MixerCommand c;
    c.kind = MixerCommand::Play;
    c.id = id;
    c.clip = &clip;
    c.params = {gain, pan, 1, loop};
    return c;
}

// Output is interleaved stereo: frame n has its left sample at 2 * n and its right at 2 * n + 1.
std::vector<float> render(Mixer& m, int frames) {
    std::vector<float> out(2 * frames);
    m.mix(out.data(), frames);
    return out;
}

float peakOf(const std::vector<float>& v) {
    float p = 0;
    for (float s : v) p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace

struct PanCase {
    float pan;
    float left, right;
};
class MixerPan : public ::testing::TestWithParam<PanCase> {};

// Pan only lowers the side it moves away from: at 0.5 the left factor is 1 - 0.5 = 0.5 and the
// right stays 1, so a 0.5 clip reads 0.25 and 0.5.
TEST_P(MixerPan, BalanceLawKeepsTheCentreAtFullLevel) {
    const auto c = GetParam();
    const AudioClip clip = kvtest::toneClip("dc", 0.1, 0.5f);
    Mixer m;
    m.apply(playCmd(1, clip, 1, c.pan));
    const auto out = render(m, 64);
    EXPECT_NEAR(out[2 * 10], 0.5f * c.left, 1e-5);
    EXPECT_NEAR(out[2 * 10 + 1], 0.5f * c.right, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerPan,
                         ::testing::Values(PanCase{0, 1, 1}, PanCase{1, 0, 1}, PanCase{-1, 1, 0},
                                           PanCase{0.5f, 0.5f, 1}, PanCase{-0.25f, 1, 0.75f}));

TEST(Mixer, LoudVoicesAreLimitedNeverClipped) {
    const AudioClip clip = kvtest::toneClip("dc", 0.1, 0.9f);
    Mixer m;
    // Added up without limiting, twenty voices of 0.9 at gain 2 would reach 36.
    for (VoiceId i = 1; i <= 20; ++i)
        m.apply(playCmd(i, clip, 2));  // a one-shot at volume scale 2, many times
    const auto out = render(m, 256);
    EXPECT_LE(peakOf(out), 1.0f);
    EXPECT_GT(peakOf(out), 0.95f);
    // Quiet material passes untouched.
    EXPECT_FLOAT_EQ(softClip(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(softClip(-0.8f), -0.8f);
    EXPECT_LT(softClip(1.5f), 1.0f);
    EXPECT_GT(softClip(1.5f), softClip(1.2f));
}

TEST(Mixer, AClipEndsAndALoopWraps) {
    // Under the duck's threshold: neither ducks the other.
    const AudioClip clip = kvtest::toneClip("dc", 100.0 / kAudioSampleRate, 0.25f);  // 100 frames
    Mixer m;
    m.apply(playCmd(1, clip));
    m.apply(playCmd(2, clip, 1, 0, true));
    // 150 frames outlast the 100-frame clip: at frame 120 the one-shot is over and the loop is at
    // frame 20 of its second pass.
    auto out = render(m, 150);
    EXPECT_NEAR(out[2 * 50], 0.5f, 1e-5);    // both
    EXPECT_NEAR(out[2 * 120], 0.25f, 1e-5);  // only the loop
    EXPECT_EQ(m.activeVoices(), 1);
}

// A shot heard loud ducks what else sounds for its first moments, so the two cannot stack
// into the limiter, then lets it back.
TEST(Mixer, ALoudShotDucksTheRestThenLetsItBack) {
    const AudioClip bed = kvtest::toneClip("bed", 2.0, 0.4f);
    const AudioClip shot = kvtest::toneClip("shot", 0.1, 0.45f);
    Mixer m;
    m.setMetering(true);
    m.apply(playCmd(1, bed, 1, 0, true));
    render(m, 1000);
    m.apply(playCmd(2, shot));
    auto during = render(m, 2000);
    // Frame 1500 lies inside the shot, whose 0.1 s is 4410 frames, and leaves the bed time to
    // settle at its ducked level.
    EXPECT_NEAR(during[2 * 1500], 0.45f + 0.4f * Mixer::kDuckGain, 0.01f);
    render(m, static_cast<int>(Mixer::kDuckSeconds * kAudioSampleRate) + 20000);
    auto after = render(m, 100);
    EXPECT_NEAR(after[0], 0.4f, 0.01f) << "the bed is back at its level";
    // The flag is read once the bed is back at full level, so it has to outlast the duck itself.
    bool ducked = false;
    for (const auto& l : m.playingLevels()) ducked |= l.id == 1 && l.ducked;
    EXPECT_TRUE(ducked);
}

TEST(Mixer, PitchTwoPlaysInHalfTheTime) {
    const AudioClip clip = kvtest::toneClip("dc", 100.0 / kAudioSampleRate, 0.5f);
    Mixer m;
    auto c = playCmd(1, clip);
    c.params.pitch = 2;
    m.apply(c);
    auto out = render(m, 80);
    // Pitch 2 uses up two clip frames per output frame, so 100 frames last 50: frame 45 still
    // sounds, frame 55 is silent.
    EXPECT_NEAR(out[2 * 45], 0.5f, 1e-5);
    EXPECT_EQ(out[2 * 55], 0.0f);
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, StopFadesOutWithinMilliseconds) {
    const AudioClip clip = kvtest::toneClip("dc", 1.0, 0.5f);
    Mixer m;
    m.apply(playCmd(1, clip));
    render(m, 64);
    MixerCommand stop;
    stop.kind = MixerCommand::Stop;
    stop.id = 1;
    m.apply(stop);
    auto out = render(m, 4410);  // 100 ms
    EXPECT_GT(out[0], 0.45f);    // no click: it glides down
    EXPECT_LT(std::fabs(out[2 * 4000]), 1e-4f);
    EXPECT_EQ(m.activeVoices(), 0);
}

// The pause fades every voice out over a few milliseconds and holds it there; the resume
// fades it back in from where it was held, at the listener's volume.
TEST(Mixer, ListenerPauseFadesHoldsAndResumesWhereItWas) {
    AudioClip ramp;
    ramp.name = "ramp";
    // Each sample encodes its own position: its value times 40000 is the clip frame being played.
    for (int i = 0; i < 20000; ++i) ramp.samples.push_back(i / 40000.0f);
    Mixer m;  // 44.1 kHz: the fade is 4 ms, 176 frames
    m.apply(playCmd(1, ramp));
    render(m, 1000);
    MixerCommand l;
    l.kind = MixerCommand::Listener;
    l.paused = true;
    m.apply(l);
    auto fade = render(m, 400);
    EXPECT_GT(fade[0], 0.9f * 1000 / 40000.0f) << "no hard edge at the pause";
    EXPECT_EQ(fade[2 * 200], 0.0f) << "silent within 5 ms";
    EXPECT_EQ(peakOf(render(m, 5000)), 0.0f) << "held";
    l.paused = false;
    l.volume = 0.5f;
    m.apply(l);
    auto back = render(m, 400);
    EXPECT_LT(back[0], 0.05f * 0.5f * 1200 / 40000.0f) << "no hard edge at the resume";
    // Held about a fade's length past the pause, not restarted and not skipped ahead.
    const float where = back[2 * 300] / 0.5f * 40000.0f;
    // Frame 300 is past the resume fade, so the value is the held position plus 300. Held at 1176
    // it gives 1476; a restart would give about 300, and a voice that ran on through the pause
    // about 6700.
    EXPECT_GT(where, 1000 + 150);
    EXPECT_LT(where, 1000 + 200 + 300 + 10);
}

TEST(Mixer, StereoClipsKeepTheirChannels) {
    AudioClip st;
    st.name = "st";
    st.channels = 2;
    for (int i = 0; i < 100; ++i) {
        st.samples.push_back(0.2f);
        st.samples.push_back(-0.4f);
    }
    Mixer m;
    m.apply(playCmd(1, st));
    auto out = render(m, 10);
    // Indexes 4 and 5 are the two sides of frame 2; a mix-down to mono would give -0.1 on both.
    EXPECT_NEAR(out[4], 0.2f, 1e-5);
    EXPECT_NEAR(out[5], -0.4f, 1e-5);
}

TEST(SpscRing, DeliversInOrderAndRefusesWhenFull) {
    SpscRing<int, 4> ring;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ring.push(i));
    EXPECT_FALSE(ring.push(9));
    int v = -1;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ring.pop(v));
        EXPECT_EQ(v, i);
    }
    EXPECT_FALSE(ring.pop(v));
}
