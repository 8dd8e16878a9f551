/*
 * Swaps the queue out under the lock and then runs it in posting order.
 */
#include "engine/core/MainThreadExecutor.h"

namespace engine {

void MainThreadExecutor::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

int MainThreadExecutor::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // The lock ends before the work runs, so that work may call Post without deadlock.
        batch.swap(queue_);
    }
    for (auto& work : batch) work();
    return static_cast<int>(batch.size());
}

size_t MainThreadExecutor::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace engine
