/*
 * Turns one brush position into one or more dabs and stamps them on the layer. place_dab() first
 * settles size, angle, roundness, scatter, colour, opacity and flow of every dab, then stamps them
 * in order and unites their rectangles. Variation comes from unit_hash() over a key made of the
 * position's count and the dab's index, with a separate salt per property. At the end the layer's
 * fills are completed, and only then is the alpha of a transparency-locked layer brought back.
 */
#include "paint/brush_dynamics.h"

#include "pixels/hue_saturation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/numeric.h"
#include "paint/brush_stamp.h"
#include "paint/brush_stroke.h"
#include "pixels/unit_hash.h"

namespace orvane {
namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// The pass that keeps a transparency-locked layer's alpha at its stroke-start value.
Status keep_start_alpha(BrushStroke& s, Document& doc, const Rect& rect) {
    const Layer* layer = doc.find_layer(s.layer_id);
    if (!layer || !layer->props.lock_transparency || rect.empty()) return {};
    for (int64_t y = rect.y; y < rect.bottom(); ++y) {
        for (int64_t x = rect.x; x < rect.right(); ++x) {
            const int32_t px = int32_t(x), py = int32_t(y);
            auto tiles = doc.layer_tiles_mut(s.layer_id);
            ORVANE_TRY(tiles);
            // A stroke that writes in place has already changed the layer, so the starting alpha
            // comes from stroke_start_pixel(); otherwise start_tiles holds it.
            const float a = s.writes_in_place ? stroke_start_pixel(s, **tiles, px, py).a : s.start_tiles.read_pixel(px, py).a;
            const Rgba now = (*tiles)->read_pixel(px, py);
            // Only alpha that has risen is cut back; an equal or lower one stays.
            if (!(now.a > a)) continue;
            StartTile& start = remember_start_tile(s.snapshots, **tiles, tile_of(px), tile_of(py), s.writes_in_place);
            // The row's band is kept already where the stroke wrote; kept here for any other.
            if (start.bands)
                if (const float* tile = (*tiles)->tile(tile_of(px), tile_of(py)))
                    start.bands->keep(TileRowBands::bands_of_rows(in_tile(py), in_tile(py) + 1), tile);
            (*tiles)->write_pixel(px, py, Rgba{now.r, now.g, now.b, a});
        }
    }
    return {};
}

}  // namespace

// Falls linearly from 1 at dab 0 to 0 at fade_steps and stays there: 10 of 25 steps gives 0.6.
// Zero steps count as one, which avoids dividing by zero.
float dynamics_fade(const BrushDynamics& dyn, uint64_t dab_counter) {
    return std::max(1.f - float(dab_counter) / float(std::max<uint32_t>(dyn.fade_steps, 1)), 0.f);
}

// The result is a factor, so 1 means no reduction. Direction controls land in the default;
// place_dab() handles them in its angle switch.
float dynamics_control_value(const BrushDynamics& dyn, DynamicsControl control, uint64_t dab_counter, float pressure) {
    switch (control) {
        case DynamicsControl::PenPressure: return pressure;
        case DynamicsControl::Fade: return dynamics_fade(dyn, dab_counter);
        default: return 1.f;
    }
}

