/*
 * Keeps decoded clips in a map by name and hands out shared references to them. loadDirectory()
 * fills it from a folder through add(), and find() serves both playback and length(). A bad file
 * costs only its own entry, because loading carries on with the next one.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"

namespace platform {

void SoundBank::add(AudioClip clip) {
    add(std::make_shared<const AudioClip>(std::move(clip)));
}

void SoundBank::add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    // The clip is const, so its name is copied for the key. Replacing an entry releases just the
    // bank's own reference to the old clip.
    std::string name = clip->name;
    clips_[std::move(name)] = std::move(clip);
}

int SoundBank::loadDirectory(const std::string& dir, Log& log) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        log.error("sound folder " + dir + " not found; the game runs without sounds");
        return 0;
    }
    std::vector<fs::path> files;
    // The extension is compared exactly, so "shot.WAV" is passed over.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".wav")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting gives the same load and log order on each run.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& path : files) {
        AudioClip clip;
        clip.name = path.stem().string();
        std::string error;
        if (!loadWavFile(path.string(), clip, error)) {
            log.error("sound skipped: " + error);
            continue;
        }
        add(std::move(clip));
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

// The map iterates in key order, so no separate sort is needed.
std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace platform
