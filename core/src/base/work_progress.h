#pragma once
// How far long pixel work has come, for a progress line. As with a stop flag
// (cancel_flag.h), the thread that calls the work names a meter for what it calls; the
// pool's walks (parallel.h) called on that thread add their indices to its total when
// they begin and count each index done. Walks nested inside an index count nothing, so
// the meter tells the share done of the outermost walks begun so far: work of several
// passes goes up once per pass. Counting changes nothing the work computes.
#include <atomic>
#include <cstdint>

namespace orvane {

struct WorkProgress {
    std::atomic<uint64_t> total{0};
    std::atomic<uint64_t> done{0};

    // The share done, 0 … 1 (0 before any walk began).
    double fraction() const {
        const uint64_t t = total.load(std::memory_order_relaxed);
        const uint64_t d = done.load(std::memory_order_relaxed);
        return t == 0 ? 0.0 : double(d < t ? d : t) / double(t);
    }
};

// Names `meter` (or none, with null) for walks called on this thread while alive.
class ProgressScope {
public:
    explicit ProgressScope(WorkProgress* meter);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    WorkProgress* outer_;
};

// The meter named for work called on this thread; null when none.
WorkProgress* named_progress();

}  // namespace orvane
