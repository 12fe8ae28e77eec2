/*
 * Splits the last component of a path at its last dot, giving the lower-cased extension or the
 * name without it.
 */
#include "model/file_names.h"

#include <cstdint>

#include "base/utf8.h"

namespace orvane {

namespace {

// The last component of the path's bytes, trailing separators ignored.
std::string last_component(const std::filesystem::path& path) {
    std::string s = path.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    const size_t slash = s.rfind('/');
    std::string name = slash == std::string::npos ? s : s.substr(slash + 1);
    // A lone "." gives an empty name, while ".." passes through and is turned away by both
    // callers.
    if (name == "/" || name == ".") return {};
    return name;
}

}  // namespace

std::optional<std::string> path_extension(const std::filesystem::path& path) {
    const std::string name = last_component(path);
    if (name.empty() || name == "..") return std::nullopt;
    const size_t dot = name.rfind('.');
    // "archive.tar.gz" gives "gz" and ".profile" gives none, but "photo." gives an extension that
    // is present and empty.
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    std::string ext = lossy_utf8(name.substr(dot + 1));
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return ext;
}

std::string smart_object_name_for_path(const std::filesystem::path& path) {
    const std::string name = last_component(path);
    if (name.empty() || name == "..") return "Smart Object";
    const size_t dot = name.rfind('.');
    // "archive.tar.gz" becomes "archive.tar", and ".profile" stays whole.
    const std::string stem = (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
    return lossy_utf8(stem);
}

}  // namespace orvane
