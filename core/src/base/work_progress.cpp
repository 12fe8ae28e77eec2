/*
 * Keeps a progress target for each thread and turns shares of work into values of an atomic
 * counter. Scopes and stages replace the target and restore the old one when destroyed, so they
 * must end in reverse order on the thread that made them. Reports and pool walks copy the target
 * when made, which lets other threads report through them.
 */
#include "base/work_progress.h"

#include <algorithm>

namespace orvane {
namespace {

thread_local ProgressScope::Named current{nullptr, 0.0, 1.0, nullptr};

// Raises the counter to `share` of the named range; never lowers it.
void report_share(const ProgressScope::Named& named, uint64_t done, uint64_t total) {
    if (!named.counter || total == 0) return;
    const double share = double(std::min(done, total)) / double(total);
    const double at = named.from + (named.to - named.from) * share;
    const uint32_t value = uint32_t(std::clamp(at, 0.0, 1.0) * double(kProgressWhole));
    uint32_t seen = named.counter->load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop also ends when another thread has stored an
    // equal or higher value.
    while (seen < value && !named.counter->compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

}  // namespace

ProgressScope::ProgressScope(std::atomic<uint32_t>& counter, PoolWalks pool) : outer_(current) {
    current = Named{&counter, 0.0, 1.0, pool == PoolWalks::Counted ? &tally_ : nullptr};
}

ProgressScope::~ProgressScope() { current = outer_; }

ProgressStage::ProgressStage(double from, double to) : outer_(current) {
    const double span = current.to - current.from;
    const double a = std::clamp(from, 0.0, 1.0), b = std::clamp(to, a, 1.0);
    // Computed from outer_, as current is being overwritten: a stage of 0 to 0.5 inside 0.5 to 1.0
    // fills 0.5 to 0.75.
    current.to = outer_.from + span * b;
    current.from = outer_.from + span * a;
    if (current.tally) current.tally = &tally_;
}

ProgressStage::~ProgressStage() { current = outer_; }

ProgressReport::ProgressReport() : named_(current) {
    if (named_.counter && named_.tally) named_.tally->reported.store(true, std::memory_order_relaxed);
}

void ProgressReport::operator()(uint64_t done, uint64_t total) const { report_share(named_, done, total); }

PoolWalkProgress::PoolWalkProgress(size_t n) : named_(current) {
    if (!named_.tally || named_.tally->reported.load(std::memory_order_relaxed)) named_.counter = nullptr;
    if (!named_.counter) return;
    named_.tally->begun.fetch_add(n, std::memory_order_relaxed);
    current.counter = nullptr;
}

PoolWalkProgress::~PoolWalkProgress() {
    if (named_.counter) current = named_;
}

void PoolWalkProgress::index_done() const {
    // Call only when counted() is true, as the tally may be null otherwise.
    const uint64_t done = named_.tally->done.fetch_add(1, std::memory_order_relaxed) + 1;
    report_share(named_, done, named_.tally->begun.load(std::memory_order_relaxed));
}

}  // namespace orvane
