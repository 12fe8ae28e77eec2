/*
 * Draws one frame of the layer comps export options straight into the caller's state and passes
 * back the answer of the button column. The prefix and type rows appear only when separate files
 * are written; for a PDF both values stay as they were.
 */
#include "dialogs/layer_comps_export_body.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_grid.h"
#include "dialogs/dialog_widgets.h"
#include "ui/control_rects.h"

namespace orvane {

namespace {

constexpr std::array<std::string_view, 3> kFileTypes = {"PNG", "JPEG", "TIFF"};
constexpr float kPrefixWidth = 220.f;
constexpr float kTypeWidth = 120.f;
constexpr float kGap = 8.f;

}  // namespace

DialogAnswer draw_layer_comps_export_body(LayerCompsExportState& s) {
    return fields_and_ok_column([&] {
        if (!begin_dialog_grid("##layer_comps_rows", kGap, kGap)) return;
        if (!s.to_pdf) {
            dialog_grid_row(translate("File Name Prefix"));
            ImGui::SetNextItemWidth(kPrefixWidth);
            edit_text("##comps_prefix", s.prefix);
            dialog_grid_row(translate("File Type"));
            ImGui::SetNextItemWidth(kTypeWidth);
            // A type above 2 shows as TIFF, the same reading the folder export uses: 7 becomes
            // index 2, so the lookup stays inside the three names.
            const std::string shown(kFileTypes[std::min<uint64_t>(s.file_type, 2)]);
            if (ImGui::BeginCombo("##comps_file_type", shown.c_str())) {
                for (uint64_t i = 0; i < kFileTypes.size(); ++i)
                    if (ImGui::Selectable((std::string(kFileTypes[i]) + "##type" + std::to_string(i)).c_str(),
                                          s.file_type == i))
                        s.file_type = i;
                ImGui::EndCombo();
            }
        }
        // The empty label keeps the check box in the grid's control column.
        dialog_grid_row({});
        dialog_checkbox(s.selected_only, translate("Selected Layer Comps Only"));
        note_control_rect("comps.selected_only");
        end_dialog_grid();
    });
}

}  // namespace orvane