// Mixes foreground and background, converts the mix to HSL, varies hue, lightness and saturation
// there and converts back.
std::array<float, 3> brush_dab_color(const BrushDynamics& dyn, const std::array<float, 3>& fg, float pressure,
                                     uint64_t dab_counter, uint32_t ck) {
    const float c = dynamics_control_value(dyn, dyn.fg_bg_control, dab_counter, pressure);
    // A control value of 1 leaves only the jitter, 0 gives the full background; 0.6 without jitter
    // mixes in 40 %.
    const float m = std::clamp(unit_hash(ck, dab_salt::kForegroundBackground) * dyn.fg_bg_jitter + (1.f - c), 0.f, 1.f);
    const float r = fg[0] + (dyn.background[0] - fg[0]) * m;
    const float g = fg[1] + (dyn.background[1] - fg[1]) * m;
    const float b = fg[2] + (dyn.background[2] - fg[2]) * m;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float l = (mx + mn) / 2.f, d = mx - mn;
    float h = 0.f, s = 0.f;
    // A grey has no hue, and d near 0 cannot be divided by, so hue and saturation stay 0.
    if (!(d < 0.000001f)) {
        s = l > 0.5f ? d / (2.f - mx - mn) : d / (mx + mn);
        if (mx == r)
            h = (g - b) / d + (g < b ? 6.f : 0.f);
        else if (mx == g)
            h = (b - r) / d + 2.f;
        else
            h = (r - g) / d + 4.f;
        // From sixths of the circle to 0 … 1: pure green has h = 2, hence 1/3.
        h /= 6.f;
    }
    float hue = std::fmod((unit_hash(ck, dab_salt::kHue) - 0.5f) * dyn.hue_jitter + h, 1.f);
    // fmod() keeps the sign, so -0.1 has to be wrapped to 0.9.
    if (hue < 0.f) hue += 1.f;
    const float l2 = std::clamp(l + 0.5f * dyn.brightness_jitter * (2.f * unit_hash(ck, dab_salt::kBrightness) - 1.f), 0.f, 1.f);
    const float s2 =
        std::clamp(s + dyn.purity + dyn.saturation_jitter * (2.f * unit_hash(ck, dab_salt::kSaturation) - 1.f), 0.f, 1.f);
    return hsl_to_rgb(hue, s2, l2);
}

