// The flushing thread: a failure is never lost, requests made during a flush get one
// more flush, and finishing waits for every requested flush.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "io/durable_flush.h"

namespace orvane {
namespace {

TEST(DurableFlush, TheFirstFailureIsKeptWhateverFollows) {
    std::atomic<int> calls{0};
    DurableFlush flush(-1, [&](int) {
        const int n = ++calls;
        return n == 2 ? EIO : n == 3 ? ENOSPC : 0;
    });
    for (int i = 0; i < 4; ++i) {
        flush.request();
        // One request at a time reaches the thread, so each is its own flush.
        while (calls.load() < i + 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(flush.finish(), EIO);
    EXPECT_EQ(calls.load(), 4);
}

TEST(DurableFlush, RequestsDuringAFlushAreServedByOneMoreAndFinishWaitsForIt) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<int> started{0}, ended{0};
    DurableFlush flush(-1, [&](int) {
        ++started;
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return release; });
        ++ended;
        return 0;
    });
    flush.request();
    while (started.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 5; ++i) flush.request();
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::lock_guard<std::mutex> lock(m);
        release = true;
        cv.notify_all();
    });
    EXPECT_EQ(flush.finish(), 0);
    EXPECT_EQ(started.load(), 2);
    EXPECT_EQ(ended.load(), 2);
    flush.request();  // after finishing: ignored
    EXPECT_EQ(flush.finish(), 0);
    EXPECT_EQ(started.load(), 2);
    opener.join();
}

TEST(DurableFlush, NothingRequestedMeansNoFlush) {
    std::atomic<int> calls{0};
    {
        DurableFlush flush(-1, [&](int) {
            ++calls;
            return 0;
        });
    }
    EXPECT_EQ(calls.load(), 0);
}

}  // namespace
}  // namespace orvane
