#pragma once
// The small numbers and texts that commands and views share: a bit-depth command's
// number, a percentage as text and the zoom that fits an image into a view.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// An optional "+" and decimal digits, at most 255; none for anything else (empty, a sign
// alone, "-", other characters, a larger value).
std::optional<uint8_t> parse_small_number(std::string_view text);

// The fraction as a percentage: whole ("50%") when within 0.005 of a whole number, else
// with two decimals ("12.50%").
std::string format_percent(float fraction);

// The zoom showing the whole image in the view with a 4 % margin, 0.01 … 64 (1 when a
// size is 0); the no-enlarge form never goes above 1.
float fit_zoom_factor(uint32_t image_width, uint32_t image_height, float view_width, float view_height);
float fit_zoom_factor_no_enlarge(uint32_t image_width, uint32_t image_height, float view_width, float view_height);

}  // namespace orvane
