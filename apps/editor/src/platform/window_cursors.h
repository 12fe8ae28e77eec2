#pragma once
// The pointers the toolkit's own cursor list lacks: the open and closed hands (pictures
// of ours) and the crosshair (the system's). A frame asks for one while it draws, and the
// window shows it from the next frame on in place of the toolkit's cursor, until a frame
// asks for none.
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::platform {

enum class WindowCursor : uint8_t { None, OpenHand, ClosedHand, Crosshair };

// Asked for by the frame being drawn (the last ask of the frame wins).
void request_window_cursor(WindowCursor cursor);
// What the frame drawn last asked for, forgotten by the call so that the next frame asks
// afresh.
WindowCursor take_requested_window_cursor();
// What the frame being drawn has asked for so far.
WindowCursor requested_window_cursor();

// The 16 × 16 picture of a hand (OpenHand or ClosedHand; any other gives the open one),
// one text row per pixel row: 'X' outline, '.' fill, ' ' clear; its hot spot is the
// middle (8, 8).
const std::vector<std::string>& hand_cursor_picture(WindowCursor hand);

}  // namespace orvane::platform
