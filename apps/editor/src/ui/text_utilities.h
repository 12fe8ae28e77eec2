#pragma once
// Small text functions the interface shares: texts made fit for file names, CSS class
// names and labels, how long ago something happened, escaping and Base64 for the web
// copies, colour texts and environment variables read as text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::ui {

// Each of / \ : * ? " < > | becomes "_"; everything else stays (never shorter, not trimmed).
std::string sanitize_file_name(std::string_view text);
// ASCII letters lower-cased, digits and other Unicode letters and numbers kept, every
// other character "-" (runs are not merged).
std::string keep_alphanumeric_chars(std::string_view text);
// The first n characters (the whole text when it has n or fewer).
std::string take_chars(std::string_view text, size_t n);
// "just now", "1 minute ago", "%d hours ago", … translated, for the seconds from `then`
// to `now` (a `then` after `now` counts as now). A month is 365.25 / 12 days.
std::string format_relative_time(uint64_t then, uint64_t now);
// The variable's value (lossy UTF-8), empty when unset; the second lower-cased in full.
std::string env_text(const char* name);
std::string env_text_lowercase(const char* name);
// & < > " as entities, the ampersand first so that nothing is escaped twice.
std::string xml_escape(std::string_view text);
// RFC 4648 Base64 with "=" padding and no line breaks.
std::string base64_encode(std::string_view bytes);
// "#" and two lower-case hex digits per channel, each clamped to 0 … 1 and rounded half
// away from zero.
std::string color_hex_lower(float r, float g, float b);
// "#" and two upper-case hex digits per channel, each clamped to 0 … 1, + 0.5, truncated.
std::vector<std::string> swatch_hex_texts(const std::vector<std::array<float, 3>>& colours);
// "#" and the value in upper-case hex, at least six digits.
std::string rgb_hex_text(uint32_t rgb);
// Empty for 0 and −0, else the shortest decimal that reads back the same, no exponent.
std::string blank_zero_number_text(double value);

}  // namespace orvane::ui
