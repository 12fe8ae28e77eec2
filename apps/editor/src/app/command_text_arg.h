#pragma once
// A free text carried inside a command id (a name typed into a panel): written as two
// lower-case hex digits per byte, so the id stays one word of [0-9a-f] whatever the text
// holds, and reads back byte for byte.
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

inline std::string text_as_command_arg(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// None for an odd length or any character other than 0-9, a-f.
inline std::optional<std::string> text_from_command_arg(std::string_view arg) {
    if (arg.size() % 2 != 0) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(arg.size() / 2);
    for (size_t i = 0; i < arg.size(); i += 2) {
        const int hi = digit(arg[i]), lo = digit(arg[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

}  // namespace orvane
