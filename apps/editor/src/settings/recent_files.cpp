/*
 * Keeps the recent-files list and its times in step. Both are matched through recent_time_key,
 * which decodes a path to code points, lowers each one and encodes it again, so paths that differ
 * only in case share one entry. The list holds paths as given, while the map holds only keys.
 */
#include <algorithm>

#include "platform/system.h"
#include "settings/settings.h"

namespace orvane {

namespace {

// Expects the start of a sequence in valid UTF-8, since the length comes from the lead byte alone.
// The bytes C3 89 give (0x03 << 6) | 0x09 = 0xC9.
size_t decode(std::string_view s, size_t i, char32_t& cp) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return len;
}

void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Lower case of the scripts file names meet here: Latin (with Vietnamese), Greek and
// Cyrillic; "İ" lowers to "i̇" as the full mapping says.
void lower_into(char32_t c, std::string& out) {
    if (c >= 'A' && c <= 'Z') return encode(c + 32, out);
    // 0xD7 is the multiplication sign, which has no lower case.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return encode(c + 32, out);
    // Must come before the range below, where 0x130 is even and would become 0x131, the dotless i.
    if (c == 0x130) {
        encode('i', out);
        return encode(0x307, out);
    }
    if (c >= 0x100 && c <= 0x17F && c != 0x138 && c != 0x149 && c != 0x178 && c != 0x17F) {
        // Capitals in this block are mostly even with the small letter next, but odd in these two
        // stretches: 0x100 gives 0x101, and 0x141 gives 0x142. The even 0x138 and 0x178 are
        // excluded above because the next code point is not their small letter.
        bool odd_upper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (odd_upper ? (c % 2 == 1) : (c % 2 == 0)) return encode(c + 1, out);
        return encode(c, out);
    }
    if (c == 0x178) return encode(0xFF, out);
    if (c == 0x1A0 || c == 0x1AF) return encode(c + 1, out);  // Ơ Ư
    if (c >= 0x1EA0 && c <= 0x1EF9 && c % 2 == 0) return encode(c + 1, out);
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return encode(c + 32, out);
    if (c >= 0x410 && c <= 0x42F) return encode(c + 32, out);
    if (c >= 0x400 && c <= 0x40F) return encode(c + 80, out);
    encode(c, out);
}

}  // namespace

std::string recent_time_key(const std::string& path) {
    std::string text = platform::lossy_utf8(path);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        i += decode(text, i, cp);
        lower_into(cp, out);
    }
    return out;
}

void push_recent_file(Settings& s, const std::string& path) {
    // Returns before anything is changed or saved.
    if (!platform::is_valid_utf8(path)) return;
    const std::string key = recent_time_key(path);
    std::erase_if(s.recent, [&](const std::string& p) { return recent_time_key(p) == key; });
    s.recent.insert(s.recent.begin(), path);
    if (s.recent.size() > 20) s.recent.resize(20);
    // Runs after the cut to 20, so a path that just fell off the list loses its time as well.
    std::erase_if(s.recent_times, [&](const auto& entry) {
        return std::none_of(s.recent.begin(), s.recent.end(),
                            [&](const std::string& p) { return recent_time_key(p) == entry.first; });
    });
    s.recent_times[key] = platform::unix_time_now();
    save_settings(s);
}

void seed_recent_files(Settings& s, const std::vector<std::string>& paths, uint64_t now) {
    const uint64_t n = paths.size();
    for (uint64_t k = 0; k < n; ++k) {
        const std::string& path = paths[k];
        if (!platform::is_valid_utf8(path)) continue;
        s.recent.insert(s.recent.begin(), path);
        // With three paths the ages are 3, 2 and 1 days, and the last path ends at the head as the
        // newest. A skipped path still counts in n. An age beyond now gives 0, as the unsigned
        // subtraction would wrap.
        uint64_t age = (n - k) * 86400;
        s.recent_times[recent_time_key(path)] = now > age ? now - age : 0;
    }
}

}  // namespace orvane
