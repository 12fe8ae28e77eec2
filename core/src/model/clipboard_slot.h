#pragma once
// The program's own clipboard: one process-wide picture shared by every open document,
// behind its own lock. Copy and Cut replace it; Paste reads a copy (tiles shared). The
// application writes a picture copied from another program into it before a paste.
#include <optional>

#include "base/rect.h"
#include "pixels/tile_map.h"

namespace orvane {

// RGBA pixels in the coordinates they were copied from and the copied rectangle.
struct ClipboardImage {
    TileMap tiles;
    Rect rect;
};

// A copy of the picture; none while the slot is empty (as it is at start).
std::optional<ClipboardImage> clipboard_tiles();
// Replaces the picture.
void set_clipboard_tiles(ClipboardImage image);
// Empties the slot (Purge > Clipboard, and tests that need a fresh start).
void clear_clipboard_tiles();

}  // namespace orvane
