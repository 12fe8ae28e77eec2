#include "model/file_names.h"

#include <cstdint>

namespace orvane {

namespace {

// The last component of the path's bytes, trailing separators ignored.
std::string last_component(const std::filesystem::path& path) {
    std::string s = path.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    const size_t slash = s.rfind('/');
    std::string name = slash == std::string::npos ? s : s.substr(slash + 1);
    if (name == "/" || name == ".") return {};
    return name;
}

// UTF-8 with every invalid sequence replaced by U+FFFD.
std::string lossy_utf8(const std::string& bytes) {
    static const std::string kReplacement = "\xEF\xBF\xBD";
    std::string out;
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        size_t len = 0;
        uint32_t min = 0;
        if (b0 < 0x80) {
            out += char(b0);
            ++i;
            continue;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2, min = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3, min = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4, min = 0x10000;
        }
        if (len == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        uint32_t cp = b0 & (0xFF >> (len + 1));
        size_t k = 1;
        for (; k < len && i + k < n; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            if ((b & 0xC0) != 0x80) break;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += kReplacement;
            i += k;  // the maximal valid prefix is replaced once
            continue;
        }
        out.append(bytes, i, len);
        i += len;
    }
    return out;
}

}  // namespace

std::optional<std::string> path_extension(const std::filesystem::path& path) {
    const std::string name = last_component(path);
    if (name.empty() || name == "..") return std::nullopt;
    const size_t dot = name.rfind('.');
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
    const std::string stem = (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
    return lossy_utf8(stem);
}

}  // namespace orvane
