/*
 * Turns a selection, the canvas or a layer's alpha into a coverage mask and paints one colour
 * through it. Fill uses the mask as it is, while stroke first derives a band from a grown and a
 * shrunk copy. Both end in the same commit helper, which builds a new tile map and hands it to the
 * session as an undo step, so nothing in the layer changes before that point. The remaining
 * functions translate dialog values into modes and fractions.
 */
#include "paint/fill_and_stroke.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/numeric.h"
#include "model/active_raster_layer.h"
#include "model/undo_steps_pixels.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"
#include "selection/selection_modifiers.h"

namespace orvane {
namespace {

Rect canvas_of(const EditSession& session) {
    return {0, 0, int32_t(session.document.width), int32_t(session.document.height)};
}

// The layer's pixels painted through `coverage`, committed as one step named `label`.
Status commit_fill(EditSession& session, LayerId id, const MaskTiles& coverage, const Rgb& color, float opacity,
                   FillMode mode, bool preserve_transparency, const std::string& label) {
    auto tiles = session.document.layer_tiles(id);
    ORVANE_TRY(tiles);
    TileMap after = fill_raster_through_mask(**tiles, coverage, color, opacity, mode, preserve_transparency);
    return session.execute(std::make_unique<ReplaceLayerTiles>(id, std::move(after), label));
}

// The layer's alpha over the canvas as a mask, tile by tile.
MaskTiles alpha_mask(const TileMap& tiles, const Rect& canvas) {
    // A mask tile is created when at least one canvas pixel in it has alpha above 0.
    // stroke_selection relies on this: a layer whose tiles are fully transparent, or lie off the
    // canvas, gives an empty mask.
    MaskTiles mask;
    for (const TileCoord& c : tiles.sorted_coords()) {
        const float* src = tiles.tile(c.tx, c.ty);
        const Rect tile_rect{c.tx * kTileSize, c.ty * kTileSize, kTileSize, kTileSize};
        const Rect part = Rect::intersection(tile_rect, canvas);
        if (part.empty()) continue;
        bool any = false;
        // The inner break leaves just the current row, so the outer loop tests the flag as well.
        for (int32_t y = part.y; y < part.y + part.height && !any; ++y)
            for (int32_t x = part.x; x < part.x + part.width; ++x)
                if (src[(size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))) * 4 + 3] > 0.f) {
                    any = true;
                    break;
                }
        if (!any) continue;
        float* dst = mask.tile_mut(c.tx, c.ty);
        for (int32_t y = part.y; y < part.y + part.height; ++y)
            for (int32_t x = part.x; x < part.x + part.width; ++x) {
                const size_t i = size_t(in_tile(y)) * kTileSize + size_t(in_tile(x));
                dst[i] = src[i * 4 + 3];
            }
    }
    return mask;
}

}  // namespace

FillMode fill_mode_from_list_index(int32_t index) {
    if (index == 0) return 0;
    // Entries from 1 on sit one below their mode value: index 1 gives 2 and index 26 gives 27.
    if (index >= 1 && index <= 26) return FillMode(index + 1);
    if (index == 27) return kFillBehind;
    if (index == 28) return kFillClear;
    return 0;
}

Status fill_selection_with_color(EditSession& session, const Rgb& color, float opacity, FillMode mode,
                                 bool preserve_transparency, const std::string& label) {
    auto id = active_raster_layer_id(session);
    ORVANE_TRY(id);
    const MaskTiles coverage =
        session.document.selection ? *session.document.selection : mask_from_rect(canvas_of(session));
    return commit_fill(session, *id, coverage, color, opacity, mode, preserve_transparency, label);
}

Status stroke_selection(EditSession& session, float width, int32_t location, float opacity, FillMode mode,
                        bool preserve_transparency) {
    // A failed lookup is not returned here, because the lock test needs a valid id and the error
    // is raised further down on both paths.
    auto id = active_raster_layer_id(session);
    if (id)
        if (const Layer* layer = session.document.find_layer(*id); layer->props.locked || layer->props.lock_pixels)
            return CoreError::message("layer is locked");
    const Rect canvas = canvas_of(session);
    // Computed early but tested after the layer checks, so a missing, unsuitable or empty layer is
    // reported before an oversized canvas.
    const auto floats = dense_buffer_floats(canvas, 1);
    MaskTiles base;
    if (session.document.selection) {
        base = *session.document.selection;
    } else {
        ORVANE_TRY(id);
        const Layer* layer = session.document.find_layer(*id);
        if (layer->text || layer->adjustment || layer->smart)
            return CoreError::message("the layer must be rasterized before it is stroked");
        base = alpha_mask(*layer->tiles(), canvas);
        if (base.empty()) return CoreError::message("the layer is empty");
    }
    ORVANE_TRY(id);
    if (!floats) return CoreError::message("the area is too large to process");

    // A width that rounds to 0 or below still strokes one pixel.
    const int32_t r = std::max(round_to_i32(width), 1);
    auto grown = [&](int32_t by) { return grow_or_shrink_mask(base, canvas, by, true, false); };
    auto shrunk = [&](int32_t by) { return grow_or_shrink_mask(base, canvas, by, false, false); };
    // Both sides start as the unchanged base; each location then moves the side or sides it needs.
    // Inside keeps the outer edge, Outside keeps the inner one.
    Result<MaskTiles> outer = base, inner = base;
    if (location == 0) {
        inner = shrunk(r);
    } else if (location == 2) {
        outer = grown(r);
    } else {
        // Integer halving leaves the larger part inside: width 5 grows by 2 and shrinks by 3, and
        // width 1 grows by nothing and shrinks by 1.
        const int32_t h = r / 2;
        if (r > 1) outer = grown(h);
        if (r - h > 0) inner = shrunk(r - h);
    }
    ORVANE_TRY(outer);
    ORVANE_TRY(inner);
    UnsetFloats band = mask_read_rect(*outer, canvas);
    const UnsetFloats in = mask_read_rect(*inner, canvas);
    // The band is the outer mask minus the inner one, taken as the smaller of the outer coverage
    // and 1 minus the inner. With outer 1 and inner 0.25 a pixel gets 0.75, so soft edges stay
    // soft.
    for (size_t i = 0; i < std::min(band.size(), in.size()); ++i) {
        const float keep = 1.f - in[i];
        if (!std::isnan(keep)) band[i] = std::min(band[i], keep);
    }
    const Rgb fg = session.foreground;
    return commit_fill(session, *id, mask_from_buffer(canvas, band), fg, opacity, mode, preserve_transparency,
                       "Stroke");
}

std::pair<BlendMode, float> read_opacity_and_mode(const ParamMap& params) {
    float opacity = 1.f;
    if (const auto it = params.find("opacity"); it != params.end()) opacity = std::clamp(it->second / 100.f, 0.f, 1.f);
    BlendMode mode = BlendMode::Normal;
    if (const auto it = params.find("mode"); it != params.end()) {
        const int32_t index = to_i32(it->second);
        // Indices 27 and 28 are Behind and Clear, which have no place in a BlendMode, so they
        // leave Normal in force like other out-of-range values.
        if (index >= 0 && index <= 26) mode = BlendMode(fill_mode_from_list_index(index));
    }
    return {mode, opacity};
}

float opacity_from_percent(float percent) {
    // 50 percent becomes 127.5, rounds to 128 and returns 128/255, slightly above one half. Values
    // outside 0 to 100 are clamped first.
    return float(std::lround(std::clamp(percent, 0.f, 100.f) * 255.f / 100.f)) / 255.f;
}

}  // namespace orvane
