/*
 * Decides by plain text rules which download addresses and package file names are acceptable,
 * without touching the network or the disk. File names are split at '/' and each part must pass
 * is_safe_part, which also consults the device names. quoted_name makes a refused name showable in
 * a message.
 */
#include "update/update_names.h"

#include <array>
#include <cstdio>

#include "update/ascii_case.h"

namespace orvane {

namespace {

constexpr std::string_view kHttpsPrefix = "https://";

// CON, PRN, AUX, NUL, and COM or LPT with one digit 1 to 9: names Windows gives to devices.
bool is_device_stem(std::string_view part) {
    // Windows ignores an extension on a device name, so only the text before the first dot counts:
    // "nul.tar.gz" gives "NUL" and is refused.
    std::string stem(part.substr(0, part.find('.')));
    for (char& c : stem) c = ascii_upper(c);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL"})
        if (stem == device) return true;
    // "com1" matches, while "COM0" and "COM10" are ordinary names.
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
           stem[3] <= '9';
}

bool is_safe_part(std::string_view part) {
    if (part.empty() || part == "." || part == "..") return false;
    for (char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 128 || c < 32 || c == 127) return false;
        if (std::string_view("<>:\"\\|?*").find(ch) != std::string_view::npos) return false;
    }
    if (is_device_stem(part)) return false;
    // Windows drops trailing dots and spaces, so "a." and "a" could otherwise name the same file.
    return part.front() != ' ' && part.back() != '.' && part.back() != ' ';
}

}  // namespace

bool is_allowed_update_url(std::string_view url, const UpdateServer& server) {
    if (!url.starts_with(kHttpsPrefix)) return false;
    const std::string_view rest = url.substr(kHttpsPrefix.size());
    const size_t host_end = rest.find_first_of("/?#");
    // The whole text up to the first '/', '?' or '#' is compared, port and any "user@" included,
    // so an address with an added login or another port does not match.
    if (!equal_ignoring_ascii_case(rest.substr(0, host_end), server.host)) return false;
    // A path is required: the bare host, or the host followed directly by '?' or '#', is refused.
    return host_end != std::string_view::npos && rest[host_end] == '/';
}

bool is_safe_relative_name(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        // Empty parts fail, which refuses "a//b" and "a/" as well as any "..". For the last part
        // the count is npos, which takes the rest of the name.
        if (!is_safe_part(name.substr(start, slash == std::string_view::npos ? slash : slash - start))) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string quoted_name(std::string_view name) {
    std::string out = "\"";
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\0': out += "\\0"; break;
            default:
                if (c < 32 || c == 127) {
                    std::array<char, 12> buf{};
                    std::snprintf(buf.data(), buf.size(), "\\u{%x}", unsigned(c));
                    out += buf.data();
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

}  // namespace orvane
