/*
 * Keeps the picked rows as an ascending list without repeats through clicks and deletions, and
 * turns it into the indices to export.
 */
#include "app/layer_comp_choice.h"

#include <algorithm>

namespace orvane {

bool pick_layer_comp(LayerCompChoice& choice, size_t index, bool ctrl, bool shift) {
    std::vector<size_t>& picked = choice.picked;
    if (ctrl) {
        const auto at = std::lower_bound(picked.begin(), picked.end(), index);
        if (at != picked.end() && *at == index) picked.erase(at);
        else picked.insert(at, index);
        choice.anchor = index;
        return false;
    }
    if (shift) {
        // The anchor stays put, so with anchor 2 a Shift click on 5 picks 2 to 5 and a next one on
        // 0 picks 0 to 2.
        const size_t from = choice.anchor.value_or(index);
        picked.clear();
        for (size_t i = std::min(from, index); i <= std::max(from, index); ++i) picked.push_back(i);
        return false;
    }
    picked.assign(1, index);
    choice.anchor = index;
    choice.applied = index;
    return true;
}

void follow_deleted_comp(LayerCompChoice& choice, size_t index) {
    std::erase(choice.picked, index);
    for (size_t& i : choice.picked)
        if (i > index) --i;
    for (std::optional<size_t>* mark : {&choice.anchor, &choice.applied}) {
        if (!*mark) continue;
        if (**mark == index) mark->reset();
        else if (**mark > index) --**mark;
    }
}

std::vector<size_t> picked_comp_indices(const LayerCompChoice& choice, size_t count) {
    if (count == 0) return {};
    if (choice.picked.empty()) return {0};
    std::vector<size_t> out;
    for (const size_t i : choice.picked) {
        // Lowered picks end up side by side, so comparing with the last one kept is enough: 1, 4,
        // 6 of 3 comps gives 1, 2.
        const size_t at = std::min(i, count - 1);
        if (out.empty() || out.back() != at) out.push_back(at);
    }
    return out;
}

}  // namespace orvane
