#pragma once
// The frame's timing: the slow-frame line of the run log and the recent frame times.
#include <string>
#include <vector>

#include "app/app.h"

namespace orvane {

// True when ORVANE_FRAME_LOG is present (also empty); read once.
bool frame_log_enabled();
// "frame {ms} ms (drag {}, preview {}): name ms, …" with phases of at least 1 ms.
std::string format_slow_frame_line(float frame_ms, bool drag, bool preview, const std::vector<PhaseTime>& phases);
// Keeps frames of 2 ms or more, at most 64, oldest first.
void record_frame_time(std::vector<float>& frame_ms, float ms);
// One timed frame body.
void run_frame_timed(App& app, platform::ShellHost* gui);

}  // namespace orvane
