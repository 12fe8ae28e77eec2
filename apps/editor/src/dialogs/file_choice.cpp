#include "dialogs/file_choice.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "app/app.h"
#include "io/atomic_file.h"
#include "platform/system.h"

namespace orvane {

void choose_path(App& app, platform::FileDialogKind kind, std::string title, std::string proposed_name,
                 FileChosen then) {
    if (std::optional<std::string> path = platform::scripted_dialog_answer(kind)) {
        then(app, *path);
        return;
    }
    if (app.run.settings_frozen) return;
    FileDialogState d;
    d.save = kind == platform::FileDialogKind::Save;
    d.choose_folder = kind == platform::FileDialogKind::ExportFolder || kind == platform::FileDialogKind::SourceFolder;
    d.folder = platform::env_var("HOME").value_or(".");
    if (!app.run.settings.recent.empty())
        if (auto parent = std::filesystem::path(app.run.settings.recent.front()).parent_path(); !parent.empty())
            d.folder = parent.string();
    d.name = std::move(proposed_name);
    d.title = std::move(title);
    d.chosen = std::move(then);
    app.dialogs.open(make_file_dialog(std::move(d)));
}

bool write_file_or_report(App& app, const std::string& path, const std::vector<uint8_t>& bytes) {
    if (const Status written = write_file_atomically(path, bytes); !written.ok()) {
        app.queue_message(path + "\n" + written.error().user_message());
        return false;
    }
    return true;
}

}  // namespace orvane
