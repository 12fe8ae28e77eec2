/*
 * Builds fill layers in two ways that end in the same insertion. The direct functions render the
 * source and insert the layer at once, while the gradient and pattern dialogs wrap the rendering
 * in a CanvasChangeWork that holds copies of what it needs from the session. That work hands its
 * tiles and mask to a callback, which adds the layer when it is given the session again. In both,
 * the pixels are finished before the document is touched.
 */
#include "commands/fill_layers.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "commands/document_commands.h"
#include "commands/layer_insertion.h"
#include "base/cancel_flag.h"
#include "image/canvas_change.h"
#include "layers/fill_source_render.h"
#include "model/gradient_library.h"
#include "model/gradient_record.h"
#include "model/pattern_library.h"
#include "ops/dialog_command_runner.h"

namespace orvane {
namespace {

std::string fill_label(const std::string& kind) {
    if (kind == "gradient") return "Gradient Fill";
    if (kind == "pattern") return "Pattern Fill";
    return "Color Fill";
}

// Counts through groups at every depth. The result is a count and not the highest number in use:
// with "Color Fill 1" and "Color Fill 7" in the tree it is 2, and the next layer becomes "Color
// Fill 3". Any name that begins with the label counts, such as "Color Fill backdrop".
size_t layers_named_with_prefix(const std::vector<Layer>& layers, const std::string& prefix) {
    size_t n = 0;
    for (const Layer& layer : layers) {
        if (layer.props.name.starts_with(prefix)) ++n;
        if (const LayerChildren* children = layer.children()) n += layers_named_with_prefix(*children, prefix);
    }
    return n;
}

// Takes the session's colours at the time of the call, so a later change of foreground or
// background does not reach a fill that is still being rendered.
FillSource source_of(const EditSession& session, std::string kind, const ParamMap& params) {
    FillSource fill;
    fill.kind = std::move(kind);
    fill.params = params;
    fill.color = session.foreground;
    fill.foreground = session.foreground;
    fill.background = session.background;
    return fill;
}

// The position the dialog chose ("gradient", "pattern"): truncated, negative as 0.
size_t chosen_position(const ParamMap& params, const char* key) {
    // A missing key and NaN also give 0. Values from 1e18 become SIZE_MAX instead of being
    // converted, which callers then find to be past the end of their library.
    const auto it = params.find(key);
    if (it == params.end() || !(it->second > 0.f)) return 0;
    return it->second >= 1e18f ? SIZE_MAX : size_t(it->second);
}

// The fill layer of these pixels, named and numbered as the session's next, inserted with
// its mask's tiles (selection_mask_tiles).
Result<LayerId> insert_fill_layer(EditSession& session, FillSource fill, TileMap pixels,
                                  std::optional<TileMap> mask_tiles) {
    // The label is taken before the fill is moved into the layer, and the count before the layer
    // joins the tree, so the new layer does not count itself.
    Document& doc = session.document;
    const std::string label = fill_label(fill.kind);
    const size_t n = 1 + layers_named_with_prefix(doc.layers, label);
    Layer layer = doc.new_raster_layer(label + " " + std::to_string(n));
    layer.content = std::move(pixels);
    layer.fill = std::move(fill);
    return insert_layer_with_selection_mask(session, std::move(layer), label, std::move(mask_tiles));
}

// The position counts from zero here, so 0 is the library's first gradient, unlike the content
// options dialog, where 0 keeps the current one. A position past the end, or an empty library,
// falls back to the first built-in gradient.
FillSource gradient_source(const EditSession& session, const ParamMap& params) {
    const std::vector<Gradient> library = gradient_library_snapshot();
    const size_t at = chosen_position(params, "gradient");
    FillSource fill = source_of(session, "gradient", params);
    fill.gradient = at < library.size() ? library[at] : builtin_basic_gradient(0);
    return fill;
}

// A fill over a large canvas is rendered beside the frames, and its mask made there from
// a copy of the selection; the layer is added when the step is recorded.
CanvasChangeWork fill_layer_work(const EditSession& session, FillSource fill) {
    // Everything is captured by value, the canvas size included: the work may run while the
    // session goes on changing, so it must not hold a reference to it.
    return CanvasChangeWork([fill = std::move(fill), selection = session.document.selection,
                             width = session.document.width,
                             height = session.document.height]() -> Result<CanvasChange> {
        Result<TileMap> pixels = render_fill_source(fill, width, height);
        ORVANE_TRY(pixels);
        // Rendering and mask making are the two long parts, so a raised stop is looked for after
        // each and ends the work before a change exists.
        if (stop_raised()) return CoreError::stopped();
        // Shared pointers let the callback be copied without copying the tiles.
        auto rendered = std::make_shared<TileMap>(std::move(pixels).value());
        auto mask = std::make_shared<std::optional<TileMap>>(selection_mask_tiles(selection, width, height));
        if (stop_raised()) return CoreError::stopped();
        // The one step the insertion records, under its own name.
        CanvasChange change{"New " + fill_label(fill.kind) + " Layer", nullptr, nullptr};
        // The tiles and mask are moved out of the shared storage, so the callback serves a single
        // call; a second one would find them already taken. The fill is copied from the capture
        // instead.
        change.after = [fill, rendered, mask](EditSession& s) -> Status {
            Result<LayerId> id = insert_fill_layer(s, fill, std::move(*rendered), std::move(*mask));
            if (!id) return std::move(id).error();
            return {};
        };
        return change;
    });
}

Result<CanvasChangeWork> gradient_fill_layer_work(const EditSession& session, const ParamMap& params) {
    return fill_layer_work(session, gradient_source(session, params));
}

// The library pattern of that name (empty: the newest).
Result<FillSource> pattern_source(const EditSession& session, const std::string& pattern, const ParamMap& params) {
    // The name of the pattern found is recorded, not the name asked for. An empty request thus
    // becomes a definite pattern, and the fill keeps naming it after newer ones are defined.
    const std::optional<Pattern> found = find_library_pattern(pattern);
    if (!found) return CoreError::message("define a pattern first (Edit > Define Pattern)");
    FillSource fill = source_of(session, "pattern", params);
    fill.pattern = found->name;
    return fill;
}

// The dialog's chosen pattern; the newest where none was chosen (`chosen` false) or the
// position is past the library's end.
std::string chosen_pattern_name(const ParamMap& params, bool chosen) {
    const std::vector<std::string> names = library_pattern_names();
    const size_t at = chosen_position(params, "pattern");
    return chosen && at < names.size() ? names[at] : std::string();
}

Result<CanvasChangeWork> pattern_fill_layer_work(const EditSession& session, const std::string& pattern,
                                                 const ParamMap& params) {
    Result<FillSource> fill = pattern_source(session, pattern, params);
    ORVANE_TRY(fill);
    return fill_layer_work(session, std::move(fill).value());
}

}  // namespace

// Rendering comes first because it can fail; the document is changed in the insertion alone. The
// fill is still needed by the renderer, so it is moved only afterwards.
Result<LayerId> new_fill_layer(EditSession& session, FillSource fill) {
    Result<TileMap> pixels = render_fill_source(fill, session.document.width, session.document.height);
    ORVANE_TRY(pixels);
    const Document& doc = session.document;
    return insert_fill_layer(session, std::move(fill), std::move(pixels).value(),
                             selection_mask_tiles(doc.selection, doc.width, doc.height));
}

// The parameters stay empty: the foreground colour that source_of stores is all this kind is
// given.
Result<LayerId> new_solid_color_layer(EditSession& session) {
    return new_fill_layer(session, source_of(session, "solid", {}));
}

Result<LayerId> new_gradient_fill_layer(EditSession& session, const Gradient& gradient, const ParamMap& params) {
    FillSource fill = source_of(session, "gradient", params);
    fill.gradient = gradient;
    return new_fill_layer(session, std::move(fill));
}

Result<LayerId> new_pattern_fill_layer(EditSession& session, const std::string& pattern, const ParamMap& params) {
    Result<FillSource> fill = pattern_source(session, pattern, params);
    ORVANE_TRY(fill);
    return new_fill_layer(session, std::move(fill).value());
}

void register_fill_layer_commands() {
    register_document_command("layer.fill.solid", {[](EditSession& s, const ParamMap&) -> Status {
                                                       ORVANE_TRY(new_solid_color_layer(s));
                                                       return {};
                                                   },
                                                   {}});
    register_dialog_command("layer.fill.gradient", [](EditSession& s, const ParamMap& p, const ParamMap&) -> Status {
        return run_canvas_change(s, gradient_fill_layer_work(s, p));
    });
    register_canvas_change("layer.fill.gradient", "Gradient Fill", gradient_fill_layer_work);
    register_dialog_command("layer.fill.pattern", [](EditSession& s, const ParamMap& p, const ParamMap& given) -> Status {
        // The resolved map holds a pattern position even when the caller gave none, so the given
        // map decides: without "pattern" in it the name stays empty, which means the newest.
        return run_canvas_change(s, pattern_fill_layer_work(s, chosen_pattern_name(p, given.count("pattern") > 0), p));
    });
    // The resolved position's default is the newest pattern, so it reads as chosen.
    register_canvas_change("layer.fill.pattern", "Pattern Fill",
                           [](const EditSession& s, const ParamMap& p) {
                               return pattern_fill_layer_work(s, chosen_pattern_name(p, true), p);
                           });
}

}  // namespace orvane
