#pragma once
// The active tool, the tool each group shows, the colours, the Brush Settings panel's
// dynamics and the type tool's options (the other tool settings: tool_options.h).
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shape_tool_options.h"
#include "paint/brush_params.h"

namespace orvane {

// The last opacity digit typed and when (monotonic seconds).
struct LastDigit {
    uint8_t digit = 0;
    double time = 0.0;
};

struct ToolState {
    std::string tool = "move";
    std::map<std::string, std::string> group_tools;
    std::array<float, 3> foreground{0.f, 0.f, 0.f};
    std::array<float, 3> background{1.f, 1.f, 1.f};
    // The foreground colour the dock's recent-colours list last saw.
    std::array<float, 3> last_recorded_color{0.f, 0.f, 0.f};
    // The Brush Settings panel's dynamics, spacing (a fraction of the diameter) and smoothing.
    BrushDynamics dynamics;
    float brush_spacing = 0.15f;
    float brush_smoothing = 0.f;
    ShapeToolOptions shape;  // the polygon, line and custom shape tools
    bool aligned = true;
    bool transform_guides = false;
    // The group whose tool flyout is open, the slot it is placed beside (x0, y0, x1, y1),
    // and whether a long press opened it, so that the release ending the press picks nothing.
    std::optional<std::string> tool_flyout;
    std::array<float, 4> flyout_anchor{0.f, 0.f, 0.f, 0.f};
    bool flyout_from_long_press = false;
    std::optional<LastDigit> last_digit;
    // The type tool's options that new type starts from: the anti-aliasing code and the
    // OpenType feature entries, in the forms of TextMeta's antialias and ot.
    uint8_t type_antialias = 1;
    std::vector<std::string> type_features;
    // The rest of the type tool's options: family ("" until resolved), size in points,
    // the style flags and the alignment (0 left, 1 centre, 2 right).
    std::string type_family;
    float type_size = 36.f;
    bool type_bold = false, type_italic = false, type_underline = false, type_strike = false;
    uint8_t type_align = 0;
};

// The X key and the toolbox's swap button; the D key and its default button. Neither is a
// colour the user chose, so the recent-colours list does not record it.
inline void swap_foreground_and_background(ToolState& t) {
    std::swap(t.foreground, t.background);
    t.last_recorded_color = t.foreground;
}
inline void reset_foreground_and_background(ToolState& t) {
    t.foreground = {0.f, 0.f, 0.f};
    t.background = {1.f, 1.f, 1.f};
    t.last_recorded_color = t.foreground;
}

}  // namespace orvane
