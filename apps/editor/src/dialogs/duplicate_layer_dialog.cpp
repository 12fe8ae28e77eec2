/*
 * Gathers the active layer and the open documents into a state record, lets the dialog edit it,
 * and makes the copy from it on commit. The record holds view and layer ids instead of pointers,
 * so the commit looks them up again and stops quietly when the source or the destination is gone.
 * Both kinds of destination end in one helper that copies, renames and joins the steps; a new
 * document is added empty first and has its history cleared afterwards.
 */
#include "dialogs/duplicate_layer_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/document_windows.h"
#include "commands/layer_insertion.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_grid.h"
#include "dialogs/duplicate_destination_group.h"
#include "dialogs/focused_text_field.h"
#include "dialogs/dialog_widgets.h"
#include "settings/saved_records.h"
#include "ui/toolkit_label.h"

namespace orvane {

namespace {

// Null when the view has no session or one of another kind; callers test for that before they
// touch any layer.
CoreDocumentSession* core_of(DocView& view) {
    return view.session ? dynamic_cast<CoreDocumentSession*>(view.session.get()) : nullptr;
}

// A document of the source's size, depth and colour information, with no layers.
Document empty_document_like(const Document& source, std::string name) {
    Document doc;
    doc.name = std::move(name);
    doc.width = source.width;
    doc.height = source.height;
    doc.bit_depth = source.bit_depth;
    // Only these entries of the information are carried over, and a key the source lacks is
    // skipped.
    for (const char* key : {"resolution", "mode", "profile"})
        if (auto it = source.info.find(key); it != source.info.end()) doc.info.emplace(it->first, it->second);
    return doc;
}

// Takes the names in order of preference: ("", "Sky copy", "Sky") gives "Sky copy".
std::string first_not_empty(std::initializer_list<std::string> names) {
    for (const std::string& n : names)
        if (!n.empty()) return n;
    return "Untitled-1";
}

// Copies `source` into the destination's session: beside itself when it is the source
// document, else above the destination's active layer; then the rename, all one step.
Status copy_into(EditSession& destination, const Layer& source, bool same_document, const std::string& name) {
    if (same_document) {
        // The duplicate command works on the session's active layer, which need not be the source,
        // so the source is made active first.
        destination.active_layer = source.id;
        if (Result<LayerId> copied = duplicate_active_layer(destination); !copied) return copied.error();
    } else if (Result<LayerId> copied = duplicate_layer_command(destination, source); !copied) {
        return copied.error();
    }
    // How many steps to join at the end: the copy is one and a rename adds a second, so one undo
    // takes both back.
    size_t steps = 1;
    Result<LayerId> active = destination.active_layer_id();
    if (!active) return active.error();
    LayerId id = *active;
    // The active id can be that of a mask; the name belongs to the layer that owns it, so that
    // layer is the one compared.
    if (std::optional<LayerId> owner = destination.document.find_mask_owner(id)) id = *owner;
    const Layer* copy = destination.document.find_layer(id);
    // A blank name or one the copy already has makes no rename and no second step. Joining two
    // steps then would pull in the step made before the copy.
    if (!name.empty() && copy && copy->props.name != name) {
        if (Status renamed = rename_active_layer(destination, name); !renamed.ok()) return renamed;
        ++steps;
    }
    destination.merge_last_steps(steps, "Duplicate Layer");
    return Status{};
}

}  // namespace

JsonValue DuplicateLayerDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("as", JsonValue::string(state_.as_name));
    // Tested before the lookup, because the index for New lies past the end of the names.
    const bool is_new = state_.destination >= state_.destinations.size();
    o.emplace_back("destination", JsonValue::string(is_new ? std::string("New")
                                                            : state_.destination_names[state_.destination]));
    o.emplace_back("name", JsonValue::string(state_.new_document_name));
    return JsonValue::object(std::move(o));
}

std::string DuplicateLayerDialog::title() const { return translate("Duplicate Layer"); }

namespace {

constexpr float kNameWidth = 220.f;
constexpr float kDestinationGap = 6.f;

}  // namespace

// The fields write into `state_` directly, and commit later hands on that same record.
DialogAnswer DuplicateLayerDialog::draw(App&) {
    return fields_and_ok_column([&] {
        DuplicateLayerState& s = state_;
        if (begin_dialog_grid("##duplicate_layer")) {
            dialog_grid_row(translate("Duplicate:"));
            // Drawn unformatted, so a "%" in a layer's name is shown as it is.
            ImGui::TextUnformatted(s.source_name.c_str());
            dialog_grid_row(translate("As:"));
            // The proposed name has the keys, all of it selected, so typing replaces it.
            focused_text_field("as", s.as_name, kNameWidth, s.name_focused);
            end_dialog_grid();
        }
        ImGui::Dummy(ImVec2(0.f, kDestinationGap));
        duplicate_destination_group(s.destination_names, s.destination, s.new_document_name);
    });
}

