#pragma once
// The pointers the toolkit's own cursor list lacks: the open and closed hands and the
// shortcut arrow (pictures of ours), the crosshair and the busy pointers (the system's). A
// frame asks for one while it draws, and the window shows it from the next frame on in
// place of the toolkit's cursor, until a frame asks for none.
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::platform {

// Wait: busy, nothing can be done meanwhile; Progress: busy, the window still answers.
enum class WindowCursor : uint8_t { None, OpenHand, ClosedHand, Crosshair, Wait, Progress, Alias };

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
