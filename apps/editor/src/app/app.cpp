#include "app/app.h"
#include "app/closed_document.h"
#include "app/dialog_start_folder.h"
#include "app/file_type_filters.h"

#include <algorithm>

#include "commands/tool_catalogue.h"
#include "canvas/document_windows.h"
#include "base/text/text_lookup.h"
#include "platform/file_dialogs.h"
#include "paint/brush_dynamics_record.h"
#include "settings/custom_shapes.h"

namespace orvane {

App App::make(Settings settings, bool windowless) {
    if (parse_language_code(settings.lang)) set_ui_language(settings.lang);
    App app;
    publish_custom_shapes(settings.custom_shapes);
    // Stored dynamics that do not read cost only the dynamics: they start from the defaults.
    if (settings.brush_dynamics)
        if (auto dynamics = deserialize_brush_dynamics(*settings.brush_dynamics)) app.tools.dynamics = *dynamics;
    if (settings.brush_spacing) app.tools.brush_spacing = *settings.brush_spacing;
    if (settings.brush_smoothing) app.tools.brush_smoothing = *settings.brush_smoothing;
    app.run.settings = std::move(settings);
    app.run.settings_frozen = windowless;
    // A windowless run never writes the settings, not even through a save that does not
    // go by the App (the recent files).
    if (windowless) app.run.settings.test_run = true;
    app.clipboard.simulated = windowless;
    app.canvas.overlay_clock = !windowless;
    app.rebuild_app_menu();
    return app;
}

void App::set_active_tool(const std::string& id) {
    if (type.open() && !id.starts_with("type")) commit_type_edit(*this);
    // Another tool drops what the last one left pending: the perspective crop's
    // quadrilateral, the crop box (laid out afresh, around a selection made meanwhile,
    // when the crop tool comes back) and the polygon lasso's points.
    if (id != tools.tool) {
        perspective_crop.drop();
        crop.box.reset();
        crop.drag_kind = CropDragKind::None;
        tool_input.polygon_lasso.reset();
    }
    tools.tool = id;
    pen.sub.reset();  // a tool switch ends the sub-path being drawn
    if (auto info = find_catalogue_tool(id)) tools.group_tools[info->group] = id;
}

bool App::modal_open() const {
    return dialogs.modal_open() || !messages.alerts.empty() ||
           !docs.close_queue.empty() || files.file_job.has_value() || !files.file_requests.empty();
}

void App::save_settings_unless_frozen() {
    if (run.settings_frozen) return;
    // The run log has the reason too; the status line tells the person the change is not kept.
    if (auto failure = save_settings_beside_frames(run.settings))
        messages.status = replace_placeholder(translate("The settings could not be saved: {}"), "{}", *failure);
}

void App::store_brush_settings() {
    run.settings.brush_dynamics = serialize_brush_dynamics(tools.dynamics);
    run.settings.brush_spacing = tools.brush_spacing;
    run.settings.brush_smoothing = tools.brush_smoothing;
    save_settings_unless_frozen();
}

void App::open_file() {
    // The scripted answer stands for the dialog in every run that has one.
    auto path = platform::scripted_dialog_answer(platform::FileDialogKind::Open);
    if (path) {
        queue_open_requests({*path});
        return;
    }
    if (run.settings_frozen) return;  // a windowless run without an answer: cancelled
    FileDialogState d;
    d.folder = open_dialog_folder(run.settings.recent);
    d.filters = open_document_filters();
    // Several files open at once, each in a tab of its own, in the order picked: the
    // last one picked ends as the active tab.
    d.pick_several = true;
    d.chosen_files = [](App& app, const std::vector<std::string>& paths) { app.queue_open_requests(paths); };
    dialogs.open(make_file_dialog(std::move(d)));
}

void App::confirm_file_dialog(const FileDialogState& d, const std::string& path) {
    if (!d.save) {
        files.file_requests.push_back(FileRequest::open(path));
        return;
    }
    auto index = index_of_view(d.view);
    if (!index) return;  // the document was closed meanwhile
    begin_save_with_options(*index, d.save_kind, d.layer, path);
}

void App::save_document(size_t index, bool save_as) {
    if (index >= docs.documents.size()) return;
    DocView& view = docs.documents[index];
    // The contents of a smart object belong to it: Save writes them back, never a file.
    if (!save_as && view.contents_of) return write_back_smart_object_contents(view);
    std::optional<std::string> target = save_as ? std::nullopt : view.path;
    if (!target) target = platform::scripted_dialog_answer(platform::FileDialogKind::Save);
    if (!target) {
        if (run.settings_frozen) return;
        FileDialogState d;
        d.save = true;
        d.view = view.view_id;
        d.folder = save_dialog_folder(view, run.settings.recent, files.last_dialog_folder);
        d.name = (view.session ? view.session->name() : std::string("Untitled")) + ".orvane";
        d.filters = save_document_filters();
        dialogs.open(make_file_dialog(std::move(d)));
        return;
    }
    begin_save_with_options(index, SaveKind::Save, 0, std::move(*target));
}

void App::revert_document() {
    DocView* view = active_view();
    const std::optional<std::string> source = view ? revert_file_of(*view) : std::nullopt;
    if (!source) return;
    files.file_requests.push_back(FileRequest::open(*source, view->view_id));
}


std::vector<size_t> App::unsaved_document_indices(size_t from, size_t to) const {
    std::vector<size_t> out;
    for (size_t i = from; i < to && i < docs.documents.size(); ++i)
        if (docs.documents[i].session && docs.documents[i].session->changed()) out.push_back(i);
    return out;
}

void App::close_document(size_t index) {
    if (index >= docs.documents.size()) return;
    // The document stays open in its other windows: the first of them takes its record.
    for (size_t i = 0; i < docs.documents.size(); ++i)
        if (i != index && docs.documents[i].document_id == docs.documents[index].document_id &&
            docs.documents[index].holds_document) {
            take_document_into_view(docs.documents, i);
            break;
        }
    const uint64_t closed_id = docs.documents[index].view_id;
    // Windowless runs free it here, so that what they report of memory stays as it was.
    if (!run.settings_frozen) let_go_of_closed_document(docs.documents[index], ending_threads);
    docs.documents.erase(docs.documents.begin() + static_cast<std::ptrdiff_t>(index));
    std::erase(docs.close_queue, closed_id);
    const size_t count = docs.documents.size();
    if (docs.active_document < count) {
        if (index < docs.active_document) --docs.active_document;
    } else {
        docs.active_document = count ? count - 1 : 0;
    }
    take_document_into_view(docs.documents, docs.active_document);
}

void App::close_documents(std::vector<size_t> indices) {
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    // Highest first, so that closing one moves none of the others; the questions come in
    // that order too, the last tab's first.
    for (size_t index : indices) {
        if (index >= docs.documents.size()) continue;
        const DocView& v = docs.documents[index];
        size_t windows = std::count_if(docs.documents.begin(), docs.documents.end(),
                                       [&](const DocView& o) { return o.document_id == v.document_id; });
        if (v.session && v.session->changed() && windows == 1) docs.close_queue.push_back(v.view_id);
        else close_document(index);
    }
}

void App::add_document(DocView view) {
    docs.documents.push_back(std::move(view));
    docs.active_document = docs.documents.size() - 1;
}

DocView* App::active_view() { return docs.active_document < docs.documents.size() ? &docs.documents[docs.active_document] : nullptr; }
const DocView* App::active_view() const {
    return docs.active_document < docs.documents.size() ? &docs.documents[docs.active_document] : nullptr;
}

std::optional<size_t> App::index_of_view(uint64_t view_id) const {
    for (size_t i = 0; i < docs.documents.size(); ++i)
        if (docs.documents[i].view_id == view_id) return i;
    return std::nullopt;
}

}  // namespace orvane
