#pragma once
// Work started beside the caller on a thread of its own, one piece at a time, that nobody
// waits for until it is asked for. The thread leads the work in the pool, so the pool's
// workers join it; and it runs where the pool has no worker to spare (one processor), where
// work only handed to the pool waits until some thread waits for it.
#include <memory>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace orvane {

class OwnThreadWork {
public:
    OwnThreadWork() = default;
    OwnThreadWork(const OwnThreadWork&) = delete;
    OwnThreadWork& operator=(const OwnThreadWork&) = delete;
    ~OwnThreadWork() { wait(); }

    // Starts `work` once the piece before has ended; where no thread can be made it runs
    // on the calling thread.
    template <class F>
    void run(F&& work) {
        wait();
        auto task = std::make_shared<std::decay_t<F>>(std::forward<F>(work));
        try {
            thread_ = std::thread([task] { (*task)(); });
        } catch (const std::system_error&) {
            (*task)();
        }
    }
    // Waits for the piece under way, if any.
    void wait() {
        if (thread_.joinable()) thread_.join();
    }
    // The thread of the piece under way (none when it has been joined), for a keeper that
    // joins it once it has ended, so that whoever drops the work does not wait for it.
    std::thread release() { return std::move(thread_); }

private:
    std::thread thread_;
};

}  // namespace orvane
