// Save a Copy, Export As, the Layer menu's exports and the last step every save shares: the options dialog a
// JPEG or TIFF path needs, else the request for the file worker.
#include <optional>
#include <utility>

#include "app/app.h"
#include "app/dialog_start_folder.h"
#include "app/file_type_filters.h"
#include "app/save_options.h"
#include "canvas/core_session.h"
#include "layers/render_layer_alone.h"
#include "platform/file_dialogs.h"

namespace orvane {

void App::save_copy(const std::vector<std::string>& formats) {
    DocView* view = active_view();
    if (!view || formats.empty()) return;
    auto path = platform::scripted_dialog_answer(platform::FileDialogKind::Save);
    if (!path) {
        if (run.settings_frozen) return;  // a windowless run without an answer: cancelled
        FileDialogState d;
        d.save = true;
        d.save_kind = SaveKind::Export;
        d.view = view->view_id;
        d.folder = export_dialog_folder(*view, run.settings.recent, files.last_dialog_folder);
        d.name = (view->session ? view->session->name() : std::string("Untitled")) + "." + formats.front();
        d.filters = format_filters(formats);
        dialogs.open(make_file_dialog(std::move(d)));
        return;
    }
    begin_save_with_options(docs.active_document, SaveKind::Export, 0, std::move(*path));
}

void App::export_layers(const std::vector<std::string>& formats) {
    DocView* view = active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core || formats.empty()) return;
    const EditSession& session = core->session();
    if (!session.active_layer) {
        messages.alerts.push_back(CoreError::message("no active layer").user_message());
        return;
    }
    LayerId layer = *session.active_layer;
    if (std::optional<LayerId> owner = session.document.find_mask_owner(layer)) layer = *owner;
    const Layer* found = session.document.find_layer(layer);
    const std::string stem = found ? found->props.name : std::string();
    auto path = platform::scripted_dialog_answer(platform::FileDialogKind::Save);
    if (!path) {
        if (run.settings_frozen) return;  // a windowless run without an answer: cancelled
        FileDialogState d;
        d.save = true;
        d.save_kind = SaveKind::ExportLayer;
        d.view = view->view_id;
        d.layer = layer.value;
        d.folder = export_dialog_folder(*view, run.settings.recent, files.last_dialog_folder);
        d.name = stem + "." + formats.front();
        d.filters = format_filters(formats);
        dialogs.open(make_file_dialog(std::move(d)));
        return;
    }
    begin_save_with_options(docs.active_document, SaveKind::ExportLayer, layer.value, std::move(*path));
}

void App::begin_save_with_options(size_t index, SaveKind kind, uint64_t layer, std::string path) {
    if (index >= docs.documents.size()) return;
    const uint8_t options_dialog = options_dialog_for_path(path);
    SaveTarget target{docs.documents[index].view_id, kind, layer, std::move(path)};
    if (options_dialog == 1) {
        // An export of one layer encodes the layer rendered alone: one that cannot be
        // rendered (an empty layer) is said at once, before any options are asked for.
        std::optional<Document> encoded;
        if (kind == SaveKind::ExportLayer) {
            const auto* core = dynamic_cast<const CoreDocumentSession*>(docs.documents[index].session.get());
            if (!core) return;
            Result<Document> alone = render_layer_alone_at_canvas(core->session(), LayerId{layer});
            if (!alone) return queue_message(alone.error().user_message());
            encoded = std::move(*alone);
        }
        dialogs.open(make_jpeg_options_dialog(std::move(target), run.settings.jpeg_format, run.settings.jpeg_quality,
                                              std::move(encoded)));
    } else if (options_dialog == 2) {
        dialogs.open(make_tiff_options_dialog(std::move(target), run.settings.tiff_compression));
    } else {
        queue_save_job(target.view, kind, layer, std::move(target.path), ExportOptions{});
    }
}

void App::queue_save_job(uint64_t view, SaveKind kind, uint64_t layer, std::string path, ExportOptions options) {
    if (!index_of_view(view)) return;  // the document was closed while its dialog was open
    files.file_requests.push_back(FileRequest::save(view, kind, std::move(path), options, layer));
}

}  // namespace orvane
