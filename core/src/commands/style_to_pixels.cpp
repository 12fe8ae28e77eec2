/*
 * Draws a layer's visible style into pixels, either as one new raster layer per effect or into the
 * layer itself. Each command has two halves: a preparation that checks the session and copies out
 * what it needs, and a returned closure that renders from those copies and hands back a
 * CanvasChange. The document is altered only in that change's after callback, which finds the
 * layer again by id since no pointer is carried into it. The plain commands pass the same work to
 * run_canvas_change, so both routes share one implementation.
 */
#include "commands/style_to_pixels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/cancel_flag.h"
#include "base/text/text_lookup.h"
#include "commands/document_commands.h"
#include "commands/layer_style_commands.h"
#include "composite/layer_effects.h"
#include "image/canvas_change.h"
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
    // Worked out in 64 bits, because a corner minus the margin or a width plus twice the margin
    // can leave the int32 range. Bounds at 10, 20 sized 100 by 50 with a margin of 8 become 2, 12
    // sized 116 by 66.
    const int64_t x = int64_t(r.x) - m, y = int64_t(r.y) - m;
    const int64_t w = int64_t(r.width) + 2 * m, h = int64_t(r.height) + 2 * m;
    // Has to come before the casts below, which would cut off larger values. A margin of zero or
    // more only lowers the corner and only raises the size, so one limit for each is enough.
    if (x < INT32_MIN || y < INT32_MIN || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
    r = Rect{int32_t(x), int32_t(y), int32_t(w), int32_t(h)};
    if (!dense_buffer_floats(r, 4)) return std::nullopt;
    return r;
}

// The margin of the area the style is drawn over: the outer effects' reach, or the
// interior effects' when that is larger (they would be lost at the content's bounds).
int32_t drawn_area_margin(const LayerStyle& s) { return std::max(style_effect_margin(s), interior_effect_reach(s)); }

CoreError too_large() { return CoreError::message("the area is too large to process"); }

// Alpha alone decides, so a buffer with colour but no alpha above zero counts as empty and its
// effect gets no layer.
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
    // Expects a style holding a single effect, as style_with_single_effect gives it; the first one
    // present decides. A style with only satin passes the first five tests and comes out above the
    // layer, clipped, in the satin's blend mode.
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
    // The sentence is translated as a whole, so a language can put the two names in its own order.
    // Layer "Sky" with effect "Stroke" reads "Sky's Stroke" in English.
    std::string text = translate("{layer}'s {effect}");
    const std::string effect_text = translate(effect);
    // The search resumes after the inserted name; otherwise a layer that is itself called
    // "{layer}" would be replaced again without end.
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
// The style is checked before the layer kind, so a group without a visible style reports the
// missing style, not that it is a group. The returned pointer refers into the session's document
// and serves the preparation only.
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

namespace {

// An effect drawn into a layer of its own; its name is given when it is recorded.
struct EffectLayer {
    std::string effect_name;
    EffectPlacement place;
    TileMap tiles;
};

}  // namespace

Result<CanvasChangeWork> create_layers_from_effects_work(const EditSession& session) {
    Result<StyledTarget> target = styled_target(session);
    if (!target) return std::move(target).error();
    const Layer& source = *target->layer;
    // One area, grown for the whole drawn style, is used for each effect, so the separate buffers
    // line up and none needs bounds of its own.
    const std::optional<Rect> area = effects_area(session.document, *source.tiles(), drawn_area_margin(target->drawn));
    if (!area) return too_large();
    return CanvasChangeWork([tiles = *source.tiles(), name = source.props.name, drawn = target->drawn, area = *area,
                             id = target->id]() -> Result<CanvasChange> {
        // Shared, because the after callback is used once this closure has returned, and copies of
        // the callback then refer to the same tiles instead of duplicating them.
        auto made = std::make_shared<std::vector<EffectLayer>>();
        for (const StyleEffectEntry& entry : list_style_effects(drawn)) {
            const LayerStyle single = style_with_single_effect(drawn, entry.instance_id);
            // Fill is 0 here, where rasterizing passes the layer's own fill, so that the buffer
            // holds the effect without the layer's content.
            const DenseBuffer pixels = render_layer_effects_buffer(tiles, nullptr, nullptr, single, 0.f, area);
            // Tested before the buffer is used, so a stopped run returns no change and the
            // document stays as it was.
            if (stop_raised()) return CoreError::stopped();
            if (!draws_anything(pixels)) continue;
            made->push_back(EffectLayer{std::string(entry.display_name), placement_of(single),
                                        TileMap::from_pixel_rows(area, pixels.pixels)});
        }
        CanvasChange change{"Create Layers", nullptr, nullptr};
        // The layers' ids are the session's own: taken when the steps are made.
        change.after = [made, name, id](EditSession& s) -> Status {
            // The tiles are moved out of the shared list, so this callback can deliver them only
            // once.
            for (EffectLayer& effect : *made) {
                Layer layer = s.document.new_raster_layer(effect_layer_name(name, effect.effect_name));
                layer.props.blend_mode = effect.place.mode;
                layer.props.clipped = effect.place.clipped;
                *layer.tiles() = std::move(effect.tiles);
                // Located afresh for each effect, since a layer inserted below pushes the source
                // up. With the source at index 3, a drop shadow goes in at 3 and the source moves
                // to 4; a stroke after it then goes in at 5.
                const std::optional<LayerPlace> at = s.document.locate_layer(id);
                if (!at) return CoreError::layer_not_found(id);
                LayerPlace insert = *at;
                if (!effect.place.below) ++insert.index;
                const std::string label = "Add " + layer.props.name;
                ORVANE_TRY(s.execute(std::make_unique<AddLayer>(label, insert, std::move(layer))));
            }
            // Reached even when no effect drew anything; the command then just clears the style.
            ORVANE_TRY(commit_layer_style(s, id, LayerStyle{}, "Create Layers"));
            s.active_layer = id;
            return {};
        };
        return change;
    });
}

