#pragma once
// The frame's timing: the slow-frame line of the run log and the recent frame times.
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/system.h"

namespace orvane {

// True when ORVANE_FRAME_LOG is present (also empty); read once.
bool frame_log_enabled();
// The frame time above which a frame is logged: ORVANE_FRAME_LOG_MS when it is a number of
// milliseconds of zero or more, else 20 (read once; `slow_frame_ms` reads a given setting).
float frame_log_slow_ms();
float slow_frame_ms(const std::optional<std::string>& setting);
// Runs f and, while the frame log is on, appends its time to the frame's phase times.
template <class F>
void timed_phase(App& app, const char* name, F&& f) {
    if (!frame_log_enabled()) {
        f();
        return;
    }
    const double t0 = platform::monotonic_seconds();
    f();
    app.timing.phase_times.push_back({name, static_cast<float>((platform::monotonic_seconds() - t0) * 1000.0)});
}
// "frame {ms} ms (drag {}, preview {}): name ms, …" with phases of at least 1 ms.
std::string format_slow_frame_line(float frame_ms, bool drag, bool preview, const std::vector<PhaseTime>& phases);
// Keeps frames of 2 ms or more, at most 64, oldest first.
void record_frame_time(std::vector<float>& frame_ms, float ms);
// One timed frame body.
void run_frame_timed(App& app, platform::ShellHost* gui);

}  // namespace orvane
