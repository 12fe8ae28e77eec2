// The progress meter of long pool work: the outermost walks called on the thread that
// named it count their indices as they begin and end; walks nested in an index, walks of
// other threads and walks after the scope count nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "base/parallel.h"
#include "base/work_progress.h"

namespace orvane {
namespace {

TEST(WorkProgress, OutermostWalksCountTheirIndicesAndNestedOnesNothing) {
    WorkProgress meter;
    std::atomic<int> nested_runs{0};
    {
        const ProgressScope scope(&meter);
        // 200 rows in chunks of 7: 29 chunks, each with a nested walk of its own.
        parallel_row_chunks(200, 7, [&](int32_t, int32_t) {
            parallel_for_index(10, [&](size_t) { nested_runs.fetch_add(1); });
        });
        EXPECT_EQ(meter.total.load(), 29u);
        EXPECT_EQ(meter.done.load(), 29u);
        EXPECT_DOUBLE_EQ(meter.fraction(), 1.0);
        // A second pass adds its own indices: the share drops back until it is done too.
        std::vector<double> seen(50);
        parallel_for_index(50, [&](size_t i) { seen[i] = meter.fraction(); });
        EXPECT_EQ(meter.total.load(), 79u);
        EXPECT_EQ(meter.done.load(), 79u);
        EXPECT_LT(*std::min_element(seen.begin(), seen.end()), 1.0);
        // A single index is a walk too.
        parallel_for_index(1, [](size_t) {});
        EXPECT_EQ(meter.total.load(), 80u);
    }
    EXPECT_EQ(nested_runs.load(), 290) << "the nested walks ran whole";
    parallel_for_index(30, [](size_t) {});
    EXPECT_EQ(meter.total.load(), 80u) << "nothing counts once the scope ended";
    EXPECT_EQ(meter.done.load(), 80u);
}

TEST(WorkProgress, TheShareGrowsAsIndicesEnd) {
    const ScopedPoolSize one(1);
    WorkProgress meter;
    const ProgressScope scope(&meter);
    std::mutex m;
    std::vector<uint64_t> done_before;
    parallel_for_index(40, [&](size_t) {
        const std::lock_guard lock(m);
        done_before.push_back(meter.done.load());
    });
    std::sort(done_before.begin(), done_before.end());
    for (size_t i = 0; i < done_before.size(); ++i) EXPECT_EQ(done_before[i], i) << "each index sees those done before it";
    EXPECT_EQ(meter.total.load(), 40u);
}

TEST(WorkProgress, WalksOfAnotherThreadAreNotCounted) {
    WorkProgress meter;
    const ProgressScope scope(&meter);
    std::thread other([] { parallel_for_index(25, [](size_t) {}); });
    other.join();
    EXPECT_EQ(meter.total.load(), 0u);
    EXPECT_DOUBLE_EQ(meter.fraction(), 0.0);
}

}  // namespace
}  // namespace orvane
