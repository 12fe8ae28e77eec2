/*
 * Splits a proof mode into a device and a paper-colour flag for editing, and joins them again in
 * chosen_mode(). The constructor does the splitting, draw() changes the two parts and keeps the
 * flag off for other devices, and commit() writes the joined mode to the view active at that
 * moment.
 */
#include "dialogs/proof_condition_dialog.h"

#include <imgui.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"

namespace orvane {
namespace {

// Mode 4 is not a choice of its own: it is Working CMYK with the paper colour on.
constexpr uint8_t kPaperColourMode = 4;
constexpr float kSectionGap = 8.f;
// Each number is the proof mode its button selects; 4 is left out because only the checkbox leads
// to it.
constexpr std::array<std::pair<const char*, uint8_t>, 5> kChoices = {{{"Working CMYK", 1},
                                                                      {"Internet Standard RGB (sRGB)", 2},
                                                                      {"Monitor RGB", 3},
                                                                      {"Color Blindness - Protanopia-type", 5},
                                                                      {"Color Blindness - Deuteranopia-type", 6}}};

}  // namespace

// Mode 4 becomes device 1 with the flag on, which chosen_mode() turns back into 4. Other modes
// pass through unchanged with the flag off.
ProofConditionDialog::ProofConditionDialog(uint8_t mode)
    : selected_(mode == kPaperColourMode ? uint8_t(1) : mode), paper_colour_(mode == kPaperColourMode) {}

uint8_t ProofConditionDialog::chosen_mode() const {
    // The paper colour only means something for Working CMYK.
    return selected_ == 1 && paper_colour_ ? kPaperColourMode : selected_;
}

JsonValue ProofConditionDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("mode", JsonValue::number(JsonNumber::from_i64(chosen_mode())));
    o.emplace_back("paper_colour", JsonValue::boolean(paper_colour_));
    return JsonValue::object(std::move(o));
}

std::string ProofConditionDialog::title() const { return translate("Customize Proof Condition"); }

DialogAnswer ProofConditionDialog::draw(App&) {
    return fields_and_ok_column([&] {
        ImGui::TextUnformatted((translate("Device to Simulate") + ":").c_str());
        for (const auto& [label, mode] : kChoices)
            if (ImGui::RadioButton((translate(label) + "##proof" + std::to_string(mode)).c_str(), selected_ == mode))
                selected_ = mode;
        // The paper colour belongs to Working CMYK: another device clears it.
        if (selected_ != 1) paper_colour_ = false;
        ImGui::Dummy(ImVec2(0.f, kSectionGap));
        ImGui::TextUnformatted(translate("Display Options (On-Screen)").c_str());
        // Follows the clearing above, so the greyed checkbox already shows unchecked in the frame
        // where another device is picked.
        ImGui::BeginDisabled(selected_ != 1);
        dialog_checkbox(paper_colour_, translate("Simulate Paper Color"));
        ImGui::EndDisabled();
    });
}

void ProofConditionDialog::commit(App& app) {
    DocView* view = app.active_view();
    // Without an active view there is nowhere to keep the mode, and the choice is dropped.
    if (!view) return;
    view->proof_mode = chosen_mode();
    // Set as well as the mode, so that OK shows the proof even where soft proofing was off.
    view->proof_colors = true;
    // The textures are made again with the new proof.
    view->dirty_rect = Rect{0, 0, int32_t(view->doc_width()), int32_t(view->doc_height())};
}

void open_proof_condition_dialog(App& app) {
    const DocView* view = app.active_view();
    app.dialogs.open(std::make_unique<ProofConditionDialog>(view ? view->proof_mode : kPaperColourMode));
}

}  // namespace orvane
