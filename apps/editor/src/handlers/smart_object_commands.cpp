// The smart-object commands that ask for a file: Export Contents and Convert to Linked
// ask where to write (proposing "<layer>.psb"), Relink to File and Replace Contents which
// file to read: the scripted answer, else the file dialog; a windowless run without an
// answer cancels. And the Layers
// panel's edit of one smart filter: its dialog opens again on the filter's values (or
// the blending dialog on its opacity and mode), and OK changes that filter. Edit
// Contents opens a linked smart object's file, or an embedded one's contents as a
// document of its own whose Save writes them back.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/app.h"
#include "base/write_failure_message.h"
#include "app/file_type_filters.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/document_windows.h"
#include "commands/smart_object_contents.h"
#include "dialogs/file_choice.h"
#include "dialogs/filter_gallery_dialog.h"
#include "dialogs/operation_dialog.h"
#include "files/file_jobs.h"
#include "layers/smart_filters.h"
#include "layers/smart_objects.h"
#include "ops/op_registry.h"
#include "platform/file_dialogs.h"
#include "platform/system.h"
#include "ui/list_builders.h"
#include "handlers/command_registry.h"
#include "handlers/smart_object_file_name.h"
#include "tools/free_transform_session.h"

namespace orvane {
namespace {

using FileCommand = Status (*)(EditSession& session, const std::string& path);

CoreDocumentSession* core_of(DocView* view) {
    return view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
}

// Offered on a smart object; Convert to Linked only while it has no linked file.
bool offered_on_smart_object(const App& app, const std::string& id) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return false;
    auto target = active_smart_object(core->session());
    if (!target) return false;
    if (id == "layer.smart.convert_to_linked") return !target->second.link_path;
    if (id == "layer.smart.reveal") return target->second.link_path.has_value();
    return true;
}

// "Reveal in Finder": the linked file's folder in the file manager; a windowless run
// shows the folder in the status line instead.
void reveal_linked_file(App& app) {
    CoreDocumentSession* core = core_of(app.active_view());
    if (!core) return;
    auto target = active_smart_object(core->session());
    if (!target) {
        app.queue_message(target.error().user_message());
        return;
    }
    if (!target->second.link_path) {
        app.messages.status = translate("The smart object is embedded");
        return;
    }
    const std::string folder = std::filesystem::path(*target->second.link_path).parent_path().string();
    if (app.run.settings_frozen) app.messages.status = folder;
    else (void)platform::spawn_detached({"xdg-open", folder.empty() ? std::string(".") : folder});
}

// The file-name part of a path as text ("" when it has none), bytes that are not UTF-8
// replaced.
std::string file_name_text(const std::string& path) {
    return platform::lossy_utf8(std::filesystem::path(path).filename().string());
}

// The status line after a command that wrote or read `path`; none leaves it.
using DoneStatus = std::optional<std::string> (*)(const std::string& path);

std::optional<std::string> exported_status(const std::string& path) {
    return translate("Exported") + " " + file_name_text(path);
}

// The chosen file's command on the smart object of the view it was asked for.
void run_file_command(App& app, uint64_t view_id, FileCommand command, DoneStatus done_status, const std::string& path,
                      bool writes) {
    const std::optional<size_t> index = app.index_of_view(view_id);
    CoreDocumentSession* core = index ? core_of(&app.docs.documents[*index]) : nullptr;
    if (!core) return;  // its document closed while the file dialog was open
    if (Status done = command(core->session(), path); !done.ok()) {
        app.queue_message(writes ? write_failure_message(done.error()) : done.error().user_message());
        return;
    }
    app.docs.documents[*index].mark_changed();
    if (done_status)
        if (auto text = done_status(path)) app.messages.status = std::move(*text);
}

CommandEntry asking_for(platform::FileDialogKind kind, FileCommand command, DoneStatus done_status = nullptr) {
    CommandEntry entry;
    entry.needs_document = true;
    entry.run = [kind, command, done_status](App& app, platform::ShellHost*, const std::string&) {
        DocView* view = app.active_view();
        CoreDocumentSession* core = core_of(view);
        if (!core) return;
        FileDialogState request;
        request.save = kind == platform::FileDialogKind::Save;
        request.filters = request.save ? smart_object_save_filters() : all_formats_filter();
        if (request.save)
            if (auto target = active_smart_object(core->session()))
                if (const Layer* layer = core->session().document.find_layer(target->first))
                    request.name = proposed_smart_object_file_name(layer->props.name);
        const uint64_t view_id = view->view_id;
        const bool asked = choose_file(app, std::move(request), [=](App& a, const std::string& path) {
            run_file_command(a, view_id, command, done_status, path, kind == platform::FileDialogKind::Save);
        });
        if (!asked) app.messages.status = translate("Cancelled: no file chosen");
    };
    entry.enabled = offered_on_smart_object;
    return entry;
}

// Smart filter i's name as the Layers panel lists it; empty when it lists none.
std::string listed_filter_name(EditSession& session, size_t index) {
    auto target = active_smart_object(session);
    if (!target) return {};
    for (const ui::SmartFilterRow& row : ui::smart_filter_rows(target->second.filters, 0))
        if (row.index == index) return row.label;
    return {};
}

// "layer.smart_filter.edit.<n>" and "layer.smart_filter.blending.<n>".
void open_smart_filter_dialog(App& app, const std::string& id) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    EditSession& session = core->session();
    const std::string rest = id.substr(std::string("layer.smart_filter.").size());
    if (Status found = run_smart_filter_command(session, rest); !found.ok()) {
        app.queue_message(found.error().user_message());
        return;
    }
    // The dialog keeps the edit itself and hands it on when it previews or commits.
    const std::optional<PendingSmartFilterEdit> edit = std::exchange(pending_smart_filter_edit(session), std::nullopt);
    if (!edit) return;
    std::optional<OpSpec> spec;
    ParamMap params;
    if (edit->op == "layer.smart_filter.blending") {
        spec = find_op_spec(edit->op);
        if (auto blending = smart_filter_blending_params(session, edit->index)) params = *blending;
    } else {
        spec = find_filter_op_spec(edit->op);
        if (auto filter = smart_filter_at(session, edit->index)) params = filter->second;
    }
    pending_smart_filter_edit(session).reset();
    // A gallery filter opens the gallery on its stack, whose preview begins on the filter.
    if (edit->op == "filter.gallery") {
        pending_smart_filter_edit(session) = *edit;
        open_filter_gallery(app, std::nullopt, params);
        pending_smart_filter_edit(session).reset();
        if (auto* gallery = dynamic_cast<FilterGalleryDialog*>(app.dialogs.find("filter.gallery")))
            gallery->state().smart_filter_index = edit->index;
        return;
    }
    // A filter without parameters has nothing to edit: nothing opens, and nothing is said.
    if (!spec || !op_dialog_needed(collect_dialog_param_values(*spec, params))) return;
    app.prepare_filter_dialog(*spec, params);
    for (const auto& open : app.dialogs.open_dialogs())
        if (auto* dialog = dynamic_cast<OperationDialog*>(open.get()); dialog && dialog->state().op_id == edit->op) {
            dialog->edit_smart_filter(edit->index);
            if (edit->op == "layer.smart_filter.blending")
                dialog->state().title = translate("Blending Options") + " (" + listed_filter_name(session, edit->index) + ")";
        }
}

