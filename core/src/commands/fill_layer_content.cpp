/*
 * Changes the colour, gradient or pattern of an existing fill layer and renders its pixels again.
 * The new settings are built on a clone of the layer's fill source and rendered at canvas size
 * before anything is executed, so a failed render leaves the layer as it was. The tiles and the
 * fill source are then replaced by two undo steps merged into one.
 */
#include "commands/fill_layer_content.h"

#include <memory>
#include <string>
#include <vector>

#include "filters/filter_region.h"
#include "layers/fill_source_render.h"
#include "layers/layer_tree_commands.h"
#include "model/gradient_library.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"
#include "ops/dialog_command_runner.h"
#include "ops/layer_style/style_effect_list.h"

namespace orvane {
namespace {

// The "gradient" choice as an index: truncated, negative and NaN 0.
size_t gradient_choice(const ParamMap& params) {
    // The negated test sends NaN to 0 along with zero and negatives; the cap keeps the float in
    // range for the conversion, so 2.9 gives 2 and 1e12 gives 1000000000.
    const float v = param_or_zero(params, "gradient");
    if (!(v > 0.f)) return 0;
    return v >= 1e9f ? size_t(1e9) : size_t(v);
}

}  // namespace

Status change_fill_layer_content(EditSession& session, std::string_view kind, const ParamMap& params) {
    Result<LayerId> target = active_target_layer_id(session);
    if (!target) return std::move(target).error();
    const Layer* layer = session.document.find_layer(*target);
    if (!layer || !layer->fill) return CoreError::message("not a fill layer");
    const FillSource& old = *layer->fill;
    FillSource fill = old.clone();
    fill.params = params;
    std::string label;
    if (kind == "gradient") {
        label = "Gradient Fill";
        if (const size_t choice = gradient_choice(params); choice > 0) {
            const std::vector<Gradient> library = gradient_library_snapshot();
            // The choice counts from one because 0 keeps the gradient the fill already has: 3
            // reads library[2]. A choice past the end leaves the fill without a gradient of its
            // own.
            fill.gradient = choice - 1 < library.size() ? std::optional<Gradient>(library[choice - 1]) : std::nullopt;
            fill.foreground = session.foreground;
            fill.background = session.background;
        }
    } else if (kind == "pattern") {
        label = "Pattern Fill";
        fill.pattern = pattern_name_param(params, "pattern", old.pattern);
    } else {
        label = "Color Fill";
        fill.color = Rgb{param_or_zero(params, "color_r"), param_or_zero(params, "color_g"),
                         param_or_zero(params, "color_b")};
    }
    // The parameters are part of the new source, so this compares after every field is set; equal
    // values record no undo step and skip the render.
    if (fill == old) return {};
    Result<TileMap> tiles = render_fill_source(fill, session.document.width, session.document.height);
    ORVANE_TRY(tiles);
    const std::string name = "Modify " + label + " Layer";
    const LayerId id = *target;
    EditSession::StepGroup group(session);
    ORVANE_TRY(session.execute(std::make_unique<ReplaceLayerTiles>(id, std::move(tiles).value(), name)));
    ORVANE_TRY(session.execute(std::make_unique<FillSourceStep>(name, id, std::move(fill))));
    group.merge(name);
    return {};
}

void register_fill_layer_content_commands() {
    for (const char* kind : {"solid", "pattern", "gradient"}) {
        const std::string word = kind;
        register_dialog_command("layer.content_options." + word,
                                [word](EditSession& s, const ParamMap& resolved, const ParamMap&) {
                                    return change_fill_layer_content(s, word, resolved);
                                });
    }
}

}  // namespace orvane
