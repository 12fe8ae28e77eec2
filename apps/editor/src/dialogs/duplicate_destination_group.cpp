/*
 * Draws three rows in a titled frame and writes the person's choices straight into the caller's
 * `destination` and `new_document_name`. The index links the rows: a value below the list's size
 * picks that document, while the size itself, stored by the "New" entry, makes the name field
 * editable.
 */
#include "dialogs/duplicate_destination_group.h"

#include <imgui.h>

#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_grid.h"
#include "dialogs/dialog_look.h"
#include "dialogs/dialog_widgets.h"
#include "ui/toolkit_label.h"

namespace orvane {

namespace {

constexpr float kGroupWidth = 280.f;
constexpr float kControlWidth = 190.f;

}  // namespace

void duplicate_destination_group(const std::vector<std::string>& document_names, size_t& destination,
                                 std::string& new_document_name) {
    titled_group_frame("Destination", [&] {
        // An empty item as wide as the group less its two margins, so narrow rows do not shrink
        // the frame.
        ImGui::Dummy(ImVec2(kGroupWidth - 2.f * dialog_look::kGroupMargin, 0.f));
        if (!begin_dialog_grid("##duplicate_destination")) return;
        const std::string new_label = translate("New");
        // Any index past the list counts as New, which also keeps the lookup below inside the
        // vector; with no documents, 0 is already New.
        const bool is_new = destination >= document_names.size();
        dialog_grid_row(translate("Document:"));
        ImGui::SetNextItemWidth(kControlWidth);
        if (ImGui::BeginCombo("##destination", shown_label_text(is_new ? new_label : document_names[destination]).c_str())) {
            // The place in the list goes into the label's id, so two documents of the same name
            // stay separate entries.
            for (size_t i = 0; i < document_names.size(); ++i)
                if (ImGui::Selectable(toolkit_label(document_names[i], "d" + std::to_string(i)).c_str(), destination == i))
                    destination = i;
            if (ImGui::Selectable((new_label + "##new").c_str(), is_new)) destination = document_names.size();
            ImGui::EndCombo();
        }
        dialog_grid_row(translate("Artboard:"));
        ImGui::BeginDisabled();
        ImGui::SetNextItemWidth(kControlWidth);
        if (ImGui::BeginCombo("##duplicate_artboard", translate("Canvas").c_str())) ImGui::EndCombo();
        ImGui::EndDisabled();
        dialog_grid_row(translate("Name:"));
        // Read again: a choice made in this frame enables or disables the field at once.
        ImGui::BeginDisabled(destination < document_names.size());
        ImGui::SetNextItemWidth(kControlWidth);
        edit_text("##new_name", new_document_name);
        ImGui::EndDisabled();
        end_dialog_grid();
    });
}

}  // namespace orvane
