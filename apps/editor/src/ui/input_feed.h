#pragma once
// The frame's own event list and the toolkit's input state: scripted events handed
// to ImGuiIO, and the window's key presses read back as events for the keyboard phase.
#include <bitset>
#include <cfloat>
#include <vector>

#include "ui/input_events.h"

namespace orvane::ui {

// Maps ImGui's widget keys onto our key indices (the window backend's own indices).
void map_widget_keys();
// Sets the held modifiers and applies pointer, button, key and text events in order.
void feed_events(const FrameBatch& events, const ModifierSet& held);
// The key presses of this frame as the toolkit saw them (repeats included), with the
// modifiers held; keys in `skip` (pressed by scripted events) are left out.
FrameBatch key_presses_from_toolkit(const std::bitset<512>& skip);
// The modifiers the toolkit reports as held.
ModifierSet toolkit_modifiers();

// The pointer as the toolkit's input holds it: position (none yet: far off every
// window) and the three buttons.
struct PointerInput {
    Point2f pos{-FLT_MAX, -FLT_MAX};
    bool primary = false;
    bool secondary = false;
    bool middle = false;
};
PointerInput toolkit_pointer();
// Puts a pointer into the toolkit's input in place of the window's.
void set_toolkit_pointer(const PointerInput& pointer);
// The positions the pointer's events of a frame passed through before the last one
// (where the toolkit holds it now), in order: a drag's path between two frames.
std::vector<Point2f> pointer_trail(const FrameBatch& events);

}  // namespace orvane::ui
