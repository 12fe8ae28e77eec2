#pragma once
// The tools' settings in one record: what "tool.reset" puts back at once. The active
// tool and the tool each group shows are the tool state's; so are the Brush Settings
// panel's dynamics and the colours.
#include <array>
#include <cstdint>
#include <optional>

#include "model/gradient.h"

namespace orvane {

struct ToolOptions {
    // Brush size in pixels and hardness 0 … 1; opacity and flow 0 … 1.
    std::array<float, 2> brush{30.f, 1.f};
    std::array<float, 2> paint{1.f, 1.f};
    // The selection, fill and repair tools: "Feather" in pixels, "Tolerance" 0 … 255.
    float feather = 0.f;
    float tolerance = 32.f;
    bool contiguous = true;
    bool anti_alias = true;
    bool sample_all_layers = false;  // "Sample All Layers" / "All Layers"
    int32_t magnetic_width = 10;     // the magnetic lasso's edge search, pixels
    bool elliptical_frame = false;
    float red_eye_pupil = 50.f;  // the search radius is ceil(max(value, 2)) pixels
    float red_eye_darken = 0.5f;
    // Quick selection: 0 new, 1 add, 2 subtract.
    uint32_t quick_select_mode = 0;
    // The gradient tool: kind 0 Linear … 4 Diamond; method 0 Smooth, 1 Perceptual,
    // 2 Linear, 3 Classic; the painting mode's index; the gradient (none: the built-in
    // Foreground to Background).
    int32_t gradient_kind = 0;
    int32_t gradient_method = 1;
    uint32_t gradient_mode = 0;
    bool gradient_reverse = false;
    bool gradient_dither = true;
    std::optional<Gradient> tool_gradient;
    // The move tool's "Auto-Select:" and its target (groups: the top-level entry).
    bool auto_select = false;
    bool auto_select_groups = false;
};

inline ToolOptions default_tool_options() { return {}; }

}  // namespace orvane
