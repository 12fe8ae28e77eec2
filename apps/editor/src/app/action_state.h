#pragma once
// Recorded actions: the one selected, whether recording, and the steps left to play.
#include <cstddef>
#include <deque>
#include <optional>

#include "settings/settings.h"

namespace orvane {

// Playback runs at most this many steps in one frame, so a long or looping action
// never freezes the window.
inline constexpr size_t kPlaybackStepsPerFrame = 64;

struct ActionState {
    std::optional<size_t> selected_action;
    bool actions_recording = false;
    std::deque<ActionStep> playback_steps;
};

}  // namespace orvane