// Here q is the pressure, and n stays the same for all dabs of the position. Returns the united
// rectangle of the dabs, or the first stamp's error.
Result<Rect> BrushStroke::place_dab(Document& doc, float x, float y, float q) {
    const BrushDynamics& dyn = params.dynamics;
    const uint64_t n = dab_count;
    // 1. The plain values; opacity never follows pressure.
    float s0 = params.size;
    if (params.size_pressure) s0 *= std::max(q, 0.05f);
    s0 = std::max(s0, 1.f);
    float f0 = params.flow;
    if (params.flow_pressure) f0 *= q;
    // 2. How many dabs this position gets.
    uint32_t count = 1;
    if (dyn.scattering) {
        const float c0 = float(std::max<uint32_t>(dyn.count, 1));
        // The factor c0 - 1 spares one dab from the jitter: count 5, jitter 1 and a hash of 0.5
        // give 5 - 0.5 · 4 = 3.
        const float jittered = std::round(c0 - unit_hash(uint32_t(n), dab_salt::kCount) * dyn.count_jitter * (c0 - 1.f));
        count = std::max<uint32_t>(saturate_cast<uint32_t>(double(jittered)), 1);
    }
    // 3. The stroke's direction (0 until it moves), where the dynamics read it.
    const bool turns_by_direction = dyn.shape && dyn.angle_control == DynamicsControl::Direction;
    const float dir = turns_by_direction || (dyn.scattering && dyn.scatter > 0.f)
                          ? std::atan2(step_vector[1], step_vector[0])
                          : 0.f;

    // Most positions get one dab, which needs no list.
    Dab single;
    std::vector<Dab> several;
    // The cap limits the memory taken up front; a larger count lets the vector grow.
    if (count > 1) several.reserve(std::min<uint32_t>(count, 64));
    for (uint32_t i = 0; i < count; ++i) {
        // Gives the dabs of one position different keys: n = 2, i = 1 makes 35. Unsigned
        // arithmetic lets large counts wrap.
        const uint32_t k = uint32_t(17u * uint32_t(n) + i);
        Dab dab;
        dab.x = x;
        dab.y = y;
        dab.size = s0;
        dab.angle = dyn.angle * 0.017453292f;
        dab.roundness = std::clamp(dyn.roundness, 0.01f, 1.f);
        dab.flip_x = dyn.flip_x;
        dab.flip_y = dyn.flip_y;
        if (dyn.shape) {
            const float cs = dynamics_control_value(dyn, dyn.size_control, n, q);
            const float m = dyn.min_diameter;
            // The control runs between the minimum and 1: m = 0.2 and cs = 0.5 give 0.6 without
            // jitter. The outer max keeps jitter from going below m.
            const float factor = std::max((1.f - dyn.size_jitter * unit_hash(k, dab_salt::kSize)) * (m + (1.f - m) * cs), m);
            // Starts again from params.size, not s0, so with shape dynamics on the size follows
            // size_control instead of size_pressure.
            dab.size = std::max(params.size * factor, 1.f);
            float control_angle = 0.f;
            switch (dyn.angle_control) {
                // Fade and pressure turn the tip a full circle as their value goes from 1 to 0.
                case DynamicsControl::Fade: control_angle = (1.f - dynamics_fade(dyn, n)) * kTwoPi; break;
                case DynamicsControl::PenPressure: control_angle = (1.f - q) * kTwoPi; break;
                case DynamicsControl::InitialDirection: control_angle = initial_direction.value_or(0.f); break;
                case DynamicsControl::Direction: control_angle = dir; break;
                default: break;
            }
            dab.angle += control_angle + dyn.angle_jitter * std::numbers::pi_v<float> *
                                             (2.f * unit_hash(k, dab_salt::kAngle) - 1.f);
            const float cr = dynamics_control_value(dyn, dyn.roundness_control, n, q);
            const float mr = dyn.min_roundness;
            const float value = (1.f - dyn.roundness_jitter * unit_hash(k, dab_salt::kRoundness) * (1.f - mr)) *
                                dab.roundness * (mr + (1.f - mr) * cr);
            // The lower limit is itself clamped to 0.01 … 1, so it cannot exceed the upper one,
            // which std::clamp requires.
            dab.roundness = std::clamp(value, std::clamp(mr, 0.01f, 1.f), 1.f);
            if (dyn.flip_x_jitter && unit_hash(k, dab_salt::kFlipX) > 0.5f) dab.flip_x = !dab.flip_x;
            if (dyn.flip_y_jitter && unit_hash(k, dab_salt::kFlipY) > 0.5f) dab.flip_y = !dab.flip_y;
        }
        if (dyn.scattering && dyn.scatter > 0.f) {
            const float S = dyn.scatter * dab.size * dynamics_control_value(dyn, dyn.scatter_control, n, q);
            const float across = (2.f * unit_hash(k, dab_salt::kScatterAcross) - 1.f) * S;
            const float along = dyn.both_axes ? (2.f * unit_hash(k, dab_salt::kScatterAlong) - 1.f) * S : 0.f;
            // Rotates the offset into the stroke's direction; at dir = 0, along moves x and across
            // moves y.
            dab.x = x + along * std::cos(dir) - across * std::sin(dir);
            dab.y = y + along * std::sin(dir) + across * std::cos(dir);
        }
        dab.color = params.foreground;
        if (dyn.color) {
            if (dyn.per_tip) {
                dab.color = brush_dab_color(dyn, params.foreground, q, n, k);
            } else {
                // The first dab fixes the colour, with key 0, and later dabs of the stroke reuse
                // it.
                if (!stroke_color) stroke_color = brush_dab_color(dyn, params.foreground, q, n, 0);
                dab.color = *stroke_color;
            }
        }
        float opacity = params.opacity, flow = f0;
        if (dyn.transfer) {
            opacity *= (1.f - dyn.opacity_jitter * unit_hash(k, dab_salt::kOpacity)) *
                       dynamics_control_value(dyn, dyn.opacity_control, n, q);
            flow *= (1.f - dyn.flow_jitter * unit_hash(k, dab_salt::kFlow)) *
                    dynamics_control_value(dyn, dyn.flow_control, n, q);
        }
        dab.opacity = std::clamp(opacity, 0.f, 1.f);
        dab.flow = std::clamp(flow, 0.f, 1.f);
        if (count == 1)
            single = dab;
        else
            several.push_back(dab);
    }

    Rect call;
    const Dab* dabs = count == 1 ? &single : several.data();
    for (size_t i = 0; i < (count == 1 ? size_t(1) : several.size()); ++i) {
        const Dab& dab = dabs[i];
        // Set for the duration of the stamp and cleared on both ways out, so no dab lingers after
        // the call.
        current_dab = dab;
        if (log_dabs) dab_log.push_back(dab);
        auto r = stamp_brush_dab(*this, doc, dab.x, dab.y);
        if (!r.ok()) {
            current_dab.reset();
            // Also done on failure, so the layer is not left with fills pending.
            layer_fills.fill_all();
            return std::move(r).error();
        }
        call = unite_dab_rects(call, *r);
    }
    current_dab.reset();
    // The layer is whole again before anything reads it.
    layer_fills.fill_all();
    // Runs after fill_all() because it reads the layer's pixels, and covers only the area these
    // dabs touched.
    ORVANE_TRY(keep_start_alpha(*this, doc, call));
    return call;
}

}  // namespace orvane
