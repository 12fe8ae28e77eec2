/*
 * Moves gradients between the library in memory, .grd files and the library's own store. Import
 * and Export only open a file chooser here; the function handed to it does the work once there is
 * a path. An import appends to the library and then writes the store, while an export encodes a
 * snapshot and leaves both as they were.
 */
#include "dialogs/gradient_library_action.h"
#include "base/write_failure_message.h"
#include "app/file_type_filters.h"

#include <string>

#include "app/app.h"
#include "base/file_bytes.h"
#include "base/text/text_lookup.h"
#include "dialogs/file_choice.h"
#include "io/gradient_library_file.h"
#include "io/grd/grd_file.h"
#include "model/gradient_library.h"
#include "settings/library_stores.h"

namespace orvane {

std::string counted_text(std::string_view english, size_t n) {
    return replace_placeholder(translate(english), "%d", std::to_string(n));
}

void save_gradient_library_file(App& app) {
    // In a frozen or test run an import still changes the library in memory; only the store on
    // disk stays untouched.
    if (app.run.settings_frozen || app.run.settings.test_run) return;
    const std::optional<std::filesystem::path> dir = library_stores_dir();
    if (!dir) return;
    if (const Status saved = save_gradient_library(*dir); !saved.ok()) app.queue_message(write_failure_message(saved.error()));
}

namespace {

void import_gradients_from(App& app, const std::string& path) {
    Result<std::vector<uint8_t>> bytes = read_whole_file(path);
    // A refusal names the file on its own line, as the other library imports do.
    if (!bytes.ok()) return queue_file_message(app, path, bytes.error().user_message());
    Result<GrdImport> read = read_grd_file(bytes.value());
    if (!read.ok()) return queue_file_message(app, path, read.error().user_message());
    // The noise count is read before the gradients are moved out of the same result.
    const size_t noise = read.value().noise_gradients;
    const size_t added = append_library_gradients(std::move(read.value().gradients));
    save_gradient_library_file(app);
    // Set even when the store could not be written: that failure has its own queued message, and
    // the gradients are in the library either way.
    app.messages.status = counted_text("Imported %d gradients", added);
    // With the English texts, 3 added and 2 noise gradients read "Imported 3 gradients (2 noise
    // gradients left out)".
    if (noise > 0) app.messages.status += " (" + counted_text("%d noise gradients left out", noise) + ")";
}

void export_gradients_to(App& app, const std::string& path) {
    const std::vector<Gradient> library = gradient_library_snapshot();
    // A failed write has its own message and exports nothing.
    if (!write_file_or_report(app, path, encode_grd_file(library))) return;
    app.messages.status = counted_text("Exported %d gradients", library.size());
}

}  // namespace

void run_gradient_library_action(App& app, GradientLibraryAction action) {
    switch (action) {
        case GradientLibraryAction::Import:
            return choose_typed_path(app, platform::FileDialogKind::Open, "Gradients", "",
                                     one_file_type("Gradients", {"grd"}), import_gradients_from);
        case GradientLibraryAction::Export:
            return choose_typed_path(app, platform::FileDialogKind::Save, "Gradients", "Gradients.grd",
                                     one_file_type("Gradients", {"grd"}), export_gradients_to);
        case GradientLibraryAction::Save: save_gradient_library_file(app); return;
    }
}

}  // namespace orvane
