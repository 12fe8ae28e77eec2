#pragma once
// Edit > Fade: the last pixel command's result blended back over the pixels from before
// it, at an opacity and in a blend mode, as one step "Fade " + the command's label. The
// record it reads is model/fade_record.h's, valid while that command's step is still the
// newest in the history (an undo, redo or later commit ends it).
#include "base/core_error.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/param_map.h"
#include "pixels/blend/blend_mode.h"
#include "pixels/tile_map.h"

namespace orvane {

// "nothing to fade".
CoreError nothing_to_fade_error();

// Whether Fade can run now (the menu's availability of "edit.fade").
bool can_fade(const EditSession& session);

// The pixels from before the faded command while the record is valid (not a copy), else
// null. The Fade dialog's preview blends over them.
const TileMap* fade_source_pixels(const EditSession& session);

// The opacity (parameter "opacity" in percent, default 100, as 0 … 1) and the blend mode
// (parameter "mode", an index of the blend-mode list, default Normal) of a Fade.
struct FadeSettings {
    float opacity = 1.f;
    BlendMode mode = BlendMode::Normal;
};
FadeSettings read_fade_settings(const ParamMap& params);

// The record's layer as it is now (the command's result) blended onto the record's
// pixels, the opacity clamped to 0 … 1 in whole 1/255 steps. The record is used up
// whatever happens; Fade leaves none, so a Fade cannot be faded. "nothing to fade",
// LayerNotFound, IsGroup or the step's error.
Status fade_last_operation(EditSession& session, float opacity, BlendMode mode);
// Its pixels: `now` blended onto the record's `source` (a NaN opacity counts as 0).
TileMap fade_blend(const TileMap& source, const TileMap& now, float opacity, BlendMode mode);

// The dialog-command row of "edit.fade" (start_core registers it).
void register_fade_command();

}  // namespace orvane
