#pragma once
// Numbers out of free text (colour-lookup files): split at Unicode white space, every
// token that reads as a 32-bit float kept in order, every other token skipped.
#include <string_view>
#include <vector>

namespace orvane {

// Tokens between runs of white space (tab, line feed, vertical tab, form feed, carriage
// return, space, U+0085, U+00A0, U+1680, U+2000 … U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000, in UTF-8). A number is a decimal with optional sign, fraction and exponent, or
// "inf", "infinity", "nan" in any letter case, and must fill its whole token.
std::vector<float> parse_number_tokens(std::string_view text);

// The byte length of the white-space character at `pos`, 0 when there is none.
size_t white_space_length(std::string_view text, size_t pos);

}  // namespace orvane
