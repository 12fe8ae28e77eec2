#pragma once
// Bitmap, Duotone and Indexed Color on an image already flattened to one layer (the
// caller flattens and merges the two steps): each rewrites the bottom root layer as one
// step. "empty document" without a root layer. Bitmap and Indexed scan the canvas row by
// row from the top, each row from the left, diffusing error into the next pixel and the
// row below; only two rows of error are held and the result tiles are written as the
// scan passes, so the working memory stays a few rows whatever the canvas size.
#include <cstdint>

#include "base/result.h"
#include "model/edit_session.h"
#include "pixels/rgb.h"

namespace orvane {

// Method 0 threshold (white when luma ≥ level / 255), 1 the 4 × 4 pattern, any other
// value Floyd–Steinberg diffusion at 0.5. "Bitmap"; opaque black and white.
Status convert_flattened_to_bitmap(EditSession& session, uint32_t method, float threshold_level);

// The ink pair of the dialog's option (0 and any index above 4: Black + Sepia; 4 the
// session's foreground and background).
struct DuotoneInks {
    Rgb dark;
    Rgb light;
};
DuotoneInks duotone_inks(const EditSession& session, uint32_t index);
// "Duotone" with the contrast in −100 … 100.
Status convert_flattened_to_duotone(EditSession& session, uint32_t inks, float contrast);

// Palette kind 1 Uniform, 2 Web, any other Local (Adaptive) median cut of at most
// min(max(colors, 2), 256) colours; optional diffusion. "Indexed Color"; opaque.
Status convert_flattened_to_indexed(EditSession& session, uint32_t palette_kind, uint32_t colors, bool dither);

}  // namespace orvane
