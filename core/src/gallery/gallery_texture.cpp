/*
 * Builds the grey texture a filter lays over a picture and computes relief from it.
 * prepare_gallery_texture reads the parameters, generates or looks up a texture, scales it, and
 * stores it with a signed amount and a light step. texture_relief turns that state into an offset
 * for one pixel, and TextureReliefPeriod tabulates the offsets for a whole tile so that rows can
 * be copied. Lookups wrap at the texture's edges, so the procedural noise is made to wrap as well.
 */
#include "gallery/gallery_texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/numeric.h"
#include "base/parallel.h"
#include "gallery/gallery_hash.h"
#include "gallery/gallery_params.h"
#include "ops/layer_style/style_effect_list.h"

namespace orvane {
namespace {

// The size in pixels, and the number of 4-pixel noise cells before the fine noise repeats. Four
// times the period must divide both sides for the noise to meet at the seams: 16 cells are 64
// pixels, which fits 128 × 64.
struct TextureShape {
    uint32_t width, height, period;
};
constexpr std::array<TextureShape, 4> kShapes = {{{128, 64, 16}, {96, 96, 24}, {64, 64, 16}, {128, 128, 32}}};

float lattice_hash_value(uint32_t a, uint32_t b) { return hash_unit(a ^ b); }

// Smooth lattice noise with cells of `cell` pixels whose indices wrap at `period`.
float lattice_noise(uint32_t x, uint32_t y, uint32_t cell, uint32_t seed, uint32_t period) {
    const double px = double(x) / cell, py = double(y) / cell;
    const double cx = std::floor(px), cy = std::floor(py);
    const double fx = px - cx, fy = py - cy;
    // Smoothstep weights have zero slope at both ends of a cell, which hides the lattice lines
    // that plain linear mixing would show.
    const double wx = fx * fx * (3.0 - 2.0 * fx), wy = fy * fy * (3.0 - 2.0 * fy);
    // The right neighbour wraps too: with cell 4 and period 16, x = 63 lies in cell 15 and blends
    // towards cell 0. The period must not be 0.
    const uint32_t c0 = uint32_t(cx) % period, c1 = (uint32_t(cx) + 1) % period;
    const uint32_t r0 = uint32_t(cy) % period, r1 = (uint32_t(cy) + 1) % period;
    const auto value = [&](uint32_t c, uint32_t r) {
        return double(lattice_hash_value((c * 0x8DA6B343u) ^ seed, r * 0xD8163841u));
    };
    const double top = value(c0, r0) + (value(c1, r0) - value(c0, r0)) * wx;
    const double bottom = value(c0, r1) + (value(c1, r1) - value(c0, r1)) * wx;
    return float(top + (bottom - top) * wy);
}

float procedural_value(uint32_t type, uint32_t x, uint32_t y, uint32_t seed, const TextureShape& shape) {
    const double fine = lattice_noise(x, y, 4, seed, shape.period);
    switch (type) {
        case 0: {
            // Every other course of 32 rows is shifted by half a brick, 32 of its 64 pixels.
            const uint32_t h = (x + (y & 32u)) & 63u;
            // The distance to the nearest edge of the 64 × 32 brick. At 0 the joint is 200, at 1
            // it is 160, and from 2 on the noisy brick face begins.
            const uint32_t m = std::min({h, 63u - h, y & 31u, 31u - (y & 31u)});
            if (m <= 1) return float(200 - 40 * int32_t(m));
            return float(fine * 50.0 + 90.0 + double(lattice_noise(x, y, 16, 0xAA75A1CEu, 4)) * 20.0);
        }
        case 3: {
            // For the 128-pixel shape the period is 4 cells of 32 pixels, exactly one texture
            // width.
            const double coarse = lattice_noise(x, y, 32, 0x9B244A1Cu, (shape.width >> 5) & 7u);
            const double white = coord_hash_unit(int32_t(x), int32_t(y), 0x663EFD3Bu);
            return float(fine * 50.0 + (coarse * 110.0 + 60.0) + white * 30.0);
        }
        default: {
            const uint32_t g = type == 1 ? 6 : 3;
            const double strength = type == 1 ? 150.0 : 90.0;
            // Squares of g pixels alternate like a chessboard between threads shaded along x and
            // along y.
            const bool along_row = ((x / g) + (y / g)) % 2 == 1;
            const uint32_t t = along_row ? x % g : y % g;
            // Half a pixel is added so the arch is symmetric over the thread: for g = 3 the sine
            // is 0.5, 1, 0.5.
            const double profile = std::sin((double(t) + 0.5) * std::numbers::pi / double(g));
            return float((fine - 0.5) * 40.0 + (profile * strength + 60.0));
        }
    }
}

GalleryTexture procedural_texture(uint32_t type) {
    // The type indexes the table directly and must be below 4.
    const TextureShape& shape = kShapes[type];
    const uint32_t seed = 0x1BB20C00u + type * 0xCB1AB31Fu;
    GalleryTexture t{shape.width, shape.height, std::vector<float>(size_t(shape.width) * shape.height)};
    for (uint32_t y = 0; y < shape.height; ++y)
        for (uint32_t x = 0; x < shape.width; ++x)
            t.values[size_t(y) * shape.width + x] =
                std::clamp(std::round(procedural_value(type, x, y, seed, shape)), 0.f, 255.f);
    return t;
}

bool has_pixels(const Pattern& p) {
    return p.width > 0 && p.height > 0 && p.pixels.size() >= size_t(p.width) * p.height * 4;
}

Pattern chosen_pattern(const ParamMap& params) {
    const std::string name = pattern_name_param(params, "texture_pattern", "");
    std::optional<Pattern> found = find_library_pattern(name);
    if (!found) found = find_library_pattern("");
    // A pattern that was found but has too few pixel values goes straight to the default, with no
    // second lookup.
    if (!found || !has_pixels(*found)) return default_pattern();
    return std::move(*found);
}

// One axis of the resampling: n values at stride `step` become m.
void resample_line(const float* in, size_t n, size_t step, float* out, size_t m, size_t out_step, bool enlarge) {
    for (size_t k = 0; k < m; ++k) {
        // Enlarging maps the first and last samples onto each other: 4 values to 7 gives positions
        // 0, 0.5 … 3. Shrinking aligns pixel centres instead: 4 to 2 gives 0.5 and 2.5. The max
        // keeps the divisor at 1 or more when m is 1.
        double pos = enlarge ? double(k) * double(n - 1) / double(std::max<size_t>(m, 2) - 1)
                             : (double(k) + 0.5) * double(n) / double(m) - 0.5;
        pos = std::clamp(pos, 0.0, double(n - 1));
        const size_t i0 = size_t(std::floor(pos));
        // At the last sample both taps are the same value, so nothing past the line is read.
        const size_t i1 = std::min(i0 + 1, n - 1);
        const double a = in[i0 * step], b = in[i1 * step];
        out[k * out_step] = float(std::floor((b - a) * (pos - double(i0)) + a + 0.5));
    }
}

}  // namespace

std::vector<float> pattern_grey_plane(const Pattern& pattern) {
    // A short pixel array shortens the plane instead of being read past its end.
    const size_t n = std::min(size_t(pattern.width) * pattern.height, pattern.pixels.size() / 4);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const float* p = pattern.pixels.data() + 4 * i;
        out[i] = std::round((0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) * 255.f);
    }
    return out;
}

