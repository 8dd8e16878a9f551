#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from other threads (SDK callbacks) runs here, on the main
// thread, when the frame loop drains the queue once per frame.
class MainThreadExecutor {
public:
    void Post(std::function<void()> work);
    // Runs everything posted before the call; work posted while draining waits
    // for the next frame so a callback that re-posts itself cannot stall a frame.
    int Drain();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
