/*
 * Changes a document's colour mode or profile by rewriting layer pixels and recording the new
 * state in the document information. A shared helper computes the new tiles, appends the
 * information step and commits them together, while its callers supply the pixel pass and say
 * whether adjustment layers take part. Lab only records its mode. The channel split runs its steps
 * one after another, each new layer being placed on the stack as it stands by then.
 */
#include "image/colour_mode_conversion.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "image/canvas_move.h"
#include "image/document_info_records.h"
#include "model/undo_steps.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

using LayerPass = std::function<TileMap(const TileMap&)>;

// One ReplaceLayerTiles per raster layer (adjustment layers skipped unless asked), then
// the information step, committed together; a lookup failure records nothing.
Status convert_every_raster_layer(EditSession& session, const LayerPass& pass, bool include_adjustments,
                                  const std::string& label, UndoCommandPtr info_step) {
    const Document& doc = session.document;
    std::vector<UndoCommandPtr> steps;
    // The loop only builds steps and leaves the document unchanged, so an early return on an error
    // has nothing to undo.
    for (const LayerId id : collect_raster_layer_ids(doc.layers)) {
        const Layer* layer = doc.find_layer(id);
        if (layer == nullptr) return CoreError::layer_not_found(id);
        auto tiles = doc.layer_tiles(id);
        ORVANE_TRY(tiles);
        // Tested after the tile lookup, so a failed lookup on an adjustment layer still ends the
        // conversion.
        if (!include_adjustments && layer->adjustment) continue;
        steps.push_back(std::make_unique<ReplaceLayerTiles>(id, pass(**tiles), label));
    }
    steps.push_back(std::move(info_step));
    return session.execute(std::make_unique<CompoundStep>(label, std::move(steps)));
}

}  // namespace

Status convert_to_grayscale_mode(EditSession& session) {
    return convert_every_raster_layer(
        session, [](const TileMap& t) { return grayscale_pixel_pass(t, nullptr); }, true, "Grayscale",
        make_set_color_mode_command(session, "Grayscale", "Grayscale"));
}

Status convert_to_cmyk_mode(EditSession& session) {
    return convert_every_raster_layer(
        session, [](const TileMap& t) { return cmyk_pixel_pass(t, nullptr); }, false, "CMYK Color",
        make_set_color_mode_command(session, "CMYK", "CMYK Color"));
}

Status convert_to_lab_mode(EditSession& session) {
    return session.execute(make_set_color_mode_command(session, "Lab", "Lab Color"));
}

Status convert_layers_to_profile(EditSession& session, const WorkingSpaceColourFn& convert,
                                 std::optional<std::string> destination_name) {
    // The step takes a whole information map, so the change is made on a copy that carries the
    // other records along.
    DocumentInfo info = session.document.info;
    if (destination_name)
        info["profile"] = std::move(*destination_name);
    else
        info.erase("profile");
    return convert_every_raster_layer(
        session, [&convert](const TileMap& t) { return convert_profile_pixel_pass(t, nullptr, convert); }, false,
        "Convert to Profile", std::make_unique<DocInfoStep>("Convert to Profile", std::move(info)));
}

Status split_flattened_into_channels(EditSession& session) {
    if (session.document.layers.empty()) return CoreError::message("empty document");
    const LayerId flat_id = session.document.layers.front().id;
    auto tiles = session.document.layer_tiles(flat_id);
    ORVANE_TRY(tiles);
    // A copy, because `tiles` refers to the document's own data, which the steps below change.
    const TileMap flat = **tiles;
    constexpr std::array<const char*, 3> kNames = {"Red", "Green", "Blue"};
    for (uint32_t c = 0; c < 3; ++c) {
        Layer layer = session.document.new_raster_layer(kNames[c]);
        layer.content = multichannel_pixel_pass(flat, nullptr, c);
        // Linear Dodge adds a layer to what lies beneath, so an opaque pixel (0.2, 0.5, 0.7) is
        // rebuilt as (0.2, 0, 0) + (0, 0.5, 0) + (0, 0, 0.7). Red stays Normal and so covers the
        // flattened layer instead of adding to it.
        if (c > 0) layer.props.blend_mode = BlendMode::LinearDodge;
        // Counted afresh each time round, since the layer just added has raised the size.
        const LayerPlace top{std::nullopt, session.document.layers.size()};
        ORVANE_TRY(session.execute(
            std::make_unique<AddLayer>(std::string("Add ") + kNames[c], top, std::move(layer))));
    }
    // The flattened layer goes only after all three channels are in, so a failure while adding
    // leaves it in the stack.
    ORVANE_TRY(session.execute(std::make_unique<RemoveLayer>(flat_id)));
    return session.execute(make_set_color_mode_command(session, "Multichannel", "Multichannel"));
}

}  // namespace orvane
