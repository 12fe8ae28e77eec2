#pragma once
// The dock's sizes and colours in one place: the tab strips, the group bodies and the
// Layers tab's rows, in interface points at scale 1.
#include <cstdint>

namespace orvane {

// Colours of the dark interface (0xRRGGBB, opaque).
inline constexpr uint32_t kDockFill = 0x161616;         // dock background, active tab
inline constexpr uint32_t kStripFill = 0x0B0B0B;        // strips and button bars
inline constexpr uint32_t kTabSeparator = 0x282828;     // between tabs; the eye-column divider
inline constexpr uint32_t kHoverFill = 0x292929;        // hovered row
inline constexpr uint32_t kSelectedFill = 0x3D3D3D;     // selected row
inline constexpr uint32_t kRowSeparator = 0x1E1E1E;     // under every row
inline constexpr uint32_t kThumbnailFrame = 0x464646;   // round a thumbnail
inline constexpr uint32_t kNormalText = 0xB8B8B8;       // text and icons
inline constexpr uint32_t kEmphasisText = 0xD6D6D6;     // selected text, markers, target frame
inline constexpr uint32_t kInactiveTabText = 0x969696;  // a tab neither active nor hovered
inline constexpr uint32_t kDimmedText = 0x6E6E6E;       // hints, disabled items
inline constexpr uint32_t kDisabledIcon = 0x464646;     // a panel icon button that is off
inline constexpr uint32_t kCheckerLight = 0xFFFFFF, kCheckerDark = 0xCCCCCC;
inline constexpr uint32_t kAdjustmentTile = 0x282828;

// Tab strip.
inline constexpr float kTabStripHeight = 28.f;
inline constexpr float kTabLabelSize = 10.f;
inline constexpr float kTabMarginMin = 5.f, kTabMarginMax = 12.f;
inline constexpr float kTabMenuRoom = 30.f;    // kept free for the menu button
inline constexpr float kTabMenuInset = 16.f;   // the button's centre from the right edge
inline constexpr float kTabMenuButton = 20.f;  // its square's side
inline constexpr float kPanelMenuMinWidth = 220.f;

// Dock groups.
inline constexpr float kDockWidth = 270.f;
inline constexpr float kColorBodyMargin = 8.f;
inline constexpr float kPropertiesMarginX = 10.f, kPropertiesMarginY = 8.f;
inline constexpr float kPropertiesMinHeight = 160.f, kPropertiesAutoMax = 330.f;
inline constexpr float kPropertiesEdge = 6.f;
inline constexpr float kEmptyBody = 40.f;

// Layers tab.
inline constexpr float kLayerRowHeight = 40.f;
inline constexpr float kEffectRowHeight = 20.f;
inline constexpr float kButtonBarRoom = 32.f;
inline constexpr float kDepthIndent = 14.f;
inline constexpr float kThumbnailBox = 30.f;
inline constexpr float kSlotAdvance = 42.f;
inline constexpr float kContentLeft = 36.f;
inline constexpr float kBlendBoxWidth = 130.f;

}  // namespace orvane
