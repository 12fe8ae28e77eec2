/*
 * Checks the undo and redo lists: which steps are dropped under the count limit and the byte
 * budget, when trimming may run, and how serials identify steps. Fake steps report a chosen memory
 * figure, so budgets of many megabytes are tested without allocating them. One kind also records
 * the thread that destroyed it, because large dropped steps are freed elsewhere. The last tests
 * cover how the budget is parsed and read from the environment.
 */
#include "model/undo_history.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/ending_threads.h"

#include "model/document.h"
#include "model/undo_steps.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

constexpr uint64_t kMiB = 1048576;

// A step that only reports a name and a memory figure.
class TaggedStep final : public UndoCommand {
public:
    TaggedStep(std::string name, uint64_t memory) : name_(std::move(name)), memory_(memory) {}
    std::string name() const override { return name_; }
    Status apply(Document&) override { return {}; }
    Status revert(Document&) override { return {}; }
    // The figure is only reported; nothing of that size is allocated.
    uint64_t memory() const override { return memory_; }

private:
    std::string name_;
    uint64_t memory_;
};

UndoCommandPtr tagged(std::string name, uint64_t memory = 0) {
    return std::make_unique<TaggedStep>(std::move(name), memory);
}

// A step that says on which thread it was destroyed.
class WatchedStep final : public UndoCommand {
public:
    // Shared between the test and the step, so the record can still be read after the step is
    // gone.
    struct Seen {
        std::mutex mutex;
        std::optional<std::thread::id> destroyed_on;
    };
    WatchedStep(uint64_t memory, std::shared_ptr<Seen> seen) : memory_(memory), seen_(std::move(seen)) {}
    ~WatchedStep() override {
        // The destructor may run on another thread while the test polls, so both sides take the
        // mutex.
        const std::lock_guard lock(seen_->mutex);
        seen_->destroyed_on = std::this_thread::get_id();
    }
    std::string name() const override { return "watched"; }
    Status apply(Document&) override { return {}; }
    Status revert(Document&) override { return {}; }
    uint64_t memory() const override { return memory_; }

private:
    uint64_t memory_;
    std::shared_ptr<Seen> seen_;
};

