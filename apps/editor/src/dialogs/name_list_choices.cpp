/*
 * Draws one selectable row per name and labels each with its position too ("n0", "n1"), so equal
 * names get different labels.
 */
#include "dialogs/name_list_choices.h"

#include <imgui.h>

#include "ui/toolkit_label.h"

namespace orvane {

bool name_list_choices(const std::vector<std::string>& names, uint64_t& index) {
    bool picked = false;
    for (size_t i = 0; i < names.size(); ++i)
        if (ImGui::Selectable(toolkit_label(names[i], "n" + std::to_string(i)).c_str(), index == i)) {
            index = i;
            picked = true;
        }
    return picked;
}

}  // namespace orvane