GalleryTexture generate_gallery_texture(const ParamMap& params) {
    const auto key = params.find("texture");
    const float rounded = key == params.end() ? 0.f : std::round(key->second);
    // The range is settled on the float, so a negative, huge or NaN value never reaches the
    // integer cast; NaN becomes 0. 3.4 gives type 3, 3.5 gives 4, a pattern.
    const uint32_t type = rounded > 3.f ? 4u : (rounded > 0.f ? uint32_t(rounded) : 0u);
    if (type < 4) return procedural_texture(type);
    const Pattern pattern = chosen_pattern(params);
    return {pattern.width, pattern.height, pattern_grey_plane(pattern)};
}

GalleryTexture scale_gallery_texture(const GalleryTexture& texture, float factor) {
    if (std::fabs(factor - 1.f) < 0.0001f) return texture;
    const bool enlarge = factor > 1.f;
    const uint32_t w = texture.width, h = texture.height;
    const uint32_t nw = uint32_t(std::max(1.0, std::round(double(factor) * w)));
    const uint32_t nh = uint32_t(std::max(1.0, std::round(double(factor) * h)));
    // The intermediate has the new width and the old height, so the column pass steps by nw. Both
    // passes round to whole numbers, so swapping them could change the result.
    std::vector<float> rows(size_t(nw) * h);
    for (uint32_t y = 0; y < h; ++y)
        resample_line(texture.values.data() + size_t(y) * w, w, 1, rows.data() + size_t(y) * nw, nw, 1, enlarge);
    GalleryTexture out{nw, nh, std::vector<float>(size_t(nw) * nh)};
    for (uint32_t x = 0; x < nw; ++x) resample_line(rows.data() + x, h, nw, out.values.data() + x, nh, nw, enlarge);
    return out;
}

