#pragma once
// The layer style record: up to ten kinds of layer effect with their settings. Fields
// are declared in their saved order; default member values are the values a newly
// added effect starts with. Opacities, spreads, chokes, noise, jitter and ranges are
// fractions 0 … 1, angles degrees, sizes and distances pixels, contours preset
// indices 0 … 11.
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pixels/blend/blend_mode.h"
#include "model/gradient.h"
#include "pixels/rgb.h"

namespace orvane {

// How an effect colour was chosen; the colour itself is stored resolved.
enum class ColorChoice : uint8_t {
    Black = 0,
    White = 1,
    Foreground = 2,
    Background = 3,
    Red = 4,
    PaleYellow = 5,
    Custom = 6,
};

// The colour a choice stands for; Custom (and any unknown value) gives `custom`.
Rgb resolve_color_choice(ColorChoice choice, const Rgb& foreground, const Rgb& background,
                         const Rgb& custom);

struct Shadow {
    BlendMode blend = BlendMode::Multiply;
    Rgb color{0.f, 0.f, 0.f};
    ColorChoice color_choice = ColorChoice::Black;
    float opacity = 0.75f;
    float angle = 120.f;
    float distance = 5.f;
    float spread = 0.f;  // spread (drop shadow) or choke (inner shadow)
    float size = 5.f;
    bool use_global = true;
    uint8_t contour = 0;
    bool knocks_out = true;
    float noise = 0.f;
    bool anti_aliased = false;
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

// A colour stop of a gradient overlay (named gradients use GradientStop).
struct ColorStop {
    float pos = 0.f;
    float mid = 0.5f;
    Rgb color;
    friend bool operator==(const ColorStop&, const ColorStop&) = default;
};

// The gradient overlay effect; also the gradient of a glow or a stroke.
struct GradientOverlay {
    BlendMode blend = BlendMode::Normal;
    Rgb from;  // initially the foreground colour
    Rgb to;    // initially the background colour
    float opacity = 1.f;
    float angle = 90.f;
    bool reverse = false;
    uint8_t style = 0;  // 0 Linear, 1 Radial, 2 Angle, 3 Reflected, 4 Diamond, 5 Shape Burst
    float scale = 1.f;
    std::vector<ColorStop> stops;
    std::vector<AlphaStop> alpha_stops;
    friend bool operator==(const GradientOverlay&, const GradientOverlay&) = default;
};

struct Glow {
    BlendMode blend = BlendMode::Screen;
    Rgb color{1.f, 1.f, 0.745f};
    ColorChoice color_choice = ColorChoice::PaleYellow;
    float opacity = 0.75f;
    float spread = 0.f;  // spread (outer) or choke (inner)
    float size = 5.f;
    bool center = false;  // inner glow source: false Edge, true Center
    uint8_t contour = 0;
    bool precise = false;  // technique: false Softer, true Precise
    float range = 0.5f;
    float noise = 0.f;
    std::optional<GradientOverlay> gradient;  // present exactly when gradient-filled
    float jitter = 0.f;
    bool anti_aliased = false;
    friend bool operator==(const Glow&, const Glow&) = default;
};

struct BevelTexture {
    std::string pattern;  // pattern library name
    float scale = 1.f;
    float depth = 1.f;
    bool invert = false;
    friend bool operator==(const BevelTexture&, const BevelTexture&) = default;
};

struct BevelShape {
    uint8_t contour = 0;
    float range = 0.5f;
    bool anti_aliased = false;
    friend bool operator==(const BevelShape&, const BevelShape&) = default;
};

struct Bevel {
    uint8_t style = 0;      // 0 Inner Bevel, 1 Outer Bevel, 2 Emboss, 3 Pillow Emboss
    uint8_t technique = 0;  // 0 Smooth, 1 Chisel Hard, 2 Chisel Soft
    float depth = 1.f;
    bool up = true;
    float size = 5.f;
    float soften = 0.f;
    float angle = 120.f;
    float altitude = 30.f;
    float highlight = 0.75f;
    float shadow = 0.75f;
    bool use_global = true;
    BlendMode highlight_blend = BlendMode::Screen;
    Rgb highlight_color{1.f, 1.f, 1.f};
    ColorChoice highlight_choice = ColorChoice::White;
    BlendMode shadow_blend = BlendMode::Multiply;
    Rgb shadow_color{0.f, 0.f, 0.f};
    ColorChoice shadow_choice = ColorChoice::Black;
    uint8_t gloss = 0;
    bool gloss_aa = false;
    std::optional<BevelTexture> texture;  // present = texture on
    std::optional<BevelShape> shape;      // present = contour on
    friend bool operator==(const Bevel&, const Bevel&) = default;
};

struct Satin {
    BlendMode blend = BlendMode::Multiply;
    Rgb color{0.f, 0.f, 0.f};
    ColorChoice color_choice = ColorChoice::Black;
    float opacity = 0.5f;
    float angle = 19.f;
    float distance = 11.f;
    float size = 14.f;
    bool invert = true;
    uint8_t contour = 0;
    bool anti_aliased = false;
    friend bool operator==(const Satin&, const Satin&) = default;
};

// The colour overlay effect.
struct Overlay {
    BlendMode blend = BlendMode::Normal;
    Rgb color;  // initially the foreground colour
    ColorChoice color_choice = ColorChoice::Foreground;
    float opacity = 1.f;
    friend bool operator==(const Overlay&, const Overlay&) = default;
};

// The pattern overlay effect; also the pattern of a stroke.
struct PatternOverlay {
    BlendMode blend = BlendMode::Normal;
    float opacity = 1.f;
    std::string pattern;  // initially the last pattern of the library
    float scale = 1.f;
    friend bool operator==(const PatternOverlay&, const PatternOverlay&) = default;
};

struct Stroke {
    BlendMode blend = BlendMode::Normal;
    Rgb color{0.f, 0.f, 0.f};
    ColorChoice color_choice = ColorChoice::Black;
    float opacity = 1.f;
    float size = 3.f;
    uint8_t position = 0;  // 0 Outside, 1 Inside, 2 Center
    uint8_t fill = 0;      // 0 Color, 1 Gradient, 2 Pattern
    // Kept while another fill is chosen, so switching back finds the settings again.
    std::optional<GradientOverlay> gradient;
    std::optional<PatternOverlay> pattern;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

// Instances 2, 3, … of the effects that may occur more than once (index k = instance k + 2).
struct Copies {
    std::vector<Stroke> stroke;
    std::vector<Shadow> inner_shadow;
    std::vector<Overlay> color_overlay;
    std::vector<GradientOverlay> gradient_overlay;
    std::vector<Shadow> drop_shadow;

