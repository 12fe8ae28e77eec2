/*
 * Edits the name, pixel size, resolution and background kind of a document to be, and builds that
 * document on commit. The widgets write straight into state_, which the snapshot and commit read,
 * so no copy step lies between the fields and the result. On commit the background kind becomes a
 * colour, and new_document_view answers with either a view, which is added as a document, or a
 * text, which is queued as a message.
 */
#include "dialogs/new_document_dialog.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_grid.h"
#include "dialogs/dialog_widgets.h"

#include <imgui.h>

#include <array>
#include <variant>

#include "base/json/json_number.h"
#include "base/text/text_lookup.h"
#include "app/app.h"

namespace orvane {

JsonValue NewDocumentDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("name", JsonValue::string(state_.name));
    o.emplace_back("width", JsonValue::number(JsonNumber::from_i64(state_.width)));
    o.emplace_back("height", JsonValue::number(JsonNumber::from_i64(state_.height)));
    o.emplace_back("resolution", JsonValue::number(JsonNumber::from_f64(double(state_.resolution))));
    // The kind goes out as its index, 0 to 3, not as the label shown in the list.
    o.emplace_back("background", JsonValue::number(JsonNumber::from_i64(state_.background)));
    return JsonValue::object(std::move(o));
}

std::string NewDocumentDialog::title() const { return translate("New Document"); }

namespace {

constexpr float kNameWidth = 200.f;
constexpr int32_t kMaxSide = 30000;
constexpr float kSideDragSpeed = 0.25f;
// The colon is added after the translation, so the text looked up is the bare label.
void label_cell(const char* label) { dialog_grid_row(translate(label) + ":"); }

// A side in whole pixels, typed or dragged values held to 1 … 30000, then "Pixels".
void side_row(const char* label, const char* id, int32_t& side) {
    label_cell(label);
    // The wider unit, "Pixels/Inch", is measured although this row shows "Pixels": the side fields
    // then come out as wide as the resolution field. With a unit 70 wide and a spacing of 8, each
    // is 200 - 70 - 8 = 122.
    ImGui::SetNextItemWidth(kNameWidth - ImGui::CalcTextSize(translate("Pixels/Inch").c_str()).x -
                            ImGui::GetStyle().ItemSpacing.x);
    ImGui::DragInt(id, &side, kSideDragSpeed, 1, kMaxSide, "%d", ImGuiSliderFlags_AlwaysClamp);
    ImGui::SameLine();
    ImGui::TextUnformatted(translate("Pixels").c_str());
}

}  // namespace

DialogAnswer NewDocumentDialog::draw(App&) {
    return fields_and_ok_column([&] {
        NewDocumentState& s = state_;
        if (begin_dialog_grid("##new_document_grid")) {
            label_cell("Name");
            ImGui::SetNextItemWidth(kNameWidth);
            edit_text("##name", s.name);
            side_row("Width", "##width", s.width);
            side_row("Height", "##height", s.height);
            label_cell("Resolution");
            ImGui::SetNextItemWidth(kNameWidth - ImGui::CalcTextSize(translate("Pixels/Inch").c_str()).x -
                                    ImGui::GetStyle().ItemSpacing.x);
            ImGui::DragFloat("##resolution", &s.resolution, 1.f, 1.f, 10000.f, "%.0f", ImGuiSliderFlags_AlwaysClamp);
            ImGui::SameLine();
            ImGui::TextUnformatted(translate("Pixels/Inch").c_str());
            label_cell("Background Contents");
            const std::string kinds[] = {translate("White"), translate("Black"), translate("Background Color"),
                                         translate("Transparent")};
            ImGui::SetNextItemWidth(kNameWidth);
            // A kind above 3 is shown as "Transparent", which keeps the array read in bounds and
            // agrees with the default case of new_document_colour.
            if (ImGui::BeginCombo("##background", kinds[s.background < 4 ? s.background : 3].c_str())) {
                for (uint8_t k = 0; k < 4; ++k)
                    if (ImGui::Selectable((kinds[k] + "##kind" + std::to_string(k)).c_str(), s.background == k))
                        s.background = k;
                ImGui::EndCombo();
            }
            end_dialog_grid();
        }
    });
}

std::array<float, 4> new_document_colour(uint8_t background_kind, const std::array<float, 3>& background) {
    switch (background_kind) {
        case 0: return {1.f, 1.f, 1.f, 1.f};
        case 1: return {0.f, 0.f, 0.f, 1.f};
        case 2: return {background[0], background[1], background[2], 1.f};
        default: return {0.f, 0.f, 0.f, 0.f};
    }
}

void NewDocumentDialog::commit(App& app) {
    const NewDocumentState& s = state_;
    // The background colour is read from the tools at commit, not when the dialog opened.
    const std::array<float, 4> colour = new_document_colour(s.background, app.tools.background);
    auto made = new_document_view(s.name, s.width, s.height, colour, s.resolution);
    // The view is moved out of the variant, so made must not be used for it afterwards.
    if (auto* view = std::get_if<DocView>(&made)) app.add_document(std::move(*view));
    else app.queue_message(std::get<std::string>(made));
}

}  // namespace orvane
