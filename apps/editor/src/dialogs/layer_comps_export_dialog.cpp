/*
 * Exports layer comps as separate image files or as the pages of one PDF. The dialog's commit only
 * settles the destination; the export functions then find the document by its view id, apply each
 * comp to a private copy and write the copies. All copies exist before the first byte is written,
 * so a comp that fails to apply leaves no partial export behind.
 */
#include "dialogs/layer_comps_export_dialog.h"
#include "base/write_failure_message.h"
#include "app/file_type_filters.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "dialogs/export_layers_dialog.h"
#include "dialogs/file_choice.h"
#include "io/pdf/pdf_writer.h"
#include "io/raster_export.h"
#include "layers/layer_comps.h"
#include "ui/text_utilities.h"

namespace orvane {
namespace {

// Indexed by the file type after it is limited to 0..2, so the order must match the type numbers:
// PNG, JPEG, TIFF.
constexpr std::array<const char*, 3> kExtensions = {"png", "jpg", "tif"};

// Looks the document up by id on each call instead of relying on a kept pointer. Null when the id
// is no longer listed or the session is of another kind; both exports then return without a
// message. The session stays owned by the document.
const EditSession* session_of(const App& app, uint64_t view) {
    const std::optional<size_t> index = app.index_of_view(view);
    if (!index) return nullptr;
    const auto* core = dynamic_cast<const CoreDocumentSession*>(app.docs.documents[*index].session.get());
    return core ? &core->session() : nullptr;
}

struct CompCopy {
    std::string name;
    Document document;
};

// Every comp (or the ones picked in the Layer Comps flyout: none picked is the first)
// applied to a copy of its own; the first that fails is the message and nothing comes back.
std::optional<std::vector<CompCopy>> comp_copies(App& app, const EditSession& source, bool selected_only) {
    const size_t count = source.document.comps.size();
    std::vector<size_t> indices;
    if (selected_only) indices = picked_comp_indices(app.layer_comps, count);
    else
        for (size_t i = 0; i < count; ++i) indices.push_back(i);
    // An empty vector and nullopt mean different things to the callers: a document without comps
    // gives an empty vector and the export goes on, while nullopt means a message is already
    // queued and the export stops.
    std::vector<CompCopy> out;
    for (const size_t i : indices) {
        // Each comp starts from a fresh clone of the source, so it neither touches the open
        // document nor inherits what the comp before it changed.
        EditSession copy(source.document.clone());
        if (Status applied = apply_layer_comp(copy, i); !applied.ok()) {
            app.queue_message(applied.error().user_message());
            return std::nullopt;
        }
        out.push_back(CompCopy{source.document.comps[i].name, std::move(copy.document)});
    }
    return out;
}

}  // namespace

void export_layer_comps_to_folder(App& app, uint64_t view, const LayerCompsExportState& state,
                                  const std::string& folder) {
    const EditSession* source = session_of(app, view);
    if (!source) return;
    std::optional<std::vector<CompCopy>> copies = comp_copies(app, *source, state.selected_only);
    if (!copies) return;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);  // a failure shows as the first write's error
    const uint64_t type = std::min<uint64_t>(state.file_type, 2);
    ExportOptions options;
    options.tiff_compression = app.run.settings.tiff_compression;
    // The quality setting is passed on for JPEG alone; the other types keep the default of
    // ExportOptions.
    if (type == 1) options.jpeg_quality = app.run.settings.jpeg_quality;
    size_t written = 0;
    for (const CompCopy& comp : *copies) {
        // The running number is the count of files written so far, starting at 0. The loop stops
        // at the first failure, so it also equals the comp's place among the copies.
        const std::filesystem::path path =
            std::filesystem::path(folder) / export_layer_file_name(state.prefix, written, comp.name, kExtensions[type]);
        if (Status st = export_document(comp.document, path, options); !st.ok()) {
            app.queue_message(write_failure_message(st.error()));
            break;
        }
        ++written;
    }
    // Also reached after a failed write: if the third of five comps fails, its error is queued and
    // the status counts 2.
    app.messages.status = translate("Exported") + " " + std::to_string(written);
}

void export_layer_comps_to_pdf(App& app, uint64_t view, const LayerCompsExportState& state, const std::string& path) {
    const EditSession* source = session_of(app, view);
    if (!source) return;
    std::optional<std::vector<CompCopy>> copies = comp_copies(app, *source, state.selected_only);
    if (!copies) return;
    std::vector<const Document*> pages;
    // The pages point into copies, which must stay alive and unchanged in size until the PDF has
    // been built.
    for (const CompCopy& comp : *copies) pages.push_back(&comp.document);
    Result<std::vector<uint8_t>> pdf = write_pdf_document(pages, document_export_dpi(source->document));
    // The PDF is built in memory first, so an error here leaves the destination path untouched.
    if (!pdf.ok()) return app.queue_message(write_failure_message(pdf.error()));
    if (write_file_or_report(app, path, pdf.value())) app.messages.status = translate("Exported") + " " + path;
}

JsonValue LayerCompsExportDialog::snapshot_values() const {
    JsonValue::Object o;
    o.emplace_back("prefix", JsonValue::string(state_.prefix));
    o.emplace_back("file_type", JsonValue::number(JsonNumber::from_i64(int64_t(state_.file_type))));
    o.emplace_back("to_pdf", JsonValue::boolean(state_.to_pdf));
    o.emplace_back("selected_only", JsonValue::boolean(state_.selected_only));
    return JsonValue::object(std::move(o));
}

std::string LayerCompsExportDialog::title() const {
    return translate(state_.to_pdf ? "Layer Comps To PDF" : "Layer Comps To Files");
}

DialogAnswer LayerCompsExportDialog::draw(App&) { return draw_layer_comps_export_body(state_); }

void LayerCompsExportDialog::commit(App& app) {
    const DocView* doc = app.active_view();
    if (!doc) return;
    const std::string name = doc->session ? doc->session->name() : std::string();
    if (state_.to_pdf) {
        const std::string file = ui::sanitize_file_name(name) + ".pdf";
        // Scripted runs name a folder for the PDF; a windowed run asks where to save it.
        if (std::optional<std::string> folder = platform::scripted_dialog_answer(platform::FileDialogKind::ExportFolder)) {
            std::error_code ignored;
            std::filesystem::create_directories(*folder, ignored);
            export_layer_comps_to_pdf(app, view_, state_, (std::filesystem::path(*folder) / file).string());
            return;
        }
        // With frozen settings and no scripted folder, no file chooser opens and nothing is
        // exported.
        if (app.run.settings_frozen) return;
        // The callback holds its own copies of the view id and the state, so it does not need this
        // dialog to exist when the path arrives.
        choose_typed_path(app, platform::FileDialogKind::Save, "Destination", file, one_file_type("PDF", {"pdf"}),
                    [view = view_, state = state_](App& a, const std::string& path) {
                        export_layer_comps_to_pdf(a, view, state, path);
                    });
        return;
    }
    choose_path(app, platform::FileDialogKind::ExportFolder, "Destination", "",
                [view = view_, state = state_](App& a, const std::string& folder) {
                    export_layer_comps_to_folder(a, view, state, folder);
                });
}

}  // namespace orvane
