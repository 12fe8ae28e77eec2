#pragma once
// A two-stage pipeline on the pool: items are made in parallel and consumed one at a
// time in index order, so a stage that must see its input in order (a compressor) runs
// beside the parallel stage that feeds it, holding only a bounded number of items.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <utility>

#include <tbb/parallel_pipeline.h>

namespace orvane {

// Makes items 0 … n-1 with `make(i)` on the pool, at most `in_flight` at a time, and
// hands each to `consume(item)` in index order. `consume` returns false to stop; items
// not yet begun are then never made. The order of consumption never depends on the pool.
template <class Make, class Consume>
void parallel_make_consume_in_order(size_t n, size_t in_flight, Make&& make, Consume&& consume) {
    using Item = decltype(make(size_t(0)));
    if (n == 0) return;
    std::atomic<bool> stopped{false};
    size_t next = 0;
    tbb::parallel_pipeline(
        std::max<size_t>(1, in_flight),
        tbb::make_filter<void, size_t>(tbb::filter_mode::serial_in_order,
                                       [&](tbb::flow_control& fc) -> size_t {
                                           if (next == n || stopped.load(std::memory_order_relaxed)) {
                                               fc.stop();
                                               return 0;
                                           }
                                           return next++;
                                       }) &
            tbb::make_filter<size_t, Item>(tbb::filter_mode::parallel, [&](size_t i) { return make(i); }) &
            tbb::make_filter<Item, void>(tbb::filter_mode::serial_in_order, [&](Item item) {
                if (!stopped.load(std::memory_order_relaxed) && !consume(std::move(item)))
                    stopped.store(true, std::memory_order_relaxed);
            }));
}

}  // namespace orvane
