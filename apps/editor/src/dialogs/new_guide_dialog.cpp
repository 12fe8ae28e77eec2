/*
 * Asks for a guide's orientation and position and, on commit, adds the guide to the active
 * document. The position stays raw text while the dialog is open, and only commit turns it into a
 * number. Commit stores the orientation in the settings first, then extends a copy of the
 * document's guides and passes the whole list to set_document_guides.
 */
#include "dialogs/new_guide_dialog.h"

#include <imgui.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/app.h"
#include "app/view_commands.h"
#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_widgets.h"
#include "ui/number_text.h"

namespace orvane {

namespace {

constexpr float kSectionGap = 8.f;
constexpr float kPositionWidth = 80.f;

}  // namespace

JsonValue NewGuideDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("vertical", JsonValue::boolean(state_.vertical));
    o.emplace_back("position", JsonValue::string(state_.position));
    return JsonValue::object(std::move(o));
}

std::string NewGuideDialog::title() const { return translate("New Guide"); }

DialogAnswer NewGuideDialog::draw(App&) {
    return fields_and_ok_column([&] {
        NewGuideState& s = state_;
        ImGui::TextUnformatted(translate("Orientation").c_str());
        if (ImGui::RadioButton((translate("Horizontal") + "##horizontal").c_str(), !s.vertical)) s.vertical = false;
        if (ImGui::RadioButton((translate("Vertical") + "##vertical").c_str(), s.vertical)) s.vertical = true;
        ImGui::Dummy(ImVec2(0.f, kSectionGap));
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted((translate("Position") + ":").c_str());
        ImGui::SameLine();
        // The keyboard, without a selection: the field starts empty.
        if (!s.body_flag) {
            ImGui::SetKeyboardFocusHere();
            // Set once, as asking for the focus in every frame would keep pulling it back from the
            // radio buttons.
            s.body_flag = true;
        }
        ImGui::SetNextItemWidth(kPositionWidth);
        edit_text_with_hint("##position", translate("0 px"), s.position);
    });
}

void NewGuideDialog::commit(App& app) {
    // When the parse yields no number the guide goes to 0, the position the field's hint shows.
    const float position = parse_number_lenient(state_.position).value_or(0.f);
    // The orientation is remembered even with no document to add the guide to.
    app.run.settings.view.new_guide_vertical = state_.vertical;
    app.save_settings_unless_frozen();
    const DocView* view = app.active_view();
    // Null when there is no active view or the view has no session; both end at the check below.
    const Document* doc = view && view->session ? view->session->document() : nullptr;
    // A position past the largest number would put the guide at infinity: none is added.
    if (!doc || !std::isfinite(position)) return;
    // The document is const here, so the list is copied and the change goes through
    // set_document_guides.
    std::vector<Guide> guides = doc->guides;
    guides.push_back(Guide{state_.vertical, position});
    // Guides may be hidden at this point; without this the new one would not be seen.
    app.run.settings.view.show_guides = true;
    set_document_guides(app, std::move(guides), "New Guide");
}

void open_new_guide_dialog(App& app) {
    app.dialogs.open(std::make_unique<NewGuideDialog>(NewGuideState{"", app.run.settings.view.new_guide_vertical, false}));
}

}  // namespace orvane
