#pragma once
// An item shorter than the frames of its line, placed at the line's vertical centre
// (the options bar's row, whose frames are as tall as the row).
namespace orvane::ui {

// Begins a group whose item, `height` px tall, sits centred in a line of frames; the
// next item on the line still starts at the line's top. Query the item before the end.
void begin_centred_in_line(float height);
void end_centred_in_line();

}  // namespace orvane::ui
