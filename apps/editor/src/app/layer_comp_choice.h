#pragma once
// The Layer Comps flyout's choice between frames: the comp applied last from it and the
// comps picked, as layer rows pick layers (a click picks one, Ctrl toggles one, Shift
// picks the range from the anchor). Indices, not references: a deletion moves them with
// their comps (follow_deleted_comp), and one past the end marks nothing.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

struct LayerCompChoice {
    std::optional<size_t> applied;
    std::vector<size_t> picked;  // ascending
    std::optional<size_t> anchor;
    // The name field's text ("+" records a comp under it).
    std::string new_name;
};

// A click on the comp row `index`: a plain click picks it alone and answers true (the
// comp is applied); Ctrl adds or removes it, Shift picks the rows from the anchor to it,
// neither applying anything.
bool pick_layer_comp(LayerCompChoice& choice, size_t index, bool ctrl, bool shift);

// The comp at `index` is gone from the list: the picks, the anchor and the applied mark
// on later comps move up with their comps, and those on it are dropped, so no row stays
// lit for the comp that took its place.
void follow_deleted_comp(LayerCompChoice& choice, size_t index);

// What "Selected Layer Comps Only" exports of `count` comps: the picked ones in list
// order, a pick past the end lowered to the last comp; the first comp when none is
// picked. Empty only without comps.
std::vector<size_t> picked_comp_indices(const LayerCompChoice& choice, size_t count);

}  // namespace orvane
