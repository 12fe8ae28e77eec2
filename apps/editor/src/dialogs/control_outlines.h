#pragma once
// The outlines of a dialog's standard controls by state: the toolkit draws every control's
// outline in the one border colour (the dialog look's rest colour); around the body the
// frame records the items the toolkit adds and then turns the outline of the hovered
// control and that of the text field holding the keyboard into their own colours.

#include <cstddef>

namespace orvane {

class ControlOutlines {
public:
    // Starts recording the items added from here on.
    ControlOutlines();
    // Recolours the outlines of the items added since, and stops recording.
    ~ControlOutlines();
    ControlOutlines(const ControlOutlines&) = delete;
    ControlOutlines& operator=(const ControlOutlines&) = delete;

private:
    bool was_recording_ = false;
    size_t first_ = 0;
};

}  // namespace orvane
