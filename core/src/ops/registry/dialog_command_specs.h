#pragma once
// The dialog-command registry: the commands that open a dialog and then act on the
// document, the selection, a layer's blending or its style rather than running as one
// pixel operation. Same shape as the operation registry, scope "document"; no id of it
// is an id of the operation registry.
#include <optional>
#include <string_view>
#include <vector>

#include "model/param_spec.h"

namespace orvane {

// The 44 entries in order: the 26 own dialogs, four image-wide ones, six colour-mode and
// profile ones, the three of dialog_param_specs_tail, five fill-layer ones. Built afresh
// (library option lists as they are now); never fails.
std::vector<OpSpec> build_dialog_command_registry();

// "edit.auto_blend", "image.trap", "filter.neural".
std::vector<OpSpec> dialog_param_specs_tail();

// The five fill-layer dialogs, scope "document", in registry order: "layer.fill.gradient"
// and "layer.fill.pattern", then "layer.content_options.gradient" ("Current" before the
// library's gradients), ".pattern" and ".solid"; option lists read from the libraries now.
std::vector<OpSpec> fill_layer_param_specs();

// The entry with exactly that id, or none.
std::optional<OpSpec> find_dialog_command_spec(std::string_view id);

}  // namespace orvane
