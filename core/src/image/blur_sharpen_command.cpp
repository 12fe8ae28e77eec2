/*
 * Runs one of four filters, looked up by id in a constant table, on the active layer. A run
 * records itself as the last filter, resolves the layer, filters a copy of its tiles, executes the
 * replacement as one step and then stores the old tiles for fading. Each stage returns its error
 * at once, so a later one runs only if those before it succeeded.
 */
#include "image/blur_sharpen_command.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "model/active_raster_layer.h"
#include "model/fade_record.h"
#include "model/undo_steps_pixels.h"
#include "pixels/blur/blur_filters.h"
#include "pixels/blur/sharpen_filters.h"

namespace orvane {
namespace {

using FilterFn = Result<TileMap> (*)(const TileMap& tiles, float value1, float value2, const MaskTiles* selection);

// The id is what callers pass, the label names the undo step and the fade record. The run member
// is a plain function pointer, so a row's lambda can't capture anything; filters with one value
// ignore the second.
struct BlurSharpenFilter {
    std::string_view id;
    std::string_view label;
    FilterFn run;
};

// The commands run without an edge fill (no clamp rectangle).
constexpr std::array<BlurSharpenFilter, 4> kFilters{{
    {"filter.blur.box", "Box Blur",
     [](const TileMap& t, float radius, float, const MaskTiles* sel) { return box_blur_tiles(t, radius, sel); }},
    {"filter.blur.gaussian", "Gaussian Blur",
     [](const TileMap& t, float radius, float, const MaskTiles* sel) {
         return gaussian_blur_tiles(t, radius, sel, std::nullopt);
     }},
    {"filter.other.high_pass", "High Pass",
     [](const TileMap& t, float radius, float, const MaskTiles* sel) {
         return high_pass_tiles(t, radius, sel, std::nullopt);
     }},
    {"filter.sharpen.unsharp_mask", "Unsharp Mask",
     [](const TileMap& t, float radius, float amount, const MaskTiles* sel) {
         return unsharp_mask_tiles(t, radius, amount, 0.f, sel, std::nullopt);
     }},
}};

// The result points into the constant table and stays valid for the whole run; null means an
// unknown id.
const BlurSharpenFilter* find_filter(std::string_view id) {
    for (const BlurSharpenFilter& f : kFilters)
        if (f.id == id) return &f;
    return nullptr;
}

}  // namespace

Status run_blur_sharpen_command(EditSession& session, std::string_view id, float value1, float value2) {
    const BlurSharpenFilter* filter = find_filter(id);
    if (!filter) return CoreError::message("unknown filter " + std::string(id));
    session.last_quick_filter = QuickFilterRecord{std::string(id), value1, value2};

    auto layer = active_raster_layer_id(session);
    ORVANE_TRY(layer);
    auto tiles = session.document.layer_tiles(*layer);
    ORVANE_TRY(tiles);
    // Held by value because the step below replaces the layer's tiles, while the fade record still
    // needs the pixels from before it.
    const TileMap before = **tiles;
    const MaskTiles* selection = session.document.selection ? &*session.document.selection : nullptr;
    auto after = filter->run(before, value1, value2, selection);
    ORVANE_TRY(after);
    const std::string label(filter->label);
    ORVANE_TRY(session.execute(std::make_unique<ReplaceLayerTiles>(*layer, std::move(*after), label)));
    // Comes after the step has succeeded, so a failed run does not replace the fade source.
    remember_fade_source(session, *layer, before, label);
    return {};
}

}  // namespace orvane
