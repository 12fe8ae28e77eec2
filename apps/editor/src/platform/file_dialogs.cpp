/*
 * Answers file dialogs from environment variables, one for each kind of dialog. answer_text reads
 * the variable afresh on every call, so a script can change it between dialogs; the two public
 * functions pass the text through entry_path, either whole or cut at each ';'.
 */
#include "platform/file_dialogs.h"

#include <cstdlib>

#include "platform/entry_path.h"
#include "platform/system.h"

namespace orvane::platform {

namespace {

std::optional<std::string> answer_text(FileDialogKind kind) {
    const char* name = "ORVANE_OPEN_PATH";
    switch (kind) {
        case FileDialogKind::Open: name = "ORVANE_OPEN_PATH"; break;
        case FileDialogKind::Save: name = "ORVANE_SAVE_PATH"; break;
        case FileDialogKind::ExportFolder: name = "ORVANE_EXPORT_DIR"; break;
        case FileDialogKind::SourceFolder: name = "ORVANE_SOURCE_DIR"; break;
    }
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

}  // namespace

std::optional<std::string> scripted_dialog_answer(FileDialogKind kind) {
    const std::optional<std::string> text = answer_text(kind);
    if (!text) return std::nullopt;
    return entry_path(*text);
}

std::optional<std::vector<std::string>> scripted_dialog_paths(FileDialogKind kind) {
    const std::optional<std::string> text = answer_text(kind);
    if (!text) return std::nullopt;
    std::vector<std::string> paths;
    if (!is_valid_utf8(*text)) return paths;
    size_t start = 0;
    // The loop takes the paths that end in ';' and the line after it the last one: "a;b" gives a,
    // then b. Empty pieces are kept, so "a;" gives a and an empty path.
    for (size_t at; (at = text->find(';', start)) != std::string::npos; start = at + 1)
        paths.push_back(entry_path(std::string_view(*text).substr(start, at - start)));
    paths.push_back(entry_path(std::string_view(*text).substr(start)));
    return paths;
}

}  // namespace orvane::platform
