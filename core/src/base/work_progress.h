#pragma once
// How far long work has come, for a progress line. As with the stop flag (cancel_flag.h),
// the thread that starts the work names a counter for what it calls, and the walks that
// know their length report the share they have done; work that reports nothing leaves
// the counter where it was. A stage maps the reports of what it encloses into a part of
// its own range (the composite read first, then the fill walk), so the counter only
// rises through one piece of work. Reports never change what the work computes.
//     std::atomic<uint32_t> done{0};
//     ProgressScope scope(done);  // on the thread that calls the work
//     {
//         ProgressStage fill(0.5, 1.0);
//         color_region_mask_layer(...);  // reports as its walk goes on
//     }
//     done.load() / double(kProgressWhole)  // read from any thread
#include <atomic>
#include <cstdint>

namespace orvane {

// The counter's value for the whole work.
inline constexpr uint32_t kProgressWhole = 1u << 20;

class ProgressScope {
public:
    explicit ProgressScope(std::atomic<uint32_t>& counter);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    struct Named {
        std::atomic<uint32_t>* counter;
        double from, to;
    } outer_;
    friend class ProgressStage;
    friend class ProgressReport;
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

}  // namespace orvane
