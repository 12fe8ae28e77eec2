/*
 * Blurs a layer by an amount or direction that varies from pixel to pixel. Field, Iris and
 * Tilt-Shift only supply a strength function; run_focus_blur prepares blurred copies of the frame
 * once and mixes two neighbouring ones per pixel by that strength. Path and Spin instead average
 * samples along a line or an arc through each pixel. All of them run inside run_padded_frame,
 * which hands them premultiplied input and an output that starts as a copy of it. Shapes are laid
 * out in canvas coordinates while the buffers start at the padded rectangle's corner, so each pass
 * converts between the two.
 */
#include "filters/extended/blur_gallery_ops.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/numeric.h"
#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/blur/buffer_sampling.h"

namespace orvane {

namespace {

constexpr float kDegrees = 0.017453292f;

// The margin ⌈v⌉ + 2, 2 for NaN, saturating.
int32_t ceil_margin(float v) { return std::isnan(v) ? 2 : to_i32(double(std::ceil(v)) + 2.0); }

// The strength 0 … 1 of the pixel centred at (px, py), canvas coordinates.
using FocusStrength = std::function<float(float px, float py)>;

// The strength function is called from several rows at once, so it must only read what it
// captures.
ApplyOpResult run_focus_blur(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                             const OpContext& context, float blur, const FocusStrength& strength) {
    // Written as a negation so that a NaN blur also leaves the layer unchanged. Strength functions
    // may therefore divide by blur.
    if (!(blur >= 0.5f)) return tiles;
    const float bokeh = param_or(params, "bokeh", 0.f), bokeh_range = param_or(params, "bokeh_range", 0.f);
    // Five levels and the blur's scratch.
    return run_padded_frame(
        tiles, selection, context, ceil_margin(blur), 24,
        [&](std::span<const float> input, std::span<float> output, const Rect& padded) -> Status {
            const std::vector<UnsetFloats> levels =
                build_blur_levels(kBlurLevelFractions, input, padded.width, padded.height, bokeh, bokeh_range, blur);
            // Must come before the mixing: a stopped build can return fewer than five levels, and
            // levels[j + 1] would then read past the end.
            if (stop_raised()) return CoreError::stopped();
            const size_t w = size_t(padded.width);
            stoppable_for_index(size_t(padded.height), [&](size_t y) {
                for (size_t x = 0; x < w; ++x) {
                    const float t = std::clamp(strength(float(padded.x) + float(x) + 0.5f, float(padded.y) + float(y) + 0.5f),
                                               0.f, 1.f);
                    // Picks the pair of levels that encloses t. For t = 0.2, j is 1, the pair is
                    // 0.125 and 0.25, and u becomes 0.075 / 0.125 = 0.6, so the pixel takes 40 %
                    // of level 1 and 60 % of level 2.
                    const size_t j = t <= 0.125f ? 0 : t <= 0.25f ? 1 : t <= 0.5f ? 2 : 3;
                    const float lo = kBlurLevelFractions[j], hi = kBlurLevelFractions[j + 1];
                    const float u = std::clamp((t - lo) / (hi - lo), 0.f, 1.f);
                    const size_t i = (y * w + x) * 4;
                    float* out = output.data() + i;
                    for (size_t c = 0; c < 4; ++c) out[c] = levels[j][i + c] * (1.f - u) + levels[j + 1][i + c] * u;
                    // The highlight boost raises colour but not alpha, so a premultiplied colour
                    // can end up above its alpha; this caps it again. The self-comparison is false
                    // for a NaN alpha, which skips the cap.
                    if (out[3] == out[3])
                        for (size_t c = 0; c < 3; ++c) out[c] = std::min(out[c], out[3]);
                }
            });
            return {};
        });
}

// The mean of the sample points of one pixel, four channels.
void mean_of_samples(std::span<const float> buffer, int32_t w, int32_t h, uint32_t n,
                     const std::function<std::pair<float, float>(uint32_t)>& point, float* out) {
    // The points are in buffer coordinates, with pixel centres at .5, and n must be at least 1
    // because the sum is divided by it. The buffer is premultiplied, so transparent samples add no
    // colour of their own.
    float sum[4] = {0.f, 0.f, 0.f, 0.f};
    for (uint32_t k = 0; k < n; ++k) {
        const auto [sx, sy] = point(k);
        const std::array<float, 4> s = sample_bilinear_buffer(buffer, w, h, sx, sy);
        for (size_t c = 0; c < 4; ++c) sum[c] += s[c];
    }
    for (size_t c = 0; c < 4; ++c) out[c] = sum[c] / float(n);
}

// The lower bound protects the division in mean_of_samples, the upper one limits the work per
// pixel. Beyond it the samples spread out: a 200 pixel streak gets 96 of them, about 2.1 pixels
// apart.
uint32_t sample_count(float v) { return std::clamp<uint32_t>(truncated_count(v), 1, 96); }

}  // namespace

// Levels are pushed in the order of the fractions, so index j of the result belongs to
// fractions[j], and a stopped build returns a leading part of the list.
std::vector<UnsetFloats> build_blur_levels(std::span<const float> fractions, std::span<const float> buffer,
                                           int32_t width, int32_t height, float bokeh, float bokeh_range, float blur) {
    std::vector<UnsetFloats> levels;
    const float t = bokeh_range / 100.f;
    const size_t row_floats = size_t(std::max(width, 0)) * 4;
    for (float s : fractions) {
        // Each level is a whole copy and blur: under a raised flag the rest are not made.
        if (stop_raised()) break;
        UnsetFloats level(buffer.size());
        // A stop raised during this copy can leave rows of the level unfilled, so a full count of
        // levels alone does not prove them usable.
        stoppable_row_chunks(height, 16, [&](int32_t y0, int32_t y1) {
            std::copy(buffer.begin() + ptrdiff_t(size_t(y0) * row_floats), buffer.begin() + ptrdiff_t(size_t(y1) * row_floats),
                      level.begin() + ptrdiff_t(size_t(y0) * row_floats));
        });
        if (s != 0.f) {
            // The boost scales with the fraction, so weakly blurred levels brighten less than the
            // strongest one. A bokeh of zero or below skips the pass.
            if (bokeh * s > 0.f) {
                stoppable_for_index(size_t(std::max(height, 0)), [&](size_t y) {
                    for (size_t i = y * size_t(width) * 4; i < (y + 1) * size_t(width) * 4; i += 4) {
                        float* p = level.data() + i;
                        const float a = p[3];
                        // Luma is taken from the straight colour, which needs a division by alpha;
                        // pixels without coverage are skipped.
                        if (!(a > 0.f)) continue;
                        const float luma = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / a;
                        if (!(luma > t)) continue;
                        // Runs from 0 at the threshold to 1 at full luma; the 0.01 floor avoids a
                        // division by zero when the threshold is 100 %. With t = 0.5 and luma
                        // 0.75, d is 0.5, and at bokeh 100 and fraction 1 the gain is 1 + 1.5 ×
                        // 0.25 = 1.375.
                        const float d = (luma - t) / std::max(1.f - t, 0.01f);
                        const float gain = 1.f + bokeh * s / 100.f * 1.5f * d * d;
                        for (size_t c = 0; c < 3; ++c) p[c] *= gain;
                    }
                });
            }
            // Runs after the boost, so that brightened pixels spread over their neighbours as
            // larger highlights.
            box_blur_buffer(level, width, height, s * blur, 3);
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

ApplyOpResult field_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                               const OpContext& context) {
    const float top = param_or(params, "top", 0.f), bottom = param_or(params, "bottom", 0.f);
    const float blur = std::isnan(top) ? bottom : std::isnan(bottom) ? top : std::max(top, bottom);
    // Taken from the canvas, not from the padded frame, so the gradient stays in place whatever
    // part of the canvas the layer covers.
    const float y0 = float(context.rect.y), h = float(context.rect.height);
    return run_focus_blur(tiles, selection, params, context, blur, [&](float, float py) {
        // Dividing by the larger end turns the wanted radius into a share of it. With top 4 and
        // bottom 16, blur is 16 and the strength goes from 0.25 at the top through 0.625 halfway
        // to 1 at the bottom.
        return (top + (bottom - top) * std::clamp((py - y0) / h, 0.f, 1.f)) / blur;
    });
}

ApplyOpResult iris_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                              const OpContext& context) {
    const Rect& c = context.rect;
    const float cx = param_or(params, "cx", 0.f) / 100.f * float(c.width) + float(c.x);
    const float cy = param_or(params, "cy", 0.f) / 100.f * float(c.height) + float(c.y);
    // The percentage gives the full width of the ellipse, hence the half: rx 50 on an 800 pixel
    // canvas is a semi-axis of 200. At least 1 pixel, as the strength divides by it.
    const float a = std::max(param_or(params, "rx", 0.f) / 100.f * float(c.width) * 0.5f, 1.f);
    const float b = std::max(param_or(params, "ry", 0.f) / 100.f * float(c.height) * 0.5f, 1.f);
    const float f = param_or(params, "feather", 0.f) / 100.f;
    const float divisor = std::max(1.f - f, 0.01f);
    return run_focus_blur(tiles, selection, params, context, param_or(params, "blur", 0.f), [&](float px, float py) {
        const float u = (px - cx) / a, v = (py - cy) / b;
        // The root is 1 on the ellipse's edge. Inside the share f nothing is blurred, then the
        // strength rises to 1 at the edge: with f = 0.5, a pixel at 0.75 gets 0.5. The floor of
        // 0.01 on the divisor turns f = 1 into a hard edge instead of a division by zero.
        return std::clamp((std::sqrt(u * u + v * v) - f) / divisor, 0.f, 1.f);
    });
}

ApplyOpResult tilt_shift_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                                    const OpContext& context) {
    const Rect& c = context.rect;
    const float cx = float(c.width) * 0.5f + float(c.x);
    const float cy = param_or(params, "cy", 0.f) / 100.f * float(c.height) + float(c.y);
    const float angle = param_or(params, "angle", 0.f) * kDegrees;
    const float sine = std::sin(angle), cosine = std::cos(angle);
    const float half = param_or(params, "focus", 0.f) / 100.f * float(c.height) * 0.5f;
    const float ramp = std::max(param_or(params, "transition", 0.f) / 100.f * float(c.height) * 0.5f, 1.f);
    return run_focus_blur(tiles, selection, params, context, param_or(params, "blur", 0.f), [&](float px, float py) {
        // The inner difference is the pixel's perpendicular distance from the line through (cx,
        // cy) at the angle. With half = 100 and ramp = 200, a pixel 200 pixels away gets (200 -
        // 100) / 200 = 0.5; up to 100 pixels it stays sharp.
        return std::clamp((std::fabs((py - cy) * cosine - (px - cx) * sine) - half) / ramp, 0.f, 1.f);
    });
}

ApplyOpResult path_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                              const OpContext& context) {
    const float speed = param_or(params, "speed", 0.f);
    const float start = param_or(params, "start", 0.f) * kDegrees, end = param_or(params, "end", 0.f) * kDegrees;
    const float taper = param_or(params, "taper", 0.f) / 100.f;
    // One count for the whole canvas, taken from the untapered speed, so shortened streaks are
    // sampled more densely.
    const uint32_t n = sample_count(speed);
    const float x0 = float(context.rect.x), canvas_w = float(context.rect.width);
    return run_padded_frame(
        tiles, selection, context, ceil_margin(speed), 0,
        [&](std::span<const float> input, std::span<float> output, const Rect& padded) -> Status {
            const int32_t w = padded.width, h = padded.height;
            stoppable_for_index(size_t(h), [&](size_t r) {
                for (int32_t i = 0; i < w; ++i) {
                    const float u = std::clamp((float(padded.x) + float(i) - x0) / canvas_w, 0.f, 1.f);
                    // Turns evenly from left to right: start 0° and end 90° give 45° at mid
                    // canvas. The length shrinks alike, reaching zero at the right edge with a
                    // taper of 100 %.
                    const float angle = start + (end - start) * u;
                    const float length = (1.f - u * taper) * speed;
                    const float dx = std::cos(angle) * length, dy = std::sin(angle) * length;
                    const float cx = float(i) + 0.5f, cy = float(r) + 0.5f;
                    float* out = output.data() + (r * size_t(w) + size_t(i)) * 4;
                    // With one sample the spacing below would be 0 / 0, so the pixel's own centre
                    // is read instead.
                    if (n == 1) {
                        const std::array<float, 4> s = sample_bilinear_buffer(input, w, h, cx, cy);
                        std::copy(s.begin(), s.end(), out);
                        continue;
                    }
                    mean_of_samples(input, w, h, n, [&](uint32_t k) {
                        // Centres the streak on the pixel: five samples lie at -0.5, -0.25, 0,
                        // 0.25 and 0.5 of its length.
                        const float t = float(k) / float(n - 1) - 0.5f;
                        return std::pair{cx + dx * t, cy + dy * t};
                    }, out);
                }
            });
            return {};
        });
}

