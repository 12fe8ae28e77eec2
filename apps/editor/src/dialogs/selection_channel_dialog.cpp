#include "dialogs/selection_channel_dialog.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_widgets.h"

#include <imgui.h>

#include <array>
#include <cstdio>

#include "app/app.h"
#include "base/json/json_number.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "layers/alpha_channels.h"
#include "settings/saved_records.h"
#include "ui/toolkit_label.h"

namespace orvane {

namespace {

constexpr std::array<const char*, 4> kLoadOperations = {"New Selection", "Add to Selection",
                                                        "Subtract from Selection", "Intersect with Selection"};
constexpr std::array<const char*, 4> kSaveOperations = {"Replace Channel", "Add to Channel", "Subtract from Channel",
                                                        "Intersect with Channel"};

JsonValue number(uint64_t v) { return JsonValue::number(JsonNumber::from_u64(v)); }

}  // namespace

JsonValue SelectionChannelDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("channel", number(state_.channel));
    o.emplace_back("invert", JsonValue::boolean(state_.invert));
    o.emplace_back("name", JsonValue::string(state_.new_name));
    o.emplace_back("operation", number(state_.operation));
    return JsonValue::object(std::move(o));
}

std::string SelectionChannelDialog::title() const { return translate(state_.load ? "Load Selection" : "Save Selection"); }

DialogAnswer SelectionChannelDialog::draw(App&) {
    return fields_and_ok_column([&] {
        SelectionChannelState& s = state_;
        std::vector<std::string> choices;
        if (!s.load) choices.push_back(translate("New"));
        choices.insert(choices.end(), s.channels.begin(), s.channels.end());
        if (!choices.empty()) {
            if (s.channel >= choices.size()) s.channel = 0;
            if (ImGui::BeginCombo((translate("Channel:") + "##channel").c_str(), shown_label_text(choices[s.channel]).c_str())) {
                for (size_t i = 0; i < choices.size(); ++i)
                    if (ImGui::Selectable(toolkit_label(choices[i], "c" + std::to_string(i)).c_str(), i == s.channel))
                        s.channel = i;
                ImGui::EndCombo();
            }
        }
        if (!s.load && s.channel == 0) {
            char buffer[256];
            std::snprintf(buffer, sizeof buffer, "%s", s.new_name.c_str());
            if (ImGui::InputText((translate("Name:") + "##name").c_str(), buffer, sizeof buffer)) s.new_name = buffer;
        }
        if (s.load) dialog_checkbox(s.invert, translate("Invert"));
        const auto& operations = s.load ? kLoadOperations : kSaveOperations;
        // Saving to a new channel has nothing to combine with.
        if (s.load || s.channel > 0)
            for (uint8_t i = 0; i < operations.size(); ++i)
                if (ImGui::RadioButton(translate(operations[i]).c_str(), s.operation == i)) s.operation = i;
    });
}

void SelectionChannelDialog::commit(App& app) {
    const SelectionChannelState& s = state_;
    const std::optional<size_t> index = app.index_of_view(s.view);
    if (!index) return;  // the document closed meanwhile
    DocView& view = app.docs.documents[*index];
    auto* core = dynamic_cast<CoreDocumentSession*>(view.session.get());
    if (!core) return;
    EditSession& session = core->session();
    const auto mode = SelectionMode(s.operation <= 3 ? s.operation : 0);
    Status done;
    if (s.load) done = load_channel_as_selection(session, s.channel, mode, s.invert);
    else if (s.channel >= 1) done = save_selection_into_channel(session, s.channel - 1, mode);
    else done = save_selection_to_channel(session, trimmed_record_name(s.new_name));
    view.mark_changed();
    if (!done.ok()) app.queue_message(done.error().user_message());
}

void open_selection_channel_dialog(App& app, bool load) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    SelectionChannelState s;
    s.load = load;
    s.view = view->view_id;
    for (const AlphaChannel& c : core->session().document.channels) s.channels.push_back(c.name);
    app.dialogs.open(std::make_unique<SelectionChannelDialog>(std::move(s)));
}

}  // namespace orvane
