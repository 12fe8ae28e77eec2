#pragma once
// Threads whose work nobody waits for any more (a preview superseded or cancelled, pixels
// being freed, a move's offset made stale): each has been told to stop, or has little left,
// and ends on its own. The frames join those that have ended, and whatever still runs is
// joined at the end, so no thread is ever detached and none outlives the program.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvane {

class EndingThreads {
public:
    EndingThreads() = default;
    EndingThreads(const EndingThreads&) = delete;
    EndingThreads& operator=(const EndingThreads&) = delete;
    ~EndingThreads();  // joins every thread left

    // Takes the thread; `ended` is raised by it as its last act. `keep` holds what the
    // thread still uses, let go once it is joined.
    void adopt(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended, std::shared_ptr<void> keep = nullptr);
    // Runs `work` on a thread of its own, kept here until it has ended; where no thread
    // can be made, runs it on the calling thread instead.
    void start(std::function<void()> work);
    // The same, but where no thread can be made the work is dropped unrun and the reason
    // returned (for work that must not run on the caller's thread).
    std::optional<std::string> try_start(std::function<void()> work);
    // Joins the threads that have ended; each frame calls it, and it never waits.
    void join_ended();
    // Joins every thread, ended or not, once `ending` says so to those still running.
    void join_all();
    size_t running() const;
    // Raised when every thread is to be joined: work that could wait long on the world
    // outside (a request to a server that does not answer) asks it and gives up.
    bool ending() const { return ending_.load(std::memory_order_acquire); }

private:
    // The thread's failure to start, or none.
    std::optional<std::string> launch(const std::shared_ptr<std::function<void()>>& task);
    struct Entry {
        std::thread thread;
        std::shared_ptr<const std::atomic<bool>> ended;
        std::shared_ptr<void> keep;
    };
    mutable std::mutex mutex_;  // threads hand work to it from any thread
    std::vector<Entry> threads_;
    std::atomic<bool> ending_{false};
};

// The process's keeper, for every room that drops work it started (the canvas, the
// dialogs, the app): the frames join what has ended, the window's end the rest, and
// whatever is left when the program ends is joined then.
EndingThreads& process_ending_threads();

}  // namespace orvane
