#pragma once
// The tool cursors the canvas paints itself: small vector glyphs (and tool icons) in a
// 24-point box placed by the kind's hot spot, drawn dark and wide, then white and thin,
// so they read on any picture. System cursors and the brush outline paint nothing here.
#include "canvas/cursor_kind.h"

struct ImDrawList;

namespace orvane {

// The point of the 24-point box that sits on the pointer.
ViewPoint custom_cursor_hot_spot(const CursorKind& kind);

void draw_custom_cursor(ImDrawList& painter, ViewPoint pointer, const CursorKind& kind);

}  // namespace orvane
