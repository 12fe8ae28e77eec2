/*
 * Answers whether a command can run by mapping its id to a rule and testing that rule against the
 * session. Exact ids are looked up in one table, families of ids are matched by prefix, and what
 * matches neither gets NoDecision. Many commands share a rule, so a change to one case in decide
 * reaches all the ids listed with it. Nothing is cached: every question reads the session, the
 * style clipboard and the recent filters as they stand.
 */
#include "image/layer_command_availability.h"

#include <algorithm>
#include <array>
#include <utility>

#include "image/align_layers.h"
#include "image/canvas_rotation.h"
#include "image/layer_transform.h"
#include "image/recent_filters.h"
#include "layers/fade_last_operation.h"
#include "layers/layer_style_clipboard.h"
#include "model/smart_object.h"
#include "ops/layer_style/style_effect_list.h"

namespace orvane {
namespace {

// What a command needs of the active layer or the session.
enum class Rule : uint8_t {
    Flatten,
    Ungroup,
    MergeDown,
    Styled,
    StylePaste,
    ClippingMask,
    SmartObject,
    SmartFilters,
    SmartFilterMask,
    TypeLayer,
    FillLayer,
    VectorMask,
    Stroke,
    ContentAwareScale,
    Reselect,
    TransformAgain,
    ToggleLastState,
    Fade,
    LastFilter,
};

// The array size must be kept equal to the number of rows. A row too many does not compile, but a
// row too few leaves an entry with an empty name and the first rule, which an empty id would
// match.
constexpr std::array<std::pair<std::string_view, Rule>, 34> kRules = {{
    {"layer.flatten", Rule::Flatten},
    {"layer.ungroup", Rule::Ungroup},
    {"layer.merge_down", Rule::MergeDown},
    {"layer.style.copy", Rule::Styled},
    {"layer.style.clear", Rule::Styled},
    {"layer.style.create_layer", Rule::Styled},
    {"layer.rasterize.layer_style", Rule::Styled},
    {"layer.style.paste", Rule::StylePaste},
    {"layer.clipping_mask", Rule::ClippingMask},
    {"layer.smart.export", Rule::SmartObject},
    {"layer.smart.replace", Rule::SmartObject},
    {"layer.smart.to_layers", Rule::SmartObject},
    {"layer.smart.rasterize", Rule::SmartObject},
    {"layer.smart.new_via_copy", Rule::SmartObject},
    {"layer.smart.edit_contents", Rule::SmartObject},
    {"layer.smart.reset_transform", Rule::SmartObject},
    {"layer.rasterize.smart_object", Rule::SmartObject},
    {"layer.smart_filter.clear", Rule::SmartFilters},
    {"layer.smart_filter.disable", Rule::SmartFilters},
    {"layer.smart_filter.delete_mask", Rule::SmartFilterMask},
    {"layer.smart_filter.disable_mask", Rule::SmartFilterMask},
    {"type.warp", Rule::TypeLayer},
    {"type.rasterize", Rule::TypeLayer},
    {"layer.rasterize.type", Rule::TypeLayer},
    {"layer.rasterize.fill", Rule::FillLayer},
    {"layer.rasterize.shape", Rule::VectorMask},
    {"layer.rasterize.vector_mask", Rule::VectorMask},
    {"edit.stroke", Rule::Stroke},
    {"edit.content_aware_scale", Rule::ContentAwareScale},
    {"select.reselect", Rule::Reselect},
    {"edit.transform.again", Rule::TransformAgain},
    {"edit.toggle_last_state", Rule::ToggleLastState},
    {"edit.fade", Rule::Fade},
    {"filter.last", Rule::LastFilter},
}};

// Every id that starts like this follows the smart-object rule, so new stack commands need no row
// in the table.
constexpr std::string_view kSmartStackPrefix = "layer.smart.stack.";

// The active layer as the rules see it: a selected mask stands for its owner.
const Layer* active_layer_resolved(const EditSession& session, LayerId* id_out) {
    if (!session.active_layer) return nullptr;
    LayerId id = *session.active_layer;
    if (const auto owner = session.document.find_mask_owner(id)) id = *owner;
    const Layer* layer = session.document.find_layer(id);
    // The id is written only when a layer was found; otherwise the caller's value stays as it was.
    if (layer && id_out) *id_out = id;
    return layer;
}

// A layer can carry a style record with nothing in it, and that counts as unstyled.
bool is_styled(const Layer& layer) { return layer.style && !style_is_empty(*layer.style); }

// Type layers are not excluded here, so rules that must refuse them test `text` themselves.
bool is_plain_raster(const Layer& layer) { return layer.tiles() && !layer.adjustment && !layer.smart; }

// Index 0 is the lowest place, and a layer that cannot be located counts as having nothing below
// it.
bool has_layer_below(const EditSession& session, LayerId id) {
    const auto place = session.document.locate_layer(id);
    return place && place->index != 0;
}

// `layer` may be null in every case, so each rule that reads it tests it first. `id` is the
// resolved layer's and means something only when `layer` is set.
bool decide(const EditSession& session, Rule rule) {
    const Document& doc = session.document;
    LayerId id{};
    const Layer* layer = active_layer_resolved(session, &id);
    switch (rule) {
        case Rule::Flatten: {
            // A single layer still has something to flatten unless it is a Background with neither
            // mask nor style. Past this line the list has exactly one entry, so front() is valid.
            if (doc.layers.size() != 1) return true;
            const Layer& only = doc.layers.front();
            return !(doc.is_background_layer(only.id) && !only.mask && !is_styled(only));
        }
        case Rule::Ungroup: return layer && layer->is_group();
        case Rule::MergeDown:
            // With two or more target layers there is something to merge whatever lies below, so
            // the active layer is not looked at.
            if (session.target_layer_ids().size() >= 2) return true;
            // A group needs no layer beneath it, whereas a single layer does.
            return layer && (layer->is_group() || has_layer_below(session, id));
        case Rule::Styled: return layer && is_styled(*layer);
        case Rule::StylePaste: return layer && style_clipboard_has_style();
        case Rule::ClippingMask:
            if (!layer) return false;
            // A clipped layer can be released wherever it stands, so this comes before the tests
            // for making a new clip.
            if (layer->props.clipped) return true;
            return has_layer_below(session, id) && !doc.is_background_layer(id);
        case Rule::SmartObject: return layer && layer->smart;
        case Rule::SmartFilters: return layer && layer->smart && !layer->smart->filters.empty();
        case Rule::SmartFilterMask: return layer && layer->smart && layer->smart->filter_mask.has_value();
        case Rule::TypeLayer: return layer && layer->text;
        case Rule::FillLayer: return layer && layer->fill;
        case Rule::VectorMask: return layer && layer->vector_mask;
        case Rule::Stroke:
            // A selection is enough by itself, even with no active layer. Without one the outline
            // has to come from the layer's pixels, so an empty layer is refused.
            if (doc.selection) return true;
            return layer && is_plain_raster(*layer) && !layer->text && !layer->tiles()->empty();
        // Unlike Stroke this accepts an empty layer, but refuses the Background even when there is
        // a selection.
        case Rule::ContentAwareScale:
            return layer && is_plain_raster(*layer) && !layer->text && !doc.is_background_layer(id);
        case Rule::Reselect: return session.previous_selection.has_value();
        case Rule::TransformAgain: return has_remembered_transform(session);
        // Either direction will do: right after an undo the undo list can be empty while the redo
        // list is not.
        case Rule::ToggleLastState: return session.history.undo_count() > 0 || session.history.redo_count() > 0;
        case Rule::Fade: return can_fade(session);
        // Something to repeat: the newest recent filter, else the session's own records.
        case Rule::LastFilter:
            return session.last_filter || session.last_quick_filter || !recent_filters_list().empty();
    }
    // The switch returns for every rule; this line only serves a value outside the enum.
    return false;
}

CommandVerdict verdict(bool enabled) { return enabled ? CommandVerdict::Enabled : CommandVerdict::Disabled; }

}  // namespace

CommandVerdict layer_command_enabled(const EditSession& session, std::string_view id) {
    for (const auto& [name, rule] : kRules)
        if (name.size() == id.size() && name == id) return verdict(decide(session, rule));
    if (id.size() >= kSmartStackPrefix.size() && id.starts_with(kSmartStackPrefix))
        return verdict(decide(session, Rule::SmartObject));
    if (id.starts_with("select.modify.")) return verdict(session.document.selection.has_value());
    if (id.starts_with("layer.align.")) return verdict(can_align_layers(session));
    if (id.starts_with("layer.distribute.")) return verdict(can_distribute_layers(session));
    if (id.starts_with("image.adjust.") || id.starts_with("image.auto_")) {
        // The session's own active id, masks not resolved (a mask is never a type layer).
        const Layer* layer = session.active_layer ? session.document.find_layer(*session.active_layer) : nullptr;
        // Only the refusal for type layers is settled here. Other layers get NoDecision instead of
        // Enabled, so the caller's general rules can still disable the command.
        return layer && layer->text ? CommandVerdict::Disabled : CommandVerdict::NoDecision;
    }
    return CommandVerdict::NoDecision;
}

}  // namespace orvane
