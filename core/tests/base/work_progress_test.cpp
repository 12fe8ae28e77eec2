// The progress counter named for a thread's work: reports land in the range of the stage
// that encloses them, never take the counter back, and do nothing where no counter is
// named; stages nest, and each scope or stage puts back what was named before it. The
// pool's outermost walks under a named counter count their own indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "base/parallel.h"
#include "base/work_progress.h"

namespace orvane {
namespace {

double share(const std::atomic<uint32_t>& c) { return double(c.load()) / double(kProgressWhole); }

TEST(WorkProgress, ReportsFillTheStageThatEnclosesThemAndNeverGoBack) {
    std::atomic<uint32_t> done{0};
    const ProgressScope scope(done);
    ProgressReport()(1, 4);
    EXPECT_DOUBLE_EQ(share(done), 0.25);
    ProgressReport()(1, 8);
    EXPECT_DOUBLE_EQ(share(done), 0.25) << "a lower share leaves the counter";
    {
        const ProgressStage second_half(0.5, 1.0);
        ProgressReport()(0, 2);
        EXPECT_DOUBLE_EQ(share(done), 0.5);
        {
            const ProgressStage inner(0.5, 1.0);  // 0.75 … 1 of the whole
            ProgressReport()(1, 2);
            EXPECT_DOUBLE_EQ(share(done), 0.875);
        }
        ProgressReport()(2, 2);
        EXPECT_DOUBLE_EQ(share(done), 1.0);
    }
    ProgressReport()(9, 4);  // past the end counts as the end
    EXPECT_DOUBLE_EQ(share(done), 1.0);
}

TEST(WorkProgress, NothingIsReportedWhereNoCounterIsNamedNorAfterItsScope) {
    std::atomic<uint32_t> done{0};
    {
        const ProgressReport none;
        EXPECT_FALSE(none.named());
        none(1, 1);
        const ProgressScope scope(done);
        const ProgressReport named;
        EXPECT_TRUE(named.named());
        // A report read on this thread may be made from a pool thread.
        std::thread([&] { named(1, 2); }).join();
        EXPECT_DOUBLE_EQ(share(done), 0.5);
        std::thread([] { EXPECT_FALSE(ProgressReport().named()) << "another thread names its own"; }).join();
    }
    ProgressReport()(1, 1);
    EXPECT_DOUBLE_EQ(share(done), 0.5) << "the scope has ended";
    ProgressReport()(1, 0);  // no length: nothing
}

// The pool's outermost walks called under a named counter count themselves: each index
// done of those begun in the enclosing stage.
TEST(PoolWalkProgress, OutermostWalksCountTheirIndicesAndNestedOnesNothing) {
    const ScopedPoolSize one(1);
    std::atomic<uint32_t> done{0};
    std::atomic<int> nested_runs{0};
    std::vector<double> at_start(4);
    {
        const ProgressScope scope(done, PoolWalks::Counted);
        parallel_for_index(4, [&](size_t i) {
            at_start[i] = share(done);
            parallel_for_index(10, [&](size_t) { nested_runs.fetch_add(1); });
        });
        EXPECT_DOUBLE_EQ(share(done), 1.0);
    }
    std::sort(at_start.begin(), at_start.end());
    EXPECT_EQ(at_start, (std::vector<double>{0.0, 0.25, 0.5, 0.75})) << "the nested walks add nothing";
    EXPECT_EQ(nested_runs.load(), 40) << "the nested walks ran whole";
    done.store(0);
    parallel_for_index(30, [](size_t) {});
    EXPECT_EQ(done.load(), 0u) << "nothing counts once the scope ended";
}

TEST(PoolWalkProgress, EachStageCountsItsOwnWalksAndALaterPassNeverTakesTheShareBack) {
    const ScopedPoolSize one(1);
    std::atomic<uint32_t> done{0};
    const ProgressScope scope(done, PoolWalks::Counted);
    {
        const ProgressStage read(0.0, 0.5);
        parallel_for_index(40, [](size_t) {});
        EXPECT_DOUBLE_EQ(share(done), 0.5);
    }
    const ProgressStage walk(0.5, 1.0);
    std::vector<double> seen;
    parallel_for_index(10, [&](size_t) { seen.push_back(share(done)); });
    ASSERT_EQ(seen.size(), 10u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], 0.5 + 0.05 * double(i), 1e-6);
    EXPECT_DOUBLE_EQ(share(done), 1.0);
    seen.clear();
    parallel_for_index(10, [&](size_t) { seen.push_back(share(done)); });
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 1.0) << "a second pass holds the share it found";
}

TEST(PoolWalkProgress, WalksOfAnotherThreadAreNotCounted) {
    std::atomic<uint32_t> done{0};
    const ProgressScope scope(done, PoolWalks::Counted);
    std::thread other([] { parallel_for_index(25, [](size_t) {}); });
    other.join();
    EXPECT_EQ(done.load(), 0u);
}

TEST(PoolWalkProgress, AStageWhoseWalkReportsItsOwnShareCountsNoPoolWalk) {
    std::atomic<uint32_t> done{0};
    const ProgressScope scope(done, PoolWalks::Counted);
    const ProgressReport walk;
    walk(1, 4);
    parallel_for_index(20, [](size_t) {});  // e.g. the tiles made from what the walk found
    EXPECT_DOUBLE_EQ(share(done), 0.25) << "the pool's pieces did not finish the walk's share";
    {
        const ProgressStage next(0.5, 1.0);
        parallel_for_index(20, [](size_t) {});
        EXPECT_DOUBLE_EQ(share(done), 1.0) << "a stage of its own counts its pool walks again";
    }
}

TEST(PoolWalkProgress, AScopeThatDoesNotAskForItCountsNoPoolWalk) {
    std::atomic<uint32_t> done{0};
    const ProgressScope scope(done);
    parallel_for_index(20, [](size_t) {});
    const ProgressStage stage(0.0, 0.5);
    parallel_for_index(20, [](size_t) {});
    EXPECT_EQ(done.load(), 0u);
}

}  // namespace
}  // namespace orvane
