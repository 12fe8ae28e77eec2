// The pool's stoppable loops: without a raised flag they run every chunk exactly as the
// plain loops do and report that they finished; once the flag named for the calling
// thread is raised they begin no further chunk and report that they stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/cancel_flag.h"
#include "base/parallel.h"

namespace orvane {
namespace {

constexpr int32_t kRows = 200;

// Runs one of the two loops over kRows rows (chunks of 7 rows or single indices); `row`
// is called for every row a chunk covers.
using StoppableLoop = std::function<bool(const std::function<void(int32_t)>& row)>;

struct LoopCase {
    const char* name;
    StoppableLoop loop;
};

const std::vector<LoopCase>& loops() {
    static const std::vector<LoopCase> cases = {
        {"row chunks",
         [](const std::function<void(int32_t)>& row) {
             return stoppable_row_chunks(kRows, 7, [&](int32_t y0, int32_t y1) {
                 for (int32_t y = y0; y < y1; ++y) row(y);
             });
         }},
        {"indices",
         [](const std::function<void(int32_t)>& row) {
             return stoppable_for_index(size_t(kRows), [&](size_t i) { row(int32_t(i)); });
         }},
    };
    return cases;
}

TEST(StoppableLoops, WithoutARaisedFlagEveryRowRunsOnce) {
    std::atomic<bool> down{false};
    for (const LoopCase& c : loops())
        for (const bool named : {false, true}) {
            std::vector<std::atomic<int>> visits(kRows);
            std::optional<CancelScope> scope;
            if (named) scope.emplace(down);
            EXPECT_TRUE(c.loop([&](int32_t y) { visits[size_t(y)].fetch_add(1); })) << c.name;
            for (int32_t y = 0; y < kRows; ++y) EXPECT_EQ(visits[size_t(y)].load(), 1) << c.name << " row " << y;
        }
}

TEST(StoppableLoops, ARaisedFlagRunsNothing) {
    std::atomic<bool> up{true};
    const CancelScope scope(up);
    for (const LoopCase& c : loops()) {
        std::atomic<int> visits{0};
        EXPECT_FALSE(c.loop([&](int32_t) { visits.fetch_add(1); })) << c.name;
        EXPECT_EQ(visits.load(), 0) << c.name;
    }
}

// The flag raised from inside the work, as a newer value raises it from another thread.
TEST(StoppableLoops, AFlagRaisedMidwayBeginsNoFurtherChunk) {
    for (const size_t workers : {size_t(1), pool_thread_limit()}) {
        const ScopedPoolSize pool(workers);
        for (const LoopCase& c : loops()) {
            std::atomic<bool> stop{false};
            const CancelScope scope(stop);
            std::vector<std::atomic<int>> visits(kRows);
            const bool finished = c.loop([&](int32_t y) {
                visits[size_t(y)].fetch_add(1);
                if (y == 40) stop.store(true);
            });
            EXPECT_FALSE(finished) << c.name << " on " << workers;
            int32_t ran = 0;
            for (int32_t y = 0; y < kRows; ++y) ran += visits[size_t(y)].load();
            EXPECT_LT(ran, kRows) << c.name << " on " << workers;
            if (workers == 1) {
                // In order on one worker: the rows of the chunk that raised it, no more.
                for (int32_t y = 0; y < kRows; ++y) {
                    const int32_t last = c.name == std::string("row chunks") ? 41 : 40;
                    EXPECT_EQ(visits[size_t(y)].load(), y <= last ? 1 : 0) << c.name << " row " << y;
                }
            }
        }
    }
}

// A helper's stoppable loop called inside a chunk runs on whichever pool thread took the
// chunk: it sees the caller's flag there, and the thread forgets it after the chunk.
TEST(StoppableLoops, LoopsNestedInAChunkSeeTheCallersFlagOnEveryPoolThread) {
    for (const size_t workers : {size_t(1), pool_thread_limit()}) {
        const ScopedPoolSize pool(workers);
        for (const LoopCase& c : loops()) {
            std::atomic<bool> stop{false};
            std::atomic<int> unnamed{0}, inner_stopped{0};
            {
                const CancelScope scope(stop);
                c.loop([&](int32_t y) {
                    // Long enough rows that the pool's threads take chunks too.
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    if (CancelCheck().flag() != &stop) unnamed.fetch_add(1);
                    if (y == 20) stop.store(true);
                    // Raised by now in the chunk that raised it: the nested loop runs nothing.
                    if (y == 20 && !stoppable_for_index(8, [](size_t) {})) inner_stopped.fetch_add(1);
                });
            }
            EXPECT_EQ(unnamed.load(), 0) << c.name << " on " << workers;
            EXPECT_EQ(inner_stopped.load(), 1) << c.name << " on " << workers;
            std::atomic<int> still_named{0};
            parallel_for_index(size_t(kRows), [&](size_t) {
                if (CancelCheck().flag()) still_named.fetch_add(1);
            });
            EXPECT_EQ(still_named.load(), 0) << c.name << " on " << workers;
        }
    }
}

}  // namespace
}  // namespace orvane
