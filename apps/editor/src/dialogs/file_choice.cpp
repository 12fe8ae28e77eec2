/*
 * Gets a path from the user and hands it to the caller's continuation. Each request looks first
 * for a scripted answer; without one, the continuation is stored in a FileDialogState and the
 * in-app dialog opens. With a script the continuation therefore runs before the call returns, and
 * with the dialog it runs in a later frame from FileDialog::commit, so it must not hold references
 * to the caller's locals.
 */
#include "dialogs/file_choice.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "base/write_failure_message.h"
#include "app/app.h"
#include "io/atomic_file.h"
#include "platform/system.h"

namespace orvane {
namespace {

// Windowless runs have no one to ask.
bool open_in_app_file_dialog(App& app, FileDialogState request, FileChosen chosen) {
    if (app.run.settings_frozen) return false;
    if (request.folder.empty()) request.folder = platform::env_var("HOME").value_or(".");
    request.chosen = std::move(chosen);
    app.dialogs.open(make_file_dialog(std::move(request)));
    return true;
}

// Where a dialog starts: the folder of the newest recent file (none: at home).
std::string recent_folder(const App& app) {
    if (app.run.settings.recent.empty()) return {};
    return std::filesystem::path(app.run.settings.recent.front()).parent_path().string();
}

}  // namespace

bool choose_files(App& app, FileDialogState request, FilesChosen chosen) {
    if (std::optional<std::vector<std::string>> paths = platform::scripted_dialog_paths(platform::FileDialogKind::Open)) {
        // A scripted answer with no paths ends the request here; it does not fall through to the
        // dialog.
        if (paths->empty()) return false;
        chosen(app, *paths);
        return true;
    }
    if (request.folder.empty()) request.folder = recent_folder(app);
    request.pick_several = true;
    request.chosen_files = std::move(chosen);
    // The single-file continuation stays empty, because the dialog's commit hands several picks to
    // chosen_files and returns before it looks at chosen.
    return open_in_app_file_dialog(app, std::move(request), {});
}

bool choose_file(App& app, FileDialogState request, FileChosen chosen) {
    const auto kind = request.save ? platform::FileDialogKind::Save : platform::FileDialogKind::Open;
    if (const std::optional<std::string> path = platform::scripted_dialog_answer(kind)) {
        chosen(app, *path);
        return true;
    }
    return open_in_app_file_dialog(app, std::move(request), std::move(chosen));
}

void choose_path(App& app, platform::FileDialogKind kind, std::string title, std::string proposed_name,
                 FileChosen then) {
    choose_typed_path(app, kind, std::move(title), std::move(proposed_name), {}, std::move(then));
}

void choose_typed_path(App& app, platform::FileDialogKind kind, std::string title, std::string proposed_name,
                       std::vector<FileTypeFilter> filters, FileChosen then) {
    if (std::optional<std::string> path = platform::scripted_dialog_answer(kind)) {
        then(app, *path);
        return;
    }
    FileDialogState d;
    d.save = kind == platform::FileDialogKind::Save;
    // An ExportFolder request keeps save false, so the dialog lists folders only, answers with the
    // folder shown and asks no replace question.
    d.choose_folder = kind == platform::FileDialogKind::ExportFolder || kind == platform::FileDialogKind::SourceFolder;
    d.folder = recent_folder(app);
    d.name = std::move(proposed_name);
    d.title = std::move(title);
    d.filters = std::move(filters);
    // The result is dropped: when a windowless run has no scripted answer, the continuation is
    // simply not called.
    open_in_app_file_dialog(app, std::move(d), std::move(then));
}

bool write_file_or_report(App& app, const std::string& path, const std::vector<uint8_t>& bytes) {
    if (const Status written = write_file_atomically(path, bytes); !written.ok()) {
        // Only a failure reaches the user; the caller learns of success from the return value
        // alone.
        queue_file_message(app, path, write_failure_message(written.error()));
        return false;
    }
    return true;
}

void queue_file_message(App& app, const std::string& path, const std::string& text) {
    app.queue_message(path + "\n" + text);
}

}  // namespace orvane
