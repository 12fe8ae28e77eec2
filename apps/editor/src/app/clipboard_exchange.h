#pragma once
// The clipboard steps around the core's commands: before Paste, a picture another
// program copied replaces the core's clipboard picture; after Copy, Cut and Copy Merged,
// the core's picture is published as the program's own copy. Only the simulated
// clipboard of windowless runs is served here; the system clipboard keeps its own path.
#include "app/clipboard.h"

namespace orvane {

// The outside picture, when it is newer than the program's own last copy, becomes the
// core's clipboard picture at the origin.
void take_outside_picture_for_paste(ClipboardState& clipboard);
// Records the core's picture (its width and height) as the program's own last copy.
void publish_clipboard(ClipboardState& clipboard);

}  // namespace orvane
