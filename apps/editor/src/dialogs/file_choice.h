#pragma once
// Asking the person for a file or folder: the scripted answer of its kind in every run
// that has one, else in a windowed run the in-app file dialog over the asking dialog, whose
// answer goes to the caller's continuation; a windowless run without an answer stops there
// (cancelled).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/dialog_state.h"
#include "platform/file_dialogs.h"

namespace orvane {

class App;

using FileChosen = std::function<void(App& app, const std::string& path)>;

// The request's own folder, name and title (an empty folder starts at home). False when
// nothing was asked or answered.
bool choose_file(App& app, FileDialogState request, FileChosen chosen);

using FilesChosen = std::function<void(App& app, const std::vector<std::string>& paths)>;

// Several files, in the order given: the scripted Open answer split at every ";" (empty
// pieces stay; an answer that is not UTF-8 is none), else the in-app file dialog picking
// several, starting where an Open dialog starts when the request names no folder. False
// when nothing was asked or answered.
bool choose_files(App& app, FileDialogState request, FilesChosen chosen);

// `title` is the window's (translated by the dialog); `proposed_name` the name field's
// text of a save. An Open dialog starts in the folder of the newest recent file, else home.
void choose_path(App& app, platform::FileDialogKind kind, std::string title, std::string proposed_name,
                 FileChosen then);
// The same, the dialog offering these file types.
void choose_typed_path(App& app, platform::FileDialogKind kind, std::string title, std::string proposed_name,
                       std::vector<FileTypeFilter> filters, FileChosen then);

// Writes the bytes (through a temporary file and a rename); a failure is a message of the
// path, a line break and the reason. False on failure.
bool write_file_or_report(App& app, const std::string& path, const std::vector<uint8_t>& bytes);

// A message about a file the person chose: its path, a line break and the text (what is
// wrong with it, or what of it was left out).
void queue_file_message(App& app, const std::string& path, const std::string& text);

}  // namespace orvane
