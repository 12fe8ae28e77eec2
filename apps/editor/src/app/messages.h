#pragma once
// What the program tells the user: message boxes waiting in order, and the status line.
#include <deque>
#include <string>

namespace orvane {

struct Messages {
    std::deque<std::string> alerts;
    // The first alert was on screen in an earlier frame (its box then takes Enter and Escape).
    bool front_alert_shown = false;
    std::string status;
};

}  // namespace orvane
