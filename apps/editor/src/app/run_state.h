#pragma once
// The run itself: the settings and whether they may be written, the way the run ends,
// and the frame timing.
#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace orvane {

struct PhaseTime {
    const char* name;
    float ms;
};

struct RunState {
    Settings settings;
    bool settings_frozen = false;  // windowless: settings are never written
    bool quit_pending = false;
    bool quit_confirmed = false;
    std::optional<bool> session_end;  // last answer to the session's end: true allowed
    std::optional<std::string> after_update;
    // The window's maximised state, copied from the window at the start of each frame
    // (the caption's middle button reads Maximize or Restore Down by it).
    bool window_maximised = true;
    // A frame wanted once this many seconds have passed (the soonest asked this frame; an
    // animation's next step, work finishing off the frame), taken by the frame loop.
    std::optional<double> frame_after;
};

struct FrameTiming {
    std::vector<PhaseTime> phase_times;
    std::vector<float> frame_ms;
};

}  // namespace orvane
