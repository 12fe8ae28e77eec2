// Threads of dropped work: a frame joins only those that have ended, so it never waits;
// the rest are joined at the end.
#include "base/ending_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace orvane {
namespace {

TEST(EndingThreads, AFrameJoinsTheEndedOnesAndTheRestAreJoinedAtTheEnd) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto kept_alive = std::make_shared<int>(5);
    std::weak_ptr<int> kept = kept_alive;
    bool last_one_ran = false;
    {
        EndingThreads ending;
        auto quick = std::make_shared<std::atomic<bool>>(false);
        ending.adopt(std::thread([quick] { quick->store(true); }), quick);
        auto slow = std::make_shared<std::atomic<bool>>(false);
        ending.adopt(std::thread([slow, release] {
                         while (!release->load()) std::this_thread::yield();
                         slow->store(true);
                     }),
                     slow, std::move(kept_alive));
        while (!quick->load()) std::this_thread::yield();
        ending.join_ended();
        EXPECT_EQ(ending.running(), 1u) << "the thread still running is kept, not waited for";
        EXPECT_FALSE(kept.expired()) << "what it uses lives until it is joined";
        auto last = std::make_shared<std::atomic<bool>>(false);
        ending.adopt(std::thread([last, &last_one_ran] {
                         std::this_thread::sleep_for(std::chrono::milliseconds(30));
                         last_one_ran = true;
                         last->store(true);
                     }),
                     last);
        release->store(true);
    }
    EXPECT_TRUE(last_one_ran) << "the end joined every thread left";
    EXPECT_TRUE(kept.expired());
}

// Work started by the keeper runs beside the caller; what it held is let go before it
// counts as ended, so a frame that joins it never waits for that either.
TEST(EndingThreads, StartedWorkRunsBesideAndLetsGoOfWhatItHeldBeforeItCountsAsEnded) {
    EndingThreads ending;
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    ending.start([release, held = std::move(held)] {
        while (!release->load()) std::this_thread::yield();
    });
    EXPECT_EQ(ending.running(), 1u) << "the caller goes on while the work waits";
    ending.join_ended();
    EXPECT_EQ(ending.running(), 1u);
    release->store(true);
    while (ending.running() != 0) {
        ending.join_ended();
        std::this_thread::yield();
    }
    EXPECT_TRUE(watch.expired());
}

// Work waiting on something outside asks whether the end has come: the end says so
// before it joins, so such work gives up instead of holding the program's end.
TEST(EndingThreads, TheEndTellsTheThreadsStillRunningBeforeItJoinsThem) {
    bool gave_up = false;
    {
        EndingThreads ending;
        EXPECT_FALSE(ending.ending());
        ending.start([&ending, &gave_up] {
            while (!ending.ending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            gave_up = true;
        });
        ending.join_ended();
        EXPECT_FALSE(ending.ending()) << "a frame's join says nothing of the end";
        EXPECT_EQ(ending.running(), 1u);
    }
    EXPECT_TRUE(gave_up);
}

}  // namespace
}  // namespace orvane
