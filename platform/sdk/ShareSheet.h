#pragma once
// The hand-offs from the game to the rest of the system: opening a link (the system browser
// or the app store) and sharing a text with a link through the system share sheet.
//
// On a phone these reach the platform. Here every hand-off is logged ("open link: URL",
// "share: TEXT URL") and kept in history(); in Desktop mode a link is also opened with the
// desktop's opener (xdg-open, run directly, never through a shell) and a share is copied to
// the clipboard through copyToClipboard, which the app binds to its window system. Only
// http and https links leave the process: anything else is logged as refused.
//
// Main thread only. A world reaches it as world.service<ShareSheet>(); the free functions
// below log alone when the world has none, so tests and tools need not set one up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log;
class World;

class ShareSheet {
  public:
    enum class Mode { LogOnly, Desktop };
    struct Record {
        enum class Kind { Open, Share } kind;
        std::string text;  // empty for a link
        std::string url;
    };

    explicit ShareSheet(Log& log, Mode mode = Mode::LogOnly) : log_(log), mode_(mode) {}

    void openUrl(std::string_view url);
    void shareLink(std::string_view text, std::string_view url);

    // Desktop mode: puts text on the clipboard; false if it could not.
    std::function<bool(const std::string&)> copyToClipboard;
    // Desktop mode: starts the system's opener for a checked link; false if it could not.
    // Defaults to running xdg-open; tests replace it.
    std::function<bool(const std::string&)> launch;

    Mode mode() const { return mode_; }
    const std::vector<Record>& history() const { return history_; }

    // The links the desktop opener may be given.
    static bool isWebLink(std::string_view url);

  private:
    Log& log_;
    Mode mode_;
    std::vector<Record> history_;
};

// Through the world's ShareSheet, or a log line when it has none.
void openUrl(World& world, std::string_view url);
void shareLink(World& world, std::string_view text, std::string_view url);

}  // namespace platform
