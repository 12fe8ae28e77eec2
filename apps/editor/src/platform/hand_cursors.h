#pragma once
// The open and closed hand pointers, which the toolkit's own cursor list lacks: a frame
// asks for one while it draws, and the window shows it from the next frame on in place of
// the toolkit's cursor, until a frame asks for none.
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::platform {

enum class HandCursor : uint8_t { None, Open, Closed };

// Asked for by the frame being drawn (the last ask of the frame wins).
void request_hand_cursor(HandCursor hand);
// What the frame drawn last asked for, forgotten by the call so that the next frame asks
// afresh.
HandCursor take_requested_hand_cursor();
// What the frame being drawn has asked for so far.
HandCursor requested_hand_cursor();

// The 16 × 16 picture of a hand, one text row per pixel row: 'X' outline, '.' fill,
// ' ' clear; its hot spot is the middle (8, 8).
const std::vector<std::string>& hand_cursor_picture(HandCursor hand);

}  // namespace orvane::platform
