#pragma once
// The outlines of a dialog's standard controls by state: the dialog look's outline colours
// (at rest, pressed and open alike, lighter under the pointer, the selection blue around
// the text field holding the keyboard) over the house's foregrounds by state, for every
// item added while this lives (see ui/control_states).
#include "ui/control_states.h"

#include <cstddef>

namespace orvane {

class ControlOutlines {
public:
    ControlOutlines();
    ~ControlOutlines() = default;
    ControlOutlines(const ControlOutlines&) = delete;
    ControlOutlines& operator=(const ControlOutlines&) = delete;

private:
    ui::ControlStates states_;
};

}  // namespace orvane
