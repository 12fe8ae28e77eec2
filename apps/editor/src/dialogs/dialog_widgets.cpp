#include "dialogs/dialog_widgets.h"

#include <cstdio>

namespace orvane {

bool edit_text(const std::string& label, std::string& text, ImGuiInputTextFlags flags) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    if (!ImGui::InputText(label.c_str(), buffer, sizeof buffer, flags)) return false;
    text = buffer;
    return true;
}

}  // namespace orvane
