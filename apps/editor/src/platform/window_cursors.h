#pragma once
// The pointers a frame names by shape: the system's wherever it has the shape (the
// crosshair, the busy pointers, the I-beam, the four resize arrows, move, no-entry and the
// pointing hand), pictures of ours where it has none (the open and closed hands, the
// shortcut arrow). A frame asks for one while it draws, and the window shows it from the
// next frame on in place of the toolkit's cursor, until a frame asks for none.
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::platform {

// Wait: busy, nothing can be done meanwhile; Progress: busy, the window still answers.
// The resize arrows: left-right, up-down, along the rising and along the falling diagonal.
enum class WindowCursor : uint8_t {
    None, OpenHand, ClosedHand, Crosshair, Wait, Progress, Alias, Text, ResizeHorizontal, ResizeVertical,
    ResizeNeSw, ResizeNwSe, Move, NotAllowed, PointingHand
};

// One of our own pointer pictures: one text row per pixel row, 'X' outline, '.' fill,
// ' ' clear, with its hot spot.
struct CursorPicture {
    std::vector<std::string> rows;
    int hot_x = 0;
    int hot_y = 0;
};

// Asked for by the frame being drawn (the last ask of the frame wins).
void request_window_cursor(WindowCursor cursor);
// What the frame drawn last asked for, forgotten by the call so that the next frame asks
// afresh.
WindowCursor take_requested_window_cursor();
// What the frame being drawn has asked for so far.
WindowCursor requested_window_cursor();

// The 16 × 16 picture of a pointer that is ours (the hands, whose hot spot is the middle
// (8, 8), and the shortcut arrow); none for the system's and for None.
const CursorPicture* own_cursor_picture(WindowCursor cursor);

}  // namespace orvane::platform
