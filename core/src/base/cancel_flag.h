#pragma once
// Stopping long pixel work whose result nobody will use (a preview of values a newer one
// replaced). The thread that starts the work raises no flag itself: it names one for what
// it calls, and the walks that check it skip their remaining bands once it is raised,
// leaving what those bands would have written as it was. Work that checks no flag simply
// runs to its end, so a flag only ever shortens work whose result is dropped. A flag is
// never lowered while the work runs: finding it raised after a pass is how work learns
// that the pass may have skipped bands (it then ends with CoreError::stopped()):
//     std::atomic<bool> stop{false};
//     CancelScope scope(stop);  // on the thread that calls the work
//     blur_buffer_by_radius(...);  // returns early once another thread sets `stop`
#include <atomic>

namespace orvane {

class CancelScope {
public:
    explicit CancelScope(const std::atomic<bool>& flag);
    ~CancelScope();
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

private:
    const std::atomic<bool>* outer_;
};

// The flag named for work called on this thread, read once where a walk begins and then
// checked from any pool thread by its bands: false while no flag is named or it is down.
class CancelCheck {
public:
    CancelCheck();
    bool operator()() const { return flag_ && flag_->load(std::memory_order_relaxed); }
    // The flag itself (null when none is named), for naming it again on a pool thread.
    const std::atomic<bool>* flag() const { return flag_; }

private:
    const std::atomic<bool>* flag_;
};

// Whether the flag named for work called on this thread is raised now.
inline bool stop_raised() { return CancelCheck()(); }

}  // namespace orvane
