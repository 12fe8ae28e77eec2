// The progress counter named for a thread's work: reports land in the range of the stage
// that encloses them, never take the counter back, and do nothing where no counter is
// named; stages nest, and each scope or stage puts back what was named before it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

}  // namespace
}  // namespace orvane
