// The player's settings: each reads its default while absent, stays in range whatever the
// profile holds, and is stored under its own key in the encoding the game uses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/Settings.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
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

// The window sizes offered are the common ones that fit the display, smallest first; with
// no display to ask (headless) those up to 1920x1080.
TEST(Settings, WindowSizesAreTheCommonOnesThatFitTheDisplay) {
    using V = glm::ivec2;
    struct Case {
        std::optional<V> display;
        V smallest, largest;
        size_t count;
    } cases[] = {
        {V{1280, 720}, {1024, 576}, {1280, 720}, 3},  // the display's own size fits
        {V{1366, 768}, {1024, 576}, {1366, 768}, 4},  // 1280x800 is too tall
        {V{1920, 1080}, {1024, 576}, {1920, 1080}, 9},
        {V{1920, 1200}, {1024, 576}, {1920, 1200}, 10},
        {V{3840, 2160}, {1024, 576}, {3840, 2160}, 13},
        {V{1080, 1920}, {1024, 576}, {1024, 576}, 1},  // a portrait screen
        {std::nullopt, {1024, 576}, {1920, 1080}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.display ? c.display->x : 0) << "x" << (c.display ? c.display->y : 0));
        const auto sizes = windowSizes(c.display);
        ASSERT_EQ(sizes.size(), c.count);
        EXPECT_EQ(sizes.front(), c.smallest);
        EXPECT_EQ(sizes.back(), c.largest);
        for (size_t i = 1; i < sizes.size(); ++i)
            EXPECT_LT(sizes[i - 1].x * sizes[i - 1].y, sizes[i].x * sizes[i].y) << "by area";
        if (c.display) {
            for (auto s : sizes) EXPECT_TRUE(s.x <= c.display->x && s.y <= c.display->y);
        }
    }
    EXPECT_TRUE(windowSizes(V{800, 600}).empty()) << "smaller than any size offered";
}