    bool all_empty() const {
        return stroke.empty() && inner_shadow.empty() && color_overlay.empty() &&
               gradient_overlay.empty() && drop_shadow.empty();
    }
    friend bool operator==(const Copies&, const Copies&) = default;
};

struct LayerStyle {
    std::optional<Shadow> drop_shadow;
    std::optional<Shadow> inner_shadow;
    std::optional<Glow> outer_glow;
    std::optional<Glow> inner_glow;
    std::optional<Bevel> bevel;
    std::optional<Overlay> color_overlay;
    std::optional<GradientOverlay> gradient_overlay;
    std::optional<Stroke> stroke;
    std::optional<Satin> satin;
    std::optional<PatternOverlay> pattern_overlay;
    bool hidden = false;           // the whole style is not drawn; effects are kept
    std::vector<std::string> off;  // effect instance ids switched off but kept
    Copies copies;

    // A deep copy of every effect, hidden, off and copies.
    LayerStyle clone() const { return *this; }
    // Every effect record field by field (numbers as 32-bit floats, so a NaN is never
    // equal), hidden, off and the copies.
    bool eq(const LayerStyle& other) const { return *this == other; }
    // True when no effect slot is set and no copy exists (hidden and off do not count).
    bool has_no_effects() const;
    friend bool operator==(const LayerStyle&, const LayerStyle&) = default;
};

// The ten effects, in the order of the style record's slots.
enum class EffectKind : uint8_t {
    DropShadow,
    InnerShadow,
    OuterGlow,
    InnerGlow,
    Bevel,
    ColorOverlay,
    GradientOverlay,
    Stroke,
    Satin,
    PatternOverlay,
};

inline constexpr int kEffectKindCount = 10;

// "layer.style.drop_shadow", … ("layer.style.bevel_emboss" for the bevel).
std::string_view effect_kind_id(EffectKind kind);
// The effect of an effect id (no instance suffix); none for any other text.
std::optional<EffectKind> effect_kind_from_id(std::string_view id);
// Drop shadow, inner shadow, colour overlay, gradient overlay and stroke may repeat.
bool effect_is_repeatable(EffectKind kind);
// Replaces the target's slot of the effect with a copy of the source's (emptying it when
// the source has none) and, for the repeatable effects, its further instances too.
void copy_effect_slots(const LayerStyle& source, LayerStyle& target, EffectKind kind);
// Whether the style has the effect's main instance.
bool style_has_effect(const LayerStyle& style, EffectKind kind);
// The number of copies (instances 2, 3, …) the style holds of the effect; 0 for the
// effects that cannot repeat.
size_t style_copy_count(const LayerStyle& style, EffectKind kind);

// Whether the effect named by its id (for example "layer.style.satin") differs between
// the two styles, its main slot and its further instances compared. An id that names
// no effect differs nowhere.
bool style_effect_differs(const LayerStyle& a, const LayerStyle& b, std::string_view effect_id);

// A copy of entry n (counting from 1) of a list of further instances; none for n = 0
// or past the end.
template <class T>
std::optional<T> style_instance_at(const std::vector<T>& list, size_t n) {
    if (n == 0 || n > list.size()) return std::nullopt;
    return std::optional<T>(std::in_place, *std::next(list.begin(), std::ptrdiff_t(n - 1)));
}

// An entry of `off` after an instance of `removed_effect_id` went away: entries of
// other effects stay; the removed effect's instance 1 is dropped (none); instance n
// becomes instance n − 1.
std::optional<std::string> shift_effect_instance_id(std::string_view removed_effect_id,
                                                    std::string_view entry);

}  // namespace orvane
