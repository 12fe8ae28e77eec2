#include "dialogs/guide_layout_dialog.h"

#include <imgui.h>

#include <memory>
#include <vector>

#include "app/app.h"
#include "app/view_commands.h"
#include "base/text/text_lookup.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_widgets.h"

namespace orvane {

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

DialogAnswer GuideLayoutDialog::draw(App&) {
    return fields_and_ok_column([&] {
        GuideLayoutState& s = state_;
        const auto number_and_gutter = [](const char* id, std::string& number, std::string& gutter) {
            ImGui::Indent();
            edit_text(translate("Number") + "##" + id + "_number", number);
            edit_text(translate("Gutter") + "##" + id + "_gutter", gutter);
            ImGui::Unindent();
        };
        dialog_checkbox(s.columns_on, translate("Columns"));
        number_and_gutter("columns", s.column_number, s.column_gutter);
        dialog_checkbox(s.rows_on, translate("Rows"));
        number_and_gutter("rows", s.row_number, s.row_gutter);
        dialog_checkbox(s.margin_on, translate("Margin"));
        ImGui::Indent();
        edit_text(translate("Top") + "##margin_top", s.margin_top);
        edit_text(translate("Left") + "##margin_left", s.margin_left);
        edit_text(translate("Bottom") + "##margin_bottom", s.margin_bottom);
        edit_text(translate("Right") + "##margin_right", s.margin_right);
        ImGui::Unindent();
        dialog_checkbox(s.clear_existing, translate("Clear Existing Guides"));
        s.body_flag = true;
    });
}

void GuideLayoutDialog::commit(App& app) {
    const DocView* view = app.active_view();
    const Document* doc = view && view->session ? view->session->document() : nullptr;
    if (!doc) return;
    const std::vector<Guide> layout = guides_from_layout(state_, float(doc->width), float(doc->height));
    std::vector<Guide> guides;
    if (!state_.clear_existing) guides = doc->guides;
    guides.insert(guides.end(), layout.begin(), layout.end());
    app.run.settings.view.show_guides = true;
    // The guides already there win over equal new ones.
    set_document_guides(app, dedup_guides(guides), "New Guide Layout");
}

void open_guide_layout_dialog(App& app) {
    app.dialogs.open(std::make_unique<GuideLayoutDialog>(new_guide_layout_defaults()));
}

}  // namespace orvane
