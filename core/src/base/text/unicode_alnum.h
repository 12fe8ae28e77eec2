#pragma once
// Whether a code point is a letter or a digit in Unicode's sense: alphabetic, or of a
// numeric category (Nd, Nl, No). From a range table generated from Unicode's data.
namespace orvane {

bool is_unicode_alphanumeric(char32_t cp);

}  // namespace orvane