GalleryTextureState prepare_gallery_texture(const ParamMap& params) {
    GalleryTextureState state;
    // A missing "scaling" reads as 0 and is raised to 50, so the texture comes out at half size,
    // not full size.
    const float scaling = std::clamp(std::round(gallery_param_or_zero(params, "scaling")), 50.f, 200.f);
    state.texture = scale_gallery_texture(generate_gallery_texture(params), scaling / 100.f);
    static constexpr std::array<float, 10> kSteep = {1.25f, 1.5f, 1.75f, 2.f, 2.5f, 3.f, 4.f, 5.f, 7.5f, 10.f};
    const float relief = std::clamp(std::round(gallery_param_or_zero(params, "relief")), 0.f, 50.f);
    // Linear up to 1 at relief 40, then the table: 41 takes entry 0 (1.25), 50 takes entry 9 (10).
    // The rounding and clamping above keep the index in range.
    const float magnitude = relief <= 40.f ? relief / 40.f : kSteep[size_t(relief) - 41];
    state.amount = gallery_param_or_zero(params, "invert") >= 0.5f ? -magnitude : magnitude;
    const LightStep light = light_step(uint32_t(std::clamp(std::round(gallery_param_or_zero(params, "light")), 0.f, 7.f)));
    state.dx = light.dx;
    state.dy = light.dy;
    return state;
}

int32_t texture_relief(const GalleryTextureState& state, int32_t x, int32_t y) {
    const GalleryTexture& t = state.texture;
    float sum = 0.f;
    for (int32_t oy = -1; oy <= 1; ++oy)
        for (int32_t ox = -1; ox <= 1; ++ox) {
            // With the light step (0, 1), the row below counts negative and the row above
            // positive. At amount 1, heights of 100 above and 90 below give 300 − 270 = 30.
            const int32_t dot = ox * state.dx + oy * state.dy;
            if (dot == 0) continue;  // the centre and the offsets across the light
            // floor_mod keeps negative document coordinates inside the texture, where % would give
            // a negative index.
            const int64_t tx = floor_mod(int64_t(x) + ox, t.width), ty = floor_mod(int64_t(y) + oy, t.height);
            const float height = t.values[size_t(ty) * t.width + size_t(tx)];
            sum += dot > 0 ? -height : height;
        }
    return round_to_i32(double(state.amount * sum));
}

// values_ is sized from width_ and height_, so those two must stay declared before it in the
// class.
TextureReliefPeriod::TextureReliefPeriod(const GalleryTextureState& state)
    : width_(state.texture.width), height_(state.texture.height), values_(size_t(width_) * size_t(height_)) {
    parallel_row_chunks(int32_t(height_), 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < int32_t(width_); ++x)
                values_[size_t(y) * size_t(width_) + size_t(x)] = texture_relief(state, x, y);
    });
}

void TextureReliefPeriod::row(int32_t x, int32_t y, int32_t count, int32_t* out) const {
    const int32_t* period = values_.data() + size_t(floor_mod(y, height_)) * size_t(width_);
    int64_t from = floor_mod(x, width_);
    for (int64_t done = 0; done < count;) {
        // Copies up to the end of the texture row, then restarts at column 0. For width 128, x ≡
        // 120 and count 200 the runs are 8, 128 and 64.
        const int64_t run = std::min<int64_t>(width_ - from, count - done);
        std::copy(period + from, period + from + run, out + done);
        done += run;
        from = 0;
    }
}

}  // namespace orvane
