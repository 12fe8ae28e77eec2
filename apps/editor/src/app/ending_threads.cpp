/*
 * Keeps threads handed over with their end flags in a list, joining those whose flag is raised or,
 * in join_all, all of them.
 */
#include "app/ending_threads.h"

#include <utility>

namespace orvane {

EndingThreads::~EndingThreads() { join_all(); }

void EndingThreads::adopt(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended,
                          std::shared_ptr<void> keep) {
    if (!thread.joinable()) return;
    threads_.push_back(Entry{std::move(thread), std::move(ended), std::move(keep)});
}

void EndingThreads::join_ended() {
    std::erase_if(threads_, [](Entry& entry) {
        // An entry without a flag counts as ended, so its join may wait here.
        if (entry.ended && !entry.ended->load(std::memory_order_acquire)) return false;
        entry.thread.join();
        return true;
    });
}

void EndingThreads::join_all() {
    for (Entry& entry : threads_) entry.thread.join();
    threads_.clear();
}

}  // namespace orvane
