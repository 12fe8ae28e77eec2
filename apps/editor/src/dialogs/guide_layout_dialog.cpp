/*
 * Lets columns, rows and margins be typed as texts and turns them into guides on OK. The fields
 * edit the dialog's state directly and nothing touches the document while it is open; commit works
 * the guides out from that state and the active document's size, joins them with the guides to
 * keep and sets the whole list at once.
 */
#include "dialogs/guide_layout_dialog.h"
#include "dialogs/focused_text_field.h"

#include <imgui.h>

#include <memory>
#include <vector>

#include "app/app.h"
#include "app/view_commands.h"
#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_widgets.h"

namespace orvane {

// Numbers are reported as the texts typed, not as parsed values, and a group's texts are included
// even while its box is unticked.
JsonValue GuideLayoutDialog::snapshot_values() const {
    const GuideLayoutState& s = state_;
    JsonValue::Object o;
    const auto text = [&](const char* key, const std::string& v) { o.emplace_back(key, JsonValue::string(v)); };
    const auto flag = [&](const char* key, bool v) { o.emplace_back(key, JsonValue::boolean(v)); };
    flag("columns", s.columns_on);
    text("column_number", s.column_number);
    text("column_gutter", s.column_gutter);
    flag("rows", s.rows_on);
    text("row_number", s.row_number);
    text("row_gutter", s.row_gutter);
    flag("margin", s.margin_on);
    text("margin_top", s.margin_top);
    text("margin_left", s.margin_left);
    text("margin_bottom", s.margin_bottom);
    text("margin_right", s.margin_right);
    flag("clear_existing", s.clear_existing);
    return JsonValue::object(std::move(o));
}

std::string GuideLayoutDialog::title() const { return translate("New Guide Layout"); }

namespace {

constexpr float kGroupGap = 16.f;
constexpr float kSectionGap = 8.f;
constexpr float kNumberWidth = 60.f;
constexpr float kMarginWidth = 44.f;

// A ticked group's Number and Gutter rows, enabled only while its box is ticked; the
// Columns' Number takes the keyboard as the dialog opens, without a selection.
void guide_group(const char* title, bool& on, std::string& number, std::string& gutter, bool* focus_pending) {
    // Grouped into one item, so that the caller's SameLine puts Rows beside the whole Columns
    // block and not beside its last line.
    ImGui::BeginGroup();
    dialog_checkbox(on, translate(title));
    // An unticked group is only greyed out; its texts stay and are there again when the box is
    // ticked.
    ImGui::BeginDisabled(!on);
    // The id is built from the untranslated title, so it does not depend on the language. The
    // table also scopes the ids inside it, which lets both groups use "##number" and "##gutter".
    if (ImGui::BeginTable((std::string("##") + title).c_str(), 2, ImGuiTableFlags_SizingFixedFit)) {
        const auto row = [&](const char* label, const char* id, std::string& text, bool* focus) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(translate(label).c_str());
            ImGui::TableNextColumn();
            // Only the Columns group's Number takes the keyboard, its text kept whole.
            bool never = true;
            // A row without a focus flag hands over a local that is true again on every frame; the
            // Columns' Number uses the flag kept in the dialog's state, which lasts from frame to
            // frame.
            caret_text_field(id, text, kNumberWidth, focus ? *focus : never);
        };
        row("Number", "##number", number, focus_pending);
        row("Gutter", "##gutter", gutter, nullptr);
        ImGui::EndTable();
    }
    ImGui::EndDisabled();
    ImGui::EndGroup();
}

}  // namespace

DialogAnswer GuideLayoutDialog::draw(App&) {
    return fields_and_ok_column([&] {
        GuideLayoutState& s = state_;
        // The rows edit state_ through references, so there is nothing to copy back when OK is
        // pressed.
        guide_group("Columns", s.columns_on, s.column_number, s.column_gutter, &s.body_flag);
        ImGui::SameLine(0.f, kGroupGap);
        guide_group("Rows", s.rows_on, s.row_number, s.row_gutter, nullptr);
        ImGui::Dummy(ImVec2(0.f, kSectionGap));
        dialog_checkbox(s.margin_on, translate("Margin"));
        ImGui::BeginDisabled(!s.margin_on);
        // Label and target text are paired here, and the untranslated label also makes the field's
        // id, as in "##margin_Top".
        const std::pair<const char*, std::string*> margins[] = {
            {"Top", &s.margin_top}, {"Left", &s.margin_left}, {"Bottom", &s.margin_bottom}, {"Right", &s.margin_right}};
        for (size_t i = 0; i < 4; ++i) {
            if (i) ImGui::SameLine();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted((translate(margins[i].first) + ":").c_str());
            ImGui::SameLine();
            ImGui::SetNextItemWidth(kMarginWidth);
            edit_text(std::string("##margin_") + margins[i].first, *margins[i].second);
        }
        ImGui::EndDisabled();
        ImGui::Dummy(ImVec2(0.f, kSectionGap));
        dialog_checkbox(s.clear_existing, translate("Clear Existing Guides"));
    });
}

void GuideLayoutDialog::commit(App& app) {
    const DocView* view = app.active_view();
    const Document* doc = view && view->session ? view->session->document() : nullptr;
    // With no active document OK changes nothing, not even the guides' visibility.
    if (!doc) return;
    const std::vector<Guide> layout = guides_from_layout(state_, float(doc->width), float(doc->height));
    std::vector<Guide> guides;
    // With Clear Existing Guides the list starts empty, so a layout that gives no guides passes an
    // empty list on.
    if (!state_.clear_existing) guides = doc->guides;
    // The document's own guides must come first, as the order decides which of two equal guides is
    // kept.
    guides.insert(guides.end(), layout.begin(), layout.end());
    // Turned on so that the guides just made can be seen even if guides were hidden before.
    app.run.settings.view.show_guides = true;
    // The guides already there win over equal new ones.
    set_document_guides(app, dedup_guides(guides), "New Guide Layout");
}

void open_guide_layout_dialog(App& app) {
    app.dialogs.open(std::make_unique<GuideLayoutDialog>(new_guide_layout_defaults()));
}

}  // namespace orvane
