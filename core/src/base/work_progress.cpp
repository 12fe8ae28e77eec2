#include "base/work_progress.h"

#include <algorithm>

namespace orvane {
namespace {

struct Current {
    std::atomic<uint32_t>* counter = nullptr;
    double from = 0.0, to = 1.0;
};

thread_local Current current;

}  // namespace

ProgressScope::ProgressScope(std::atomic<uint32_t>& counter) : outer_{current.counter, current.from, current.to} {
    current = Current{&counter, 0.0, 1.0};
}

ProgressScope::~ProgressScope() { current = Current{outer_.counter, outer_.from, outer_.to}; }

ProgressStage::ProgressStage(double from, double to) : outer_{current.counter, current.from, current.to} {
    const double span = current.to - current.from;
    const double a = std::clamp(from, 0.0, 1.0), b = std::clamp(to, a, 1.0);
    current.to = outer_.from + span * b;
    current.from = outer_.from + span * a;
}

ProgressStage::~ProgressStage() { current = Current{outer_.counter, outer_.from, outer_.to}; }

ProgressReport::ProgressReport() : named_{current.counter, current.from, current.to} {}

void ProgressReport::operator()(uint64_t done, uint64_t total) const {
    if (!named_.counter || total == 0) return;
    const double share = double(std::min(done, total)) / double(total);
    const double at = named_.from + (named_.to - named_.from) * share;
    const uint32_t value = uint32_t(std::clamp(at, 0.0, 1.0) * double(kProgressWhole));
    uint32_t seen = named_.counter->load(std::memory_order_relaxed);
    while (seen < value && !named_.counter->compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

}  // namespace orvane
