// The player's settings: each reads its default while absent, stays in range whatever the
// profile holds, and is stored under its own key in the encoding the game uses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/Settings.h"
#include "tests/platform/audio/AudioTestWorld.h"

using namespace game;
namespace K = game::ProfileKeys;

namespace {

struct FloatCase {
    const FloatSetting* setting;
    const char* name;
    float absent, min, max;
};

TEST(Settings, FloatSettingsReadTheirDefaultWhileAbsentAndStayInRange) {
    const FloatCase cases[] = {
        {&kMouseSensitivity, "MouseSensitivity", 1, 0.1f, 5},
        {&kScopedSensitivity, "ScopedSensitivity", 1, 0.2f, 2},
        {&kMasterVolume, "MasterVolume", 100, 0, 100},
        {&kMusicVolume, "MusicVolume", 100, 0, 100},
        {&kEffectsVolume, "EffectsVolume", 100, 0, 100},
        {&kTouchControlsSize, "TouchControlsSize", 100, 80, 140},
        {&kTouchControlsOpacity, "TouchControlsOpacity", 100, 40, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto prefs = Prefs::inMemory();
        EXPECT_EQ(std::string(c.setting->key.name), c.name);
        EXPECT_FLOAT_EQ(readSetting(*prefs, *c.setting), c.absent);
        // Out of range in the file (edited by hand, or an older build): read held in range.
        prefs->setFloat(c.name, c.max * 10);
        EXPECT_FLOAT_EQ(readSetting(*prefs, *c.setting), c.max);
        prefs->setFloat(c.name, -1000);
        EXPECT_FLOAT_EQ(readSetting(*prefs, *c.setting), c.min);
        prefs->setFloat(c.name, std::numeric_limits<float>::quiet_NaN());
        EXPECT_FLOAT_EQ(readSetting(*prefs, *c.setting), c.absent);
        prefs->setString(c.name, "loud");  // not a float: the default, never a crash
        EXPECT_FLOAT_EQ(readSetting(*prefs, *c.setting), c.absent);
        // Writes clamp and are stored as floats under the setting's own key.
        writeSetting(*prefs, *c.setting, c.max + 1);
        EXPECT_EQ(prefs->typeOf(c.name), Prefs::Type::Float);
        EXPECT_FLOAT_EQ(prefs->getFloat(c.name), c.max);
        writeSetting(*prefs, *c.setting, (c.min + c.max) / 2);
        EXPECT_FLOAT_EQ(readSetting(*prefs, *c.setting), (c.min + c.max) / 2);
    }
}

TEST(Settings, InvertYIsACapitalFlagAndOffWhileAbsent) {
    auto prefs = Prefs::inMemory();
    EXPECT_FALSE(invertY(*prefs));
    setInvertY(*prefs, true);
    EXPECT_EQ(prefs->getString("InvertY"), "True");
    EXPECT_TRUE(invertY(*prefs));
    setInvertY(*prefs, false);
    EXPECT_EQ(prefs->getString("InvertY"), "False");
    prefs->setString("InvertY", "true");  // only exactly "True" counts, as for the switches
    EXPECT_FALSE(invertY(*prefs));
}

TEST(Settings, NoNewKeyIsAKeyTheGameAlreadyHad) {
    for (std::string_view k :
         {K::MouseSensitivity.name, K::ScopedSensitivity.name, K::InvertY.name,
          K::MasterVolume.name, K::MusicVolume.name, K::EffectsVolume.name, K::FieldOfView.name,
          K::FullScreen.name, K::WindowWidth.name, K::WindowHeight.name, K::FrameCap.name}) {
        for (std::string_view old : {K::SoundOn.name, K::MusicOn.name, K::sound.name,
                                     K::frameworkSoundOn.name, K::frameworkMusicOn.name})
            EXPECT_NE(k, old);
    }
    EXPECT_EQ(K::binding("Fire"), "Bind.Fire");
}

TEST(Settings, LookFactorScalesTheTurnAndInvertFlipsOnlyTheVertical) {
    struct Case {
        float sensitivity, scoped;  // <0: absent
        bool invert, zoomed;
        glm::vec2 factor;
    } cases[] = {
        {-1, -1, false, false, {1, 1}},  // an old profile turns exactly as before
        {-1, -1, false, true, {1, 1}},
        {2, -1, false, false, {2, 2}},
        {2, 0.5f, false, false, {2, 2}},  // the scoped multiplier waits for the scope
        {2, 0.5f, false, true, {1, 1}},
        {0.5f, 2, true, true, {1, -1}},
        {-1, -1, true, false, {1, -1}},
        {9, 9, false, true, {10, 10}},  // both held at their top: 5 x 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sensitivity << " " << c.scoped << " " << c.invert << " " << c.zoomed);
        auto prefs = Prefs::inMemory();
        if (c.sensitivity >= 0) prefs->setFloat("MouseSensitivity", c.sensitivity);
        if (c.scoped >= 0) prefs->setFloat("ScopedSensitivity", c.scoped);
        if (c.invert) setInvertY(*prefs, true);
        const glm::vec2 f = lookFactor(*prefs, c.zoomed);
        EXPECT_FLOAT_EQ(f.x, c.factor.x);
        EXPECT_FLOAT_EQ(f.y, c.factor.y);
    }
}

TEST(Settings, SensitivitySliderIsLogarithmicAndRoundTrips) {
    EXPECT_FLOAT_EQ(sliderToSensitivity(0), 0.1f);
    EXPECT_FLOAT_EQ(sliderToSensitivity(1), 5.f);
    // Equal steps along the slider multiply the sensitivity by equal factors.
    EXPECT_NEAR(sliderToSensitivity(0.5f), std::sqrt(0.1f * 5.f), 1e-4);
    for (float s : {0.1f, 0.3f, 1.f, 2.5f, 5.f})
        EXPECT_NEAR(sliderToSensitivity(sensitivityToSlider(s)), s, 1e-4 * s);
    EXPECT_FLOAT_EQ(sensitivityToSlider(100), 1);
    EXPECT_FLOAT_EQ(sliderToSensitivity(-3), 0.1f);
}

TEST(Settings, FieldOfViewIsTheScenesWhileAbsentAndHeldIn60To100) {
    struct Case {
        std::optional<float> stored;
        float expected;
    } cases[] = {{std::nullopt, 55}, {90, 90}, {30, 60}, {140, 100}, {std::nanf(""), 55}};
    for (const auto& c : cases) {
        auto prefs = Prefs::inMemory();
        if (c.stored) prefs->setFloat("FieldOfView", *c.stored);
        EXPECT_FLOAT_EQ(fieldOfView(*prefs, 55), c.expected) << c.stored.value_or(-1);
    }
}

TEST(Settings, FrameCapIsOneOfTheChoicesOrTheGamesOwnRate) {
    struct Case {
        std::optional<int> stored;
        int expected;
    } cases[] = {{std::nullopt, 60}, {30, 30}, {60, 60}, {120, 120}, {0, 0}, {45, 60}, {-5, 60}};
    for (const auto& c : cases) {
        auto prefs = Prefs::inMemory();
        if (c.stored) prefs->setInt("FrameCap", *c.stored);
        EXPECT_EQ(frameCap(*prefs, 60), c.expected) << c.stored.value_or(-999);
    }
}

// The volume sliders reach the mixer: the master as the listener volume, music and effects
// as the gains of their voices. The switches are left as they are.
TEST(Settings, VolumeSlidersScaleWhatTheMixerPlays) {
    kvtest::AudioWorld w;
    auto prefs = Prefs::inMemory();
    w.world.setService(prefs.get());
    prefs->setString("MusicOn", "True");
    auto& music = w.source("BGMusic", "music");
    auto& shot = w.source("Rifle", "beep");
    music.play();
    shot.play();
    game::applySettings(w.world);
    w.frames(1);
    EXPECT_FLOAT_EQ(w.rec->listenerVolume(), 1);
    EXPECT_EQ(music.group, "music");
    EXPECT_TRUE(shot.group.empty());

    struct Case {
        float master, music, effects;
    } cases[] = {{80, 50, 25}, {100, 0, 100}, {0, 100, 100}, {100, 100, 100}};
    for (const auto& c : cases) {
        writeSetting(*prefs, kMasterVolume, c.master);
        writeSetting(*prefs, kMusicVolume, c.music);
        writeSetting(*prefs, kEffectsVolume, c.effects);
        game::applySettings(w.world);
        w.frames(1);
        EXPECT_NEAR(w.rec->listenerVolume(), c.master / 100, 1e-6);
        EXPECT_NEAR(w.rec->live().at(1).gain, c.music / 100, 1e-4);
        EXPECT_NEAR(w.rec->live().at(2).gain, c.effects / 100, 1e-4);
        EXPECT_EQ(prefs->getString("MusicOn"), "True") << "a slider never rewrites the switch";
    }
    writeSetting(*prefs, kEffectsVolume, 50);
    game::applySettings(w.world);
    w.audio->playClipAtPoint("tick", {0, 0, 0}, 1);
    w.frames(1);
    EXPECT_NEAR(w.rec->live().rbegin()->second.gain, 0.5f, 1e-4) << "point sounds are effects";
}

}  // namespace