TEST(Settings, TheWindowSizeButtonStepsUpAndRoundAgain) {
    using V = glm::ivec2;
    const auto sizes = windowSizes(V{1280, 720});  // 1024x576, 1152x648, 1280x720
    struct Case {
        V current, next;
    } cases[] = {
        {{1024, 576}, {1152, 648}}, {{1152, 648}, {1280, 720}},  {{1280, 720}, {1024, 576}},
        {{1000, 700}, {1152, 648}},  // a size of the command line: the next larger one
        {{640, 480}, {1024, 576}},  {{1920, 1080}, {1024, 576}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextWindowSize(c.current, sizes), c.next) << c.current.x << "x" << c.current.y;
    EXPECT_EQ(nextWindowSize(V{900, 500}, {}), V(900, 500));

    // A size saved on a larger display opens as the largest that fits this one.
    EXPECT_EQ(fitWindowSize({1600, 900}, V{1920, 1080}), V(1600, 900));
    EXPECT_EQ(fitWindowSize({2560, 1440}, V{1366, 768}), V(1366, 768));
    EXPECT_EQ(fitWindowSize({1280, 720}, V{800, 600}), V(800, 600)) << "nothing offered fits";
    EXPECT_EQ(fitWindowSize({2560, 1440}, std::nullopt), V(2560, 1440));
}

TEST(Settings, WindowSizeAndFullScreenAreEmptyUnlessStoredInTheirEncoding) {
    using V = glm::ivec2;
    struct SizeCase {
        std::optional<int> w, h;
        std::optional<V> read;
    } sizes[] = {
        {std::nullopt, std::nullopt, std::nullopt},  // an old profile: the command line's
        {1600, 900, V{1600, 900}},
        {1600, std::nullopt, std::nullopt},
        {63, 720, std::nullopt},  // what --size refuses
        {1280, 16385, std::nullopt},
        {64, 16384, V{64, 16384}},
    };
    for (const auto& c : sizes) {
        auto prefs = Prefs::inMemory();
        if (c.w) prefs->setInt("WindowWidth", *c.w);
        if (c.h) prefs->setInt("WindowHeight", *c.h);
        EXPECT_EQ(savedWindowSize(*prefs), c.read) << c.w.value_or(0) << "x" << c.h.value_or(0);
    }
    auto prefs = Prefs::inMemory();
    prefs->setFloat("WindowWidth", 1600);  // another type: not a size
    prefs->setInt("WindowHeight", 900);
    EXPECT_FALSE(savedWindowSize(*prefs));
    saveWindowSize(*prefs, {1366, 768});
    EXPECT_EQ(prefs->typeOf("WindowWidth"), Prefs::Type::Int);
    EXPECT_EQ(prefs->getInt("WindowWidth"), 1366);
    EXPECT_EQ(prefs->getInt("WindowHeight"), 768);

    struct FlagCase {
        const char* stored;  // null: absent
        std::optional<bool> read;
    } flags[] = {{nullptr, std::nullopt},
                 {"True", true},
                 {"False", false},
                 {"true", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : flags) {
        auto p = Prefs::inMemory();
        if (c.stored) p->setString("FullScreen", c.stored);
        EXPECT_EQ(savedFullscreen(*p), c.read) << (c.stored ? c.stored : "absent");
    }
    saveFullscreen(*prefs, true);
    EXPECT_EQ(prefs->getString("FullScreen"), "True");
    saveFullscreen(*prefs, false);
    EXPECT_EQ(prefs->getString("FullScreen"), "False");
}

// The touch controls' size and opacity reach every on-screen control through the input: a
// bigger control is drawn and pressed over its bigger area, grown from its screen corner.
TEST(Settings, TouchSizeAndOpacityReachTheOnScreenControls) {
    platform::Log log;
    platform::World world(log);
    platform::Screen screen{1920, 1080};
    platform::Input input(log);
    auto prefs = Prefs::inMemory();
    world.setService(&screen);
    world.setService(&input);
    world.setService(prefs.get());
    world.addSystem(&input);
    auto& fire = world.createObject("Fire").addComponent<platform::VirtualButton>();
    fire.anchor = {1, 0};
    fire.pivot = {1, 0};
    fire.position = {-100, 50};
    fire.size = {200, 200};
    world.frame(1.0 / 60);

    struct Case {
        std::optional<float> size, opacity;
        float scale, alpha;
    } cases[] = {
        {std::nullopt, std::nullopt, 1, 1},  // an old profile: as laid out
        {140, 40, 1.4f, 0.4f},
        {80, 100, 0.8f, 1},
        {500, 5, 1.4f, 0.4f},  // held in their ranges
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.value_or(-1) << " " << c.opacity.value_or(-1));
        prefs->deleteKey("TouchControlsSize");
        prefs->deleteKey("TouchControlsOpacity");
        if (c.size) prefs->setFloat("TouchControlsSize", *c.size);
        if (c.opacity) prefs->setFloat("TouchControlsOpacity", *c.opacity);
        applySettings(world);
        EXPECT_FLOAT_EQ(input.controlsScale(), c.scale);
        EXPECT_FLOAT_EQ(fire.playerOpacity(), c.alpha);
        // Offset from the corner and size both scale: the bottom-right corner layout keeps
        // its gaps in proportion.
        const platform::Rect r = fire.screenRect(screen);
        EXPECT_NEAR(r.width, 200 * c.scale, 1e-3);
        EXPECT_NEAR(r.x + r.width, 1920 - 100 * c.scale, 1e-3);
        EXPECT_NEAR(r.y + r.height, 1080 - 50 * c.scale, 1e-3);
    }
    // At 140 % a touch beside the laid-out button, inside the grown one, presses it.
    prefs->setFloat("TouchControlsSize", 140);
    applySettings(world);
    // The zoom strip grows wider only: its length is the zoom's travel.
    auto& zoom = world.createObject("Zoom").addComponent<platform::ZoomSlider>();
    zoom.size = {80, 600};
    EXPECT_NEAR(zoom.screenRect(screen).width, 80 * 1.4f, 1e-3);
    EXPECT_NEAR(zoom.screenRect(screen).height, 600, 1e-3);
    input.touch(0, platform::TouchPhase::Began, {1920 - 100 - 200 - 30, 1080 - 150});
    world.frame(1.0 / 60);
    EXPECT_TRUE(input.getButton("Fire1"));
    world.removeSystem(&input);
}

}  // namespace
