#pragma once
// UTF-8 encoding and strict decoding (no overlong forms, no surrogates, at most U+10FFFF).
#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

void append_utf8(std::string& out, char32_t cp);

// Decodes the sequence at the start of `s` into `cp`; its length in bytes, or 0 when
// it is not valid UTF-8 (or `s` is empty).
size_t decode_utf8(std::string_view s, char32_t& cp);

bool is_valid_utf8(std::string_view s);

}  // namespace orvane
