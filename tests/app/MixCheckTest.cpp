// The sound as a player hears it: a bot's run of each mission with both switches on, mixed
// offline through the game's own mixer. Nothing may reach the limiter's knee in normal play,
// and every voice lands in its class's band of the level plan (tools/sfxgen): never louder
// than planned, the sounds at the player's ear at their planned level, enemy fire as loud
// as its distance says and above the mission's ambience.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "game/ProfileKeys.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MixingAudioBackend.h"
#include "tools/sfxgen/Sounds.h"

namespace app::test {
namespace {

enum class Band {
    Ceiling,   // spatial one-shots: at most their plan (distance only takes away)
    AtTheEar,  // played at the listener: at their plan
    Distance,  // enemy fire: the plan less the distance law, and above the ambience
    Bed,       // ambience: at most its plan, and under every enemy shot
};
struct SoundClass {
    const char* name;
    std::vector<const char*> prefixes;
    Band band;
};
const std::vector<SoundClass>& classes() {
    static const std::vector<SoundClass> list = {
        {"the player's rifle", {"rifle_shot"}, Band::AtTheEar},
        {"enemy fire", {"enemy_fire", "enemy_burst"}, Band::Distance},
        {"hits",
         {"hit_flesh", "armour_hit", "player_hit", "impact_", "bullet_crack"},
         Band::Ceiling},
        {"cries", {"death_cry_"}, Band::Ceiling},
        {"explosions", {"explosion", "rocket_launch", "thunder"}, Band::Ceiling},
        {"alarm", {"alarm", "siren"}, Band::Ceiling},
        {"UI", {"ui_click"}, Band::AtTheEar},
        {"UI", {"typing"}, Band::Ceiling},
        {"music", {"music_", "mission_complete", "mission_failed"}, Band::Ceiling},
        {"ambience", {"wind_loop", "ambience_"}, Band::Bed},
    };
    return list;
}
const SoundClass* classOf(const std::string& clip) {
    for (const auto& c : classes())
        for (const char* p : c.prefixes)
            if (clip.rfind(p, 0) == 0) return &c;
    return nullptr;
}

constexpr float kTolerance = 1.5f;  // dB: the meter's 10 ms blocks and a pan's share

// What the source's volume, the distance law and the pan take from a voice's plan, in dB: the
// level it should be heard at is the plan's plus this.
float panChange(float pan) {  // the balance law's, on the channels' mean power
    pan = std::clamp(pan, -1.0f, 1.0f);
    const float l = std::min(1.0f, 1 - pan), r = std::min(1.0f, 1 + pan);
    return 10 * std::log10((l * l + r * r) / 2);
}
float expectedChange(const platform::PlayRecord& p, float scale) {
    return 20 * std::log10(std::max(p.gain / scale, 1e-6f)) + panChange(p.pan);
}

struct Heard {
    platform::PlayRecord play;
    platform::VoiceLevel level;
    const SoundClass* cls;
    float plan;
    float expected;  // the plan, less the volume, distance and pan of this voice
};

class MixCheck : public ::testing::TestWithParam<const char*> {};

TEST_P(MixCheck, NothingReachesTheLimiterAndEachSoundIsHeardInItsBand) {
    GameRun run(sourceScenes(), {}, true);
    run.prefs->setString(game::ProfileKeys::SoundOn, "True");
    run.prefs->setString(game::ProfileKeys::MusicOn, "True");
    run.prefs->setString(game::ProfileKeys::FirstTime, "False");  // the tutorial was done
    const std::string mission = GetParam();
    ASSERT_TRUE(run.world().loadSceneNow(mission));
    Autoplay bot(run.world());
    bot.oneMission = true;
    // Level1 to its result and its music; the others from the start to 8 s after the first
    // shot, where the alarm, the firefight, the hits and the cries are (a whole run of each
    // would be too long a test).
    double firstShot = -1;
    run.runUntil(
        [&] {
            const double now = run.world().time().unscaledTime;
            if (firstShot < 0 && bot.shotsFired() > 0) firstShot = now;
            const bool slice = mission != "Level1" && firstShot >= 0 && now > firstShot + 8;
            return run.world().quitRequested() || slice;
        },
        90);
    auto* mix = dynamic_cast<platform::MixingAudioBackend*>(
        &run.world().service<platform::Audio>()->backend());
    ASSERT_NE(mix, nullptr);

    std::map<platform::VoiceId, platform::PlayRecord> plays;
    for (const auto& p : mix->plays()) plays[p.id] = p;
    std::vector<Heard> heard;
    for (const auto& l : mix->levels()) {
        auto it = plays.find(l.id);
        if (it == plays.end() || l.peak <= 0) continue;
        const auto plan = sfxgen::planOf(it->second.clip);
        if (!plan) continue;  // the recorded voice lines: no plan of the generator's
        heard.push_back({it->second, l, classOf(it->second.clip), plan->loud,
                         plan->loud + expectedChange(it->second, plan->scale)});
    }
    ASSERT_FALSE(heard.empty()) << "nothing was heard";

    const auto& meter = mix->meter();
    std::string overs;
    for (double at : meter.overAt) {
        overs += "\n  at " + std::to_string(at) + " s:";
        for (const auto& h : heard)
            if (h.level.start <= at && at < h.level.start + 2.5)
                overs += " " + h.play.clip + "(" + std::to_string(h.level.loudness).substr(0, 5) +
                         " dB, peak " + std::to_string(h.level.peak).substr(0, 4) + ", from " +
                         std::to_string(h.level.start).substr(0, 5) + ")";
    }
    EXPECT_EQ(meter.overKnee, 0u) << meter.overKnee << " samples reached the limiter's knee, peak "
                                  << meter.peak << overs;

    // The loudest ambience sounding at a moment (the intro's wind is gone by the first shot).
    auto bedAt = [&](double t) {
        float bed = -200;
        for (const auto& h : heard)
            if (h.cls && h.cls->band == Band::Bed && h.level.start <= t &&
                t < h.level.start + h.level.length)
                bed = std::max(bed, h.level.loudness);
        return bed;
    };
    std::map<std::string, std::pair<float, float>> range;  // per class: quietest, loudest
    for (const auto& h : heard) {
        const float dB = h.level.loudness;
        const std::string what = h.play.clip + " at " + std::to_string(h.level.start) + " s, " +
                                 std::to_string(h.play.distance) + " m: heard " +
                                 std::to_string(dB) + " dB, planned " + std::to_string(h.plan);
        if (mix->pitched(h.play.id)) continue;
        EXPECT_LE(dB, h.plan + kTolerance) << "louder than its plan: " << what;
        if (!h.cls) continue;
        auto& r = range.try_emplace(h.cls->name, dB, dB).first->second;
        r = {std::min(r.first, dB), std::max(r.second, dB)};
        // A voice cut short (the oldest one-shot making room, the scene ending) or ducked under
        // the player's shot is quieter; one slowed down by a slow-motion camera is louder over
        // its loudest 400 ms.
        const bool whole = h.level.start + 0.45 < mix->seconds() && !h.level.cut && !h.level.ducked;
        switch (h.cls->band) {
            case Band::AtTheEar:
                if (whole) {
                    EXPECT_NEAR(dB, h.expected, kTolerance) << "not at its plan: " << what;
                }
                break;
            case Band::Distance:
                if (whole) {
                    EXPECT_NEAR(dB, h.expected, kTolerance + 0.5f)
                        << "not as loud as its distance: " << what;
                    // Heard on its louder side: a shot from the flank is heard in that ear.
                    const float bed = bedAt(h.level.start);
                    EXPECT_GT(dB - panChange(h.play.pan), bed + 3)
                        << "lost in the ambience (" << bed << " dB): " << what;
                }
                break;
            case Band::Ceiling:
            case Band::Bed:
                break;
        }
    }
    for (const auto& [name, r] : range)
        std::printf("  %-20s %6.1f .. %6.1f dB\n", name.c_str(), r.first, r.second);
    std::printf("  %s: %.1f s, peak %.2f, %llu samples at the knee\n", mission.c_str(),
                mix->seconds(), meter.peak, static_cast<unsigned long long>(meter.overKnee));
}

INSTANTIATE_TEST_SUITE_P(Missions, MixCheck,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5",
                                           "Level6", "Level7", "Level8", "Level9"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace app::test
