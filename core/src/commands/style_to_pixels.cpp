#include "commands/style_to_pixels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/text/text_lookup.h"
#include "commands/document_commands.h"
#include "commands/layer_style_commands.h"
#include "composite/layer_effects.h"
#include "model/undo_steps.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"
#include "ops/layer_style/style_effect_list.h"
#include "ops/layer_style/style_visibility.h"
#include "pixels/blur/blur_dense_buffer.h"

namespace orvane {
namespace {

CoreError no_style() { return CoreError::message("the layer has no style"); }

// The layer's content bounds (the canvas when it has none) grown by the margin; none
// when a buffer over it would pass the dense-buffer limit.
std::optional<Rect> effects_area(const Document& doc, const TileMap& tiles, int32_t margin) {
    Rect r = tiles.alpha_bounds().value_or(Rect{0, 0, int32_t(doc.width), int32_t(doc.height)});
    const int64_t m = margin;
    const int64_t x = int64_t(r.x) - m, y = int64_t(r.y) - m;
    const int64_t w = int64_t(r.width) + 2 * m, h = int64_t(r.height) + 2 * m;
    if (x < INT32_MIN || y < INT32_MIN || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
    r = Rect{int32_t(x), int32_t(y), int32_t(w), int32_t(h)};
    if (!dense_buffer_floats(r, 4)) return std::nullopt;
    return r;
}

// The margin of the area the style is drawn over: the outer effects' reach, or the
// interior effects' when that is larger (they would be lost at the content's bounds).
int32_t drawn_area_margin(const LayerStyle& s) { return std::max(style_effect_margin(s), interior_effect_reach(s)); }

CoreError too_large() { return CoreError::message("the area is too large to process"); }

bool draws_anything(const DenseBuffer& buffer) {
    return std::any_of(buffer.pixels.begin(), buffer.pixels.end(), [](const Rgba& p) { return p.a > 0.f; });
}

struct EffectPlacement {
    bool below = false;
    bool clipped = false;
    BlendMode mode = BlendMode::Normal;
};

// Where the layer of a one-effect style goes, and how it blends.
EffectPlacement placement_of(const LayerStyle& single) {
    if (single.drop_shadow) return {true, false, single.drop_shadow->blend};
    if (single.outer_glow) return {true, false, single.outer_glow->blend};
    if (single.stroke) return {false, false, single.stroke->blend};
    if (single.inner_shadow) return {false, true, single.inner_shadow->blend};
    if (single.inner_glow) return {false, true, single.inner_glow->blend};
    if (single.satin) return {false, true, single.satin->blend};
    if (single.color_overlay) return {false, true, single.color_overlay->blend};
    if (single.gradient_overlay) return {false, true, single.gradient_overlay->blend};
    if (single.pattern_overlay) return {false, true, single.pattern_overlay->blend};
    return {false, true, BlendMode::Normal};  // the bevel
}

std::string effect_layer_name(const std::string& layer, std::string_view effect) {
    std::string text = translate("{layer}'s {effect}");
    const std::string effect_text = translate(effect);
    for (size_t at = text.find("{layer}"); at != std::string::npos; at = text.find("{layer}", at + layer.size()))
        text.replace(at, 7, layer);
    for (size_t at = text.find("{effect}"); at != std::string::npos; at = text.find("{effect}", at + effect_text.size()))
        text.replace(at, 8, effect_text);
    return text;
}

// The target with its drawn style: "no active layer", LayerNotFound, "the layer has no
// style", IsGroup.
struct StyledTarget {
    LayerId id;
    const Layer* layer = nullptr;
    LayerStyle drawn;
};
Result<StyledTarget> styled_target(const EditSession& session) {
    Result<LayerId> id = style_target_layer(session);
    if (!id) return std::move(id).error();
    const Layer* layer = session.document.find_layer(*id);
    std::optional<LayerStyle> drawn = visible_style(layer->style);
    if (!drawn) return no_style();
    if (!layer->is_raster()) return CoreError::is_group(*id);
    return StyledTarget{*id, layer, std::move(*drawn)};
}

}  // namespace

Status create_layers_from_effects(EditSession& session) {
    Result<StyledTarget> target = styled_target(session);
    if (!target) return std::move(target).error();
    const Layer source = *target->layer;
    const std::optional<Rect> area = effects_area(session.document, *source.tiles(), drawn_area_margin(target->drawn));
    if (!area) return too_large();
    EditSession::StepGroup group(session);
    for (const StyleEffectEntry& entry : list_style_effects(target->drawn)) {
        const LayerStyle single = style_with_single_effect(target->drawn, entry.instance_id);
        const DenseBuffer pixels = render_layer_effects_buffer(*source.tiles(), nullptr, nullptr, single, 0.f, *area);
        if (!draws_anything(pixels)) continue;
        const EffectPlacement place = placement_of(single);
        Layer made = session.document.new_raster_layer(effect_layer_name(source.props.name, entry.display_name));
        made.props.blend_mode = place.mode;
        made.props.clipped = place.clipped;
        *made.tiles() = TileMap::from_pixel_rows(*area, pixels.pixels);
        const std::optional<LayerPlace> at = session.document.locate_layer(target->id);
        if (!at) return CoreError::layer_not_found(target->id);
        LayerPlace insert = *at;
        if (!place.below) ++insert.index;
        const std::string label = "Add " + made.props.name;
        ORVANE_TRY(session.execute(std::make_unique<AddLayer>(label, insert, std::move(made))));
    }
    ORVANE_TRY(commit_layer_style(session, target->id, LayerStyle{}, "Create Layers"));
    group.merge("Create Layers");
    session.active_layer = target->id;
    return {};
}

Status rasterize_layer_style(EditSession& session) {
    Result<StyledTarget> target = styled_target(session);
    if (!target) return std::move(target).error();
    const Layer& layer = *target->layer;
    const std::optional<Rect> area = effects_area(session.document, *layer.tiles(), drawn_area_margin(target->drawn));
    if (!area) return too_large();
    const DenseBuffer pixels = render_layer_effects_buffer(*layer.tiles(), nullptr, nullptr, target->drawn,
                                                           layer.props.fill, *area);
    const std::string label = "Rasterize Layer Style";
    LayerProps props = layer.props;
    props.fill = 1.f;
    std::vector<UndoCommandPtr> steps;
    steps.push_back(std::make_unique<ReplaceLayerTiles>(target->id, TileMap::from_pixel_rows(*area, pixels.pixels), label));
    steps.push_back(std::make_unique<SetLayerProps>(target->id, std::move(props)));
    if (layer.text) steps.push_back(std::make_unique<SetText>(target->id, std::nullopt));
    EditSession::StepGroup group(session);
    ORVANE_TRY(session.execute(std::make_unique<CompoundStep>(label, std::move(steps))));
    ORVANE_TRY(commit_layer_style(session, target->id, std::nullopt, label));
    group.merge(label);
    return {};
}

void register_style_to_pixels_commands() {
    register_document_command("layer.style.create_layer",
                              {[](EditSession& s, const ParamMap&) { return create_layers_from_effects(s); }, {}});
    register_document_command("layer.rasterize.layer_style",
                              {[](EditSession& s, const ParamMap&) { return rasterize_layer_style(s); }, {}});
}

}  // namespace orvane
