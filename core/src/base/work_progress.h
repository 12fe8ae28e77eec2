#pragma once
// How far long work has come, for a progress line. As with the stop flag (cancel_flag.h),
// the thread that starts the work names a counter for what it calls. Walks that know their
// length report the share they have done (`ProgressReport`). Where the work is made of pool
// walks that report nothing (a filter), the scope may count them instead: the pool's
// outermost walks called on that thread (parallel.h) then report the indices done of those
// begun so far in the enclosing stage, while walks nested in an index count nothing.
// A stage maps what it encloses into a part of its own range (the composite read first,
// then the fill walk). The counter only rises: a later pass holds the share until it passes
// it. Reports never change what the work computes.
//     std::atomic<uint32_t> done{0};
//     ProgressScope scope(done);  // on the thread that calls the work
//     {
//         ProgressStage fill(0.5, 1.0);
//         color_region_mask_layer(...);  // reports as its walk goes on
//     }
//     done.load() / double(kProgressWhole)  // read from any thread
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace orvane {

// The counter's value for the whole work.
inline constexpr uint32_t kProgressWhole = 1u << 20;

// The pool's indices begun and done within one scope or stage. A stage whose walk reports
// its own share (`ProgressReport`) counts no pool walk from then on: the walk knows its
// length better than the pool's pieces of it do.
struct ProgressTally {
    std::atomic<uint64_t> begun{0};
    std::atomic<uint64_t> done{0};
    std::atomic<bool> reported{false};
};

// Whether the pool's outermost walks under a scope count themselves.
enum class PoolWalks { Uncounted, Counted };

class ProgressScope {
public:
    explicit ProgressScope(std::atomic<uint32_t>& counter, PoolWalks pool = PoolWalks::Uncounted);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // What is named for a thread: the counter, the range its reports fill, the tally of
    // the pool's walks in that range (null where they are not counted).
    struct Named {
        std::atomic<uint32_t>* counter;
        double from, to;
        ProgressTally* tally;
    };

private:
    Named outer_;
    ProgressTally tally_;
};

// The reports made while it lives fill [from, to] of the enclosing range (0 … 1 each).
class ProgressStage {
public:
    ProgressStage(double from, double to);
    ~ProgressStage();
    ProgressStage(const ProgressStage&) = delete;
    ProgressStage& operator=(const ProgressStage&) = delete;

private:
    ProgressScope::Named outer_;
    ProgressTally tally_;
};

// The counter named for work called on this thread, read once where a walk begins; its
// reports may come from any thread. Does nothing when no counter is named.
class ProgressReport {
public:
    ProgressReport();
    // `done` of `total` units of the walk are done; a share below one already reported
    // leaves the counter as it is.
    void operator()(uint64_t done, uint64_t total) const;
    bool named() const { return named_.counter != nullptr; }

private:
    ProgressScope::Named named_;
};

// One outermost pool walk of `n` indices, made where it begins (parallel.h): it adds them
// to the stage's tally, and while it lives walks nested on this thread count nothing.
class PoolWalkProgress {
public:
    explicit PoolWalkProgress(size_t n);
    ~PoolWalkProgress();
    PoolWalkProgress(const PoolWalkProgress&) = delete;
    PoolWalkProgress& operator=(const PoolWalkProgress&) = delete;

    bool counted() const { return named_.counter != nullptr; }
    // One index has ended, on any thread.
    void index_done() const;

private:
    ProgressScope::Named named_;
};

}  // namespace orvane
