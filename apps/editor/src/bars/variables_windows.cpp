#include "bars/variables_windows.h"

#include <imgui.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "base/utf8.h"
#include "canvas/core_session.h"
#include "dialogs/dialog_window.h"
#include "dialogs/variables_contents.h"
#include "type/text_variables.h"

namespace orvane::ui {

namespace {

// One floating window for a frame; the answer of its buttons, else Enter's or Escape's.
DialogAnswer floating_window(const char* title, const char* id, const std::function<DialogAnswer()>& content) {
    DialogAnswer answer = DialogAnswer::Open;
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
    bool open = true;
    if (ImGui::Begin((translate(title) + "##" + id).c_str(), &open,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings))
        answer = content();
    ImGui::End();
    if (!open) return DialogAnswer::Cancel;
    return answer == DialogAnswer::Open ? dialog_key_answer() : answer;
}

// Binds the chosen type layer to the typed name in the active document; the bindings are
// saved with it, so the document counts as changed (a close then asks to save them).
void confirm_variable(App& app, const VariablesDefineState& state) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    const Document& doc = core->session().document;
    const auto layers = list_type_layers(doc);
    if (state.layer_index >= layers.size()) return;
    std::map<std::string, std::string> bound = doc.info;
    bind_text_variable(bound, layers[state.layer_index].first, state.variable_name);
    std::vector<std::string> unbound;
    for (const auto& [key, value] : doc.info)
        if (!bound.count(key)) unbound.push_back(key);
    // No undo step, but the session counts the document changed when its map changed.
    core->session().merge_document_info(bound, unbound);
    app.messages.status = translate("Variables") + ": " + std::string(trim_white_space(state.variable_name));
}

}  // namespace

void draw_variables_windows(App& app) {
    if (std::optional<VariablesDefineState> state = std::move(app.variables.define)) {
        app.variables.define.reset();
        const DocView* view = app.active_view();
        const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
        const auto layers = core ? list_type_layers(core->session().document) : decltype(list_type_layers(Document())){};
        const DialogAnswer answer = floating_window("Variables", "variables_window",
                                                    [&] { return draw_variables_define_content(*state, layers); });
        if (answer == DialogAnswer::Commit) confirm_variable(app, *state);
        else if (answer == DialogAnswer::Open) app.variables.define = std::move(state);
    }
    DataSetState& data = app.variables.data_set;
    if (data.rows) {
        const DialogAnswer answer =
            floating_window("Apply Data Set", "apply_data_set_window", [&] { return draw_apply_data_set_content(data); });
        if (answer == DialogAnswer::Commit) apply_data_set_row(app, *data.rows, data.row_index);
        // The data set goes with the window: another row needs another import.
        if (answer != DialogAnswer::Open) data.rows.reset();
    }
}

}  // namespace orvane::ui
