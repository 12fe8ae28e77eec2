/*
 * Finds plug-in files by scanning one folder under settings_dir() and filtering on the extension.
 * Nothing is cached, so a file added between two calls shows up in the second.
 */
#include "settings/plugins_folder.h"

#include <algorithm>
#include <system_error>

#include "settings/settings.h"

namespace orvane {

namespace {

bool has_json_extension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    const std::string ext = name.substr(dot + 1);
    if (ext.size() != 4) return false;
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'J' is 0x4A and becomes 0x6A,
    // 'j'.
    for (size_t i = 0; i < 4; ++i)
        if (char(ext[i] | 0x20) != "json"[i]) return false;
    return true;
}

}  // namespace

std::optional<std::filesystem::path> plugins_dir() {
    std::optional<std::filesystem::path> dir = settings_dir();
    if (!dir) return std::nullopt;
    return *dir / "Plug-ins";
}

std::vector<std::filesystem::path> list_plugin_files() {
    std::vector<std::filesystem::path> files;
    const std::optional<std::filesystem::path> dir = plugins_dir();
    if (!dir) return files;
    std::error_code ec;
    // With an error_code a missing folder sets ec instead of throwing, and the loop never starts;
    // a failed step ends it with the files found so far.
    std::filesystem::directory_iterator it(*dir, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (has_json_extension(it->path().filename().string())) files.push_back(it->path());
    std::sort(files.begin(), files.end());  // component by component, bytes within one
    return files;
}

std::string plugin_display_name(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || name == ".." ? name : name.substr(0, dot);
}

}  // namespace orvane
