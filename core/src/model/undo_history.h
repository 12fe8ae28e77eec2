#pragma once
// The undo and redo lists of one document, with a step limit and a memory budget.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/undo_command.h"

namespace orvane {

inline constexpr size_t kDefaultUndoLimit = 1000;
inline constexpr uint64_t kDefaultHistoryBudgetMiB = 2048;

// One recorded step with the push serial it was recorded under. The serial stays
// with the step while undo and redo move it between the lists.
struct UndoEntry {
    UndoCommandPtr step;
    uint64_t serial = 0;
};

// Budget in bytes from the text of ORVANE_HISTORY_MB: an unsigned decimal number of
// MiB with an optional leading "+"; none, empty or anything else gives 2048 MiB.
// A number of MiB whose byte count does not fit in 64 bits saturates.
uint64_t parse_history_budget(const char* text);
// The budget from the environment variable ORVANE_HISTORY_MB.
uint64_t history_budget_from_env();

class UndoHistory {
public:
    // Limit 0 counts as 1; the budget comes from ORVANE_HISTORY_MB.
    explicit UndoHistory(size_t limit = kDefaultUndoLimit);
    UndoHistory(size_t limit, uint64_t budget_bytes);

    UndoHistory(UndoHistory&&) = default;
    UndoHistory& operator=(UndoHistory&&) = default;

    // Records a step that has already been applied: clears the redo list, appends the
    // step under a new serial and trims the oldest steps to the limit and the budget
    // (the newest step always stays). Trimming waits while a hold is open.
    void push(UndoCommandPtr step);

    // Oldest first, newest last.
    const std::vector<UndoEntry>& undo_list() const { return undo_; }
    // The most recently undone step last.
    const std::vector<UndoEntry>& redo_list() const { return redo_; }
    size_t undo_count() const { return undo_.size(); }
    size_t redo_count() const { return redo_.size(); }

    // Moves used by undo and redo; they do not trim and do not clear the redo list.
    std::optional<UndoEntry> take_newest_undo();
    std::optional<UndoEntry> take_newest_redo();
    void append_undo(UndoEntry entry);
    void append_redo(UndoEntry entry);

    // Drops every step of both lists (purge).
    void clear();

    // Serial of the most recent push; grows by one with every push and never goes
    // back (unlike the list's length, which stops at the limit, shrinks when trimmed
    // and returns after an undo).
    uint64_t push_serial() const { return push_serial_; }
    // Serial of the newest step of the undo list, 0 when it is empty. It changes with
    // every push, undo and redo and returns to the same value after an undo and redo
    // of the same step: "the newest step is still the one I recorded".
    uint64_t newest_serial() const { return undo_.empty() ? 0 : undo_.back().serial; }
    // Number of steps of the undo list recorded after the push serial `since`.
    size_t steps_since(uint64_t since) const;

    // While at least one hold is open, push does not trim, so the steps of one user
    // action that are merged afterwards are never split by trimming. Releasing the
    // last hold trims.
    void hold_trimming() { ++holds_; }
    void release_trimming();
    bool trimming_held() const { return holds_ != 0; }

    // Sum of memory() over both lists.
    uint64_t memory_in_use() const;

    size_t limit() const { return limit_; }
    uint64_t budget() const { return budget_; }

private:
    void trim();

    std::vector<UndoEntry> undo_;
    std::vector<UndoEntry> redo_;
    size_t limit_;
    uint64_t budget_;
    uint64_t push_serial_ = 0;
    size_t holds_ = 0;
};

}  // namespace orvane
