#pragma once
// The data-parallel pool (oneTBB's work-stealing scheduler) and the generic walks every
// pixel pass uses. Each task writes only its own output slot, and results are gathered
// in index order, so the outcome never depends on scheduling or on the pool size.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include "base/cancel_flag.h"
#include "base/work_progress.h"

namespace orvane {

namespace pool_detail {

template <class F>
void for_index(size_t n, F&& f) {
    if (n == 1) {
        f(size_t(0));
        return;
    }
    tbb::parallel_for(tbb::blocked_range<size_t>(0, n, 1), [&](const tbb::blocked_range<size_t>& r) {
        for (size_t i = r.begin(); i != r.end(); ++i) f(i);
    });
}

}  // namespace pool_detail

// Calls f(i) for every i in [0, n) on the pool; the smallest unit of work is one index.
// Under a progress counter named for the calling thread (work_progress.h) the indices are
// counted, and walks nested in them count nothing.
template <class F>
void parallel_for_index(size_t n, F&& f) {
    if (n == 0) return;
    const PoolWalkProgress progress(n);
    if (progress.counted()) {
        pool_detail::for_index(n, [&](size_t i) {
            f(i);
            progress.index_done();
        });
        return;
    }
    pool_detail::for_index(n, f);
}

// Runs f(i) for every index on the pool and returns the results in index order.
template <class F>
auto parallel_collect(size_t n, F&& f) -> std::vector<decltype(f(size_t(0)))> {
    using R = decltype(f(size_t(0)));
    std::vector<std::optional<R>> slots(n);
    parallel_for_index(n, [&](size_t i) { slots[i].emplace(f(i)); });
    std::vector<R> out;
    out.reserve(n);
    for (auto& s : slots) out.push_back(std::move(*s));
    return out;
}

// Splits rows [0, rows) into chunks of `chunk_rows` and calls f(first, end) for each on the pool.
template <class F>
void parallel_row_chunks(int32_t rows, int32_t chunk_rows, F&& f) {
    if (rows <= 0) return;
    chunk_rows = std::max<int32_t>(1, chunk_rows);
    const size_t chunks = size_t((int64_t(rows) + chunk_rows - 1) / chunk_rows);
    parallel_for_index(chunks, [&](size_t c) {
        const int32_t y0 = int32_t(c) * chunk_rows;
        const int32_t y1 = std::min<int32_t>(rows, y0 + chunk_rows);
        f(y0, y1);
    });
}

// Runs f with the stop flag `stop` names also named on the pool thread that runs it, so
// that stoppable loops nested inside a chunk stop too.
template <class F>
void run_under_stop_flag(const CancelCheck& stop, F&& f) {
    if (!stop.flag()) {
        f();
        return;
    }
    const CancelScope scope(*stop.flag());
    f();
}

// parallel_row_chunks for work whose result may be dropped: once the stop flag named for
// the calling thread is raised (base/cancel_flag.h), chunks not yet begun are skipped and
// it returns false. Chunks run with the flag named on their pool thread, so loops nested in
// them stop alike. Rows of skipped chunks are left unwritten, so the caller returns
// CoreError::stopped() before any later pass reads them: at once on false, or, since a
// raised flag stays raised, by checking the flag after a helper's passes. Without a flag
// (every commit) it runs every chunk, exactly as parallel_row_chunks does.
template <class F>
bool stoppable_row_chunks(int32_t rows, int32_t chunk_rows, F&& f) {
    const CancelCheck stop;
    if (stop()) return false;
    std::atomic<bool> skipped{false};
    parallel_row_chunks(rows, chunk_rows, [&](int32_t y0, int32_t y1) {
        if (stop()) {
            skipped.store(true, std::memory_order_relaxed);
            return;
        }
        run_under_stop_flag(stop, [&] { f(y0, y1); });
    });
    return !skipped.load(std::memory_order_relaxed);
}

// parallel_for_index that stops as stoppable_row_chunks does, index by index.
template <class F>
bool stoppable_for_index(size_t n, F&& f) {
    const CancelCheck stop;
    if (stop()) return false;
    std::atomic<bool> skipped{false};
    parallel_for_index(n, [&](size_t i) {
        if (stop()) {
            skipped.store(true, std::memory_order_relaxed);
            return;
        }
        run_under_stop_flag(stop, [&] { f(i); });
    });
    return !skipped.load(std::memory_order_relaxed);
}

// f(i) for every index below n, in chunks of 65,536 indices on the pool that stop with a
// preview; false when a chunk was skipped.
template <class F>
bool stoppable_for_each_index(size_t n, F&& f) {
    constexpr size_t kChunk = size_t(1) << 16;
    return stoppable_for_index((n + kChunk - 1) / kChunk, [&](size_t c) {
        for (size_t i = c * kChunk, end = std::min(n, (c + 1) * kChunk); i < end; ++i) f(i);
    });
}

// Work handed to the pool while the caller goes on with its own (a pipeline stage); wait()
// returns when everything run so far has finished, the caller helping meanwhile.
class PoolTaskGroup {
public:
    PoolTaskGroup() = default;
    PoolTaskGroup(const PoolTaskGroup&) = delete;
    PoolTaskGroup& operator=(const PoolTaskGroup&) = delete;
    ~PoolTaskGroup() { group_.wait(); }

    template <class F>
    void run(F&& f) {
        group_.run(std::forward<F>(f));
    }
    void wait() { group_.wait(); }

private:
    tbb::task_group group_;
};

// The number of threads the pool may use now (ScopedPoolSize lowers it).
inline size_t pool_thread_limit() {
    return tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
}

// Limits the pool to `workers` threads while alive (tests compare pool sizes 1 and 15).
class ScopedPoolSize {
public:
    explicit ScopedPoolSize(size_t workers)
        : control_(tbb::global_control::max_allowed_parallelism, std::max<size_t>(1, workers)) {}

private:
    tbb::global_control control_;
};

}  // namespace orvane
