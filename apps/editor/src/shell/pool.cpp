/*
 * Gives each TBB worker thread a name and passes its index to the platform layer when it enters
 * the scheduler; other threads keep theirs.
 */
#include "shell/pool.h"

#include <tbb/task_arena.h>
#include <tbb/task_scheduler_observer.h>

#include <atomic>
#include <string>

#include "platform/crash_handler.h"
#include "platform/system.h"

namespace orvane {

namespace {
class PoolNamer final : public tbb::task_scheduler_observer {
public:
    PoolNamer() { observe(true); }
    void on_scheduler_entry(bool is_worker) override {
        if (!is_worker) return;
        int index = tbb::this_task_arena::current_thread_index();
        platform::set_current_thread_name("orvane-pool-" + std::to_string(index));
        platform::set_pool_worker_index(index);
    }
};
}  // namespace

void start_parallel_pool() {
    // The static is initialised once, so a repeated call adds no second observer.
    static PoolNamer* namer = new PoolNamer;  // observes for the life of the process
    (void)namer;
}

}  // namespace orvane