void edit_contents(App& app) {
    DocView* view = app.active_view();
    CoreDocumentSession* core = core_of(view);
    if (!core) return;
    auto target = active_smart_object(core->session());
    if (!target) {
        app.queue_message(target.error().user_message());
        return;
    }
    auto& [id, smart] = *target;
    // A linked file that is gone falls back to the embedded copy.
    std::error_code missing;
    if (smart.link_path && std::filesystem::exists(std::filesystem::path(*smart.link_path), missing)) {
        // The file opens as a document of its own in a later frame; a transform left
        // running here is committed first, as any switch away from the document does.
        finish_transforms(app, true);
        app.files.file_requests.push_back(FileRequest::open(*smart.link_path));
        app.messages.status = translate("Save (Ctrl+S) to update the linked layers");
        return;
    }
    Result<Document> contents = smart_object_contents(core->session(), id);
    if (!contents) {
        app.queue_message(contents.error().user_message());
        return;
    }
    DocView opened = open_document_view(std::make_unique<CoreDocumentSession>(std::move(*contents)), std::nullopt);
    opened.contents_of = std::pair{view->view_id, id.value};
    app.add_document(std::move(opened));
    app.messages.status = translate("Save (Ctrl+S) to update the smart object");
}

}  // namespace

void App::write_back_smart_object_contents(DocView& view) {
    if (!view.contents_of) return;
    const std::optional<size_t> origin = index_of_view(view.contents_of->first);
    if (!origin) {
        queue_message(translate("The document of this smart object is closed"));
        return;
    }
    // The window Edit Contents began in may have handed the document's record to another
    // window on it, which then holds the smart object.
    const size_t target = document_holder_of(docs.documents, *origin).value_or(*origin);
    CoreDocumentSession* parent = core_of(&docs.documents[target]);
    CoreDocumentSession* edited = core_of(&view);
    if (!parent || !edited) return;  // only core documents hold smart objects
    const Status done = replace_smart_object_document(parent->session(), LayerId{view.contents_of->second},
                                                      edited->session().document.clone(), std::nullopt, "Edit Contents");
    if (!done.ok()) {
        queue_message(done.error().user_message());
        return;
    }
    view.session->set_changed(false);
    docs.documents[target].mark_changed();
    messages.status = translate("Smart Object updated");
}

void add_smart_object_commands(CommandTable& table) {
    table.add("layer.smart.reveal", [] {
        CommandEntry entry;
        entry.needs_document = true;
        entry.run = [](App& app, platform::ShellHost*, const std::string&) { reveal_linked_file(app); };
        entry.enabled = offered_on_smart_object;
        return entry;
    }());
    table.add("layer.smart.edit_contents", [] {
        CommandEntry entry;
        entry.needs_document = true;
        entry.run = [](App& app, platform::ShellHost*, const std::string&) { edit_contents(app); };
        entry.enabled = offered_on_smart_object;
        return entry;
    }());
    for (const char* prefix : {"layer.smart_filter.edit.", "layer.smart_filter.blending."}) {
        CommandEntry entry;
        entry.needs_document = true;
        entry.run = [](App& app, platform::ShellHost*, const std::string& id) { open_smart_filter_dialog(app, id); };
        table.add_prefix(prefix, std::move(entry));
    }
    using platform::FileDialogKind;
    table.add("layer.smart.export", asking_for(
                                        FileDialogKind::Save,
                                        [](EditSession& s, const std::string& path) {
                                            return save_smart_object_contents(s, path);
                                        },
                                        exported_status));
    table.add("layer.smart.convert_to_linked",
              asking_for(FileDialogKind::Save,
                         [](EditSession& s, const std::string& path) { return convert_to_linked(s, path); }));
    table.add("layer.smart.relink", asking_for(FileDialogKind::Open, [](EditSession& s, const std::string& path) {
                  return relink_or_replace_contents(s, path, true);
              }));
    table.add("layer.smart.replace", asking_for(FileDialogKind::Open, [](EditSession& s, const std::string& path) {
                  return relink_or_replace_contents(s, path, false);
              }));
}

}  // namespace orvane
