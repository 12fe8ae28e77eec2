#pragma once
// Running work on this thread apart from the rest of the pool's work.
#include <utility>

#include <tbb/task_arena.h>

namespace orvane {

// f() on this thread; while it waits for its own pool work it takes up no other task, so
// work that keeps per-thread state (the compositor's context) is not entered twice on one
// thread when it runs beside other pool work.
template <class F>
decltype(auto) run_isolated(F&& f) {
    return tbb::this_task_arena::isolate(std::forward<F>(f));
}

}  // namespace orvane
