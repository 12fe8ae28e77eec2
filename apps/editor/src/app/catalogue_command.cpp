/*
 * Tries an id against the listed commands, the operation registry, one literal id and a fixed list
 * of prefixes, and says yes at the first match.
 */
#include "app/catalogue_command.h"

#include <algorithm>
#include <array>

#include "commands/catalogue.h"
#include "ops/op_registry.h"

namespace orvane {
namespace {

// Families served without menu items of their own.
constexpr std::array<std::string_view, 15> kKnownFamilies = {
    "actions.", "crop.", "file.recent.", "filter.recent.", "gallery.", "lens.", "liquify.", "panel.",
    "quick_select.", "spell.", "style.", "transform.", "layer.smart_filter.", "window.shapes.add.",
    "window.workspace.custom:"};

}  // namespace

bool is_catalogue_command(std::string_view id) {
    if (command_is_listed(id)) return true;
    if (find_op_spec(id)) return true;
    if (id == "layer_comps.new") return true;
    // Only the start is compared: "crop.xyz" passes through "crop.", whatever follows the dot.
    return std::any_of(kKnownFamilies.begin(), kKnownFamilies.end(),
                       [&](std::string_view prefix) { return id.starts_with(prefix); });
}

}  // namespace orvane
