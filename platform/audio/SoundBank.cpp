/*
 * Keeps shared clips in a map ordered by name and fills it from a folder of WAV files. A folder
 * load lists and sorts the files, decodes them on up to four threads into one slot per file, and
 * touches the map only after the threads have joined. Lookups hand out shared references, so a
 * clip found earlier outlives its replacement in the map.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/core/Log.h"

namespace platform {

void SoundBank::add(AudioClip clip) {
    add(std::make_shared<const AudioClip>(std::move(clip)));
}

void SoundBank::add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    std::string name = clip->name;
    clips_[std::move(name)] = std::move(clip);
}

int SoundBank::loadDirectory(const std::string& dir, Log& log) {
    std::vector<std::string> errors;
    const int loaded = loadDirectory(dir, errors);
    for (auto& e : errors) log.error(e);
    return loaded;
}

int SoundBank::loadDirectory(const std::string& dir, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back("sound folder " + dir + " not found; the game runs without sounds");
        return 0;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".wav")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting gives the error lines a repeatable order.
    std::sort(files.begin(), files.end());
    // Decoded on a few threads (tens of megabytes at start-up), then added and reported in
    // the files' order, as one thread would.
    struct Load {
        AudioClip clip;
        std::string error;
        bool ok = false;
    };
    std::vector<Load> loads(files.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // fetch_add gives each index to exactly one thread, so no two threads write the same slot
        // and the slots need no lock. A thread stops at its first index past the end.
        for (size_t i; (i = next.fetch_add(1)) < files.size();) {
            loads[i].clip.name = files[i].stem().string();
            loads[i].ok = loadWavFile(files[i].string(), loads[i].clip, loads[i].error);
        }
    };
    // One helper per eight files, limited by the hardware threads less this one, and by three
    // below: 20 files on 8 hardware threads give min(2, 7) = 2 helpers. hardware_concurrency may
    // return 0; the max keeps the subtraction from wrapping round.
    const size_t helpers =
        std::min<size_t>(files.size() / 8, std::max(1u, std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < std::min<size_t>(helpers, 3); ++i) threads.emplace_back(work);
    work();
    // The slots may be read only after every join, and the threads use this function's locals by
    // reference.
    for (auto& t : threads) t.join();
    int loaded = 0;
    for (auto& l : loads) {
        if (!l.ok) {
            errors.push_back("sound skipped: " + l.error);
            continue;
        }
        add(std::move(l.clip));
        ++loaded;
    }
    return loaded;
}

std::shared_ptr<const AudioClip> SoundBank::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

double SoundBank::length(std::string_view name) const {
    auto clip = find(name);
    return clip ? clip->length() : 0.0;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace platform
