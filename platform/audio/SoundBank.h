#pragma once
// The sounds the game can play, by name (a clip's name is its file name without ".wav").
// Main thread only. Replacing or clearing entries is safe while sounds play: voices keep
// their own reference to the clip.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class Log;

class SoundBank {
  public:
    // Add or replace the clip under clip.name.
    void add(AudioClip clip);
    void add(std::shared_ptr<const AudioClip> clip);
    // Every *.wav in `dir` (not recursive). A file that does not decode is skipped with
    // an error line naming it; a missing folder is one error line. Returns how many loaded.
    int loadDirectory(const std::string& dir, Log& log);
    // The same with the error lines handed back in order (for a load on another thread).
    int loadDirectory(const std::string& dir, std::vector<std::string>& errors);

    std::shared_ptr<const AudioClip> find(std::string_view name) const;  // null if unknown
    bool contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    double length(std::string_view name) const;  // seconds; 0 if unknown
    std::vector<std::string> names() const;      // sorted, for the scene validator
    size_t size() const { return clips_.size(); }
    void clear() { clips_.clear(); }

  private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace platform
