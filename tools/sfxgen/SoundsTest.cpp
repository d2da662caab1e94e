#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>

#include "tools/sfxgen/Sounds.h"

using sfxgen::SoundInfo;

namespace {
// Root mean square over the half-open range [from, to), counted in samples, not frames; an empty
// range gives 0. The caller must keep to within s.size().
float rms(const std::vector<float>& s, size_t from, size_t to) {
    double acc = 0;
    for (size_t i = from; i < to; ++i) acc += double(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(acc / double(to - from))) : 0.0f;
}
}  // namespace

class EverySound : public ::testing::TestWithParam<SoundInfo> {};

TEST_P(EverySound, IsShortUnclippedAndEndsInSilenceOrLoopsCleanly) {
    const SoundInfo info = GetParam();
    const auto clip = sfxgen::synthesize(info.name);
    ASSERT_GT(clip.frames(), 100u);
    EXPECT_EQ(clip.name, info.name);
    EXPECT_EQ(clip.sampleRate, platform::kAudioSampleRate);
    // Effects are short; the menu music is long enough not to wear thin.
    if (std::string(info.name) == "music_menu") {
        EXPECT_GE(clip.length(), 60.0);
        EXPECT_EQ(clip.channels, 2);
    } else {
        EXPECT_LE(clip.length(), 20.0);
    }
    const float peak = clip.peak();
    EXPECT_LE(peak, 0.98f);  // headroom: nothing clips in the file
    EXPECT_GT(peak, 0.05f);
    // Made to its level plan: heard at its planned loudness, or quieter only because its peak
    // would otherwise pass the ceiling; never heard above the ceiling, so the game's volume
    // scales never drive it into the mixer's limiter.
    const auto plan = sfxgen::planOf(info.name);
    ASSERT_TRUE(plan);
    const float heardPeak = peak * plan->scale;
    EXPECT_LE(heardPeak, plan->peak + 1e-4f);
    EXPECT_LE(plan->peak,
              info.name == std::string("music_menu") ? sfxgen::kMenuPeak : sfxgen::kRiflePeak)
        << "only the player's rifle (and the menu's music, alone) may be heard above the rest";
    const float heard = sfxgen::loudness(clip) + 20 * std::log10(plan->scale);
    if (heardPeak < plan->peak * 0.99f) {
        EXPECT_NEAR(heard, plan->loud, 0.3f);
    } else {
        EXPECT_LE(heard, plan->loud + 0.3f) << "peak-limited: quieter than planned, never louder";
    }
    for (float s : clip.samples) ASSERT_TRUE(std::isfinite(s));
    const size_t n = clip.samples.size(), ch = static_cast<size_t>(clip.channels);
    if (info.loop) {
        // The wrap from the last frame to the first is no bigger a step than the sound makes
        // anyway.
        for (size_t c = 0; c < ch; ++c)
            EXPECT_LT(std::fabs(clip.samples[n - ch + c] - clip.samples[c]), 0.25f * peak)
                << "channel " << c;
    } else {
        EXPECT_LT(std::fabs(clip.samples[n - 1]), 0.01f);
        EXPECT_LT(rms(clip.samples, n - n / 20, n), 0.05f * peak);  // it dies away
    }
    // The name is a lowercase snake_case file name.
    for (char c : std::string(info.name))
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) || c == '_') << info.name;
}

// Names each case after its sound; gtest needs these names unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sounds, EverySound, ::testing::ValuesIn(sfxgen::sounds()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Sounds, AreDeterministicAndDistinct) {
    std::set<std::string> names;
    for (const auto& s : sfxgen::sounds()) EXPECT_TRUE(names.insert(s.name).second) << s.name;
    EXPECT_EQ(sfxgen::synthesize("rifle_shot").samples, sfxgen::synthesize("rifle_shot").samples);
    // Each rifle sounds like itself: the heavy one carries longer.
    EXPECT_GT(sfxgen::synthesize("rifle_shot_heavy").length(),
              sfxgen::synthesize("rifle_shot_light").length());
    EXPECT_TRUE(sfxgen::synthesize("no_such_sound").samples.empty());
}

// The player's rifle is the loudest thing in play: hits, impacts, blasts, the alarm and
// enemy fire are all heard below it.
TEST(Sounds, ThePlayersRifleIsHeardAboveEveryOtherGameplaySound) {
    auto heard = [](const char* name) {
        return sfxgen::loudness(sfxgen::synthesize(name)) +
               20 * std::log10(sfxgen::planOf(name)->scale);
    };
    const float rifle = heard("rifle_shot");
    for (const char* other :
         {"hit_flesh", "armour_hit", "impact_metal", "impact_concrete", "impact_wood",
          "impact_dirt", "explosion", "rocket_launch", "enemy_fire", "enemy_fire_far",
          "enemy_burst", "alarm", "siren", "dog_bark", "ui_click", "wind_loop"})
        EXPECT_GT(rifle, heard(other) + 1) << other;
}

// The player's rifle: a sharp crack, then a darker tail; the crack in the centre, the tail and
// the echoes wide (each side its own), and its weight in 150-400 Hz, where a phone's small
// speaker still gives something of the boom.
TEST(Sounds, ARifleShotIsACentredCrackThenAWideTailWithWeightForSmallSpeakers) {
    const auto c = sfxgen::synthesize("rifle_shot");
    ASSERT_EQ(c.channels, 2);
    const size_t ms = platform::kAudioSampleRate / 1000;
    std::vector<float> l, r;
    for (size_t i = 0; i < c.frames(); ++i)
        l.push_back(c.samples[2 * i]), r.push_back(c.samples[2 * i + 1]);
    const float attack = rms(l, 0, 20 * ms);
    const float tail = rms(l, 300 * ms, 600 * ms);
    EXPECT_GT(attack, 4 * tail);
    EXPECT_GT(tail, 0.0f);
    EXPECT_GT(c.length(), 1.0);
    auto correlation = [&](size_t from, size_t to) {
        double lr = 0, ll = 0, rr = 0;
        for (size_t i = from; i < to; ++i) lr += l[i] * r[i], ll += l[i] * l[i], rr += r[i] * r[i];
        return lr / std::sqrt(ll * rr);
    };
    EXPECT_GT(correlation(0, 5 * ms), 0.95) << "the crack is in the centre";
    EXPECT_LT(correlation(250 * ms, 900 * ms), 0.7) << "the tail is wide";
    // The 150-400 Hz band's share of the first 200 ms: a two-pole band-pass at 245 Hz.
    std::vector<float> mono(l.size());
    for (size_t i = 0; i < l.size(); ++i) mono[i] = (l[i] + r[i]) / 2;
    const float w = 6.2831853f * 245 / platform::kAudioSampleRate, q = 1.0f;
    const float alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    std::vector<float> band(mono.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        const float y =
            (alpha * mono[i] - alpha * x2 + 2 * std::cos(w) * y1 - (1 - alpha) * y2) / a0;
        x2 = x1, x1 = mono[i], y2 = y1, y1 = y;
        band[i] = y;
    }
    EXPECT_GT(rms(band, 0, 200 * ms), 0.3f * rms(mono, 0, 200 * ms));
}
