#pragma once
// The settings a brush stroke starts with: the tool kinds and their undo labels, the
// brush-dynamics record (its fields in their saved key order), the per-tool settings,
// and the dab that the dynamics hand to the stamper.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/pattern_library.h"
#include "model/sampled_brush.h"
#include "pixels/blend/blend_mode.h"

namespace orvane {

// The 18 tools the stroke serves; the kind picks the undo label and the pixel rule.
enum class BrushToolKind : uint32_t {
    Brush = 0,
    Eraser = 1,
    CloneStamp = 2,
    Healing = 3,
    PatternHealing = 4,
    SpotHealing = 5,  // begin searches the source offset, then the stroke is Healing
    HistoryBrush = 6,
    Blur = 7,
    Sharpen = 8,
    Smudge = 9,
    Dodge = 10,
    Burn = 11,
    Sponge = 12,
    ColorReplacement = 13,
    BackgroundEraser = 14,
    MixerBrush = 15,
    PatternStamp = 16,
    ArtHistory = 17,
};

// The undo label of a kind ("Brush", "Healing Brush" …); spot healing answers "Healing
// Brush", the kind it becomes.
const char* brush_tool_label(BrushToolKind kind);

// The kind a tool id selects ("eraser", "clone_stamp" …); any other painting tool paints
// as the Brush.
BrushToolKind brush_tool_kind_for_tool(const std::string& tool_id);

// What drives a dynamics value. Initial Direction and Direction are offered for the
// angle only.
enum class DynamicsControl : uint8_t { Off = 0, Fade = 1, PenPressure = 2, InitialDirection = 3, Direction = 4 };

// The brush-dynamics record, fields in their saved key order, with the record's defaults.
struct BrushDynamics {
    float angle = 0.f;  // degrees
    float roundness = 1.f;
    bool flip_x = false;
    bool flip_y = false;
    bool shape = false;
    float size_jitter = 0.f;
    DynamicsControl size_control = DynamicsControl::Off;
    float min_diameter = 0.f;
    float angle_jitter = 0.f;  // 1 = ± 180 degrees
    DynamicsControl angle_control = DynamicsControl::Off;
    float roundness_jitter = 0.f;
    DynamicsControl roundness_control = DynamicsControl::Off;
    float min_roundness = 0.25f;
    bool flip_x_jitter = false;
    bool flip_y_jitter = false;
    bool scattering = false;
    float scatter = 0.f;  // a multiple of the dab size
    bool both_axes = false;
    DynamicsControl scatter_control = DynamicsControl::Off;
    uint32_t count = 1;
    float count_jitter = 0.f;
    bool texture = false;
    int32_t texture_index = -1;
    float texture_scale = 1.f;
    float texture_brightness = 0.f;
    float texture_contrast = 0.f;
    float texture_depth = 1.f;
    bool texture_invert = false;
    uint8_t texture_mode = 0;
    bool dual = false;
    int32_t dual_tip_index = -1;
    float dual_size = 25.f;
    float dual_scatter = 0.f;
    uint32_t dual_count = 1;
    bool color = false;
    bool per_tip = true;
    float fg_bg_jitter = 0.f;
    DynamicsControl fg_bg_control = DynamicsControl::Off;
    float hue_jitter = 0.f;
    float saturation_jitter = 0.f;
    float brightness_jitter = 0.f;
    float purity = 0.f;
    std::array<float, 3> background{1.f, 1.f, 1.f};
    bool transfer = false;
    float opacity_jitter = 0.f;
    DynamicsControl opacity_control = DynamicsControl::Off;
    float flow_jitter = 0.f;
    DynamicsControl flow_control = DynamicsControl::Off;
    bool noise = false;
    bool wet_edges = false;
    bool build_up = false;
    uint32_t fade_steps = 25;

    // Attached by the application from the two indexes; never saved.
    std::shared_ptr<const Pattern> pattern_texture;
    std::shared_ptr<const SampledBrush> dual_tip;
};

// Everything a stroke is started with; the stroke keeps its own copy.
struct BrushParams {
    BrushDynamics dynamics;
    std::shared_ptr<const Pattern> pattern;   // Pattern Stamp, pattern healing
    std::shared_ptr<const SampledBrush> tip;  // none = the computed round tip
    float size = 10.f;                        // dab diameter, pixels
    float hardness = 1.f;
    float opacity = 1.f;
    float flow = 1.f;
    float spacing = 0.25f;  // a fraction of the diameter
    float smoothing = 0.f;
    float lazy_distance = 0.f;  // pixels
    std::array<float, 3> foreground{0.f, 0.f, 0.f};
    std::array<float, 3> background{1.f, 1.f, 1.f};
    float tolerance = 0.f;
    BrushToolKind kind = BrushToolKind::Brush;
    std::array<float, 2> source_offset{0.f, 0.f};
    std::optional<std::array<float, 4>> mixer_color;
    bool mixer_reload = false;
    bool mixer_clean = false;
    uint8_t sample_mode = 0;  // 0 the current layer, 1 it and below, 2 all layers
    bool size_pressure = false;
    bool flow_pressure = false;
    bool ignore_adjustments = false;
    // Read by the stamper's pixel rules only.
    float mixer_wet = 0.f;
    float mixer_load = 0.f;
    float mixer_mix = 0.f;
    uint8_t tone_range = 1;  // dodge and burn: 0 shadows, 1 midtones, 2 highlights
    uint8_t color_sampling = 0;
    bool contiguous = false;
    BlendMode blend_mode = BlendMode::Normal;
    bool paint_behind = false;
    bool finger_painting = false;
    bool vibrance = false;
    bool protect_tones = false;
    bool protect_foreground = false;
};

// One pointer sample; the application passes pressure 1.
struct StrokeSample {
    float x = 0.f;
    float y = 0.f;
    float pressure = 1.f;
};

// One dab handed to the stamper.
struct Dab {
    float x = 0.f;
    float y = 0.f;
    float size = 1.f;  // diameter, at least 1
    float angle = 0.f;  // radians
    float roundness = 1.f;
    std::array<float, 3> color{0.f, 0.f, 0.f};
    float opacity = 1.f;
    float flow = 1.f;
    bool flip_x = false;
    bool flip_y = false;
};

}  // namespace orvane
