#pragma once
// The constant tables of Shadows/Highlights: the tone gain table (20 rows by amount), the
// shadow and highlight tonal-width tables (21 rows by width) and the eight midtone-contrast
// colour tables. The rows and grey axes the adjustment is defined by are stored as anchors;
// the entries between them are filled linearly once, on first use.
#include <array>
#include <cstdint>
#include <vector>

namespace orvane {

inline constexpr int32_t kShadowHighlightColumns = 65;
inline constexpr int32_t kMidtoneGrid = 33;
inline constexpr int32_t kMidtoneEntries = kMidtoneGrid * kMidtoneGrid * kMidtoneGrid;  // 35,937

// 4030 values: the gain table at 0 (20 × 65, 16384 = 1), the shadow width table at 1300 and
// the highlight width table at 2665 (21 × 65 each, 65535 = 1).
const std::array<uint16_t, 4030>& shadow_highlight_tone_tables();
inline constexpr int32_t kGainTableStart = 0;
inline constexpr int32_t kShadowWidthStart = 1300;
inline constexpr int32_t kHighlightWidthStart = 2665;

// Eight tables of 35,937 (red, green, blue) byte triples, index 1089 r + 33 g + b; grid index
// n is the level 8n (32 is 255). Tables 0 … 3 raise midtone contrast, 4 … 7 lower it.
const std::vector<uint8_t>& midtone_contrast_luts();

}  // namespace orvane
