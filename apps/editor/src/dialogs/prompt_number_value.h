#pragma once
// The number a prompt's text gives: the whole text after trimming white space, every ","
// read as ".", as a float; a finite value is held to 0.1 … 1000 (px). Anything else
// (empty, letters, trailing words, infinity, NaN) gives no number.
#include <optional>
#include <string_view>

namespace orvane {

std::optional<float> prompt_number_value(std::string_view text);

}  // namespace orvane
