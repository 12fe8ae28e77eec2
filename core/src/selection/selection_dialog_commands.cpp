/*
 * Connects the selection dialogs' command names to the functions that do the work. Each handler
 * receives the session, the resolved parameters and the parameters as given, converts the floats
 * it needs and returns the operation's status. All but Select and Mask and Color Range read the
 * resolved map through value_of.
 */
#include "selection/selection_dialog_commands.h"

#include <algorithm>

#include "base/numeric.h"
#include "ops/dialog_command_runner.h"
#include "selection/feather_selection.h"
#include "selection/color_range_select.h"
#include "selection/select_and_mask.h"
#include "selection/select_sky_focus.h"
#include "selection/selection_modifiers.h"
#include "selection/transform_selection.h"

namespace orvane {
namespace {

// Every key of the command's description is in the resolved map.
float value_of(const ParamMap& resolved, const char* key) {
    // Looked up with find because a const map has no inserting access; a missing key reads as 0.
    const auto it = resolved.find(key);
    return it == resolved.end() ? 0.f : it->second;
}

// Parameters are floats, so a switch counts as on from 0.5 upwards.
bool canvas_bounds_of(const ParamMap& resolved) { return value_of(resolved, "canvas_bounds") >= 0.5f; }

void register_selection_modifier_commands() {
    // One handler serves both directions; grow is captured by value because the handler outlives
    // the loop.
    for (const bool grow : {true, false}) {
        register_dialog_command(grow ? "select.modify.expand" : "select.modify.contract",
                                [grow](EditSession& s, const ParamMap& p, const ParamMap&) {
                                    // An amount of 0, as from a missing key, is raised to 1.
                                    const int32_t by = std::max(to_i32(value_of(p, "by")), 1);
                                    return expand_or_contract_selection(s, by, grow, canvas_bounds_of(p));
                                });
    }
    register_dialog_command("select.modify.border", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return border_selection(s, value_of(p, "width"), canvas_bounds_of(p));
    });
    register_dialog_command("select.modify.smooth", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        // Rounded to a whole radius of at least 1, whereas border and feather pass their floats on
        // unchanged.
        return smooth_selection(s, std::max(round_to_i32(value_of(p, "radius")), 1), canvas_bounds_of(p));
    });
    register_dialog_command("select.modify.feather", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return feather_document_selection(s, value_of(p, "radius"), canvas_bounds_of(p));
    });
}

}  // namespace

void register_selection_dialog_commands() {
    // The refine-brush strokes are keys the description does not list: read from the
    // given map, which select_and_mask_params resolves itself.
    register_dialog_command("select.select_and_mask", [](EditSession& s, const ParamMap&, const ParamMap& given) {
        return commit_select_and_mask(s, select_and_mask_params(given));
    });
    register_dialog_command("select.transform", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return transform_selection_mask(s, value_of(p, "sx"), value_of(p, "sy"), value_of(p, "angle"),
                                        value_of(p, "dx"), value_of(p, "dy"));
    });
    register_dialog_command("select.focus_area", [](EditSession& s, const ParamMap& p, const ParamMap&) {
        return select_focus_area(s, value_of(p, "range"));
    });
    register_selection_modifier_commands();
    // Registered directly, without a lambda, so it receives both parameter maps itself.
    register_dialog_command("select.color_range", run_color_range_command);
}

}  // namespace orvane
