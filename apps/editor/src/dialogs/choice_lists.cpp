/*
 * Draws the rows of the dialogs' combo boxes. Every list walks its choices and passes position,
 * text and whether the row is current to choice_entry, which answers whether it was clicked. The
 * list then stores the position, or for operations the id itself, in the caller's variable. No
 * state is kept between frames.
 */
#include "dialogs/choice_lists.h"

#include <imgui.h>

#include <optional>

#include "base/text/text_lookup.h"
#include "ops/op_registry.h"

namespace orvane {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// A selectable entry identified by its position; its text is drawn as it is, so a name
// with "##" or any other bytes shows in full and never becomes an id.
bool choice_entry(size_t position, std::string_view text, bool selected) {
    ImGui::PushID(int(position));
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    // Width 0 lets the row span the combo box, while its height comes from the measured text,
    // since the label only serves as an id.
    const bool picked = ImGui::Selectable("##choice", selected, ImGuiSelectableFlags_None, ImVec2(0.f, size.y));
    const ImVec2 at = ImGui::GetItemRectMin();
    ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), text.data(), text.data() + text.size());
    // Runs only on the frame the list opens, so later keyboard movement is not pulled back to the
    // current entry.
    if (selected && ImGui::IsWindowAppearing()) ImGui::SetItemDefaultFocus();
    ImGui::PopID();
    return picked;
}

template <size_t N>
bool file_type_list(const std::array<std::string_view, N>& types, uint64_t& index) {
    bool picked = false;
    for (size_t i = 0; i < N; ++i)
        if (choice_entry(i, types[i], index == i)) {
            index = i;
            picked = true;
        }
    return picked;
}

}  // namespace

bool image_processor_file_type_list(uint64_t& index) { return file_type_list(kImageProcessorFileTypes, index); }
bool batch_file_type_list(uint64_t& index) { return file_type_list(kBatchFileTypes, index); }
bool layers_to_files_type_list(uint64_t& index) { return file_type_list(kLayersToFilesTypes, index); }

std::string op_display_name(std::string_view id) {
    const std::optional<OpSpec> spec = find_op_spec(id);
    if (!spec) return std::string(id);
    std::string title = translate(spec->title);
    // The suffix is three bytes in UTF-8, so "Blur…" shrinks from 7 bytes to 4.
    if (title.ends_with(kEllipsis)) title.resize(title.size() - kEllipsis.size());
    return title;
}

bool operation_choice_list(const std::vector<std::string>& ids, std::string& current) {
    bool picked = false;
    for (size_t i = 0; i < ids.size(); ++i)
        if (choice_entry(i, op_display_name(ids[i]), ids[i] == current)) {
            current = ids[i];
            picked = true;
        }
    return picked;
}

bool workspace_choice_list(const std::vector<std::string>& names, std::string_view all_label, uint64_t& index) {
    bool picked = false;
    // Runs one past the names: with 3 names, position 3 is all_label, and with none it is the only
    // row, at 0.
    for (size_t i = 0; i <= names.size(); ++i)
        if (choice_entry(i, i < names.size() ? std::string_view(names[i]) : all_label, index == i)) {
            index = i;
            picked = true;
        }
    return picked;
}

}  // namespace orvane