void DuplicateLayerDialog::commit(App& app) { duplicate_layer_confirmed(app, state_); }

void open_duplicate_layer_dialog(App& app) {
    DocView* view = app.active_view();
    CoreDocumentSession* core = view ? core_of(*view) : nullptr;
    // A missing document or session becomes an error of the same type as a missing active layer,
    // so one test below covers them all.
    Result<LayerId> active = core ? core->session().active_layer_id() : Result<LayerId>(CoreError::message("no active layer"));
    if (!active) return app.queue_message(active.error().user_message());
    DuplicateLayerState s;
    const Layer* layer = core->session().document.find_layer(*active);
    s.source_name = layer ? layer->props.name : std::string();
    s.as_name = s.source_name + " " + translate("copy");
    // One entry per document: its further windows would name it again.
    std::vector<uint64_t> entry_documents;
    for (const DocView& open : app.docs.documents) {
        // Views of documents 7, 9 and 7 give two entries: the third view finds 7 at place 0 and
        // adds nothing.
        const auto same = std::find(entry_documents.begin(), entry_documents.end(), open.document_id);
        // A document id of 0 never counts as listed, so each view that has it gets an entry of its
        // own.
        const bool listed = open.document_id != 0 && same != entry_documents.end();
        // A new entry's place is the list's size before the push. The three vectors must grow
        // together, since one index serves them all.
        const size_t entry = listed ? size_t(same - entry_documents.begin()) : s.destinations.size();
        // Set before the skip below, so an active view that is a further window still selects its
        // document's entry.
        if (&open == view) s.destination = entry;
        if (listed) continue;
        entry_documents.push_back(open.document_id);
        s.destinations.push_back(open.view_id);
        s.destination_names.push_back(open.session ? open.session->name() : std::string());
    }
    s.source_view = view->view_id;
    s.source_layer = *active;
    app.dialogs.open(std::make_unique<DuplicateLayerDialog>(std::move(s)));
}

void duplicate_layer_confirmed(App& app, const DuplicateLayerState& state) {
    const std::string name = trimmed_record_name(state.as_name);
    const std::optional<size_t> source_index = app.index_of_view(state.source_view);
    if (!source_index) return;
    CoreDocumentSession* source_core = core_of(app.docs.documents[*source_index]);
    const Layer* found = source_core ? source_core->session().document.find_layer(state.source_layer) : nullptr;
    if (!found) return;
    const Layer source = found->clone();  // the whole subtree, safe from the destination's edits

    if (state.destination < state.destinations.size()) {
        const std::optional<size_t> index = app.index_of_view(state.destinations[state.destination]);
        if (!index) return;  // closed since the dialog opened
        take_document_into_view(app.docs.documents, *index);  // a further window holds a placeholder
        DocView& destination = app.docs.documents[*index];
        CoreDocumentSession* core = core_of(destination);
        if (!core) return;
        // Compared by document id, since the source document may be shown in a view other than the
        // one the dialog was opened from.
        const bool same = destination.document_id == app.docs.documents[*source_index].document_id;
        const Status done = copy_into(core->session(), same ? *found : source, same, name);
        // Marked before the result is looked at: the helper can fail at the rename with the copy
        // already in the document.
        destination.mark_changed();
        app.docs.active_document = *index;
        if (!done.ok()) app.queue_message(done.error().user_message());
        return;
    }

    const Document& from = source_core->session().document;
    // The typed document name comes first, then the copy's name, then the layer's own.
    const std::string doc_name =
        first_not_empty({trimmed_record_name(state.new_document_name), name, source.props.name});
    auto session = std::make_unique<CoreDocumentSession>(empty_document_like(from, doc_name));
    // The pointer is moved away in the next line, but the session it owns stays where it is, so
    // this reference still reaches it for the copy.
    CoreDocumentSession& made = *session;
    app.add_document(open_document_view(std::move(session), std::nullopt));
    const Status done = copy_into(made.session(), source, false, name);
    // Cleared only after the copy, so that undo cannot take the new document back to having no
    // layers.
    made.session().history.clear();
    app.active_view()->mark_changed();
    if (!done.ok()) app.queue_message(done.error().user_message());
}

}  // namespace orvane
