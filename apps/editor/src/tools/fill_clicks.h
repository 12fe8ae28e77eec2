#pragma once
// The clicks that read colours: the Paint Bucket, the Magic Wand, the Magic Eraser and
// the Eyedropper, at the whole pixel under the click.
#include <cstdint>

#include "base/result.h"
#include "canvas/tool_drag.h"

namespace orvane {

class App;
struct DocView;
class EditSession;

// The whole pixel a click lands on (floor, saturating, NaN → 0).
struct ClickPixel {
    int32_t x = 0, y = 0;
};
ClickPixel click_pixel(ViewPoint at);

// Fills the region of similar colour around the pixel (within the selection when there
// is one) with the foreground colour as one "Paint Bucket"; the selection is the same
// afterwards. Nothing without an active layer or outside the document. On a picture too
// large for a frame the fill is worked out beside the frames (app/selection_work.h) and
// the step follows when it is done.
Status paint_bucket_click(App& app, DocView& view, EditSession& session, ClickPixel at);

// Selects the region of similar colour around the pixel by the modifiers' mode, in the
// active layer or, with Sample All Layers or no active layer, in the composite. On a
// picture too large for a frame the region is worked out beside the frames
// (app/selection_work.h) and the selection follows when it is done.
Status magic_wand_click(App& app, DocView& view, EditSession& session, ClickPixel at, ModifierFlags mods);

// The Magic Eraser's click (paint/magic_eraser.h); on a picture too large for a frame the
// erased pixels are worked out beside the frames, as the Paint Bucket's fill.
Status magic_eraser_click(App& app, DocView& view, EditSession& session, ClickPixel at);

// The composite's colour at the pixel becomes the foreground (the background with Alt);
// a transparent pixel changes nothing.
void eyedropper_click(App& app, const EditSession& session, ClickPixel at, ModifierFlags mods);

}  // namespace orvane
