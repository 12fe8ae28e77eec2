// File › Export's quick export and its preferences, the layer comps exports, and File ›
// Import › Notes: the commands that need the App's state around the core's writers.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/app.h"
#include "base/write_failure_message.h"
#include "app/file_type_filters.h"
#include "base/file_bytes.h"
#include "base/text/text_lookup.h"
#include "base/utf8.h"
#include "canvas/core_session.h"
#include "commands/layer_merging.h"
#include "dialogs/export_preferences_body.h"
#include "dialogs/export_preferences_dialog.h"
#include "dialogs/file_choice.h"
#include "dialogs/layer_comps_export_dialog.h"
#include "handlers/command_registry.h"
#include "io/raster_export.h"
#include "settings/quick_export_rules.h"
#include "settings/saved_records.h"

namespace orvane {
namespace {

// A notes file is text: past this size it is refused before it is read.
constexpr uint64_t kMaxNotesFileBytes = uint64_t(64) << 20;

CoreDocumentSession* active_core(App& app) {
    DocView* view = app.active_view();
    return view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
}

void write_quick_export(App& app, const EditSession& source, const QuickExport& q, const std::string& path) {
    // The export works on a clone, so the flattening below never reaches the open document.
    EditSession copy(source.document.clone());
    // JPG has no transparency; without it the copy is flattened, never the document.
    if (q.format == 1 || !q.transparency) (void)flatten_image(copy);
    ExportOptions options;
    if (q.format == 1) options.jpeg_quality = quick_export_jpeg_quality(q.quality);
    options.omit_metadata = true;
    // A failure is queued as a message and leaves the status line as it was.
    if (Status st = export_document(copy.document, path, options); !st.ok()) {
        app.queue_message(write_failure_message(st.error()));
        return;
    }
    app.messages.status = translate("Exported") + " " + path;
}

// Chooses where the picture goes, in this order: a scripted folder, a path the person picks when
// the document has no file or the location setting is 0, and otherwise an assets folder beside the
// document's file.
void quick_export(App& app) {
    CoreDocumentSession* core = active_core(app);
    if (!core) return;
    const DocView& view = *app.active_view();
    // A copy, so the export uses the preferences as they were when it was started, even if the
    // path is chosen later.
    const QuickExport q = app.run.settings.quick_export;
    const std::string name = view.session->name();
    const std::string file = quick_export_file_name(name, q.format);
    const uint64_t view_id = view.view_id;
    // Captures the view's id and not a pointer, because the path may arrive after documents have
    // been closed or moved in the list. The id is looked up again at that moment.
    const auto write_to = [view_id, q](App& a, const std::string& path) {
        const std::optional<size_t> index = a.index_of_view(view_id);
        if (!index) return;  // closed meanwhile
        if (auto* c = dynamic_cast<CoreDocumentSession*>(a.docs.documents[*index].session.get()))
            write_quick_export(a, c->session(), q, path);
    };
    // Captures by reference, unlike the writer above, so it may only be called before this
    // function returns.
    const auto into_folder = [&](const std::filesystem::path& folder) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);  // a failure shows as the write's error
        write_to(app, (folder / file).string());
    };
    // Asked first, so a scripted answer overrides both the location setting and the
    // frozen-settings test below.
    if (std::optional<std::string> folder = platform::scripted_dialog_answer(platform::FileDialogKind::ExportFolder))
        return into_folder(*folder);
    const std::optional<std::string> document_file = file_on_disk_of(view);
    if (!document_file || q.location == 0) {
        // With frozen settings no dialog is opened and nothing is written.
        if (app.run.settings_frozen) return;
        const std::string label(quick_export_format_name(q.format));
        return choose_typed_path(app, platform::FileDialogKind::Save, label, file,
                                 one_file_type(label, {std::string(quick_export_extension(q.format))}), write_to);
    }
    const std::filesystem::path parent = std::filesystem::path(*document_file).parent_path();
    // A bare file name such as "a.png" has no parent folder, and the export stops there.
    if (parent.empty()) return;
    into_folder(parent / quick_export_assets_folder(name));
}

void open_comps_export(App& app, bool to_pdf) {
    CoreDocumentSession* core = active_core(app);
    if (!core) return;
    if (core->session().document.comps.empty()) {
        app.messages.status = translate("There are no layer comps to export");
        return;
    }
    LayerCompsExportState s;
    s.prefix = core->name();
    s.to_pdf = to_pdf;
    // The dialog gets the view's id, so it does not depend on the view staying at the same
    // address.
    app.dialogs.open(std::make_unique<LayerCompsExportDialog>(app.active_view()->view_id, std::move(s)));
}

// The notes text a file holds: UTF-8 without a zero byte, its leading byte-order marks
// dropped; none for anything else.
std::optional<std::string> notes_text(const std::vector<uint8_t>& bytes) {
    std::string text(bytes.begin(), bytes.end());
    // A zero byte is valid UTF-8, so it needs a test of its own.
    if (text.find('\0') != std::string::npos || !is_valid_utf8(text)) return std::nullopt;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // Moves on only after a full match, so it never passes the end of the text: two marks before
    // "Hi" take it from 0 to 3 to 6. A file of marks alone gives an empty text, which is still
    // accepted.
    size_t start = 0;
    while (text.compare(start, kBom.size(), kBom) == 0) start += kBom.size();
    return text.substr(start);
}

// Everything that can fail comes before the notes are touched, so a refused file adds no entry to
// the settings. The text goes to the document active when the file has been chosen.
void import_notes_file(App& app, const std::string& path) {
    Result<std::vector<uint8_t>> bytes = read_whole_file(path, kMaxNotesFileBytes);
    if (!bytes.ok()) return app.queue_message(bytes.error().user_message());
    const std::optional<std::string> text = notes_text(bytes.value());
    if (!text) return app.queue_message(translate("Not a notes file"));
    const DocView* view = app.active_view();
    if (!view || !view->session) return;
    // Notes are kept by the document's path, or by its name while it has none. The index creates
    // an empty entry when there is none yet.
    std::string& notes = app.run.settings.doc_notes[view->path ? *view->path : view->session->name()];
    // The imported text goes below existing notes on a new line: "a" and then "b" become "a", a
    // line break and "b".
    if (!notes.empty()) notes += "\n";
    notes += *text;
    app.save_settings_unless_frozen();
    auto& docked = app.layout.docked;
    // Shows the result by opening the Notes panel. A closed flyout compares unequal too, and the
    // panel joins the docked ones only when it is not there already.
    if (app.layout.flyout != uint8_t(PanelId::Notes)) {
        if (std::find(docked.begin(), docked.end(), PanelId::Notes) == docked.end()) docked.push_back(PanelId::Notes);
        app.layout.flyout = uint8_t(PanelId::Notes);
    }
}

}  // namespace

void add_export_commands(CommandTable& table) {
    // In spite of the id, the format is the one in the quick export preferences.
    table.add("file.export.quick_png", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        quick_export(app);
    }, true));
    table.add("file.export.preferences", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        app.dialogs.open(std::make_unique<ExportPreferencesDialog>(app.run.settings.quick_export));
    }));
    table.add("file.export.comps_to_files", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        open_comps_export(app, false);
    }, true));
    table.add("file.export.comps_to_pdf", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        open_comps_export(app, true);
    }, true));
    table.add("file.import.notes", served_entry([](App& app, platform::ShellHost*, const std::string&) {
        choose_typed_path(app, platform::FileDialogKind::Open, "Text", "", one_file_type("Text", {"txt", "text", "md"}),
                          import_notes_file);
    }));
}

}  // namespace orvane
