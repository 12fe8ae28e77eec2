#pragma once
// The working state of one effect render, shared by the renderer's effect families.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "base/recycled_memory.h"
#include "composite/bevel.h"
#include "pixels/dense_buffer.h"
#include "composite/effect_gradient.h"
#include "composite/effect_plane.h"
#include "model/layer_style.h"
#include "model/pattern_library.h"
#include "pixels/pixel.h"
#include "pixels/tile_map.h"

namespace orvane::effects {

// A pixel buffer of the working rectangle. Its pixels are made on the pool as the buffer
// is made, so that the pages of a large buffer are first touched by many threads at once.
class Pixels {
public:
    Pixels() = default;
    Pixels(Pixels&&) = default;
    Pixels& operator=(Pixels&&) = default;
    Pixels(const Pixels& other) : Pixels(made(other.size(), [&](size_t i) { return other[i]; })) {}
    Pixels& operator=(const Pixels& other) { return *this = Pixels(other); }

    // n pixels, pixel i being make(i); make is called on the pool.
    template <class F>
    static Pixels made(size_t n, F&& make) {
        Pixels p;
        if (n == 0) return p;
        if (n > SIZE_MAX / sizeof(Rgba)) throw std::bad_array_new_length();
        p.data_ = std::unique_ptr<Rgba, Release>(static_cast<Rgba*>(acquire_block(n * sizeof(Rgba))), Release{n});
        p.size_ = n;
        Rgba* out = p.data_.get();
        constexpr size_t kChunk = 16384;
        parallel_for_index((n + kChunk - 1) / kChunk, [&](size_t c) {
            const size_t end = std::min(n, (c + 1) * kChunk);
            for (size_t i = c * kChunk; i < end; ++i) std::construct_at(out + i, make(i));
        });
        return p;
    }

    size_t size() const { return size_; }
    Rgba& operator[](size_t i) { return data_.get()[i]; }
    const Rgba& operator[](size_t i) const { return data_.get()[i]; }

private:
    // Rgba needs no destructor: the storage is handed back as it is, for the next buffer
    // of its size.
    struct Release {
        Release() noexcept : count(0) {}
        explicit Release(size_t n) noexcept : count(n) {}
        size_t count;
        void operator()(Rgba* p) const { release_block(p, count * sizeof(Rgba)); }
    };
    std::unique_ptr<Rgba, Release> data_;
    size_t size_ = 0;
};

struct EffectWork {
    const TileMap* tiles = nullptr;
    int32_t x0 = 0;  // document position of the working rectangle's first pixel
    int32_t y0 = 0;
    size_t width = 0;
    size_t height = 0;
    // The whole working rectangle, of which the planes may cover only the part from
    // (x0, y0) on that the effects can change; every plane value left out is that of empty
    // ground (A = S = 0, 1 − S = 1).
    int32_t full_x0 = 0;
    int32_t full_y0 = 0;
    size_t full_width = 0;
    size_t full_height = 0;
    bool eight_bit = false;
    bool transparency_shapes = true;
    EffectPlane alpha;      // A
    EffectPlane solid;      // S without transparency shapes: 1 everywhere
    EffectPlane inverted;   // 1 − S, made only for the effects that read it
    DenseBuffer content;    // the layer through its masks
    // B: the destination, read where it is, in the middle of the whole working rectangle
    // (`margin` from its left and top edges), transparent around it.
    std::span<const Rgba> destination;
    size_t destination_width = 0;
    size_t destination_height = 0;
    size_t margin = 0;
    Pixels outer;           // O
    Pixels inner;           // N
    Pixels group;           // G, with blend_interior only
    Pixels* interior = nullptr;  // T: the group or the inner buffer

