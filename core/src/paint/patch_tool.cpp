/*
 * Blends each selected pixel of the active raster layer toward the pixel at (dx, dy) from it,
 * weighted by the selection mask. One constant colour offset, measured first by
 * ring_colour_offset, is added to the copied colours so that they match the surroundings of the
 * selection. Pixels are read from an unchanged copy of the layer and written to another, and the
 * session changes only in the final execute.
 */
#include "paint/patch_tool.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "model/active_raster_layer.h"
#include "model/undo_steps_pixels.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

using Offset = std::array<float, 3>;

float clamp_colour(float v) { return v > 0.f ? std::min(v, 1.f) : 0.f; }  // NaN → 0

// The pixel at (x, y) + (dx, dy); transparent beyond the 32-bit range.
Rgba read_shifted(const TileMap& tiles, int64_t x, int64_t y) {
    // The caller adds the offset in 64 bits, so a sum beyond the 32-bit range is caught here
    // instead of wrapping to a pixel on the far side.
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return Rgba{};
    return tiles.read_pixel(int32_t(x), int32_t(y));
}

// The mean colour difference between the ring around the selection (unselected pixels
// within two pixels of a selected one, on the axes) and the pixels at the offset from it,
// over the ring pixels opaque in both; zero without any.
Offset ring_colour_offset(const TileMap& tiles, const MaskTiles& selection, const Rect& b, int32_t dx, int32_t dy) {
    static constexpr int32_t kNeighbours[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    double dest[3] = {0, 0, 0}, src[3] = {0, 0, 0};
    uint64_t count = 0;
    // The bounds grow by two pixels on each side, the reach of kNeighbours. As bottom() is
    // exclusive, rows 10 to 19 are scanned as 8 to 21.
    for (int64_t y = int64_t(b.y) - 2; y <= b.bottom() + 1; ++y)
        for (int64_t x = int64_t(b.x) - 2; x <= b.right() + 1; ++x) {
            // A weight of 0.5 or less counts as outside here, yet patch_tool still patches any
            // weight above 0, so a soft-edge pixel can be both measured and patched.
            if (mask_value_at(selection, int32_t(x), int32_t(y)) > 0.5f) continue;
            bool ring = false;
            for (const auto& n : kNeighbours)
                if (mask_value_at(selection, int32_t(x + n[0]), int32_t(y + n[1])) > 0.5f) {
                    ring = true;
                    break;
                }
            if (!ring) continue;
            const Rgba d = tiles.read_pixel(int32_t(x), int32_t(y));
            const Rgba s = read_shifted(tiles, x + dx, y + dy);
            // A pixel is dropped from both sums together, so the two means cover the same
            // positions.
            if (!(d.a > 0.f) || !(s.a > 0.f)) continue;
            dest[0] += d.r, dest[1] += d.g, dest[2] += d.b;
            src[0] += s.r, src[1] += s.g, src[2] += s.b;
            ++count;
        }
    if (count == 0) return Offset{0.f, 0.f, 0.f};
    const double n = double(count);
    // Destination minus source: means of 0.6 and 0.5 give +0.1, which brightens the copied pixels.
    return Offset{float((dest[0] - src[0]) / n), float((dest[1] - src[1]) / n), float((dest[2] - src[2]) / n)};
}

}  // namespace

Status patch_tool(EditSession& session, int32_t dx, int32_t dy) {
    Result<LayerId> layer = active_raster_layer_id(session);
    ORVANE_TRY(layer);
    if (!session.document.selection) return CoreError::message("select the area to patch first");
    const MaskTiles selection = *session.document.selection;
    const Rect doc{0, 0, int32_t(session.document.width), int32_t(session.document.height)};
    const std::optional<Rect> bounds = mask_nonzero_bounds(selection, doc);
    if (!bounds) return CoreError::message("selection is empty");
    Result<const TileMap*> own = session.document.layer_tiles(*layer);
    ORVANE_TRY(own);
    const TileMap before = **own;

    const Offset offset = ring_colour_offset(before, selection, *bounds, dx, dy);
    TileMap patched = before;
    for (int64_t y = bounds->y; y < bounds->bottom(); ++y)
        for (int64_t x = bounds->x; x < bounds->right(); ++x) {
            const float w = mask_value_at(selection, int32_t(x), int32_t(y));
            if (!(w > 0.f)) continue;
            // Reading from before matters when the shifted area overlaps the selection: patched
            // would already hold blended pixels there.
            const Rgba s = read_shifted(before, x + dx, y + dy);
            if (!(s.a > 0.f)) continue;
            const Rgba d = before.read_pixel(int32_t(x), int32_t(y));
            const float taken = s.a * w;
            // With weight 0.5, destination 0.2, source 0.5 and offset 0.1, the colour becomes 0.2
            // + 0.5 · (0.6 − 0.2) = 0.4. Alpha takes the larger of the old value and source alpha
            // times weight, so patching never makes a pixel more transparent.
            const Rgba out{d.r + w * (clamp_colour(s.r + offset[0]) - d.r), d.g + w * (clamp_colour(s.g + offset[1]) - d.g),
                           d.b + w * (clamp_colour(s.b + offset[2]) - d.b), taken != taken ? d.a : std::max(d.a, taken)};
            patched.write_pixel(int32_t(x), int32_t(y), out);
        }
    return session.execute(std::make_unique<ReplaceLayerTiles>(*layer, std::move(patched), "Patch Tool"));
}

}  // namespace orvane
