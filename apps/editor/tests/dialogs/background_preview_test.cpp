// The queue of preview updates worked out on the pool: one at a time, the newest values
// winning, nothing left running after clear, on any pool size.
#include "dialogs/background_preview.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/cancel_flag.h"
#include "base/parallel.h"

namespace orvane {
namespace {

// Updates that note which value they worked out; the first one waits for `release`.
struct Updates {
    std::atomic<bool> release{false};
    std::atomic<int> started{0};  // updates whose pixels began
    std::mutex mutex;
    std::vector<float> worked;

    DetachedPreview update(float value, bool held = false) {
        DetachedPreview d;
        d.layer = LayerId{7};
        d.compute = [this, value, held]() -> Result<TileMap> {
            ++started;
            while (held && !release.load()) std::this_thread::yield();
            {
                std::lock_guard<std::mutex> lock(mutex);
                worked.push_back(value);
            }
            TileMap t;
            t.write_pixel(0, 0, Rgba{value, 0.f, 0.f, 1.f});
            return t;
        };
        return d;
    }
    std::vector<float> worked_so_far() {
        std::lock_guard<std::mutex> lock(mutex);
        return worked;
    }
};

float red_of(const FinishedPreview& f) { return f.pixels.ok() ? f.pixels.value().read_pixel(0, 0).r : -1.f; }

// Also with a pool of one thread, which has no worker to spare for the update.
TEST(BackgroundPreview, TheUpdateInFlightFinishesButOnlyTheNewestValuesShow) {
    for (size_t workers : {size_t(1), size_t(0)}) {
        SCOPED_TRACE(testing::Message() << "pool " << workers);
        std::optional<ScopedPoolSize> pool;
        if (workers > 0) pool.emplace(workers);
        Updates u;
        BackgroundPreview preview;
        preview.submit(u.update(1.f, true));
        while (u.started == 0) std::this_thread::yield();  // under way: it is not dropped unbegun
        preview.submit(u.update(2.f));
        preview.submit(u.update(3.f));  // replaces 2, which never runs
        EXPECT_FALSE(preview.take(false).has_value());
        EXPECT_TRUE(preview.busy());
        u.release = true;
        std::optional<FinishedPreview> shown;
        for (int i = 0; i < 5000 && !shown; ++i) {
            shown = preview.take(false);
            if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->layer, LayerId{7});
        EXPECT_EQ(red_of(*shown), 3.f);
        EXPECT_EQ(u.worked_so_far(), (std::vector<float>{1.f, 3.f}));
        EXPECT_FALSE(preview.busy());
        EXPECT_FALSE(preview.take(false).has_value());  // taken once
    }
}

TEST(BackgroundPreview, AWaitingTakeWorksOutTheQueueAndClearLeavesNothingRunning) {
    Updates u;
    {
        BackgroundPreview preview;
        preview.submit(u.update(1.f));
        preview.submit(u.update(2.f));
        const std::optional<FinishedPreview> shown = preview.take(true);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(red_of(*shown), 2.f);
        // 1 is worked out only when it began before 2 came: stale pixels are never begun.
        const std::vector<float> worked = u.worked_so_far();
        EXPECT_TRUE(worked == (std::vector<float>{1.f, 2.f}) || worked == std::vector<float>{2.f})
            << ::testing::PrintToString(worked);
    }
    Updates held;
    BackgroundPreview preview;
    preview.submit(held.update(5.f, true));
    while (held.started == 0) std::this_thread::yield();
    preview.submit(held.update(6.f));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        held.release = true;
    });
    preview.clear();  // waits for 5; 6 is forgotten
    releaser.join();
    EXPECT_FALSE(preview.busy());
    EXPECT_FALSE(preview.take(true).has_value());
    EXPECT_EQ(held.worked_so_far(), std::vector<float>{5.f});
}

