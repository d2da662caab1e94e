/*
 * Empties the shared queue by taking its whole list in one swap and running it on the calling
 * thread.
 */
#include "platform/sdk/MainThreadQueue.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace platform {

size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(state_->mutex);
        // The lock is released before any closure runs, so a closure may call post without
        // deadlock; its post lands in the emptied list.
        batch.swap(state_->items);
    }
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            if (state_->log)
                state_->log->error(std::string("SDK callback failed on the main thread: ") +
                                   e.what());
        } catch (...) {
            if (state_->log)
                state_->log->error("SDK callback failed on the main thread: unknown error");
        }
    }
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(state_->mutex);
    return state_->items.size();
}

}  // namespace platform