    // S: the alpha plane itself with transparency shapes.
    const EffectPlane& shape() const { return transparency_shapes ? alpha : solid; }
    size_t count() const { return width * height; }
    int32_t doc_x(size_t i) const { return int32_t(int64_t(x0) + int64_t(i % width)); }
    int32_t doc_y(size_t i) const { return int32_t(int64_t(y0) + int64_t(i / width)); }
    // Column and row of pixel i in the whole working rectangle.
    size_t full_col(size_t i) const { return size_t(int64_t(x0) - full_x0) + i % width; }
    size_t full_row(size_t i) const { return size_t(int64_t(y0) - full_y0) + i / width; }
    // Pixel i of the backdrop B.
    Rgba backdrop(size_t i) const {
        const size_t r = full_row(i), c = full_col(i);
        const bool inside = r >= margin && r - margin < destination_height && c >= margin &&
                            c - margin < destination_width;
        return inside ? destination[(r - margin) * destination_width + (c - margin)] : Rgba{};
    }
    // Working pixels of the whole rectangle the planes leave out.
    size_t left_out() const { return full_width * full_height - count(); }
    // `plane` (over the planes' part) set into the whole rectangle with `ground` around it,
    // and the same part of op's result cut back out: for operations whose result near the
    // content depends on how far the ground reaches.
    template <class Op>
    EffectPlane on_whole_rect(const EffectPlane& plane, float ground, Op&& op) const;
};

template <class Op>
EffectPlane EffectWork::on_whole_rect(const EffectPlane& plane, float ground, Op&& op) const {
    if (full_width == width && full_height == height) return op(plane);
    const size_t dx = size_t(int64_t(x0) - full_x0), dy = size_t(int64_t(y0) - full_y0);
    EffectPlane whole = filled_plane(full_width, full_height, ground);
    for_each_plane_row(height, [&](size_t r) {
        std::copy_n(&plane.values[r * width], width, &whole.values[(r + dy) * full_width + dx]);
    });
    const EffectPlane done = op(whole);
    EffectPlane part = filled_plane(width, height, 0.f);
    for_each_plane_row(height, [&](size_t r) {
        std::copy_n(&done.values[(r + dy) * full_width + dx], width, &part.values[r * width]);
    });
    return part;
}

// Calls f(i) for every working pixel, rows spread over the pool; f writes only pixel i.
template <class F>
void for_each_pixel(const EffectWork& w, F&& f) {
    for_each_plane_row(w.height, [&](size_t row) {
        const size_t first = row * w.width;
        for (size_t i = first; i < first + w.width; ++i) f(i);
    });
}

// The effect colour (r, g, b, 1) composited into `dst` at strength min(s, 1) when s > 0.
void paint(Rgba& dst, const Rgb& color, BlendMode mode, float strength);
// paint on `count` pixels with colour[i] and strength[i], through the vector row kernel
// (same bits). The colours' alphas must be 1.
void paint_row(Rgba* dst, const Rgba* colour, const float* strength, size_t count, BlendMode mode);

// paint on every working pixel of `target`: strength(i, colour) gives pixel i's strength (0
// or below, or NaN, leaves it alone) and may set its colour, which starts as `color`. A row
// is painted from its first to its last pixel with some strength.
template <class F>
void paint_pixels(const EffectWork& w, Pixels& target, const Rgb& color, BlendMode mode, F&& strength);
// mix(P, X, w): the straight-alpha pixels weighted by w and their alphas.
Rgba mix_pixels(const Rgba& p, const Rgba& x, float w);
// The value mapped by a contour; 0 (Linear) passes it unchanged.
float contour_value(uint8_t contour, float v);
// A gradient colour rounded to the 8-bit grid when the document is 8-bit.
Rgba gradient_sample(const EffectWork& w, const GradientOverlay& g, float t);
// A pattern scaled for sampling, with its width and height taken as at least 1.
struct PatternSampler {
    ScaledPattern scaled;
    uint32_t width = 1;
    uint32_t height = 1;
    // Bilinear on the four channels at document (x, y).
    Rgba sample(int32_t x, int32_t y) const;
};
std::optional<PatternSampler> pattern_sampler(const std::string& name, float scale, bool eight_bit);

// The shared layout of gradient overlays and gradient strokes.
struct GradientGeometry {
    float c = 1.f, s = 0.f, length = 1.f, cx = 0.f, cy = 0.f;
    GradientGeometry(const GradientBox& box, float angle, float scale);
    // The position of working-rectangle pixel (col, row) for a shape mode 0 … 4.
    float position(size_t col, size_t row, uint8_t mode) const;
};

// Drop shadows (into O), and again into N where they do not knock out.
void draw_drop_shadows(EffectWork& w, const LayerStyle& style);
void draw_drop_shadows_inside(EffectWork& w, const LayerStyle& style);
void draw_outer_glow(EffectWork& w, const Glow& glow);
void draw_inner_glow(EffectWork& w, const Glow& glow);
void draw_inner_shadows(EffectWork& w, const LayerStyle& style);
void draw_pattern_overlay(EffectWork& w, const PatternOverlay& overlay);
void draw_gradient_overlays(EffectWork& w, const LayerStyle& style);
void draw_color_overlays(EffectWork& w, const LayerStyle& style);
void draw_satin(EffectWork& w, const Satin& satin);
void draw_strokes(EffectWork& w, const LayerStyle& style);
void paint_bevel(EffectWork& w, const Bevel& bevel, const BevelLighting& l1, const BevelLighting* l2);

template <class F>
void paint_pixels(const EffectWork& w, Pixels& target, const Rgb& color, BlendMode mode, F&& strength) {
    const size_t width = w.width;
    for_each_plane_row(w.height, [&](size_t row) {
        thread_local std::vector<float> strengths;
        thread_local std::vector<Rgba> colours;
        strengths.resize(width);
        colours.resize(width);
        const size_t first = row * width;
        size_t lo = width, hi = 0;
        for (size_t c = 0; c < width; ++c) {
            Rgb pixel_colour = color;
            const float s = strength(first + c, pixel_colour);
            strengths[c] = s;
            colours[c] = Rgba{pixel_colour.r, pixel_colour.g, pixel_colour.b, 1.f};
            if (s > 0.f) {
                lo = std::min(lo, c);
                hi = c + 1;
            }
        }
        if (lo < hi) paint_row(&target[first + lo], &colours[lo], &strengths[lo], hi - lo, mode);
    });
}

// The instances of a repeatable effect in drawing order: the copies from the last to the
// first, then the main slot.
template <class T, class F>
void for_each_instance(const std::optional<T>& main, const std::vector<T>& copies, F&& f) {
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) f(*it);
    if (main) f(*main);
}

}  // namespace orvane::effects
