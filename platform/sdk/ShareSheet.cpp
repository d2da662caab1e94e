/*
 * Records and logs each link or share first, then acts on it only in Desktop mode. Links must pass
 * isWebLink before they reach the launch hook or the default opener, which starts a child process
 * and leaves a detached thread to wait for it. The free functions forward to the world's
 * ShareSheet.
 */
#include "platform/sdk/ShareSheet.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/core/Log.h"
#include "platform/core/World.h"

extern char** environ;

namespace platform {

namespace {

// Runs xdg-open with the link as its one argument and reaps it off the main thread, so a
// slow browser start never holds a frame.
bool runDesktopOpener(const std::string& url) {
    std::string prog = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns an error number, not -1, and searches PATH for the program. Success
    // means only that the child started; its exit status is not reported.
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // Without the waitpid the finished child would stay a zombie. The thread captures only the pid
    // by value, so it can outlive this call.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

bool ShareSheet::isWebLink(std::string_view url) {
    auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
    if (!starts("https://") && !starts("http://")) return false;
    // The cast matters where char is signed: UTF-8 bytes above 0x7f would be negative and fail the
    // <= 0x20 test meant for spaces and control characters.
    for (char ch : url)
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f)
            return false;  // one plain argument
    return true;
}

void ShareSheet::openUrl(std::string_view url) {
    // Recorded before the mode and link checks, so history also holds links that are refused or
    // never opened.
    history_.push_back({Record::Kind::Open, {}, std::string(url)});
    log_.info("open link: " + std::string(url));
    if (mode_ != Mode::Desktop) return;
    if (!isWebLink(url)) {
        log_.error("open link refused (not an http or https link): " + std::string(url));
        return;
    }
    const std::string link(url);
    if (!(launch ? launch(link) : runDesktopOpener(link)))
        log_.error("open link: the desktop opener could not be started");
}

void ShareSheet::shareLink(std::string_view text, std::string_view url) {
    history_.push_back({Record::Kind::Share, std::string(text), std::string(url)});
    const std::string line = std::string(text) + " " + std::string(url);
    log_.info("share: " + line);
    if (mode_ != Mode::Desktop) return;
    if (copyToClipboard && copyToClipboard(line))
        log_.info("share: copied to the clipboard");
    else
        log_.error("share: the clipboard is not available");
}

void openUrl(World& world, std::string_view url) {
    if (auto* s = world.service<ShareSheet>())
        s->openUrl(url);
    else
        world.log().info("open link: " + std::string(url));
}

void shareLink(World& world, std::string_view text, std::string_view url) {
    if (auto* s = world.service<ShareSheet>())
        s->shareLink(text, url);
    else
        world.log().info("share: " + std::string(text) + " " + std::string(url));
}

}  // namespace platform
