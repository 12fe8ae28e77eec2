#include "dialogs/gradient_library_action.h"

#include <cstdio>

#include "app/app.h"
#include "base/file_bytes.h"
#include "base/text/text_lookup.h"
#include "dialogs/file_choice.h"
#include "io/atomic_file.h"
#include "io/gradient_library_file.h"
#include "io/grd/grd_file.h"
#include "model/gradient_library.h"
#include "settings/library_stores.h"

namespace orvane {
namespace {

// The library's store, except in runs that never write their settings.
void save_store(App& app) {
    if (app.run.settings_frozen) return;
    const std::optional<std::filesystem::path> dir = library_stores_dir();
    if (!dir) return;
    if (const Status saved = save_gradient_library(*dir); !saved.ok()) app.queue_message(saved.error().user_message());
}

std::string counted(const char* english, size_t n) {
    const std::string format = translate(english);
    char text[256];
    std::snprintf(text, sizeof text, format.c_str(), int(n));
    return text;
}

void import_file(App& app, const std::string& path) {
    Result<std::vector<uint8_t>> bytes = read_whole_file(path);
    if (!bytes.ok()) return app.queue_message(bytes.error().user_message());
    Result<GrdImport> read = read_grd_file(bytes.value());
    if (!read.ok()) return app.queue_message(read.error().user_message());
    const size_t added = append_library_gradients(std::move(read.value().gradients));
    save_store(app);
    app.messages.status = counted("Imported %d gradients", added);
}

void export_file(App& app, const std::string& path) {
    const std::vector<Gradient> library = gradient_library_snapshot();
    const std::vector<uint8_t> bytes = encode_grd_file(library);
    if (const Status written = write_file_atomically(path, bytes); !written.ok())
        return app.queue_message(written.error().user_message());
    app.messages.status = counted("Exported %d gradients", library.size());
}

void import_gradients(App& app) {
    choose_file(app, FileDialogState{}, import_file);
}

void export_gradients(App& app) {
    FileDialogState d;
    d.save = true;
    d.name = "Gradients.grd";
    choose_file(app, std::move(d), export_file);
}

}  // namespace

void run_gradient_library_action(App& app, GradientLibraryAction action) {
    switch (action) {
        case GradientLibraryAction::Import: import_gradients(app); return;
        case GradientLibraryAction::Export: export_gradients(app); return;
        case GradientLibraryAction::Save: save_store(app); return;
    }
}

}  // namespace orvane
