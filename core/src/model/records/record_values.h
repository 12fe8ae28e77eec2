#pragma once
// Value forms shared by the model's JSON records: colours as [r, g, b], points as [x, y],
// colour choices as plain integers 0 … 255, and blend modes by their snake_case names.
#include <array>
#include <cmath>
#include <cstdint>

#include "pixels/blend/blend_mode.h"
#include "model/layer_style.h"
#include "base/json/json_record.h"
#include "pixels/rgb.h"
#include "model/vec_path.h"

namespace orvane {

// A blend mode is written as its name ("linear_dodge"); reading accepts only the 28 names,
// in code order. A code without a name fails the write.
ORVANE_JSON_ENUM(BlendMode, "normal", "pass_through", "dissolve", "darken", "multiply", "color_burn",
                 "linear_burn", "darker_color", "lighten", "screen", "color_dodge", "linear_dodge",
                 "lighter_color", "overlay", "soft_light", "hard_light", "vivid_light", "linear_light",
                 "pin_light", "hard_mix", "difference", "exclusion", "subtract", "divide", "hue",
                 "saturation", "color", "luminosity");

namespace records_detail {

template <size_t N>
void write_floats(JsonWriter& w, const std::array<float, N>& v) {
    w.begin_array();
    for (float f : v) w.f32(f);
    w.end_array();
}

}  // namespace records_detail

// Colour: an array of exactly three numbers, red, green, blue.
template <>
struct JsonCodec<Rgb> {
    static bool read(JsonIn& in, Rgb& out) {
        std::array<float, 3> v{};
        if (!json_read(in, v)) return false;
        out = Rgb{v[0], v[1], v[2]};
        return true;
    }
    static void write(JsonWriter& w, const Rgb& c) { records_detail::write_floats<3>(w, {c.r, c.g, c.b}); }
};

template <>
struct JsonMend<Rgb> {
    static void mend(Rgb& c, const Rgb& fallback) {
        if (!std::isfinite(c.r)) c.r = fallback.r;
        if (!std::isfinite(c.g)) c.g = fallback.g;
        if (!std::isfinite(c.b)) c.b = fallback.b;
    }
};

// Point: an array of exactly two numbers, x then y.
template <>
struct JsonCodec<Point2f> {
    static bool read(JsonIn& in, Point2f& out) {
        std::array<float, 2> v{};
        if (!json_read(in, v)) return false;
        out = Point2f{v[0], v[1]};
        return true;
    }
    static void write(JsonWriter& w, const Point2f& p) { records_detail::write_floats<2>(w, {p.x, p.y}); }
};

template <>
struct JsonMend<Point2f> {
    static void mend(Point2f& p, const Point2f& fallback) {
        if (!std::isfinite(p.x)) p.x = fallback.x;
        if (!std::isfinite(p.y)) p.y = fallback.y;
    }
};

// Colour choice: an integer 0 … 255, stored unchanged (also values without a name).
template <>
struct JsonCodec<ColorChoice> {
    static bool read(JsonIn& in, ColorChoice& out) {
        uint8_t code = 0;
        if (!json_read(in, code)) return false;
        out = ColorChoice(code);
        return true;
    }
    static void write(JsonWriter& w, ColorChoice c) { w.u64(uint64_t(c)); }
};

}  // namespace orvane
