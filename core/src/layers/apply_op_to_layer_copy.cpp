#include "layers/apply_op_to_layer_copy.h"

#include <string>

#include "model/param_value.h"
#include "ops/apply_op.h"

namespace orvane {
namespace {

// Offset uncovers canvas on a "Background" layer that must stay opaque.
bool offset_onto_background(const EditSession& session, std::string_view op_id, const ParamMap& params) {
    if (op_id != "filter.other.offset" || edge_mode_param(params) != 0) return false;
    if (!session.active_layer || session.document.layers.empty()) return false;
    const Layer& bottom = session.document.layers.front();
    return bottom.id == *session.active_layer && bottom.is_raster() && bottom.props.name == "Background" &&
           session.document.width > 0 && session.document.height > 0;
}

void flatten_over_background(TileMap& tiles, const OpContext& context) {
    const Rgb bg = context.background;
    const int32_t w = context.rect.width, h = context.rect.height;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const Rgba p = tiles.read_pixel(x, y);
            if (p.a >= 1.f) continue;
            const float k = 1.f - p.a;
            tiles.write_pixel(x, y, Rgba{p.r * p.a + bg.r * k, p.g * p.a + bg.g * k, p.b * p.a + bg.b * k, 1.f});
        }
    }
}

}  // namespace

OpContext document_op_context(const EditSession& session) {
    const Document& d = session.document;
    return OpContext{Rect{0, 0, int32_t(d.width), int32_t(d.height)}, session.foreground, session.background};
}

LayerOpInputs layer_op_inputs(const EditSession& session, std::string_view op_id, const ParamMap& params) {
    LayerOpInputs in;
    in.selection = session.document.selection;
    in.context = document_op_context(session);
    in.flatten_onto_background = offset_onto_background(session, op_id, params);
    return in;
}

namespace {

Result<TileMap> apply_and_finish(const MaskTiles* selection, const OpContext& context, bool flatten,
                                 std::string_view op_id, const TileMap& tiles, const ParamMap& params) {
    ApplyOpResult result = apply_op(op_id, tiles, selection, params, context);
    if (!result.ok()) return result.error();
    TileMap out = std::move(result).value();
    if (flatten) flatten_over_background(out, context);
    out.prune_empty_tiles();
    return out;
}

}  // namespace

Result<TileMap> apply_op_to_layer_copy(const EditSession& session, std::string_view op_id, const TileMap& tiles,
                                       const ParamMap& params) {
    const MaskTiles* selection = session.document.selection ? &*session.document.selection : nullptr;
    return apply_and_finish(selection, document_op_context(session), offset_onto_background(session, op_id, params),
                            op_id, tiles, params);
}

Result<TileMap> apply_op_to_layer_copy(const LayerOpInputs& inputs, std::string_view op_id, const TileMap& tiles,
                                       const ParamMap& params) {
    return apply_and_finish(inputs.selection ? &*inputs.selection : nullptr, inputs.context,
                            inputs.flatten_onto_background, op_id, tiles, params);
}

bool layer_copy_makes_bands(const LayerOpInputs& inputs, std::string_view op_id) {
    return !inputs.flatten_onto_background && op_makes_bands(op_id);
}

Status apply_op_to_layer_copy_in_bands(const LayerOpInputs& inputs, std::string_view op_id, const TileMap& tiles,
                                       const ParamMap& params, const TileBandSink& sink) {
    if (!layer_copy_makes_bands(inputs, op_id)) return CoreError::message("operation " + std::string(op_id) + " has no band form");
    return apply_op_to_bands(op_id, tiles, inputs.selection ? &*inputs.selection : nullptr, params, inputs.context,
                             sink);
}

}  // namespace orvane
