#include "dialogs/file_type_choice.h"

#include <imgui.h>

#include <string>

#include "base/text/text_lookup.h"

namespace orvane {

namespace {

constexpr float kChoiceWidth = 240.f;
// Past this many the label alone stands for them ("All Formats").
constexpr size_t kMostExtensionsShown = 4;

// "PNG (*.png)": what the list shows for a filter.
std::string filter_text(const FileTypeFilter& filter) {
    std::string text = translate(filter.label);
    if (filter.extensions.empty() || filter.extensions.size() > kMostExtensionsShown) return text;
    text += " (";
    for (size_t i = 0; i < filter.extensions.size(); ++i) text += (i ? ", *." : "*.") + filter.extensions[i];
    return text + ")";
}

}  // namespace

const FileTypeFilter* chosen_file_type(const FileDialogState& d) {
    if (d.filters.empty()) return nullptr;
    return &d.filters[d.filter < d.filters.size() ? d.filter : 0];
}

bool listed_in_file_dialog(const FileDialogState& d, std::string_view name, bool folder) {
    if (folder) return true;
    if (d.choose_folder) return false;
    const FileTypeFilter* filter = chosen_file_type(d);
    return !filter || file_type_takes(*filter, name);
}

void choose_file_type(FileDialogState& d, size_t index) {
    if (index >= d.filters.size()) return;
    d.filter = index;
    if (d.save) d.name = name_for_file_type(d.name, d.filters[index]);
}

void draw_file_type_choice(FileDialogState& d) {
    const FileTypeFilter* shown = chosen_file_type(d);
    if (!shown || d.choose_folder) return;
    // Labelled after the box as the name field is; the id stays "file types".
    ImGui::SetNextItemWidth(kChoiceWidth);
    if (!ImGui::BeginCombo((translate("Format:") + "###file types").c_str(), filter_text(*shown).c_str())) return;
    for (size_t i = 0; i < d.filters.size(); ++i) {
        ImGui::PushID(int(i));
        if (ImGui::Selectable(filter_text(d.filters[i]).c_str(), &d.filters[i] == shown)) choose_file_type(d, i);
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

}  // namespace orvane
