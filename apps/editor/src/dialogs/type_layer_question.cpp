/*
 * Holds back a filter command when the active layer carries text and later replaces it with queued
 * commands, or with none. hold_filter_for_type_layer decides whether to hold; the answer then
 * comes at once from the environment in runs with frozen settings, or from the dialog, where draw
 * records the choice and commit acts on it. Both routes end in answer_type_filter, so a scripted
 * run queues the same commands as a click.
 */
#include "dialogs/type_layer_question.h"

#include <imgui.h>

#include <memory>
#include <optional>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_look.h"
#include "dialogs/message_box.h"
#include "platform/system.h"

namespace orvane {

namespace {

// No open view, a session that is not a core one, no active layer and an id the document does not
// find all count as "not type", so the filter is not held.
bool active_layer_is_type(const App& app) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core || !core->session().active_layer) return false;
    const Layer* layer = core->session().document.find_layer(*core->session().active_layer);
    return layer && layer->text.has_value();
}

// The match is exact: "smart" is an answer, while "Smart" gives none and leads to the question.
std::optional<TypeLayerChoice> scripted_choice() {
    const std::optional<std::string> v = platform::env_var("ORVANE_TYPE_FILTER_CHOICE");
    if (!v) return std::nullopt;
    if (*v == "smart") return TypeLayerChoice::Smart;
    if (*v == "rasterize") return TypeLayerChoice::Rasterize;
    if (*v == "cancel") return TypeLayerChoice::Cancel;
    return std::nullopt;
}

bool pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), true); }

}  // namespace

void answer_type_filter(App& app, TypeLayerChoice choice, const std::string& filter_id) {
    auto& queue = app.input.pending_commands;
    switch (choice) {
        // Both commands go to the end of the queue, conversion first, so the filter follows the
        // conversion and anything that was already waiting.
        case TypeLayerChoice::Smart: queue.insert(queue.end(), {"filter.convert_smart", filter_id}); break;
        case TypeLayerChoice::Rasterize: queue.insert(queue.end(), {"layer.rasterize.type", filter_id}); break;
        case TypeLayerChoice::Cancel: break;
    }
}

bool hold_filter_for_type_layer(App& app, const std::string& id) {
    // The smart conversion passes because it is itself what the Smart answer queues; holding it
    // would put the question in the way of its own answer.
    if (!id.starts_with("filter.") || id == "filter.convert_smart" || !active_layer_is_type(app)) return false;
    if (app.run.settings_frozen)
        if (const std::optional<TypeLayerChoice> choice = scripted_choice()) {
            answer_type_filter(app, *choice, id);
            return true;
        }
    app.dialogs.open(std::make_unique<TypeLayerQuestion>(id));
    return true;
}

std::string TypeLayerQuestion::title() const { return std::string(kProductTitle); }

DialogAnswer TypeLayerQuestion::draw(App&) {
    std::optional<TypeLayerChoice> clicked;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + dialog_look::kMessageWrap);
    ImGui::TextUnformatted(translate("This type layer must be rasterized or converted to a smart object before "
                                     "proceeding. If rasterized, its text will no longer be editable.")
                               .c_str());
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0.f, dialog_look::kAnswerGap));
    if (dialog_button(true, translate("Convert to Smart Object")).clicked) clicked = TypeLayerChoice::Smart;
    ImGui::SameLine();
    if (dialog_button(true, translate("Rasterize")).clicked) clicked = TypeLayerChoice::Rasterize;
    ImGui::SameLine();
    if (dialog_button(true, translate("Cancel")).clicked) clicked = TypeLayerChoice::Cancel;
    // The keys win over a click in the same frame.
    if (pressed(ImGuiKey_Escape)) clicked = TypeLayerChoice::Cancel;
    else if (pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeyPadEnter)) clicked = TypeLayerChoice::Smart;
    if (!clicked) return DialogAnswer::Open;
    // Cancel leaves before choice_ is written, so commit only ever follows a Smart or Rasterize
    // answer from here.
    if (*clicked == TypeLayerChoice::Cancel) return DialogAnswer::Cancel;
    choice_ = *clicked;
    return DialogAnswer::Commit;
}

}  // namespace orvane
