#include "base/ending_threads.h"

#include <system_error>
#include <utility>

namespace orvane {

EndingThreads::~EndingThreads() { join_all(); }

void EndingThreads::adopt(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended,
                          std::shared_ptr<void> keep) {
    if (!thread.joinable()) return;
    const std::lock_guard lock(mutex_);
    threads_.push_back(Entry{std::move(thread), std::move(ended), std::move(keep)});
}

void EndingThreads::start(std::function<void()> work) {
    // Shared with the thread so that it still runs here when no thread can be made.
    auto task = std::make_shared<std::function<void()>>(std::move(work));
    if (launch(task)) (*task)();
}

std::optional<std::string> EndingThreads::try_start(std::function<void()> work) {
    return launch(std::make_shared<std::function<void()>>(std::move(work)));
}

std::optional<std::string> EndingThreads::launch(const std::shared_ptr<std::function<void()>>& task) {
    auto ended = std::make_shared<std::atomic<bool>>(false);
    try {
        // The thread lets go of what the work holds before it counts as ended.
        std::thread thread([task, ended] {
            (*task)();
            *task = nullptr;
            ended->store(true, std::memory_order_release);
        });
        adopt(std::move(thread), std::move(ended));
        return std::nullopt;
    } catch (const std::system_error& e) {
        return std::string(e.what());
    }
}

void EndingThreads::join_ended() {
    std::vector<Entry> ended;
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(threads_, [&](Entry& entry) {
            if (entry.ended && !entry.ended->load(std::memory_order_acquire)) return false;
            ended.push_back(std::move(entry));
            return true;
        });
    }
    // Joined outside the lock: a thread's last act may hand the keeper another one.
    for (Entry& entry : ended) entry.thread.join();
}

void EndingThreads::join_all() {
    ending_.store(true, std::memory_order_release);
    for (;;) {
        std::vector<Entry> all;
        {
            const std::lock_guard lock(mutex_);
            all.swap(threads_);
        }
        if (all.empty()) return;
        for (Entry& entry : all) entry.thread.join();
    }
}

size_t EndingThreads::running() const {
    const std::lock_guard lock(mutex_);
    return threads_.size();
}

EndingThreads& process_ending_threads() {
    static EndingThreads keeper;
    return keeper;
}

}  // namespace orvane
