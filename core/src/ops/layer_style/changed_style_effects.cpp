/*
 * Filters the ids through the caller's test; the result holds views, so the ids' text must outlive
 * it.
 */
#include "ops/layer_style/changed_style_effects.h"

namespace orvane {

std::vector<std::string_view> list_changed_style_effects(std::span<const std::string_view> ids,
                                                         const std::function<bool(std::string_view)>& changed) {
    std::vector<std::string_view> out;
    for (std::string_view id : ids)
        if (changed(id)) out.push_back(id);
    return out;
}

}  // namespace orvane
