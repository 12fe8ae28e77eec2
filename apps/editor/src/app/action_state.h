#pragma once
// Recorded actions: the one selected, whether recording, and the steps left to play.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "settings/settings.h"

namespace orvane {

// Playback runs at most this many steps in one frame, so a long or looping action
// never freezes the window.
inline constexpr size_t kPlaybackStepsPerFrame = 64;

struct ActionState {
    std::optional<size_t> selected_action;
    bool actions_recording = false;
    std::deque<ActionStep> playback_steps;
    // The status an action file's playback ends with ("Ran NAME"): the steps' own
    // statuses would otherwise stand last. Shown once the last step has run; dropped with
    // the playback when it stops early or another replaces it.
    std::string playback_ending_status;

    void stop_playback() {
        playback_steps.clear();
        playback_ending_status.clear();
    }
};

}  // namespace orvane
