// A headless run of the game on its own scene files and a fresh in-memory profile, for the
// tests that play whole missions.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "ads/AdsAdopter.h"
#include "app/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace app::test {

namespace fs = std::filesystem;

inline fs::path sourceScenes() {
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "scenes";
}

// One headless run of the game on a fresh in-memory profile.
struct GameRun {
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::inMemory();
    std::unique_ptr<Engine> engine;

    // `data`: the folder of the event log (none by default: no analytics file is written).
    // `mixSound`: the sound is mixed offline through the game's mixer, to be measured.
    explicit GameRun(const fs::path& scenes = sourceScenes(), const fs::path& data = {},
                     bool mixSound = false) {
        log.addSink(sink);
        ads::AdsAdopter::setLog(&log);
        Options opt;
        opt.headless = true;
        opt.scenesDir = scenes.string();
        opt.dataDir = data.string();
        opt.mixAudio = mixSound;
        std::string error;
        engine = std::make_unique<Engine>(opt, log, *prefs, error);
        EXPECT_TRUE(engine->ok()) << error;
    }
    ~GameRun() {
        engine.reset();
        ads::AdsAdopter::clearAll();
        ads::AdsAdopter::setLog(nullptr);
    }
    platform::World& world() { return engine->world(); }
    // Frames until `done` holds or `seconds` of run time have passed; true if it held.
    template <class F>
    bool runUntil(F done, double seconds) {
        for (long i = 0; i < long(seconds * 60); ++i) {
            world().frame(1.0 / 60.0);
            if (done()) return true;
        }
        return false;
    }
    // Past the intro with its skip button, as a player would, into the live mission.
    void skipIntro() {
        runUntil([] { return false; }, 1);
        auto* skip = button("SKIP");
        ASSERT_NE(skip, nullptr);
        world().service<platform::Input>()->click(
            skip->getComponent<platform::RectTransform>()->screenRect().center());
        runUntil([] { return false; }, 1);
    }
    // One shot at whatever the view holds (the sky, at a mission's start): the careless
    // player's only shot.
    void fireOnce() {
        auto& input = *world().service<platform::Input>();
        input.pressButton("Fire1");
        runUntil([] { return false; }, 0.2);
        input.releaseButton("Fire1");
    }
    platform::Button* button(const char* label) {
        for (auto* b : world().findObjectsOfType<platform::Button>())
            if (auto* t = b->gameObject().getComponentInChildren<platform::Text>();
                t && t->text.rfind(label, 0) == 0)
                return b;
        return nullptr;
    }
};

// The real scene files, with the build list given: the scenes it names are the game's.
struct SceneDir {
    fs::path dir = fs::temp_directory_path() / ("korvane-scenes-" + std::to_string(::getpid()));
    explicit SceneDir(const char* buildList) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (auto& e : fs::directory_iterator(sourceScenes()))
            if (e.path().filename() != "build.list")
                fs::create_symlink(e.path(), dir / e.path().filename());
        std::ofstream(dir / "build.list") << buildList;
    }
    ~SceneDir() { fs::remove_all(dir); }
};

}  // namespace app::test
