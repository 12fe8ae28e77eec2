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
    std::vector<bool> tab_presses;           // Shift flag of each Tab press taken out of the input
    std::vector<bool> document_tab_switches; // Ctrl+Tab presses: true for the previous tab
};

}  // namespace orvane