Status create_layers_from_effects(EditSession& session) {
    return run_canvas_change(session, create_layers_from_effects_work(session));
}

Result<CanvasChangeWork> rasterize_layer_style_work(const EditSession& session) {
    Result<StyledTarget> target = styled_target(session);
    if (!target) return std::move(target).error();
    const Layer& layer = *target->layer;
    const std::optional<Rect> area = effects_area(session.document, *layer.tiles(), drawn_area_margin(target->drawn));
    if (!area) return too_large();
    return CanvasChangeWork([tiles = *layer.tiles(), drawn = target->drawn, fill = layer.props.fill, area = *area,
                             id = target->id]() -> Result<CanvasChange> {
        const DenseBuffer pixels = render_layer_effects_buffer(tiles, nullptr, nullptr, drawn, fill, area);
        if (stop_raised()) return CoreError::stopped();
        auto drawn_tiles = std::make_shared<TileMap>(TileMap::from_pixel_rows(area, pixels.pixels));
        const char* label = "Rasterize Layer Style";
        CanvasChange change{label, nullptr, nullptr};
        change.after = [drawn_tiles, id, label](EditSession& s) -> Status {
            // Looked up by id again, as the layer may be gone by the time the drawn pixels are
            // recorded.
            const Layer* layer = s.document.find_layer(id);
            if (!layer) return CoreError::layer_not_found(id);
            LayerProps props = layer->props;
            // The old fill is already part of the rendered pixels; keeping a fill of 0.4 would
            // fade them a second time.
            props.fill = 1.f;
            std::vector<UndoCommandPtr> steps;
            steps.push_back(std::make_unique<ReplaceLayerTiles>(id, std::move(*drawn_tiles), label));
            steps.push_back(std::make_unique<SetLayerProps>(id, std::move(props)));
            // The pixels now replace what the text would draw, so the text goes in the same
            // compound step.
            if (layer->text) steps.push_back(std::make_unique<SetText>(id, std::nullopt));
            ORVANE_TRY(s.execute(std::make_unique<CompoundStep>(label, std::move(steps))));
            // If the style stayed, its effects would be drawn again on top of pixels that already
            // contain them.
            return commit_layer_style(s, id, std::nullopt, label);
        };
        return change;
    });
}

Status rasterize_layer_style(EditSession& session) {
    return run_canvas_change(session, rasterize_layer_style_work(session));
}

void register_style_to_pixels_commands() {
    register_document_command("layer.style.create_layer",
                              {[](EditSession& s, const ParamMap&) { return create_layers_from_effects(s); }, {}});
    register_document_command("layer.rasterize.layer_style",
                              {[](EditSession& s, const ParamMap&) { return rasterize_layer_style(s); }, {}});
    // On a large picture the effects are drawn beside the frames.
    register_canvas_change("layer.style.create_layer", "Create Layers",
                           [](const EditSession& s, const ParamMap&) { return create_layers_from_effects_work(s); });
    register_canvas_change("layer.rasterize.layer_style", "Rasterize Layer Style",
                           [](const EditSession& s, const ParamMap&) { return rasterize_layer_style_work(s); });
}

}  // namespace orvane
