#pragma once
// Threads whose work nobody waits for any more (a preview superseded or cancelled, pixels
// being freed): each has been told to stop and ends on its own. The frames join those that
// have ended, and whatever still runs is joined when the app goes, so no thread is ever
// detached and none outlives the window.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace orvane {

class EndingThreads {
public:
    EndingThreads() = default;
    EndingThreads(EndingThreads&&) = default;
    EndingThreads& operator=(EndingThreads&&) = default;
    ~EndingThreads();  // joins every thread left

    // Takes the thread; `ended` is raised by it as its last act. `keep` holds what the
    // thread still uses, let go once it is joined.
    void adopt(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended, std::shared_ptr<void> keep = nullptr);
    // Joins the threads that have ended; each frame calls it.
    void join_ended();
    // Joins every thread, ended or not.
    void join_all();
    size_t running() const { return threads_.size(); }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<const std::atomic<bool>> ended;
        std::shared_ptr<void> keep;
    };
    std::vector<Entry> threads_;
};

}  // namespace orvane
