/*
 * Lets the user combine an alpha channel with the selection, or store the selection in a channel,
 * through one dialog with two modes. Drawing edits a state record and keeps channel and operation
 * consistent with each other; commit turns that record into one call on the edit session. The
 * document is remembered by view id and looked up again at commit, because the dialog may outlive
 * it. In save mode the channel number is one higher than the document's own index, as zero stands
 * for a new channel.
 */
#include "dialogs/selection_channel_dialog.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_grid.h"
#include "dialogs/dialog_look.h"
#include "dialogs/focused_text_field.h"

#include <imgui.h>

#include <array>

#include "app/app.h"
#include "base/json/json_number.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "layers/alpha_channels.h"
#include "settings/saved_records.h"
#include "ui/toolkit_label.h"

namespace orvane {

namespace {

// Both lists follow the operation numbers 0 to 3, so the row drawn at index i is the value stored
// when it is picked.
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

namespace {

constexpr float kGroupWidth = 280.f;
constexpr float kChannelWidth = 190.f;
// The margin is taken off both sides, so content and margins together come to kGroupWidth.
constexpr float kOperationGap = 6.f;

// Holds a group at its width whatever its rows need.
void group_width() { ImGui::Dummy(ImVec2(kGroupWidth - 2.f * dialog_look::kGroupMargin, 0.f)); }

}  // namespace

DialogAnswer SelectionChannelDialog::draw(App&) {
    return fields_and_ok_column([&] {
        SelectionChannelState& s = state_;
        std::vector<std::string> choices;
        // This extra first entry is what shifts the channels in save mode: with channels A and B
        // the choices are New, A, B, and picking B stores 2.
        if (!s.load) choices.push_back(translate("New"));
        choices.insert(choices.end(), s.channels.begin(), s.channels.end());
        // In save mode a number past the list falls back to a new channel. In load mode it is
        // kept, and the combo below shows an empty label for it.
        if (s.channel >= choices.size() && !s.load) s.channel = 0;
        titled_group_frame(s.load ? "Source" : "Destination", [&] {
            group_width();
            if (begin_dialog_grid("##channel_grid")) {
                dialog_grid_row(translate("Document:"));
                // The document is shown for information; the disabled combo has no entries and
                // cannot be changed.
                ImGui::BeginDisabled();
                ImGui::SetNextItemWidth(kChannelWidth);
                if (ImGui::BeginCombo("##document", shown_label_text(s.document_name).c_str())) ImGui::EndCombo();
                ImGui::EndDisabled();
                dialog_grid_row(translate("Channel:"));
                ImGui::SetNextItemWidth(kChannelWidth);
                const std::string shown = s.channel < choices.size() ? shown_label_text(choices[s.channel]) : "";
                if (ImGui::BeginCombo("##channel", shown.c_str())) {
                    for (size_t i = 0; i < choices.size(); ++i)
                        if (ImGui::Selectable(toolkit_label(choices[i], "c" + std::to_string(i)).c_str(), i == s.channel))
                            s.channel = i;
                    ImGui::EndCombo();
                }
                if (!s.load) {
                    dialog_grid_row(translate("Name:"));
                    // A name matters just for a new channel, so the field is greyed out once an
                    // existing one is picked.
                    ImGui::BeginDisabled(s.channel != 0);
                    focused_text_field("name", s.new_name, kChannelWidth, s.focus_done);
                    ImGui::EndDisabled();
                } else {
                    dialog_grid_row({});
                    dialog_checkbox(s.invert, translate("Invert"));
                }
                end_dialog_grid();
            }
        });
        // Nothing to combine with: only the first operation.
        const bool combinable = s.load ? s.has_selection : s.channel > 0;
        // Resets an operation chosen earlier when the choice that allowed it goes away. Picking
        // Add for channel 2 and then switching to New leaves 0, so commit never sees a combine
        // with nothing behind it.
        if (!combinable) s.operation = 0;
        ImGui::Dummy(ImVec2(0.f, kOperationGap));
        titled_group_frame("Operation", [&] {
            group_width();
            const auto& operations = s.load ? kLoadOperations : kSaveOperations;
            for (uint8_t i = 0; i < operations.size(); ++i) {
                // Row 0 changes its wording with the channel, while its stored value stays 0.
                const char* label = !s.load && i == 0 && s.channel == 0 ? "New Channel" : operations[i];
                ImGui::BeginDisabled(i > 0 && !combinable);
                // ImGui hides what follows the ## but counts it in the control's identity, so the
                // index tells the rows apart.
                if (ImGui::RadioButton((translate(label) + "##operation" + std::to_string(i)).c_str(), s.operation == i))
                    s.operation = i;
                ImGui::EndDisabled();
            }
        });
    });
}

void SelectionChannelDialog::commit(App& app) {
    const SelectionChannelState& s = state_;
    const std::optional<size_t> index = app.index_of_view(s.view);
    // An index could have shifted as other documents closed, which is why the lookup goes by id.
    if (!index) return;  // the document closed meanwhile
    DocView& view = app.docs.documents[*index];
    auto* core = dynamic_cast<CoreDocumentSession*>(view.session.get());
    if (!core) return;
    EditSession& session = core->session();
    // Numbers above 3 are treated as replace before the cast, so the mode stays within the four
    // operations.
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
    // The view and its session are tested before the cast, and a session of another type gives
    // null, so no dialog opens without a core document.
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    SelectionChannelState s;
    s.load = load;
    s.view = view->view_id;
    s.document_name = view->session->name();
    s.has_selection = view->session->has_selection();
    // The names are copied in document order, so a position in this list is the channel index that
    // commit passes on.
    for (const AlphaChannel& c : core->session().document.channels) s.channels.push_back(c.name);
    app.dialogs.open(std::make_unique<SelectionChannelDialog>(std::move(s)));
}

}  // namespace orvane
