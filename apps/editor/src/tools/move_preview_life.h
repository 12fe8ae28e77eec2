#pragma once
// The live preview of a large layer move: started when a move drag begins (the layer
// rendered once into a texture and hidden from the composite), ended at the release,
// before any command, and by the frame once no move drag is pending.
#include <cstddef>
#include <cstdint>

namespace orvane {

class App;

// Moved areas from this many pixels get a preview.
inline constexpr int64_t kMovePreviewMinPixels = 2'000'000;
// The longest side of the preview texture.
inline constexpr uint32_t kMovePreviewMaxSide = 4096;

// Ends a running preview, then starts one for the move just begun on the view when the
// move qualifies (one plain, visible, top-most shown layer of at least two million
// pixels, no selection, the composite shown) and ORVANE_NO_MOVE_PREVIEW is not set.
void start_move_preview(App& app, size_t view_index);

// Shows the previewed layer again in its own document (whichever view is active) and
// frees the texture; nothing without a preview.
void end_move_preview(App& app);

}  // namespace orvane
