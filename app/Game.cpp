#include "app/Game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "ads/AdsAdopter.h"
#include "ads/AdsComponents.h"
#include "app/Autoplay.h"
#include "app/Engine.h"
#include "app/Stats.h"
#include "frontend/SelectionLevel.h"
#include "game/ProfileKeys.h"
#include "game/Settings.h"
#include "platform/audio/MixingAudioBackend.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"

namespace app {

namespace {

namespace fs = std::filesystem;

std::string joinNames(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// Whether a file can be written at `path`, leaving nothing behind that was not there.
bool canWrite(const std::string& path) {
    std::error_code ec;
    const bool existed = fs::exists(path, ec);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    std::fclose(f);
    if (!existed) fs::remove(path, ec);
    return true;
}

// --audio-out: the offline mix as a WAV, and one line of its levels.
bool saveMix(Engine& engine, const std::string& path) {
    auto* mix = dynamic_cast<platform::MixingAudioBackend*>(&engine.audio().backend());
    if (!mix) return false;
    std::string error;
    if (!mix->saveWav(path, error)) {
        std::fprintf(stderr, "korvane: --audio-out: %s\n", error.c_str());
        return false;
    }
    // Beside it, every voice as heard: when, what, from how far, through which listener,
    // its gain and pan as sent, and its loudness (dB, loudest 400 ms) and peak in the mix.
    if (std::FILE* f = std::fopen((path + ".voices").c_str(), "w")) {
        std::map<platform::VoiceId, platform::VoiceLevel> levels;
        for (const auto& l : mix->levels()) levels[l.id] = l;
        std::fprintf(f, "start\tclip\tdistance\tlistener\tgain\tpan\tloudness\tpeak\n");
        for (const auto& p : mix->plays()) {
            auto it = levels.find(p.id);
            if (it == levels.end()) continue;
            std::fprintf(f, "%.3f\t%s\t%.1f\t%s\t%.3f\t%.2f\t%.1f\t%.3f\n", it->second.start,
                         p.clip.c_str(), p.distance, p.listener.c_str(), p.gain, p.pan,
                         it->second.loudness, it->second.peak);
        }
        std::fclose(f);
    }
    const auto& m = mix->meter();
    std::printf("audio: %.1f s mixed, peak %.1f dBFS, %llu samples at the limiter's knee\n",
                mix->seconds(), 20 * std::log10(std::max(m.peak, 1e-10f)),
                static_cast<unsigned long long>(m.overKnee));
    return true;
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

    if (opt.validate) return Engine::validate(opt, log);
    // The picture is the point of a screenshot run: find out now that it cannot be saved,
    // not after the run.
    if (!opt.screenshot.empty() && !canWrite(opt.screenshot)) {
        std::fprintf(stderr, "korvane: cannot write the screenshot %s\n", opt.screenshot.c_str());
        return 2;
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
        return prefs->unsaved() ? 1 : 0;
    }

    // The ad hub's statics log to this run's debug log; they are cleared when it ends.
    ads::AdsAdopter::setLog(&log);
    struct HubReset {
        ~HubReset() {
            ads::AdsAdopter::clearAll();
            ads::AdsAdopter::setLog(nullptr);
        }
    } hubReset;

    std::string windowError;
    Engine engine(opt, log, *prefs, windowError);
    if (!engine.ok()) {
        std::fprintf(stderr, "korvane: %s\n", windowError.c_str());
        return 3;
    }
    platform::World& world = engine.world();

    if (!opt.sceneDump.empty())
        return platform::dumpScene(world, engine.scenes(), opt.sceneDump, stdout);

    if (!opt.inputFile.empty()) {
        std::string error;
        auto script = platform::ScriptedInput::load(opt.inputFile, &error);
        if (!script) {
            std::fprintf(stderr, "korvane: --input %s: %s\n", opt.inputFile.c_str(), error.c_str());
            return 2;
        }
        engine.input().play(*script);
    }

    // The bot plays through the same inputs as a player; it leaves the world before the engine.
    std::unique_ptr<Autoplay> bot;
    if (opt.autoplay) {
        bot = std::make_unique<Autoplay>(
            world, Autoplay::styleNamed(opt.autoplayStyle).value_or(Autoplay::Style::Fast),
            opt.seed);
        bot->oneMission = opt.scene.rfind("Level", 0) == 0;
    }

    auto list = world.buildList();
    std::string first = opt.scene.empty() ? (list.empty() ? "" : list.front()) : opt.scene;
    if (world.sceneIndex(first) < 0) {
        std::fprintf(stderr, "korvane: no scene named '%s' (scenes: %s)\n", first.c_str(),
                     joinNames(list).c_str());
        return 2;
    }
    // A mission started directly is reported as mission selection would have reported it.
    if (const int n = game::missionNumber(first); n > 0) frontend::SelectionLevel::imageCount = n;
    // The ad orchestrator and analytics live from the first frame on, whatever scene starts.
    ads::createAdsObjects(world);
    if (!world.loadSceneNow(first)) {
        std::fprintf(stderr, "korvane: scene '%s' cannot be loaded (see the log above)\n",
                     first.c_str());
        return 2;
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameTimes(nullptr, &std::fclose);
    if (!opt.frameTimesFile.empty()) {
        frameTimes.reset(std::fopen(opt.frameTimesFile.c_str(), "w"));
        if (!frameTimes) {
            std::fprintf(stderr, "korvane: cannot write the frame times file %s\n",
                         opt.frameTimesFile.c_str());
            return 2;
        }
        std::setvbuf(frameTimes.get(), nullptr, _IOLBF, 0);  // readable while the run goes on
    }

    using Clock = std::chrono::steady_clock;
    FrameStats stats;
    const auto started = Clock::now();
    long frame = 0;
    double firstFrameMs = 0;  // from the process's start to the end of its first frame
    bool failed = false;      // the run went on, but something it was asked for did not happen
    auto last = started;
    platform::Window* window = engine.window();
    while ((opt.frames < 0 || frame < opt.frames) && !world.quitRequested()) {
        const auto t0 = Clock::now();
        if (!opt.screenshot.empty() && frame + 1 == opt.frames)
            engine.renderer().captureNextFrame();
        // Headless: a fixed 1/60 s, so a run is reproducible. Window: the real time since the
        // last frame, capped so a stall does not turn into a jump.
        double dt = 1.0 / 60.0;
        if (!opt.headless) dt = std::min(0.1, std::chrono::duration<double>(t0 - last).count());
        last = t0;
        game::applySettings(world);  // a setting changed last frame is heard and felt now
        world.frame(dt > 0 ? dt : 1.0 / 60.0);
        const auto t1 = Clock::now();
        if (frame == 0)
            firstFrameMs = std::chrono::duration<double, std::milli>(t1 - opt.startedAt).count();
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        if (opt.frameObserver) opt.frameObserver(world, us);
        stats.add(us);
        if (frameTimes)
            std::fprintf(frameTimes.get(), "%ld %.4f %.0f\n", frame, world.time().time, us);
        ++frame;
        if (window && !opt.headless && !opt.uncapped) {
            const int rate = game::frameCap(
                *prefs, world.time().targetFrameRate > 0 ? world.time().targetFrameRate : 60);
            if (rate > 0) window->pace(rate);
        }
    }
    if (!opt.screenshot.empty()) {
        // A run that ended before its last frame (the bot at its result menu, a quit) had no
        // frame captured: one more frame, read back, is the last thing it showed.
        if (opt.frames < 0 || frame < opt.frames)
            engine.renderer().captureNextFrame(), world.frame(1.0 / 60.0);
        // The renderer's error line says why.
        if (!engine.renderer().screenshot(opt.screenshot)) failed = true;
    }
    if (!opt.audioOut.empty() && !saveMix(engine, opt.audioOut)) failed = true;
    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    prefs->save();
    log.flush();
    if (opt.stats) {
        stats.print(stdout, static_cast<std::uint64_t>(frame), world.time().time, wallMs);
        printLoadTimes(stdout, firstFrameMs, world.sceneLoadTimes());
    }
    // The profile's error line was logged when saving first failed; scripts need the code.
    return failed || prefs->unsaved() ? 1 : 0;
}

}  // namespace app
