#pragma once
// What the program tells the user: message boxes waiting in order, and the status line.
#include <deque>
#include <string>

namespace orvane {

struct Messages {
    std::deque<std::string> alerts;
    std::string status;
};

}  // namespace orvane
