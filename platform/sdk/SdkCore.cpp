/*
 * Drives the simulated SDK from one clock, the time passed to frame. Work enters through after
 * into agenda_, ordered by due time and ticket; frame runs the main half of each due job, then
 * hands the worker halves to the Worker thread as one batch. The next frame waits for that batch
 * before draining the queue, so effects land in a fixed frame whatever the thread timing. The ad
 * on screen, the banners and the app-state handlers are kept here too.
 */
#include "platform/sdk/SdkCore.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"

namespace platform {

// The SDK's own thread: runs batches of callbacks handed over by the main thread.
class SdkCore::Worker {
  public:
    explicit Worker(Log& log) : log_(log), thread_([this] { loop(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            // Waiting jobs are dropped; one already running finishes before join returns.
            jobs_.clear();
        }
        wake_.notify_all();
        thread_.join();
    }

    void run(std::vector<std::function<void()>> batch) {
        if (batch.empty()) return;
        {
            std::lock_guard lock(mutex_);
            for (auto& j : batch) jobs_.push_back(std::move(j));
        }
        wake_.notify_all();
    }

    void waitIdle() {
        std::unique_lock lock(mutex_);
        // busy_ covers the job already taken off the list, which an empty jobs_ alone would miss.
        idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
    }

  private:
    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            try {
                job();
            } catch (const std::exception& e) {
                log_.error(std::string("SDK callback failed on the SDK thread: ") + e.what());
            } catch (...) {
                log_.error("SDK callback failed on the SDK thread: unknown error");
            }
            job = nullptr;  // its captures die here, off the lock
            lock.lock();
            // Cleared after the captures are destroyed, so waitIdle also waits for their
            // destructors.
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
        }
    }

    Log& log_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: it starts once the rest is built
};

SdkCore::SdkCore(Log& log, SdkSettings settings)
    : log_(log),
      settings_(std::move(settings)),
      queue_(&log),
      worker_(std::make_unique<Worker>(log)),
      rng_(settings_.seed) {}

SdkCore::~SdkCore() {
    // Stopped first, so no callback is still running while the log file and the members go away.
    worker_.reset();
    if (analytics.file) std::fclose(analytics.file);
}

int SdkCore::deviceMemoryMB() const {
    if (settings_.memoryMB > 0) return settings_.memoryMB;
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Multiplied as long long because a long may have 32 bits: 1048576 pages of 4096 bytes give
    // 4096 MB.
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

SdkCore::Ticket SdkCore::after(double seconds, std::function<bool()> onMain,
                               std::function<void()> onWorker) {
    const Ticket t = nextTicket_++;
    // Counts from the last frame's time: at now_ 10, a delay of 0.5 is due in the first frame at
    // 10.5 or later. The ticket keeps jobs with equal times apart and in order of request.
    agenda_.emplace(std::make_pair(now_ + std::max(0.0, seconds), t),
                    Job{std::move(onMain), std::move(onWorker), t});
    return t;
}

void SdkCore::cancel(Ticket ticket) {
    std::erase_if(agenda_, [&](const auto& e) { return e.second.ticket == ticket; });
}

void SdkCore::frame(double now) {
    now_ = now;
    worker_->waitIdle();  // last frame's callbacks have all posted their effects
    queue_.drain();
    if (showing_ && settings_.autoCloseSeconds > 0 && now_ - shownAt_ >= settings_.autoCloseSeconds)
        closeShowing();

    // A job's main part may add jobs due at once; they go in this batch too.
    std::vector<std::function<void()>> batch;
    while (!agenda_.empty() && agenda_.begin()->first.first <= now_) {
        Job job = std::move(agenda_.begin()->second);
        // Taken out before it runs, since onMain may add or cancel entries.
        agenda_.erase(agenda_.begin());
        bool go = true;
        if (job.onMain) {
            try {
                go = job.onMain();
            } catch (const std::exception& e) {
                log_.error(std::string("SDK job failed: ") + e.what());
                go = false;
            }
        }
        if (go && job.onWorker) batch.push_back(std::move(job.onWorker));
    }
    worker_->run(std::move(batch));
}

void SdkCore::settle() {
    // Time stands still here, so later jobs stay on the agenda. The limit ends the loop if
    // callbacks keep queueing work for each other.
    for (int round = 0; round < 64; ++round) {
        frame(now_);
        worker_->waitIdle();
        const bool due = !agenda_.empty() && agenda_.begin()->first.first <= now_;
        if (!due && queue_.pending() == 0) return;
    }
}

bool SdkCore::fills(std::string_view network, std::string_view format) {
    const double rate = settings_.fillRate(network, format);
    // Certain outcomes draw no number, so they leave the seeded sequence where it was.
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(rng_) < rate;
}

std::uint64_t SdkCore::present(AdPresentation p) {
    if (showing_) return 0;
    showing_ = std::move(p);
    showingId_ = nextShowId_++;
    shownAt_ = now_;
    if (onScreenChanged) onScreenChanged();
    return showingId_;
}

void SdkCore::closeShowing() {
    if (!showing_) return;
    AdPresentation p = std::move(*showing_);
    // With rewardSeconds at 5, an ad shown at 10 and closed at 14.9 counts as unwatched, at 15 as
    // watched.
    const bool watched = now_ - shownAt_ >= settings_.rewardSeconds;
    // Cleared before the callbacks, so onClosed may present the next ad.
    showing_.reset();
    showingId_ = 0;
    if (onScreenChanged) onScreenChanged();
    if (p.onClosed) p.onClosed(watched);
}

void SdkCore::dismiss(std::uint64_t showId) {
    // A stale id is ignored. Unlike closeShowing, this drops the ad without calling onClosed.
    if (!showing_ || showId != showingId_) return;
    showing_.reset();
    showingId_ = 0;
    if (onScreenChanged) onScreenChanged();
}

std::uint64_t SdkCore::addBanner(BannerState b) {
    banners_[nextBanner_] = std::move(b);
    if (onScreenChanged) onScreenChanged();
    return nextBanner_++;
}

BannerState* SdkCore::banner(std::uint64_t id) {
    auto it = banners_.find(id);
    return it == banners_.end() ? nullptr : &it->second;
}

void SdkCore::removeBanner(std::uint64_t id) {
    banners_.erase(id);
}

std::uint64_t SdkCore::subscribeAppState(std::function<void(bool)> fn) {
    appState_[nextAppState_] = std::move(fn);
    return nextAppState_++;
}

void SdkCore::unsubscribeAppState(std::uint64_t id) {
    appState_.erase(id);
}

void SdkCore::raiseAppState(bool foreground) {
    // The handler is copied into the job, which then does not depend on the subscription still
    // being there.
    for (auto& [id, fn] : appState_)
        if (fn) onWorker([fn = fn, foreground] { fn(foreground); });
}

}  // namespace platform
