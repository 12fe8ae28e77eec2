#pragma once
// Whether a command id is one the program knows at all: action playback asks before it
// runs a recorded plain step, and stops at an id it does not know.
#include <string_view>

namespace orvane {

// True for an item of the command catalogue (available or not), an id of the operation
// or dialog-command registry, "layer_comps.new", or an id beginning with one of the
// families served without menu items of their own ("actions.", "crop.", "file.recent.",
// "filter.recent.", …; the prefix alone counts). The catalogue is built on every call.
bool is_catalogue_command(std::string_view id);

}  // namespace orvane