// The walks of an update check its flag between their bands: a newer value raises it, so
// the update in flight ends early; an update nobody replaced runs with it down.
TEST(BackgroundPreview, ANewerValueStopsTheUpdateInFlight) {
    std::atomic<bool> started{false}, stopped_early{false}, alone_saw_stop{true};
    DetachedPreview slow;
    slow.layer = LayerId{7};
    slow.compute = [&]() -> Result<TileMap> {
        started = true;
        const CancelCheck stop;
        for (int i = 0; i < 20000 && !stop(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stopped_early = stop();
        return TileMap{};
    };
    Updates u;
    BackgroundPreview preview;
    preview.submit(std::move(slow));
    while (!started) std::this_thread::yield();
    EXPECT_FALSE(preview.take(false).has_value());
    preview.submit(u.update(4.f));
    const std::optional<FinishedPreview> shown = preview.take(true);
    EXPECT_TRUE(stopped_early);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(red_of(*shown), 4.f);

    DetachedPreview alone;
    alone.layer = LayerId{7};
    alone.compute = [&]() -> Result<TileMap> {
        alone_saw_stop = CancelCheck()();
        return TileMap{};
    };
    preview.submit(std::move(alone));
    ASSERT_TRUE(preview.take(true).has_value());
    EXPECT_FALSE(alone_saw_stop);
}

// A stopped update is dropped, never shown as a failure (which would end the preview with
// a message), even when no newer value waits behind it.
TEST(BackgroundPreview, AStoppedUpdateIsNeverHandedOut) {
    for (const bool wait : {true, false}) {
        BackgroundPreview preview;
        DetachedPreview stopped;
        stopped.layer = LayerId{7};
        stopped.compute = []() -> Result<TileMap> { return CoreError::stopped(); };
        preview.submit(std::move(stopped));
        std::optional<FinishedPreview> shown;
        for (int i = 0; i < 5000 && preview.busy(); ++i) {
            shown = preview.take(wait);
            if (shown) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(shown.has_value()) << "wait " << wait;
        EXPECT_FALSE(preview.busy()) << "wait " << wait;
        Updates u;
        preview.submit(u.update(8.f));
        const std::optional<FinishedPreview> next = preview.take(true);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(red_of(*next), 8.f);
    }
}

// An update's first picture is handed over while its pixels are still being worked out,
// once; the pixels follow.
TEST(BackgroundPreview, TheFirstPictureComesBeforeThePixelsOnce) {
    Updates u;
    BackgroundPreview preview;
    preview.submit(u.update(1.f, true), []() -> Result<std::shared_ptr<PreviewTexels>> {
        auto texels = std::make_shared<PreviewTexels>();
        texels->level = 2;
        return texels;
    });
    std::shared_ptr<PreviewTexels> first;
    for (int i = 0; i < 5000 && !first; ++i) {
        first = preview.take_first();
        if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->level, 2);
    EXPECT_EQ(preview.take_first(), nullptr) << "handed over once";
    EXPECT_FALSE(preview.take(false).has_value()) << "the pixels are held";
    u.release = true;
    const std::optional<FinishedPreview> shown = preview.take(true);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(red_of(*shown), 1.f);
}

// A drag whose first pictures take longer than its values come: the picture in flight
// ends and shows (newer than what the canvas shows), its pixels are never worked out, the
// values between it and the newest are skipped, and the newest get their picture and
// pixels. Were a newer value to stop the picture in flight, a drag on a shared processor
// would show nothing until it ended. Also where the picture is taken only after the
// update it belongs to has been dropped.
TEST(BackgroundPreview, ANewerValueLetsThePictureInFlightShowAndDropsItsPixels) {
    for (const bool taken_late : {false, true}) {
        SCOPED_TRACE(taken_late ? "taken after its update was dropped" : "taken while in flight");
        Updates u;
        std::atomic<float> last_started{0.f};
        std::atomic<bool> gates[4] = {false, false, false, false};  // by value: its picture may end
        std::mutex mutex;
        std::vector<float> pictures;
        const auto picture = [&](float value) {
            return [&, value]() -> Result<std::shared_ptr<PreviewTexels>> {
                last_started = value;
                while (!gates[int(value)].load()) std::this_thread::yield();
                if (stop_raised()) return CoreError::stopped();
                {
                    const std::lock_guard lock(mutex);
                    pictures.push_back(value);
                }
                auto texels = std::make_shared<PreviewTexels>();
                texels->level = uint8_t(value);
                return texels;
            };
        };
        BackgroundPreview preview;
        preview.submit(u.update(1.f), picture(1.f));
        while (last_started != 1.f) std::this_thread::yield();
        preview.submit(u.update(2.f), picture(2.f));
        preview.submit(u.update(3.f), picture(3.f));
        gates[1] = true;
        std::shared_ptr<PreviewTexels> first;
        if (taken_late) {
            // The frames find the update ended and start the newest values' picture.
            for (int i = 0; i < 5000 && last_started != 3.f; ++i) {
                (void)preview.take(false);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_EQ(last_started, 3.f);
        }
        for (int i = 0; i < 5000 && !first; ++i) {
            first = preview.take_first();
            if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        gates[2] = gates[3] = true;
        ASSERT_NE(first, nullptr) << "the picture in flight shows";
        EXPECT_EQ(first->level, 1);
        const std::optional<FinishedPreview> shown = preview.take(true);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(red_of(*shown), 3.f);
        EXPECT_EQ(u.worked_so_far(), std::vector<float>{3.f}) << "the older values' pixels were never worked out";
        const std::lock_guard lock(mutex);
        EXPECT_EQ(pictures, (std::vector<float>{1.f, 3.f})) << "the values in between were skipped";
    }
}

// An abandoned update (the gallery's Cancel) leaves without waiting, even when its work
// does not look at the stop flag, and ends on its own thread, which a later call joins.
TEST(BackgroundPreview, AnAbandonedUpdateEndsOnItsOwnThreadUnwaited) {
    Updates u;
    {
        BackgroundPreview preview;
        preview.submit(u.update(3.f, true));
        preview.abandon();
        EXPECT_FALSE(preview.busy());
    }  // closing does not wait either
    EXPECT_TRUE(u.worked_so_far().empty());
    u.release = true;
    for (int i = 0; i < 5000 && u.worked_so_far().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(u.worked_so_far(), std::vector<float>{3.f});
    BackgroundPreview later;
    later.submit(u.update(4.f));
    ASSERT_TRUE(later.take(true).has_value());
}

// Cancel: abandon returns at once while the update runs, also with pixels given to let_go
// being freed; the update is stopped and ends on its own thread.
TEST(BackgroundPreview, AnAbandonedUpdateIsStoppedAndEndsUnwaited) {
    std::atomic<bool> started{false}, release{false}, saw_stop{false}, finished{false};
    DetachedPreview slow;
    slow.layer = LayerId{7};
    slow.compute = [&]() -> Result<TileMap> {
        started = true;
        const CancelCheck stop;
        while (!release.load()) std::this_thread::yield();
        saw_stop = stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
        return TileMap{};
    };
    {
        BackgroundPreview preview;
        preview.submit(std::move(slow));
        while (!started) std::this_thread::yield();
        TileMap shown;
        shown.write_pixel(0, 0, Rgba{1.f, 0.f, 0.f, 1.f});
        preview.let_go(std::move(shown));
        preview.abandon();
        EXPECT_FALSE(preview.busy());
    }  // the preview goes without waiting for its update
    EXPECT_FALSE(finished) << "nothing waited for the update";
    release = true;
    for (int i = 0; i < 5000 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(saw_stop) << "the abandoned update's stop flag was raised";
}

}  // namespace
}  // namespace orvane
