/*
 * Turns typed text into a bounded float independently of the locale, refusing text that is not a
 * number to its very end.
 */
#include "dialogs/prompt_number_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "base/utf8.h"

namespace orvane {

std::optional<float> prompt_number_value(std::string_view text) {
    std::string number(trim_white_space(text));
    if (number.empty()) return std::nullopt;
    // "1,234" therefore reads as 1.234, and "1,2,3" stops at its second point and is refused.
    std::replace(number.begin(), number.end(), ',', '.');
    float value = 0.f;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return std::clamp(value, 0.1f, 1000.f);
}

}  // namespace orvane
