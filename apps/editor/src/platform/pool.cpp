#include "platform/pool.h"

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
        // A worker enters every arena it helps; it takes its number once, the first
        // time, so the names run 0, 1, 2, … whatever the arena slots.
        thread_local bool named = false;
        if (named) return;
        named = true;
        static std::atomic<unsigned> next{0};
        const unsigned index = next.fetch_add(1);
        platform::set_current_thread_name(pool_thread_name(index));
        platform::set_pool_worker_index(int(index));
    }
};
}  // namespace

std::string pool_thread_name(unsigned index) { return "orvane-pool-" + std::to_string(index); }

void start_parallel_pool() {
    static PoolNamer* namer = new PoolNamer;  // observes for the life of the process
    (void)namer;
}

}  // namespace orvane
