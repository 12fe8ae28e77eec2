/*
 * Chooses a start folder by listing candidates in order of preference and taking the first one
 * known. The three public functions differ in their candidates and the order of them, and share
 * the fallback to home.
 */
#include "app/dialog_start_folder.h"

#include <filesystem>
#include <initializer_list>

#include "platform/system.h"

namespace orvane {

namespace {

// The path is only cut as text: "/home/u/a.png" gives "/home/u", while a bare "a.png" has no
// parent and leaves the turn to the next candidate.
std::optional<std::string> folder_of(const std::optional<std::string>& file) {
    if (!file) return std::nullopt;
    std::string parent = std::filesystem::path(*file).parent_path().string();
    if (parent.empty()) return std::nullopt;
    return parent;
}

std::optional<std::string> newest_recent_folder(const std::vector<std::string>& recent) {
    // Only the first entry is looked at; when it has no folder, older entries are not tried.
    return recent.empty() ? std::nullopt : folder_of(recent.front());
}

// The first folder known, else home, else the current folder.
std::string first_known(std::initializer_list<std::optional<std::string>> folders) {
    // The folder last answered arrives here unfiltered, hence the test for an empty string.
    for (const std::optional<std::string>& folder : folders)
        if (folder && !folder->empty()) return *folder;
    return platform::env_var("HOME").value_or(".");
}

}  // namespace

std::string open_dialog_folder(const std::vector<std::string>& recent) {
    return first_known({newest_recent_folder(recent)});
}

std::string save_dialog_folder(const DocView& view, const std::vector<std::string>& recent,
                               const std::optional<std::string>& last_folder) {
    return first_known({folder_of(file_on_disk_of(view)), newest_recent_folder(recent), last_folder});
}

std::string export_dialog_folder(const DocView& view, const std::vector<std::string>& recent,
                                 const std::optional<std::string>& last_folder) {
    return first_known({folder_of(file_on_disk_of(view)), last_folder, newest_recent_folder(recent)});
}

}  // namespace orvane
