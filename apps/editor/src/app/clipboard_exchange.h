#pragma once
// The clipboard steps around the core's commands: before Paste, a picture another
// program copied replaces the core's clipboard picture; after Copy, Cut and Copy Merged,
// the core's picture is published as the program's own copy. Windowless runs serve the
// simulated clipboard; every other run the system's (image/png on the X11 CLIPBOARD).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/clipboard.h"
#include "base/result.h"
#include "model/clipboard_slot.h"

namespace orvane {

// The outside picture, when it is newer than the program's own last copy, becomes the
// core's clipboard picture at the origin.
void take_outside_picture_for_paste(ClipboardState& clipboard);
// Records the core's picture as the program's own last copy: the simulated clipboard
// keeps its width and height, the system clipboard gets it from a one-shot thread.
void publish_clipboard(ClipboardState& clipboard);

// The picture another program holds on the clipboard; none when the clipboard still
// holds the program's own last copy or a picture already taken (or a write of the copy is
// under way), or holds no picture this program reads. A picture taken is marked as held,
// so the next paste of the same content reads nothing; one whose alpha bytes are all 0
// comes back opaque. The system clipboard's reads are logged in run.log.
std::optional<ClipboardPicture> read_clipboard_for_paste(ClipboardState& clipboard);
// The one-shot thread's body for write number `write`: puts the picture on the system
// clipboard as PNG, logs the result in run.log, then stores the clipboard's change count
// in the cell (also when the write failed, so that Paste keeps to the program's own
// copy). A newer write started meanwhile wins: this one then changes nothing.
void write_clipboard_image_thread(ClipboardImage image, std::shared_ptr<SystemClipboardCell> cell, uint64_t write);

// The picture's copied rectangle as 8-bit straight RGBA in a PNG. Fails with "the area
// is too large to process" past the dense-buffer limit.
Result<std::vector<uint8_t>> clipboard_image_png(const ClipboardImage& image);
// PNG bytes as 8-bit RGBA through the PNG reader and its limits; its error for bytes it refuses.
Result<ClipboardPicture> clipboard_picture_from_png(std::span<const uint8_t> png);

}  // namespace orvane
