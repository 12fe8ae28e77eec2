#pragma once
// This frame's input and the commands waiting for the dispatcher.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/input_events.h"

namespace orvane {

struct InputQueue {
    std::vector<std::string> pending_commands;
    std::vector<std::string> startup_actions;
    uint8_t startup_frames = 0;
    std::vector<std::string> dropped_files;  // this frame's drops, from the window
    FrameBatch frame_events;                 // this frame's input events (keys read them)
    // Where the pointer passed this frame before where it is now: a drag's path between
    // two frames, for the tools that follow every point of it.
    std::vector<Point2f> pointer_trail;
    std::vector<bool> tab_presses;           // Shift flag of each Tab press taken out of the input
    std::vector<bool> document_tab_switches; // Ctrl+Tab presses: true for the previous tab
};

}  // namespace orvane
