#pragma once
// Liquify: an interactive warp of the active raster layer. While the window is open the
// editing session keeps a LiquifySession (the layer's pixels as they were, a displacement
// and a freeze value per canvas pixel); each brush step edits the displacement or the
// freeze mask under a round brush and re-renders the brushed box from the kept pixels, so
// the layer always shows the current result. Commit turns it into one "Liquify" step or
// puts the kept pixels back.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/layer_id.h"
#include "base/zeroed_buffer.h"
#include "base/rect.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "pixels/tile_map.h"

namespace orvane {

struct LiquifySession {
    // (dx, dy) per region pixel, row by row: pixel (x, y) shows the kept source at
    // (x + 0.5 + dx, y + 0.5 + dy).
    ZeroedVector<float> displacement;
    // 0 … 1 per region pixel, row by row; 1 protects the pixel from warping.
    ZeroedVector<float> freeze_mask;
    TileMap source_tiles;  // shares its tiles with the layer's history
    LayerId layer_id;
    Rect region;  // (0, 0, document width, document height)
};

// The brush modes, in the order of the window's tools; every value from Thaw up thaws.
enum class LiquifyMode : uint8_t {
    ForwardWarp = 0,
    Reconstruct = 1,
    TwirlClockwise = 2,
    Pucker = 3,
    Bloat = 4,
    FreezeMask = 5,
    ThawMask = 6,
};

// How set_freeze_mask rewrites the whole mask; any other value inverts.
enum class FreezeMaskFill : uint8_t { Clear = 0, All = 1, Invert = 2 };

// The freeze mask as 8-bit values over its region.
struct FreezeMaskBytes {
    Rect region;
    std::vector<uint8_t> bytes;
};

struct Liquify {
    // Starts a session on the active layer. A session already running is cancelled first
    // (its kept pixels go back). "no active layer", "the target layer is a group" or "the
    // area is too large to process" change nothing.
    static Status begin(EditSession& session);
    // One brush step (mode as LiquifyMode, any byte from 6 up thaws); radius below 1 acts
    // as 1, strength is held to 0.05 … 1. Returns the box it worked on, empty when the
    // brush misses the canvas; "no liquify in progress" without a session.
    static Result<Rect> apply_brush(EditSession& session, uint8_t mode, float x, float y, float dx, float dy,
                                    float radius, float strength);
    // Ends the session: apply records one "Liquify" step holding the warped pixels,
    // cancel puts the kept pixels back. Without a session it does nothing.
    static Status commit(EditSession& session, bool apply);
    // Clears (0), fills (1) or inverts (any other mode) the freeze mask.
    static Status set_freeze_mask(EditSession& session, uint8_t mode);
    // round(v × 255) per pixel; none without a session or when no value is above 0.
    static std::optional<FreezeMaskBytes> freeze_mask_bytes(const EditSession& session);
    // "Forward Warp Tool (W)" … "Thaw Mask Tool (D)".
    static std::string_view tool_label(uint8_t mode);
};

}  // namespace orvane
