/*
 * Resolves the active layer, runs the operation over its tiles and hands the result to the session
 * as one undo step; any failure returns before a step exists.
 */
#include "commands/operation_door.h"

#include <memory>
#include <string>

#include "model/edit_session.h"
#include "model/undo_steps_pixels.h"
#include "ops/apply_op.h"
#include "ops/op_registry.h"

namespace orvane {
namespace {

std::string step_title(std::string_view id) {
    std::string title = op_title(id);
    // The first tail is the UTF-8 form of "…", three bytes long, so the byte count removes it
    // whole.
    for (std::string_view tail : {std::string_view("\xE2\x80\xA6"), std::string_view("...")})
        if (title.ends_with(tail)) title.erase(title.size() - tail.size());
    return title;
}

}  // namespace

Status run_operation_on_active_layer(EditSession& session, std::string_view id, const ParamMap& params) {
    const Document& doc = session.document;
    if (!session.active_layer || !doc.find_layer(*session.active_layer)) return CoreError::message("no active layer");
    const LayerId layer = *session.active_layer;
    Result<const TileMap*> tiles = doc.layer_tiles(layer);
    if (!tiles.ok()) return std::move(tiles).error();
    const OpContext context{Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}, session.foreground,
                            session.background};
    // Without a selection a null pointer is passed. The result is separate from the layer's tiles,
    // which change only when the step executes.
    ApplyOpResult result = apply_op(id, **tiles, doc.selection ? &*doc.selection : nullptr, params, context);
    if (!result.ok()) return std::move(result).error();
    return session.execute(std::make_unique<ReplaceLayerTiles>(layer, std::move(*result), step_title(id)));
}

}  // namespace orvane
