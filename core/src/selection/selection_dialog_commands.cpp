#include "selection/selection_dialog_commands.h"

#include "ops/dialog_command_runner.h"
#include "selection/color_range_select.h"
#include "selection/select_and_mask.h"
#include "selection/select_sky_focus.h"
#include "selection/transform_selection.h"

namespace orvane {
namespace {

// Every key of the command's description is in the resolved map.
float value_of(const ParamMap& resolved, const char* key) {
    const auto it = resolved.find(key);
    return it == resolved.end() ? 0.f : it->second;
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
    register_dialog_command("select.color_range", run_color_range_command);
}

}  // namespace orvane
