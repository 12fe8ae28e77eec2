/*
 * Renders laid-out text into a positioned 8-bit RGBA bitmap. A first pass over the glyphs measures
 * their boxes and the common bounds; after the size and memory checks a second pass blends each
 * glyph's coverage onto a premultiplied float canvas, and decorations are painted over it. The
 * canvas is then converted to straight 8-bit colour and, unless the record's angle and scales
 * amount to identity, resampled about the anchor.
 */
#include "typeset/type_render.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/memory_limits.h"
#include "base/rect.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "typeset/outline_raster.h"

namespace orvane {

namespace {

CoreError too_large() { return CoreError::message("the area is too large to process"); }

// A picture's buffers, `bytes_per_pixel` for each of its pixels, weighed before they are
// made: past what an edit may claim the render is refused rather than the process ended.
Status fits_memory_budget(int64_t width, int64_t height, uint64_t bytes_per_pixel) {
    const uint64_t need = uint64_t(width) * uint64_t(height) * bytes_per_pixel;  // past the dense-buffer check: no wrap
    const uint64_t budget = document_memory_budget();
    if (need > budget) return CoreError::message(edit_memory_refusal(need, budget));
    return {};
}

// Float to i32 with saturation, NaN as 0.
int32_t saturate_i32(double v) {
    // The tests must precede the cast, since converting NaN or an out-of-range double to an
    // integer is undefined.
    if (std::isnan(v)) return 0;
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(v);
}

// Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, truncated to 255.
uint8_t to_byte(float v) { return uint8_t(std::trunc(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f)); }

struct GlyphBox {
    // Points into the layout's glyph list, which must outlive the box.
    const PositionedGlyph* glyph = nullptr;
    GlyphOutline outline;
    // Whole document pixels; right and bottom are exclusive.
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    float scale = 0.f;  // pixels per font unit
    float pen_x = 0.f, pen_y = 0.f;
    // Extra stroke width in coverage columns, 0 for none.
    float bold = 0.f;
};

// The coverage of one glyph box, (w + 1 + bold columns) × (h + 1), rows top down.
std::vector<float> glyph_coverage(const GlyphBox& box, uint32_t& width_out) {
    const uint32_t w = uint32_t(box.right - box.left), h = uint32_t(box.bottom - box.top);
    CoverageRaster raster(w, h);
    // The pen relative to the box corner, so the outline is drawn in the raster's own coordinates.
    const float ox = box.pen_x - float(box.left), oy = box.pen_y - float(box.top);
    draw_outline(raster, box.outline, [&](float px, float py, float& gx, float& gy) {
        gx = px * box.scale + ox;
        gy = oy - py * box.scale;
    });
    const std::vector<float> grid = raster.coverage();
    uint32_t width = w + 1;
    // The spare column and row stay zero. The grid's rows are w long and these are w + 1, so the
    // copy goes row by row.
    std::vector<float> cov(size_t(width) * (h + 1), 0.f);
    for (uint32_t r = 0; r < h; ++r)
        std::copy_n(grid.begin() + ptrdiff_t(size_t(r) * w), w, cov.begin() + ptrdiff_t(size_t(r) * width));
    // Widens strokes to the right: each output column takes the maximum of itself and the k
    // columns before it, the farthest one weighted by the fraction. With bold 1.5, k is 2 and the
    // last weight 0.5, so a lone full column becomes 1, 1, 0.5.
    if (box.bold > 0.f) {
        const uint32_t k = std::max<uint32_t>(1, uint32_t(std::ceil(box.bold)));
        const float last_weight = box.bold == std::floor(box.bold) ? 1.f : box.bold - float(k - 1);
        const uint32_t wide = width + k;
        std::vector<float> bolder(size_t(wide) * (h + 1), 0.f);
        for (uint32_t r = 0; r <= h; ++r)
            for (uint32_t c = 0; c < wide; ++c) {
                float best = 0.f;
                for (uint32_t j = 0; j <= k; ++j) {
                    // c < j is tested first because the unsigned subtraction would wrap.
                    if (c < j || c - j >= width) continue;
                    const float weight = j < k ? 1.f : last_weight;
                    best = std::max(best, cov[size_t(r) * width + (c - j)] * weight);
                }
                bolder[size_t(r) * wide + c] = best;
            }
        cov = std::move(bolder);
        width = wide;
    }
    width_out = width;
    return cov;
}

// The 8-bit picture turned by `angle` and scaled about the anchor, sampled bilinearly
// on premultiplied values.
Result<TypeBitmap> transform_bitmap(const TypeBitmap& src, const TextMeta& meta) {
    const double ax = meta.x, ay = meta.y;
    const double theta = double(meta.angle) * 0.017453292;
    // The lower bound keeps the divisions by sx and sy in the inverse mapping away from zero.
    const double sx = std::max(double(meta.hscale), 0.01), sy = std::max(double(meta.vscale), 0.01);
    const double c = std::cos(theta), s = std::sin(theta);
    double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
    // The mapping is affine, so the four mapped corners bound the whole picture. A 100 × 20
    // picture turned by 90° about its top left corner spans roughly x -20 to 0 and y 0 to 100.
    for (const auto& [px, py] : {std::pair{0.0, 0.0}, std::pair{1.0, 0.0}, std::pair{0.0, 1.0}, std::pair{1.0, 1.0}}) {
        const double x = double(src.left) + px * src.width - ax, y = double(src.top) + py * src.height - ay;
        const double fx = ax + c * (sx * x) - s * (sy * y), fy = ay + s * (sx * x) + c * (sy * y);
        min_x = std::min(min_x, fx);
        min_y = std::min(min_y, fy);
        max_x = std::max(max_x, fx);
        max_y = std::max(max_y, fy);
    }
    const int32_t left = saturate_i32(std::floor(min_x)), top = saturate_i32(std::floor(min_y));
    // Subtracted in 64 bits, as the difference of two saturated 32-bit edges may not fit in 32.
    const int64_t width = std::max<int64_t>(1, int64_t(saturate_i32(std::ceil(max_x))) - left);
    const int64_t height = std::max<int64_t>(1, int64_t(saturate_i32(std::ceil(max_y))) - top);
    if (width > INT32_MAX || height > INT32_MAX ||
        !dense_buffer_floats(Rect{0, 0, int32_t(width), int32_t(height)}, 4))
        return too_large();
    ORVANE_TRY(fits_memory_budget(width, height, 4));
    TypeBitmap out;
    out.left = left;
    out.top = top;
    out.width = uint32_t(width);
    out.height = uint32_t(height);
    out.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    // Pixels outside the source count as transparent, so its edges fade out. Multiplying colour by
    // alpha keeps the colour stored in transparent pixels out of the average.
    const auto sample = [&](int64_t i, int64_t j, int ch) -> double {
        if (i < 0 || j < 0 || i >= int64_t(src.width) || j >= int64_t(src.height)) return 0.0;
        const uint8_t* p = &src.rgba[(size_t(j) * src.width + size_t(i)) * 4];
        const double a = p[3] / 255.0;
        return ch == 3 ? a : p[ch] / 255.0 * a;
    };
    for (int64_t Y = 0; Y < height; ++Y)
        for (int64_t X = 0; X < width; ++X) {
            // Goes backwards from each output pixel's centre: undo the rotation, then the scale,
            // then step back half a pixel to source indices. With angle 0, scale 2 and anchor and
            // edges at 0, X = 3 gives 3.5 / 2 - 0.5 = 1.25, three quarters of pixel 1 and one
            // quarter of pixel 2.
            const double dx = double(left + X) + 0.5 - ax, dy = double(top + Y) + 0.5 - ay;
            const double u = (c * dx + s * dy) / sx + ax - src.left - 0.5;
            const double v = (-s * dx + c * dy) / sy + ay - src.top - 0.5;
            // Floor, not truncation: u = -0.25 must give index -1 with fraction 0.75.
            const double i0 = std::floor(u), j0 = std::floor(v);
            const double fu = u - i0, fv = v - j0;
            const int64_t ii = int64_t(i0), jj = int64_t(j0);
            double value[4];
            for (int ch = 0; ch < 4; ++ch)
                value[ch] = (sample(ii, jj, ch) * (1 - fu) + sample(ii + 1, jj, ch) * fu) * (1 - fv) +
                            (sample(ii, jj + 1, ch) * (1 - fu) + sample(ii + 1, jj + 1, ch) * fu) * fv;
            // Fully transparent pixels keep their zeros, which also avoids dividing by zero alpha
            // below.
            if (value[3] <= 0.0) continue;
            uint8_t* o = &out.rgba[(size_t(Y) * out.width + size_t(X)) * 4];
            for (int ch = 0; ch < 3; ++ch) o[ch] = to_byte(float(value[ch] / value[3]));
            o[3] = to_byte(float(value[3]));
        }
    return out;
}

}  // namespace

Result<TypeBitmap> rasterize_text_lines(const TextMeta& meta, const TextLayout& layout) {
    // Modes 0 and 1 place glyphs on whole pixels; mode 0 also drops partial coverage when drawing.
    const bool whole_pixel_pens = meta.antialias == 0 || meta.antialias == 1;
    std::vector<GlyphBox> boxes;
    double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
    const auto grow = [&](double x0, double y0, double x1, double y1) {
        min_x = std::min(min_x, x0);
        min_y = std::min(min_y, y0);
        max_x = std::max(max_x, x1);
        max_y = std::max(max_y, y1);
    };
    for (const PositionedGlyph& g : layout.glyphs) {
        GlyphBox box;
        box.glyph = &g;
        box.pen_x = whole_pixel_pens ? std::round(g.x) : g.x;
        box.pen_y = whole_pixel_pens ? std::round(g.y) : g.y;
        box.outline = g.face->outline(g.glyph);
        if (box.outline.empty()) continue;
        const float span = float(int32_t(g.face->ascender()) - int32_t(g.face->descender()));
        box.scale = g.size * kPixelsPerPoint * span / float(g.face->units_per_em()) / span;
        // The whole part of the pen is added back as an integer, so a distant pen costs the box
        // edges no float precision. With pen 10.25 and a scaled min_x of 1.5, left is floor(1.75)
        // + 10 = 11.
        const float ix = std::trunc(box.pen_x), fx = box.pen_x - ix;
        const float iy = std::trunc(box.pen_y), fy = box.pen_y - iy;
        box.left = int64_t(std::floor(box.outline.min_x * box.scale + fx)) + int64_t(ix);
        box.top = int64_t(std::floor(fy - box.outline.max_y * box.scale)) + int64_t(iy);
        box.right = int64_t(std::ceil(box.outline.max_x * box.scale + fx)) + int64_t(ix);
        box.bottom = int64_t(std::ceil(fy - box.outline.min_y * box.scale)) + int64_t(iy);
        // Must come before glyph_coverage, which converts these differences to unsigned.
        if (box.right <= box.left || box.bottom <= box.top) continue;
        // A glyph box alone past the limit would be allocated before the canvas is checked.
        if (!dense_buffer_floats(Rect{0, 0, int32_t(std::min<int64_t>(box.right - box.left + 64, INT32_MAX)),
                                      int32_t(std::min<int64_t>(box.bottom - box.top + 1, INT32_MAX))},
                                 4))
            return too_large();
        // The 0.6 minimum holds below size 20: size 12 would give 0.36, while size 40 gives 1.2.
        box.bold = g.faux_bold ? std::max(g.size * 0.03f, 0.6f) : 0.f;
        // Room on both sides, since rows above the baseline lean right and rows below it lean
        // left.
        const double italic = g.faux_italic ? double(box.bottom - box.top) * 0.2 : 0.0;
        grow(double(box.left) - italic, double(box.top), double(box.right) + box.bold + italic, double(box.bottom));
        boxes.push_back(std::move(box));
    }
    for (const TextDecoration& d : layout.decorations) grow(d.x, d.y, d.x + d.width, d.y + d.thickness);

    // With nothing to draw the bounds still hold their ±1e300 start values, so the result is one
    // transparent pixel's bytes at the rounded anchor.
    if (boxes.empty() && layout.decorations.empty()) {
        TypeBitmap empty;
        empty.left = saturate_i32(std::round(meta.x));
        empty.top = saturate_i32(std::round(meta.y));
        empty.rgba.assign(4, 0);
        return empty;
    }
    const int64_t L = saturate_i32(std::floor(min_x)), T = saturate_i32(std::floor(min_y));
    // The 4 extra pixels and the origin at L - 2 leave a margin of 2 on each side: bounds 10.3 to
    // 20.6 give L = 10, width 21 - 10 + 4 = 15 and origin 8.
    const int64_t width = std::max<int64_t>(1, int64_t(saturate_i32(std::ceil(max_x))) - L + 4);
    const int64_t height = std::max<int64_t>(1, int64_t(saturate_i32(std::ceil(max_y))) - T + 4);
    if (width > INT32_MAX || height > INT32_MAX ||
        !dense_buffer_floats(Rect{0, 0, int32_t(width), int32_t(height)}, 4))
        return too_large();
    // The float canvas and the 8-bit picture made from it are held together.
    ORVANE_TRY(fits_memory_budget(width, height, 4 * sizeof(float) + 4));
    const int64_t origin_x = L - 2, origin_y = T - 2;
    std::vector<float> canvas(size_t(width) * size_t(height) * 4, 0.f);

    for (const GlyphBox& box : boxes) {
        uint32_t cov_width = 0;
        const std::vector<float> cov = glyph_coverage(box, cov_width);
        // Must match the h + 1 rows that glyph_coverage returns.
        const uint32_t rows = uint32_t(box.bottom - box.top) + 1;
        const Rgb& colour = box.glyph->color;
        for (uint32_t r = 0; r < rows; ++r) {
            // The slant moves whole rows, rounded to a pixel below: a row 5 pixels above the
            // baseline shifts right by 1.
            const float shift = box.glyph->faux_italic ? (box.pen_y - float(box.top + r)) * 0.2f : 0.f;
            const int64_t row = int64_t(r) + box.top - origin_y;
            if (row < 0 || row >= height) continue;
            for (uint32_t c = 0; c < cov_width; ++c) {
                float a = cov[size_t(r) * cov_width + c];
                if (meta.antialias == 0) a = a < 0.5f ? 0.f : 1.f;
                if (a <= 0.f) continue;
                const int64_t col = int64_t(std::round(float(c) + float(box.left) + shift)) - origin_x;
                if (col < 0 || col >= width) continue;
                float* px = &canvas[(size_t(row) * size_t(width) + size_t(col)) * 4];
                // Source-over on premultiplied values, so later glyphs cover earlier ones. Half
                // coverage of a red of 1 on an empty pixel stores 0.5 with alpha 0.5, and the
                // final division restores 1.
                px[0] = a * colour.r + (1.f - a) * px[0];
                px[1] = a * colour.g + (1.f - a) * px[1];
                px[2] = a * colour.b + (1.f - a) * px[2];
                px[3] = a + (1.f - a) * px[3];
            }
        }
    }
    for (const TextDecoration& d : layout.decorations) {
        const int64_t x0 = saturate_i32(std::round(d.x)), y0 = saturate_i32(std::round(d.y));
        const int64_t w = saturate_i32(std::round(d.width));
        // At least one pixel, so a bar 0.3 thick does not round away.
        const int64_t t = std::max<int64_t>(1, saturate_i32(std::round(d.thickness)));
        if (w <= 0) continue;
        // The loop limits clip the bar to the canvas. Its pixels replace what is there at full
        // alpha instead of blending.
        for (int64_t y = std::max(y0, origin_y); y < std::min(y0 + t, origin_y + height); ++y)
            for (int64_t x = std::max(x0, origin_x); x < std::min(x0 + w, origin_x + width); ++x) {
                float* px = &canvas[(size_t(y - origin_y) * size_t(width) + size_t(x - origin_x)) * 4];
                px[0] = d.color.r;
                px[1] = d.color.g;
                px[2] = d.color.b;
                px[3] = 1.f;
            }
    }

    TypeBitmap out;
    out.left = int32_t(origin_x);
    out.top = int32_t(origin_y);
    out.width = uint32_t(width);
    out.height = uint32_t(height);
    out.rgba.assign(canvas.size(), 0);
    for (size_t i = 0; i < canvas.size(); i += 4) {
        const float a = canvas[i + 3];
        if (a <= 0.f) continue;
        for (int ch = 0; ch < 3; ++ch) out.rgba[i + ch] = to_byte(canvas[i + ch] / a);
        out.rgba[i + 3] = to_byte(a);
    }
    // Within these tolerances the picture is returned as drawn, sparing it the softening of a
    // bilinear pass.
    if (std::fabs(meta.angle) < 0.001f && std::fabs(meta.hscale - 1.f) < 0.0001f && std::fabs(meta.vscale - 1.f) < 0.0001f)
        return out;
    return transform_bitmap(out, meta);
}

namespace {
// Kerning affects only the layout step; rasterising is the same for each entry point below. A
// failed layout becomes an error here, whereas text without visible glyphs still yields a bitmap.
Result<TypeBitmap> render(FontRegistry& registry, const TextMeta& meta, bool kerning) {
    const std::optional<TextLayout> layout = layout_text_lines(registry, meta, kerning);
    if (!layout) return CoreError::message(kNoFontForTypeText);
    return rasterize_text_lines(meta, *layout);
}
}  // namespace

Result<TypeBitmap> render_text_meta(FontRegistry& registry, const TextMeta& meta) { return render(registry, meta, true); }
Result<TypeBitmap> render_text_meta(const TextMeta& meta) { return render(font_registry_ready(), meta, true); }
Result<TypeBitmap> render_text_meta_unkerned(FontRegistry& registry, const TextMeta& meta) {
    return render(registry, meta, false);
}

}  // namespace orvane
