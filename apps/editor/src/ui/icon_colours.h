#pragma once
// The colours callers paint the vector icons in, and the fills behind them.
#include <imgui.h>

namespace orvane::ui {

inline constexpr ImU32 kIconIdle = IM_COL32(0xB8, 0xB8, 0xB8, 0xFF);
inline constexpr ImU32 kIconActive = IM_COL32(0xD6, 0xD6, 0xD6, 0xFF);  // also hovered small buttons
inline constexpr ImU32 kIconDim = IM_COL32(0x6E, 0x6E, 0x6E, 0xFF);
inline constexpr ImU32 kIconHoverFill = IM_COL32(0x29, 0x29, 0x29, 0xFF);
inline constexpr ImU32 kCaptionCloseHoverFill = IM_COL32(0xC4, 0x2B, 0x1C, 0xFF);
inline constexpr ImU32 kCaptionCloseHoverGlyph = IM_COL32(0xFF, 0xFF, 0xFF, 0xFF);

}  // namespace orvane::ui