ApplyOpResult spin_blur_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                              const OpContext& context) {
    const Rect& c = context.rect;
    const float cx = param_or(params, "cx", 0.f) / 100.f * float(c.width) + float(c.x);
    const float cy = param_or(params, "cy", 0.f) / 100.f * float(c.height) + float(c.y);
    const float rho = std::max(param_or(params, "radius", 0.f) / 100.f * float(std::min(c.width, c.height)) * 0.5f, 1.f);
    const float sweep = param_or(params, "angle", 0.f) * kDegrees;
    return run_padded_frame(
        tiles, selection, context, 0, 0,
        [&](std::span<const float> input, std::span<float> output, const Rect& r) -> Status {
            const int32_t w = r.width, h = r.height;
            stoppable_for_index(size_t(h), [&](size_t y) {
                for (int32_t x = 0; x < w; ++x) {
                    const float dx = float(r.x) + float(x) + 0.5f - cx, dy = float(r.y) + float(y) + 0.5f - cy;
                    const float d = std::sqrt(dx * dx + dy * dy);
                    // Full weight up to the radius, then a linear fall to zero at 1.15 radii; at
                    // 1.075 radii it is 0.5. The weight shortens the arc rather than mixing with
                    // the sharp pixel.
                    const float weight = std::clamp((d / rho - 1.f) / -0.15f + 1.f, 0.f, 1.f);
                    // The output already holds the input's pixel, so skipping leaves it unblurred.
                    if (!(weight > 0.f)) continue;
                    const float theta = std::atan2(dy, dx), arc = weight * sweep;
                    // Distance times angle is the arc's length in pixels, so the count follows it:
                    // 100 pixels from the centre, an arc of 0.5 radians takes 50 samples.
                    const uint32_t n = sample_count(d * arc);
                    mean_of_samples(input, w, h, n, [&](uint32_t k) {
                        const float phi = n == 1 ? theta : theta + arc * (float(k) / float(n - 1) - 0.5f);
                        // The arc is computed about the canvas centre point, then moved into
                        // buffer coordinates by subtracting the frame's corner.
                        return std::pair{std::cos(phi) * d + cx - float(r.x), std::sin(phi) * d + cy - float(r.y)};
                    }, output.data() + (y * size_t(w) + size_t(x)) * 4);
                }
            });
            return {};
        });
}

}  // namespace orvane
