#include "dialogs/prompt_number_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace orvane {

std::optional<float> prompt_number_value(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    std::string number(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
    std::replace(number.begin(), number.end(), ',', '.');
    float value = 0.f;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return std::clamp(value, 0.1f, 1000.f);
}

}  // namespace orvane
