/*
 * Edits the filter stack of a smart object by value: a copy is changed, then committed under a
 * history label or, on an error, dropped. Most commands on the active smart object go through
 * change_active_smart_object. The set and edit functions instead return the changed copy and leave
 * committing to their caller. Reading a filter for editing also notes it as the pending edit, and
 * run_smart_filter_command turns the text of a command into one of these calls.
 */
#include "layers/smart_filters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "layers/filter_mask_views.h"
#include "layers/smart_filter_render.h"
#include "layers/smart_objects.h"
#include "paint/fill_and_stroke.h"

namespace orvane {
namespace {

CoreError no_such_filter() { return CoreError::message("no such smart filter"); }

// Changes the target smart object's copy with `change` and commits it under the label
// `change` returns; an error of `change` records nothing.
template <class Change>
Status change_active_smart_object(EditSession& session, Change change) {
    auto target = active_smart_object(session);
    if (!target) return std::move(target).error();
    auto& [id, smart] = *target;
    Result<std::string> label = change(smart);
    if (!label) return std::move(label).error();
    return commit_smart_object_change(session, id, std::move(smart), std::move(label).value());
}

// Decimal digits with an optional leading "+"; none for anything else or past 64 bits.
std::optional<uint64_t> parse_index(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = uint64_t(c - '0');
        // Tested before multiplying, so the value cannot wrap. After 1844674407370955161 the digit
        // 5 still fits, giving the largest 64-bit number, while 6 is refused.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// The blend mode's place in the list of modes without Pass Through.
float blend_mode_position(BlendMode mode) {
    // Codes up to Pass Through give 0, and later ones move down by one to close the gap it leaves:
    // a later code 5 gives 4.
    const int code = int(mode);
    return code <= int(BlendMode::PassThrough) ? 0.f : float(code - 1);
}

}  // namespace

SmartFilterSession smart_filter_session(const EditSession& session) {
    const Document& doc = session.document;
    return {doc.selection, Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}, session.foreground, session.background};
}

SmartObject set_smart_filter(const EditSession& session, const SmartObject& smart, std::string_view op,
                             const ParamMap& params, bool replace, uint64_t index) {
    return set_smart_filter(smart_filter_session(session), smart, op, params, replace, index);
}

SmartObject edit_smart_filter(const SmartFilterSession& session, const SmartObject& smart, std::string_view op,
                              const ParamMap& params, uint64_t index) {
    // An operation other than blending replaces the filter's op and params through
    // set_smart_filter, which appends a new filter when the index is past the end. A blending edit
    // with such an index returns the copy unchanged.
    if (op != kSmartFilterBlendingOp) return set_smart_filter(session, smart, op, params, true, index);
    SmartObject copy = smart.clone();
    if (index < copy.filters.size()) {
        const auto [mode, opacity] = read_opacity_and_mode(params);
        SmartFilter& filter = copy.filters[size_t(index)];
        filter.mode = mode;
        filter.opacity = opacity;
    }
    return copy;
}

SmartObject set_smart_filter(const SmartFilterSession& session, const SmartObject& smart, std::string_view op,
                             const ParamMap& params, bool replace, uint64_t index) {
    SmartObject out = smart.clone();
    // A replaced filter keeps its enabled flag, mode, opacity and colours, and returning here
    // leaves the mask and the stack's switch alone.
    if (replace && index < out.filters.size()) {
        SmartFilter& filter = out.filters[size_t(index)];
        filter.op = std::string(op);
        filter.params = params;
        return out;
    }
    // Only a first filter gets a mask. A mask deleted while filters exist is thus not remade when
    // another filter is added, and one left from earlier filters is kept.
    if (out.filters.empty() && !out.filter_mask)
        out.filter_mask = session.selection ? *session.selection : smart_content_bounds_mask(session.canvas, out);
    out.filters_enabled = true;
    SmartFilter filter;
    filter.op = std::string(op);
    filter.params = params;
    // The colours are stored with the filter, since run_smart_filters hands these to the operation
    // on each render.
    filter.foreground = session.foreground;
    filter.background = session.background;
    out.filters.push_back(std::move(filter));
    return out;
}

Status toggle_or_delete_smart_filter(EditSession& session, uint64_t index, bool remove) {
    return change_active_smart_object(session, [&](SmartObject& smart) -> Result<std::string> {
        if (index >= smart.filters.size()) return no_such_filter();
        if (remove) {
            // The filter mask stays even when the last filter goes, unlike in clear_smart_filters.
            smart.filters.erase(smart.filters.begin() + std::ptrdiff_t(index));
            return std::string("Delete Smart Filter");
        }
        smart.filters[size_t(index)].enabled = !smart.filters[size_t(index)].enabled;
        return std::string("Toggle Smart Filter");
    });
}

// Not built on change_active_smart_object, because that goes on to commit whenever `change`
// succeeds, and a move onto its own place must record nothing.
Status duplicate_or_move_smart_filter(EditSession& session, uint64_t from, uint64_t to, bool duplicate) {
    auto target = active_smart_object(session);
    if (!target) return std::move(target).error();
    auto& [id, smart] = *target;
    if (from >= smart.filters.size()) return no_such_filter();
    // Held by value, as erasing or inserting would invalidate a reference into the vector.
    const SmartFilter copy = smart.filters[size_t(from)];
    if (!duplicate) {
        if (from == to) return {};
        smart.filters.erase(smart.filters.begin() + std::ptrdiff_t(from));
    }
    // `to` counts positions after the removal, and past the end means last. In [A, B, C, D] moving
    // 0 to 2 gives [B, C, A, D]; duplicating 0 to 2 gives [A, B, A, C, D].
    const size_t at = size_t(std::min<uint64_t>(to, smart.filters.size()));
    smart.filters.insert(smart.filters.begin() + std::ptrdiff_t(at), copy);
    return commit_smart_object_change(session, id, std::move(smart),
                                      duplicate ? "Duplicate Smart Filter" : "Move Smart Filter");
}

Result<std::pair<std::string, ParamMap>> smart_filter_at(EditSession& session, uint64_t index) {
    auto target = active_smart_object(session);
    if (!target) return std::move(target).error();
    const SmartObject& smart = target->second;
    if (index >= smart.filters.size()) return no_such_filter();
    const SmartFilter& filter = smart.filters[size_t(index)];
    // Noted only after the index check, so a bad index leaves an earlier pending edit in place.
    pending_smart_filter_edit(session) = PendingSmartFilterEdit{index, filter.op};
    return std::pair{filter.op, filter.params};
}

Result<ParamMap> smart_filter_blending_params(EditSession& session, uint64_t index) {
    auto target = active_smart_object(session);
    if (!target) return std::move(target).error();
    const SmartObject& smart = target->second;
    if (index >= smart.filters.size()) return no_such_filter();
    const SmartFilter& filter = smart.filters[size_t(index)];
    ParamMap params;
    // In percent: a stored 0.125 becomes 12.5 and then 13.
    params["opacity"] = float(std::round(double(filter.opacity) * 100.0));  // halves away from zero
    params["mode"] = blend_mode_position(filter.mode);
    // Marked with the blending id instead of the filter's own op, which tells this edit from one
    // of the filter's parameters.
    pending_smart_filter_edit(session) = PendingSmartFilterEdit{index, "layer.smart_filter.blending"};
    return params;
}

Status clear_smart_filters(EditSession& session) {
    return change_active_smart_object(session, [](SmartObject& smart) -> Result<std::string> {
        if (smart.filters.empty()) return CoreError::message("no smart filters");
        smart.filters.clear();
        // With the mask gone too, the next filter added starts with a fresh one.
        smart.filter_mask.reset();
        return std::string("Clear Smart Filters");
    });
}

Status toggle_smart_filters(EditSession& session) {
    return change_active_smart_object(session, [](SmartObject& smart) -> Result<std::string> {
        // Flipped first, so the label names the new state.
        smart.filters_enabled = !smart.filters_enabled;
        return std::string(smart.filters_enabled ? "Enable Smart Filters" : "Disable Smart Filters");
    });
}

Status delete_filter_mask(EditSession& session) {
    return change_active_smart_object(session, [](SmartObject& smart) -> Result<std::string> {
        if (!smart.filter_mask) return CoreError::message("no filter mask");
        // Without a mask the render applies the filter stack everywhere.
        smart.filter_mask.reset();
        return std::string("Delete Filter Mask");
    });
}

Status toggle_filter_mask(EditSession& session) {
    return change_active_smart_object(session, [](SmartObject& smart) -> Result<std::string> {
        if (!smart.filter_mask) return CoreError::message("no filter mask");
        const bool was_on = smart.filter_mask_enabled;
        smart.filter_mask_enabled = !was_on;
        return std::string(was_on ? "Disable Filter Mask" : "Enable Filter Mask");
    });
}

// Sets up painting on the filter mask through a side layer, which is made when the smart object
// has none and reused afterwards.
Result<LayerId> edit_filter_mask(EditSession& session, LayerId smart_layer) {
    Document& doc = session.document;
    const Layer* owner = doc.find_layer(smart_layer);
    if (!owner || !owner->smart) return CoreError::message("the layer is not a smart object");
    if (owner->smart->filters.empty()) return CoreError::message("no smart filters");
    std::optional<LayerId> side;
    for (const SideLayer& entry : doc.side_layers)
        if (entry.owner == smart_layer) side = entry.layer.id;
    if (!side) {
        Layer layer = doc.new_raster_layer("Filter Mask");
        // Hidden, since it stands for mask values and is no part of the picture.
        layer.props.visible = false;
        side = layer.id;
        doc.side_layers.push_back(SideLayer{smart_layer, std::move(layer)});
    }
    evaluate_filter_mask(session, *side, false);
    // Strokes on the mask then show at once by re-blending the two cached renderings.
    if (const Layer* smart = doc.find_layer(smart_layer);
        smart && smart->smart && smart_filters_live(*smart->smart) && smart->smart->filter_mask_enabled)
        (void)cached_smart_render(session, smart_layer);
    // From here on, commands on the active layer reach the side layer; clearing the selected
    // layers keeps earlier picks out of them.
    session.active_layer = *side;
    session.selected_layers.clear();
    return *side;
}

// `rest` is "target_mask" or a verb with one or two indices. "move.0.2" splits into the verb
// "move" and "0.2", then into from 0 and to 2.
Status run_smart_filter_command(EditSession& session, std::string_view rest) {
    if (rest == "target_mask") {
        Result<LayerId> active = session.active_layer_id();
        if (!active) return std::move(active).error();
        LayerId id = *active;
        // With a mask layer or a filter-mask side layer active, the command goes to the layer it
        // belongs to.
        if (const std::optional<LayerId> owner = session.document.find_mask_owner(id)) id = *owner;
        else if (const std::optional<LayerId> smart = session.document.side_layer_owner(id)) id = *smart;
        Result<LayerId> side = edit_filter_mask(session, id);
        if (!side) return std::move(side).error();
        return {};
    }
    // An id whose numbers do not read names no filter and does nothing (no alert: it is no
    // filter the user picked, only a malformed id).
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view verb = rest.substr(0, dot), numbers = rest.substr(dot + 1);
    if (verb == "move" || verb == "copy") {
        const size_t second = numbers.find('.');
        if (second == std::string_view::npos) return {};
        const std::optional<uint64_t> from = parse_index(numbers.substr(0, second));
        const std::optional<uint64_t> to = parse_index(numbers.substr(second + 1));
        if (!from || !to) return {};
        return duplicate_or_move_smart_filter(session, *from, *to, verb == "copy");
    }
    const std::optional<uint64_t> index = parse_index(numbers);
    // A leftover dot, as in "delete.1.2", also fails to parse and ends here.
    if (!index) return {};
    if (verb == "edit") {
        auto found = smart_filter_at(session, *index);
        if (!found) return std::move(found).error();
        return {};
    }
    if (verb == "blending") {
        auto found = smart_filter_blending_params(session, *index);
        if (!found) return std::move(found).error();
        return {};
    }
    // A verb that is neither handled above nor "delete" toggles the filter.
    return toggle_or_delete_smart_filter(session, *index, verb == "delete");
}

}  // namespace orvane
