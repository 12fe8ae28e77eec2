#pragma once
// The interface's two text styles beside the body text, each a line of its own: strong
// (the bold face at the body size) and small (10 px against the body's 12.5, in the body
// font's scale).
#include <string_view>

namespace orvane::ui {

inline constexpr float kSmallToBodyText = 10.f / 12.5f;

// The small style's size: the interface font's size scaled as above.
float small_text_size();

// A line in the bold face.
void strong_text(std::string_view text);
// Small text, wrapped at the width left in the row.
void small_text(std::string_view text);

}  // namespace orvane::ui
