#pragma once
// UTF-8 encoding, strict decoding (no overlong forms, no surrogates, at most U+10FFFF) and
// the one lossy decoding every caller uses to turn bytes (names, paths, file fields) into
// text.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

void append_utf8(std::string& out, char32_t cp);

// Decodes the sequence at the start of `s` into `cp`; its length in bytes, or 0 when
// it is not valid UTF-8 (or `s` is empty).
size_t decode_utf8(std::string_view s, char32_t& cp);

bool is_valid_utf8(std::string_view s);

// Decodes the sequence at the start of a non-empty `s` into `cp` and returns the bytes it
// takes (at least 1). An ill-formed start gives U+FFFD for its maximal subpart: the
// longest prefix of a well-formed sequence that it begins with, or one byte when there is
// none; so a cut-short sequence is one U+FFFD, and an overlong form or a surrogate is one
// U+FFFD per byte. 0 only for an empty `s`.
size_t decode_utf8_lossy(std::string_view s, char32_t& cp);

// The bytes as valid UTF-8: well-formed sequences kept, each maximal subpart of an
// ill-formed one replaced by U+FFFD (decode_utf8_lossy).
std::string lossy_utf8(std::string_view bytes);

// A path's native bytes as text, by lossy_utf8.
std::string lossy_path_text(const std::filesystem::path& path);

// Whether the code point has Unicode's White_Space property.
bool is_white_space(char32_t c);

// The text without white space (is_white_space, decoded by decode_utf8_lossy) at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace orvane
