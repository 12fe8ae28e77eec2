// File › Print and Print One Copy: the active document is written as a PNG into the
// "Orvane Print" folder of the user's runtime folder (else of the system's temporary
// folder) and that file handed to the printer. A windowless run records the file and
// prints nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "ui/text_utilities.h"
#include "base/write_failure_message.h"
#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "io/raster_export.h"
#include "platform/printing.h"
#include "platform/system.h"
#include "handlers/command_registry.h"

namespace orvane {

namespace {

// The runtime folder is the user's alone; in the shared temporary folder the print
// folder is made private, and one that is a link or another user's is refused (its owner
// could read the picture or swap the file the printer gets).
std::optional<std::filesystem::path> print_folder(App& app) {
    std::error_code ignored;
    if (std::optional<std::string> runtime = platform::env_var("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
        const std::filesystem::path folder = std::filesystem::path(*runtime) / "Orvane Print";
        std::filesystem::create_directories(folder, ignored);  // a failure shows as the write's error
        return folder;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ignored) / "Orvane Print";
    ::mkdir(folder.c_str(), 0700);  // an existing one is checked below
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        app.queue_message(translate("The print folder cannot be used safely:") + "\n" + folder.string());
        return std::nullopt;
    }
    if ((st.st_mode & 077) != 0) ::chmod(folder.c_str(), 0700);
    return folder;
}

void print_active_document(App& app, bool one_copy) {
    const DocView* view = app.active_view();
    const auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    const std::optional<std::filesystem::path> found = print_folder(app);
    if (!found) return;
    const std::filesystem::path& folder = *found;
    const std::string name = view->session->name();
    const std::filesystem::path file = folder / (ui::sanitize_file_name(name) + ".png");
    ExportOptions options;
    options.jpeg_format = 1;
    options.bit_depth = 8;
    options.tiff_compression = 0;
    options.profile_policy = 2;
    if (Status written = export_document(core->session().document, file, options); !written) {
        app.queue_message(write_failure_message(written.error()));
        return;
    }
    app.printed = file.string();
    app.messages.status = translate("Printing") + " " + name;
    if (app.run.settings_frozen) return;
    if (!platform::print_file(file, one_copy)) app.queue_message(translate("Printing is not available on this computer."));
}

}  // namespace

void add_print_commands(CommandTable& table) {
    for (const char* id : {"file.print", "file.print_one"}) {
        CommandEntry e;
        e.run = [](App& app, platform::ShellHost*, const std::string& id) {
            print_active_document(app, id == "file.print_one");
        };
        table.add(id, std::move(e));
    }
}

}  // namespace orvane
