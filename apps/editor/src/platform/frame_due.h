#pragma once
// The frame the window's loop was asked to draw later: the soonest ask, on the monotonic
// clock, and how long the loop may sleep before it. Sleeps are whole milliseconds rounded
// up, so the loop never wakes before the time asked for: a frame drawn a little early finds
// the work it was asked for (the ants' next step, the script's next entry) not yet due and
// asks again, one frame more for nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace orvane::platform {

class FrameDue {
public:
    // A frame `seconds` after `now` (at once for 0 or less); the soonest ask counts.
    void ask(double now, double seconds) {
        const double at = now + std::max(0.0, seconds);
        if (!at_ || at < *at_) at_ = at;
    }
    // The milliseconds the loop may sleep at `now`, at most `longest` without an ask; 0 once
    // the frame is due, and the ask is then forgotten.
    uint32_t wait_ms(double now, uint32_t longest) {
        if (!at_) return longest;
        if (now >= *at_) {
            at_.reset();
            return 0;
        }
        return uint32_t(std::min(double(longest), std::ceil((*at_ - now) * 1000.0)));
    }

private:
    std::optional<double> at_;
};

}  // namespace orvane::platform
