#include "app/Game.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "ads/AdsAdopter.h"
#include "app/Stats.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Until scene files exist for a name, the game can still start in an empty world.
class BuiltinScenes : public platform::SceneSource {
public:
    std::vector<std::string> buildList() const override { return {"Empty"}; }
    std::unique_ptr<platform::SceneLoadJob> begin(const std::string&) override {
        struct Job : platform::SceneLoadJob {
            float advance() override { return 1.0f; }
            bool failed() const override { return false; }
            std::string error() const override { return {}; }
            bool activate(platform::World&) override { return true; }
        };
        return std::make_unique<Job>();
    }
};

std::string joinNames(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace

int run(const Options& opt) {
    platform::Log log;
    auto console = std::make_shared<platform::StreamSink>(stderr);
    log.addSink(console);
    if (!opt.logFile.empty()) {
        std::FILE* f = std::fopen(opt.logFile.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "korvane: cannot write the log file %s\n", opt.logFile.c_str());
            return 2;
        }
        log.addSink(std::make_shared<platform::StreamSink>(f, true));
    }

    // The profile store.
    std::error_code ec;
    fs::create_directories(opt.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "korvane: cannot create the data folder %s: %s\n", opt.dataDir.c_str(),
                     ec.message().c_str());
        return 2;
    }
    auto prefs = platform::Prefs::open(fs::path(opt.dataDir) / "profile.db", log);
    if (!prefs) {
        std::fprintf(stderr, "korvane: cannot open the profile in %s\n", opt.dataDir.c_str());
        return 2;
    }
    for (auto& s : opt.sets) {
        if (auto err = platform::applySetOption(*prefs, s)) {
            std::fprintf(stderr, "korvane: --set %s: %s\n", s.c_str(), err->c_str());
            return 2;
        }
    }
    prefs->save();
    if (opt.profileShow) {
        platform::printEntries(*prefs, stdout);
        return 0;
    }

    // The ad hub's statics log to this run's debug log; they are cleared when it ends.
    ads::AdsAdopter::setLog(&log);
    struct HubReset {
        ~HubReset() {
            ads::AdsAdopter::clearAll();
            ads::AdsAdopter::setLog(nullptr);
        }
    } hubReset;

    platform::World world(log);
    world.random().engine.seed(opt.seed);
    platform::Screen screen{opt.width, opt.height, 1.0f, opt.fullscreen, true};
    world.setService(&screen);
    world.setService(prefs.get());
    platform::PrefsSystem prefsSystem(*prefs);
    world.addSystem(&prefsSystem);

    BuiltinScenes builtin;
    world.setSceneSource(&builtin);

    auto list = world.buildList();
    std::string first = opt.scene.empty() ? (list.empty() ? "" : list.front()) : opt.scene;
    if (world.sceneIndex(first) < 0) {
        std::fprintf(stderr, "korvane: no scene named '%s' (scenes: %s)\n", first.c_str(), joinNames(list).c_str());
        return 2;
    }
    if (!world.loadSceneNow(first)) {
        std::fprintf(stderr, "korvane: scene '%s' cannot be loaded (see the log above)\n", first.c_str());
        return 2;
    }

    using Clock = std::chrono::steady_clock;
    FrameStats stats;
    const auto started = Clock::now();
    long frame = 0;
    while ((opt.frames < 0 || frame < opt.frames) && !world.quitRequested()) {
        const auto t0 = Clock::now();
        world.frame(1.0 / 60.0);
        const auto t1 = Clock::now();
        stats.add(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++frame;
    }
    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    prefs->save();
    log.flush();
    if (opt.stats) stats.print(stdout, static_cast<std::uint64_t>(frame), world.time().time, wallMs);
    return 0;
}

}  // namespace app