// Where the step was destroyed, once it has been (waiting for the keeper's threads).
std::optional<std::thread::id> destroyed_on(const std::shared_ptr<WatchedStep::Seen>& seen) {
    // Polls up to 2000 times with 5 ms between tries, about ten seconds, so that a step that is
    // never freed fails the test instead of hanging it.
    for (int i = 0; i < 2000; ++i) {
        {
            // The inner scope releases the lock before joining and sleeping. Held any longer, it
            // would block the destructor this loop is waiting for.
            const std::lock_guard lock(seen->mutex);
            if (seen->destroyed_on) return seen->destroyed_on;
        }
        process_ending_threads().join_ended();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Empty means that the step was not destroyed in time, which the caller reports as "never
    // freed".
    return std::nullopt;
}

// Names run from the oldest step to the newest, the order of the undo list.
std::vector<std::string> undo_names(const UndoHistory& h) {
    std::vector<std::string> names;
    for (const UndoEntry& e : h.undo_list()) names.push_back(e.step->name());
    return names;
}

TEST(UndoHistory, LimitDropsOldestStepsKeepingTheNewestInOrder) {
    // The largest possible budget rules out trimming by memory, so only the count limit acts. Of
    // the 1001 steps pushed, just "0" is dropped.
    UndoHistory h(kDefaultUndoLimit, std::numeric_limits<uint64_t>::max());
    for (int i = 0; i < 1001; ++i) h.push(tagged(std::to_string(i)));
    ASSERT_EQ(h.undo_count(), 1000u);
    EXPECT_EQ(h.undo_list().front().step->name(), "1");
    EXPECT_EQ(h.undo_list().back().step->name(), "1000");
}

// A dropped step holding whole layers of a photo is freed beside the frames; a small one
// where it is dropped. Either way it leaves the lists at once.
TEST(UndoHistory, ALargeDroppedStepIsFreedOnAnotherThread) {
    struct Case {
        const char* name;
        uint64_t memory;
        bool by_budget;  // trimmed by the budget, else dropped from the redo list
        bool apart;
    };
    const Case cases[] = {
        {"a large redo step", 400 * kMiB, false, true},
        {"a small redo step", 64 * 1024, false, false},
        {"a large step over the budget", 400 * kMiB, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the budget case 400 + 200 MiB exceeds 500 MiB, so the push below drops the watched
        // step; in the other cases the budget cannot be reached.
        UndoHistory h(kDefaultUndoLimit, c.by_budget ? 500 * kMiB : std::numeric_limits<uint64_t>::max());
        auto seen = std::make_shared<WatchedStep::Seen>();
        h.push(std::make_unique<WatchedStep>(c.memory, seen));
        // Moves the watched step to the redo list, which the next push empties.
        if (!c.by_budget) h.append_redo(std::move(*h.take_newest_undo()));
        h.push(tagged("next", c.by_budget ? 200 * kMiB : 0));
        EXPECT_EQ(undo_names(h).back(), "next");
        EXPECT_EQ(h.redo_count(), 0u);
        // The list counts are already right here, before the wait: leaving the lists does not
        // depend on the memory having been freed.
        EXPECT_EQ(h.undo_count(), 1u);
        const std::optional<std::thread::id> on = destroyed_on(seen);
        ASSERT_TRUE(on.has_value()) << "never freed";
        // Large steps must have been destroyed on a different thread from the test's, the small
        // one on this very thread.
        EXPECT_EQ(*on != std::this_thread::get_id(), c.apart);
    }
}

TEST(UndoHistory, LimitZeroCountsAsOne) {
    UndoHistory h(0, std::numeric_limits<uint64_t>::max());
    // A limit of zero would leave no room even for the step just pushed, so it is raised to one.
    EXPECT_EQ(h.limit(), 1u);
    h.push(tagged("a"));
    h.push(tagged("b"));
    EXPECT_EQ(undo_names(h), std::vector<std::string>{"b"});
}

TEST(UndoHistory, ZeroBudgetKeepsOnlyTheStepThatHoldsMemory) {
    UndoHistory h(kDefaultUndoLimit, 0);
    h.push(tagged("a"));
    h.push(tagged("b"));
    EXPECT_EQ(h.undo_count(), 2u);  // steps reporting 0 stay up to the limit
    // One byte exceeds the zero budget. Trimming goes from the oldest, so "a" and "b" are dropped
    // although they free nothing, and the newest stays although it is over budget.
    h.push(tagged("big", 1));
    EXPECT_EQ(undo_names(h), std::vector<std::string>{"big"});
}

TEST(UndoHistory, BudgetDropsOldestUntilTheTotalFits) {
    UndoHistory h(kDefaultUndoLimit, 2 * kMiB);
    h.push(tagged("a", kMiB));
    h.push(tagged("b", kMiB));
    EXPECT_EQ(h.undo_count(), 2u);  // exactly the budget fits
    // The total reaches 3 MiB against a budget of 2, and dropping "a" alone brings it back to
    // exactly 2.
    h.push(tagged("c", kMiB));
    EXPECT_EQ(undo_names(h), (std::vector<std::string>{"b", "c"}));
    h.push(tagged("huge", 10 * kMiB));
    EXPECT_EQ(undo_names(h), std::vector<std::string>{"huge"});  // the newest always stays
}

TEST(UndoHistory, ThreeThousandTileReplacementStaysAloneUnderDefaultBudget) {
    // 3,000 positions sharing one tile: the budget counts every position at full size.
    TileMap map;
    ColorTileRef tile = make_zero_tile<kColorTileFloats>();
    for (int32_t i = 0; i < 3000; ++i) map.put_tile(i, 0, tile);
    // The default budget is 2048 MiB, so the 3000 MiB step does not fit even alone. Both older
    // steps go, and it remains as the newest.
    UndoHistory h(kDefaultUndoLimit, kDefaultHistoryBudgetMiB * kMiB);
    h.push(tagged("older"));
    h.push(tagged("old", kMiB));
    auto step = std::make_unique<ReplaceLayerTiles>(LayerId{1}, std::move(map), "Fill");
    EXPECT_EQ(step->memory(), 3000 * kMiB);
    h.push(std::move(step));
    EXPECT_EQ(undo_names(h), std::vector<std::string>{"Fill"});
}

TEST(UndoHistory, PushAfterUndoEmptiesTheRedoList) {
    UndoHistory h(kDefaultUndoLimit, std::numeric_limits<uint64_t>::max());
    h.push(tagged("a"));
    h.push(tagged("b"));
    // Taking from a list gives an optional that is empty when the list is, so the dereference
    // relies on the pushes above.
    h.append_redo(*h.take_newest_undo());
    ASSERT_EQ(h.redo_count(), 1u);
    h.push(tagged("c"));
    EXPECT_EQ(h.redo_count(), 0u);
    EXPECT_EQ(undo_names(h), (std::vector<std::string>{"a", "c"}));
}

TEST(UndoHistory, TrimmingWaitsWhileHeld) {
    UndoHistory h(kDefaultUndoLimit, 2 * kMiB);
    h.hold_trimming();
    h.push(tagged("a", kMiB));
    h.push(tagged("b", kMiB));
    h.push(tagged("c", kMiB));
    EXPECT_EQ(h.undo_count(), 3u);  // held: nothing trimmed yet
    EXPECT_EQ(h.memory_in_use(), 3 * kMiB);
    // The release does the postponed trimming at once: 3 MiB are held against a budget of 2, so
    // "a" goes.
    h.release_trimming();
    EXPECT_EQ(undo_names(h), (std::vector<std::string>{"b", "c"}));
}

TEST(UndoHistory, RedoListCountsTowardsTheBudget) {
    UndoHistory h(kDefaultUndoLimit, 2 * kMiB);
    h.hold_trimming();
    h.push(tagged("a", kMiB));
    h.push(tagged("b", kMiB));
    h.push(tagged("c", kMiB));
    // Moving "c" to the redo list does not change the total of 3 MiB.
    h.append_redo(*h.take_newest_undo());
    h.release_trimming();
    // The excess is taken from the oldest undo step, "a", and the redo step "c" survives.
    EXPECT_EQ(undo_names(h), std::vector<std::string>{"b"});
    ASSERT_EQ(h.redo_count(), 1u);
    EXPECT_EQ(h.redo_list().back().step->name(), "c");
}

TEST(UndoHistory, NestedHoldsTrimOnlyWhenTheLastIsReleased) {
    // The budget cannot be reached here, so it is the limit of 2 that waits for the outer release.
    UndoHistory h(2, std::numeric_limits<uint64_t>::max());
    h.hold_trimming();
    h.hold_trimming();
    for (const char* n : {"a", "b", "c"}) h.push(tagged(n));
    h.release_trimming();
    EXPECT_EQ(h.undo_count(), 3u);
    h.release_trimming();
    EXPECT_EQ(undo_names(h), (std::vector<std::string>{"b", "c"}));
    h.release_trimming();  // an extra release is harmless
    // The surplus release must not push the hold count below zero, or a later hold would not take
    // effect.
    EXPECT_FALSE(h.trimming_held());
}

TEST(UndoHistory, PushSerialKeepsCountingWhereTheListLengthStops) {
    UndoHistory h(3, std::numeric_limits<uint64_t>::max());
    for (const char* n : {"a", "b", "c"}) h.push(tagged(n));
    // A mark taken now lets steps_since() count later pushes, even after the limit has started to
    // drop steps. Here "d" and "e" push out "a" and "b", so the length stays 3 while the count is
    // 2.
    const uint64_t mark = h.push_serial();
    h.push(tagged("d"));
    h.push(tagged("e"));
    EXPECT_EQ(h.undo_count(), 3u);  // the length stays at the limit …
    EXPECT_EQ(h.push_serial(), mark + 2);  // … the serial does not
    EXPECT_EQ(h.steps_since(mark), 2u);
}

TEST(UndoHistory, NewestSerialFollowsUndoAndRedoOfTheSameStep) {
    UndoHistory h(kDefaultUndoLimit, std::numeric_limits<uint64_t>::max());
    // Zero stands for an empty undo list.
    EXPECT_EQ(h.newest_serial(), 0u);
    h.push(tagged("a"));
    h.push(tagged("b"));
    const uint64_t after_b = h.newest_serial();
    h.append_redo(*h.take_newest_undo());
    EXPECT_NE(h.newest_serial(), after_b);
    // The mark lies just before "b". Since "b" is now in the redo list, no step after the mark
    // remains to be counted.
    EXPECT_EQ(h.steps_since(after_b - 1), 0u);
    h.append_undo(*h.take_newest_redo());
    EXPECT_EQ(h.newest_serial(), after_b);  // the same step is on top again
    h.append_redo(*h.take_newest_undo());
    h.push(tagged("c"));  // same length as after "b", but another step
    EXPECT_EQ(h.undo_count(), 2u);
    // The list length is 2 in both states, so only the serial can tell "c" on top from "b" on top.
    EXPECT_NE(h.newest_serial(), after_b);
}

TEST(UndoHistory, ClearDropsBothLists) {
    UndoHistory h(kDefaultUndoLimit, 0);
    h.push(tagged("a"));
    h.push(tagged("b"));
    h.append_redo(*h.take_newest_undo());
    h.clear();
    EXPECT_EQ(h.undo_count(), 0u);
    EXPECT_EQ(h.redo_count(), 0u);
    // Taking from an empty list returns an empty optional instead of failing.
    EXPECT_FALSE(h.take_newest_undo());
    EXPECT_FALSE(h.take_newest_redo());
}

// A missing text stands for an unset variable and reaches the parser as a null pointer, whereas ""
// is passed as an empty string.
struct BudgetCase {
    std::optional<std::string> text;
    uint64_t bytes;
};

TEST(HistoryBudget, ParsesMegabytesOrFallsBack) {
    // 2048 MiB, or 2147483648 bytes, the same value the environment test expects when the variable
    // is unset.
    const uint64_t fallback = 2048 * kMiB;
    // One leading plus and leading zeros are accepted; signs alone, spaces and trailing letters
    // are not. "512" gives 512 * 1048576 = 536870912 bytes. The largest 64-bit number still
    // parses, but its product with 1048576 would overflow, so the result stops at the maximum.
    const std::vector<BudgetCase> cases = {
        {std::nullopt, fallback},
        {"", fallback},
        {"+", fallback},
        {"-", fallback},
        {"-1", fallback},
        {"abc", fallback},
        {"12a", fallback},
        {" 12", fallback},
        {"++1", fallback},
        {"\xff\xfe", fallback},
        {"18446744073709551616", fallback},  // does not fit in 64 bits
        {"0", 0},
        {"+512", 536870912},
        {"512", 536870912},
        {"007", 7 * kMiB},
        {"18446744073709551615", std::numeric_limits<uint64_t>::max()},  // bytes saturate
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.text ? "\"" + *c.text + "\"" : std::string("unset"));
        EXPECT_EQ(parse_history_budget(c.text ? c.text->c_str() : nullptr), c.bytes);
    }
}

TEST(HistoryBudget, ComesFromTheEnvironment) {
    const char* saved = std::getenv("ORVANE_HISTORY_MB");
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("ORVANE_HISTORY_MB", "+512", 1);
    // A new history is built after each change, since the budget is read when one is constructed
    // without an explicit budget.
    EXPECT_EQ(UndoHistory(10).budget(), 536870912u);
    setenv("ORVANE_HISTORY_MB", "0", 1);
    EXPECT_EQ(UndoHistory(10).budget(), 0u);
    unsetenv("ORVANE_HISTORY_MB");
    EXPECT_EQ(UndoHistory(10).budget(), 2147483648u);
    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (restore) setenv("ORVANE_HISTORY_MB", restore->c_str(), 1);
}

}  // namespace
}  // namespace orvane
