#include "model/undo_history.h"

#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

#include "base/ending_threads.h"
#include "model/undo_steps.h"

namespace orvane {

namespace {

constexpr uint64_t kBytesPerMiB = 1048576;

// Steps dropped from the lists are destroyed here, but those holding more than this (whole
// layers of a photo) on a thread of the process's keeper: freeing them takes longer than a
// frame's share, and nothing reads them any more.
constexpr uint64_t kLetGoApartBytes = 16 * kBytesPerMiB;

void let_go(std::vector<UndoEntry> entries) {
    uint64_t memory = 0;
    for (const UndoEntry& entry : entries) memory = saturating_add(memory, entry.step ? entry.step->memory() : 0);
    if (memory < kLetGoApartBytes) return;
    auto held = std::make_shared<std::vector<UndoEntry>>(std::move(entries));
    process_ending_threads().start([held] { held->clear(); });
}

// Takes the first `count` entries out of `list`.
std::vector<UndoEntry> take_oldest(std::vector<UndoEntry>& list, size_t count) {
    std::vector<UndoEntry> taken(std::make_move_iterator(list.begin()),
                                 std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(count)));
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count));
    return taken;
}

std::optional<uint64_t> parse_unsigned_decimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = uint64_t(c - '0');
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

uint64_t parse_history_budget(const char* text) {
    const uint64_t fallback = kDefaultHistoryBudgetMiB * kBytesPerMiB;
    if (text == nullptr) return fallback;
    // Only ASCII digits and one "+" are accepted, so text that is not valid UTF-8
    // falls back like any other character would.
    const std::optional<uint64_t> mib = parse_unsigned_decimal(text);
    if (!mib) return fallback;
    if (*mib > std::numeric_limits<uint64_t>::max() / kBytesPerMiB) return std::numeric_limits<uint64_t>::max();
    return *mib * kBytesPerMiB;
}

uint64_t history_budget_from_env() { return parse_history_budget(std::getenv("ORVANE_HISTORY_MB")); }

UndoHistory::UndoHistory(size_t limit) : UndoHistory(limit, history_budget_from_env()) {}

UndoHistory::UndoHistory(size_t limit, uint64_t budget_bytes)
    : limit_(limit == 0 ? 1 : limit), budget_(budget_bytes) {}

void UndoHistory::push(UndoCommandPtr step) {
    let_go(std::exchange(redo_, {}));
    undo_.push_back(UndoEntry{std::move(step), ++push_serial_});
    if (holds_ == 0) trim();
}

void UndoHistory::trim() {
    std::vector<UndoEntry> dropped;
    if (undo_.size() > limit_) dropped = take_oldest(undo_, undo_.size() - limit_);
    // The total is walked afresh after each removal: a step's memory may depend on
    // what the others hold, and no running total is trusted.
    while (undo_.size() >= 2 && memory_in_use() > budget_) dropped.push_back(std::move(take_oldest(undo_, 1).front()));
    let_go(std::move(dropped));
}

void UndoHistory::release_trimming() {
    if (holds_ == 0) return;
    if (--holds_ == 0) trim();
}

std::optional<UndoEntry> UndoHistory::take_newest_undo() {
    if (undo_.empty()) return std::nullopt;
    UndoEntry e = std::move(undo_.back());
    undo_.pop_back();
    return e;
}

std::optional<UndoEntry> UndoHistory::take_newest_redo() {
    if (redo_.empty()) return std::nullopt;
    UndoEntry e = std::move(redo_.back());
    redo_.pop_back();
    return e;
}

void UndoHistory::append_undo(UndoEntry entry) { undo_.push_back(std::move(entry)); }

void UndoHistory::append_redo(UndoEntry entry) { redo_.push_back(std::move(entry)); }

void UndoHistory::clear() {
    let_go(std::exchange(undo_, {}));
    let_go(std::exchange(redo_, {}));
}

size_t UndoHistory::steps_since(uint64_t since) const {
    size_t n = 0;
    for (auto it = undo_.rbegin(); it != undo_.rend() && it->serial > since; ++it) ++n;
    return n;
}

uint64_t UndoHistory::memory_in_use() const {
    uint64_t total = 0;
    auto add = [&total](uint64_t m) {
        total = m > std::numeric_limits<uint64_t>::max() - total ? std::numeric_limits<uint64_t>::max() : total + m;
    };
    for (const UndoEntry& e : undo_) add(e.step->memory());
    for (const UndoEntry& e : redo_) add(e.step->memory());
    return total;
}

}  // namespace orvane
