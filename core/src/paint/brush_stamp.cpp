#include "paint/brush_stamp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "base/numeric.h"
#include "paint/blur_sharpen_dabs.h"
#include "paint/brush_stroke.h"
#include "paint/color_replace_dabs.h"
#include "paint/ring_jitter.h"
#include "paint/smudge_mixer_dabs.h"
#include "paint/source_dabs.h"
#include "paint/tone_dabs.h"
#include "pixels/blend/blend_rows.h"
#include "pixels/blend/pixel_compositing.h"
#include "pixels/unit_hash.h"

namespace orvane {
namespace {

// What one dab's pixels share, worked out once before the walk.
struct DabFrame {
    float R = 0.f;   // tip radius
    float Rh = 0.f;  // radius of the hard core
    float sin_t = 0.f;
    float cos_t = 1.f;
    float rho = 1.f;
    const Pattern* texture = nullptr;
    std::vector<std::array<float, 2>> dual_points;
    float Rd = 0.5f;  // dual tip radius
};

DabFrame frame_of(const BrushStroke& s, const Dab& dab) {
    DabFrame f;
    f.R = dab.size / 2.f;
    f.Rh = f.R * std::clamp(s.params.hardness, 0.f, 1.f);
    f.rho = std::clamp(dab.roundness, 0.01f, 1.f);
    f.sin_t = std::sin(dab.angle);
    f.cos_t = std::cos(dab.angle);
    const BrushDynamics& dyn = s.params.dynamics;
    if (dyn.texture && dyn.pattern_texture) f.texture = dyn.pattern_texture.get();
    if (dyn.dual) {
        // The spread is the dual scatter as a multiple of the dab's diameter.
        jitter_points(uint32_t(s.dab_count), 0, std::max<uint32_t>(dyn.dual_count, 1), dab.x, dab.y, dyn.dual_scatter,
                      dab.size, f.dual_points);
        f.Rd = std::max(dyn.dual_size / 2.f, 0.5f);
    }
    return f;
}

// The dab's box: the square around the tip circle widened by a pixel, on the canvas.
Rect dab_box(float x, float y, float R, const Rect& canvas) {
    int64_t x0 = saturate_cast<int32_t>(std::floor(double(x - R - 1.f)));
    int64_t y0 = saturate_cast<int32_t>(std::floor(double(y - R - 1.f)));
    int64_t x1 = saturate_cast<int32_t>(std::ceil(double(x + R + 1.f)));
    int64_t y1 = saturate_cast<int32_t>(std::ceil(double(y + R + 1.f)));
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    x0 = std::max<int64_t>(x0, canvas.x), y0 = std::max<int64_t>(y0, canvas.y);
    x1 = std::min(x1, canvas.right()), y1 = std::min(y1, canvas.bottom());
    if (x1 <= x0 || y1 <= y0) return Rect{};
    return Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

float texture_factor(const BrushDynamics& dyn, const Pattern& pat, int32_t i, int32_t j, float c) {
    const float z = std::max(dyn.texture_scale, 0.01f);
    const int64_t ci = saturate_cast<int32_t>(double(float(i) / z));
    const int64_t cj = saturate_cast<int32_t>(double(float(j) / z));
    const int64_t W = std::max<int64_t>(pat.width, 1), H = std::max<int64_t>(pat.height, 1);
    const int64_t px = ((ci % W) + W) % W, py = ((cj % H) + H) % H;
    const size_t at = (size_t(py) * size_t(pat.width) + size_t(px)) * 4;
    float L = 0.f;
    if (px < int64_t(pat.width) && py < int64_t(pat.height) && at + 2 < pat.pixels.size())
        L = 0.299f * pat.pixels[at] + 0.587f * pat.pixels[at + 1] + 0.114f * pat.pixels[at + 2];
    float e = std::clamp((L - 0.5f) * (1.f + dyn.texture_contrast) + 0.5f + dyn.texture_brightness, 0.f, 1.f);
    if (dyn.texture_invert) e = 1.f - e;
    const float k = std::clamp(dyn.texture_depth, 0.f, 1.f);
    if (dyn.texture_mode == 1) return std::max(0.f, c - k * (1.f - e));
    if (dyn.texture_mode == 2) return c * ((1.f - k) + k * std::min(1.f, 2.f * e));
    return c * (1.f - k * (1.f - e));
}

float coverage_at(const BrushStroke& s, const Dab& dab, const DabFrame& f, int32_t i, int32_t j) {
    const BrushDynamics& dyn = s.params.dynamics;
    const float u = float(i) + 0.5f - dab.x, v = float(j) + 0.5f - dab.y;
    float a = u * f.cos_t + v * f.sin_t;
    float b = (v * f.cos_t - u * f.sin_t) / f.rho;
    if (dab.flip_x) a = -a;
    if (dab.flip_y) b = -b;
    const float d = std::sqrt(a * a + b * b);
    float c;
    if (s.params.tip) {
        c = sample_brush_tip(*s.params.tip, a / dab.size, b / dab.size);
    } else {
        c = std::clamp(f.R - d + 0.5f, 0.f, 1.f);
        if (f.Rh < f.R && d > f.Rh) {
            const float t = std::clamp((d - f.Rh) / (f.R - f.Rh), 0.f, 1.f);
            c *= 1.f - t * t * (3.f - 2.f * t);
        }
        c = std::min(c, 1.f);
    }
    if (!(c > 0.f)) return 0.f;
    if (dyn.wet_edges) {
        const float q = std::min(1.f, d / std::max(f.R, 0.5f));
        c *= 0.45f + 0.55f * q * q * q;
        if (!(c > 0.f)) return 0.f;
    }
    if (dyn.noise) {
        // A fixed pattern per pixel, the same for every dab.
        const float n = unit_hash(uint32_t(i), (uint32_t(j) * 0xD8163841u) ^ 0xDFD80755u);
        c = std::min(std::max(0.f, c + 4.f * c * (1.f - c) * (n - 0.5f)), 1.f);
        if (!(c > 0.f)) return 0.f;
    }
    if (f.texture) {
        c = texture_factor(dyn, *f.texture, i, j, c);
        if (!(c > 0.f)) return 0.f;
    }
    if (dyn.dual) {
        const float px = float(i) + 0.5f, py = float(j) + 0.5f;
        float M = 0.f;
        for (const auto& q : f.dual_points) {
            const float dx = px - q[0], dy = py - q[1];
            const float value = dyn.dual_tip ? sample_brush_tip(*dyn.dual_tip, dx / (2.f * f.Rd), dy / (2.f * f.Rd))
                                             : std::clamp(f.Rd - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
            if (value > M) M = value;  // a NaN value leaves M as it is
        }
        c *= M;
    }
    return c;
}

// What a kind works out once per dab before the common walk.
struct KindFrame {
    std::optional<ColorSample> sample;
    std::array<float, 3> correction{0.f, 0.f, 0.f};  // the healing brushes
    MixerDeposit mixer;
    float R = 0.f;
};

// The kind's rule for a pixel of the common walk: start pixel o, paint alpha.
Rgba common_rule(const BrushStroke& s, const Dab& dab, const KindFrame& k, int32_t i, int32_t j, const Rgba& o,
                 float alpha) {
    const BrushParams& p = s.params;
    const ColorSample* sample = k.sample ? &*k.sample : nullptr;
    if (is_source_sampling_kind(p.kind)) {
        // Without its pattern or history state a pixel keeps its start value, blend mode
        // or not.
        const std::optional<Rgba> sampled = source_sampling_pixel(s, k.correction, k.R, i, j, o, alpha);
        if (!sampled) return o;
        Rgba out = *sampled;
        if (p.blend_mode != BlendMode::Normal) {
            Rgba base = o;
            blend_pixel_over_unit(base, out, p.blend_mode);
            out = base;
        }
        return out;
    }
    switch (p.kind) {
        case BrushToolKind::ColorReplacement:
            return color_replacement_pixel(o, alpha, dab.color,
                                           color_similarity(o, sample->color, p.tolerance) * sample->region_factor(i, j),
                                           p.blend_mode);
        case BrushToolKind::BackgroundEraser:
            return background_eraser_pixel(o, alpha, dab.color,
                                           color_similarity(o, sample->color, p.tolerance) * sample->region_factor(i, j),
                                           p.protect_foreground, p.tolerance);
        case BrushToolKind::Eraser: return Rgba{o.r, o.g, o.b, o.a * (1.f - alpha)};
        case BrushToolKind::Dodge: return dodge_burn_pixel(o, alpha, true, p.tone_range, p.protect_tones);
        case BrushToolKind::Burn: return dodge_burn_pixel(o, alpha, false, p.tone_range, p.protect_tones);
        case BrushToolKind::Sponge: return sponge_pixel(o, alpha, p.tone_range, p.vibrance);
        case BrushToolKind::MixerBrush:
            return mix_toward(o, Rgba{k.mixer.color[0], k.mixer.color[1], k.mixer.color[2], 1.f},
                              alpha * k.mixer.factor);
        default: return o;
    }
}

// The Brush kind puts one colour onto each pixel: a row's drawn pixels are gathered and
// blended together by the compositor's row kernels (blend_rows with factor 1 is
// blend_pixel_over_unit on each pair), then written back to their places in the tile. A
// row never leaves its tile, so it holds at most kTileSize pixels.
struct BrushRowBatch {
    std::array<size_t, kTileSize> at{};
    std::array<Rgba, kTileSize> dst{};
    std::array<Rgba, kTileSize> src{};
    size_t n = 0;

    // Paint with `alpha` over the start pixel o, or o over the paint when painting behind.
    void add(size_t index, const Rgba& o, const Rgba& paint, bool behind) {
        at[n] = index;
        dst[n] = behind ? paint : o;
        src[n] = behind ? o : paint;
        ++n;
    }

    void blend_into(float* out, BlendMode mode) {
        blend_rows(std::span<Rgba>(dst.data(), n), std::span<const Rgba>(src.data(), n), mode, 1.f);
        for (size_t q = 0; q < n; ++q) {
            float* px = out + at[q] * 4;
            px[0] = dst[q].r, px[1] = dst[q].g, px[2] = dst[q].b, px[3] = dst[q].a;
        }
        n = 0;
    }
};

}  // namespace

bool brush_kind_is_built(BrushToolKind kind) { return uint32_t(kind) <= uint32_t(BrushToolKind::ArtHistory); }

float dab_pixel_coverage(const BrushStroke& stroke, const Dab& dab, int32_t i, int32_t j) {
    return coverage_at(stroke, dab, frame_of(stroke, dab), i, j);
}

Result<Rect> stamp_brush_dab(BrushStroke& s, Document& doc, float x, float y) {
    Dab dab = s.current_dab.value_or(Dab{});
    dab.x = x;
    dab.y = y;
    const DabFrame f = frame_of(s, dab);
    const Rect box = dab_box(x, y, f.R, s.canvas_rect);
    ++s.dab_count;
    const BrushToolKind kind = s.params.kind;
    if (kind == BrushToolKind::Blur || kind == BrushToolKind::Sharpen) return stamp_blur_sharpen_dab(s, doc, dab, box);
    if (kind == BrushToolKind::Smudge) return stamp_smudge_dab(s, doc, dab, box);
    KindFrame k;
    k.R = f.R;
    // The mixer's reservoir and paint follow every dab, also one off the canvas.
    if (kind == BrushToolKind::MixerBrush) k.mixer = update_mixer_for_dab(s, dab);
    if (box.empty()) return box;
    if (kind == BrushToolKind::ColorReplacement || kind == BrushToolKind::BackgroundEraser)
        k.sample = prepare_color_sample(s, x, y, box);
    if (kind == BrushToolKind::Healing || kind == BrushToolKind::PatternHealing)
        k.correction = healing_correction(s, x, y, f.R);

    const bool paints_one_colour = kind == BrushToolKind::Brush;
    const BlendMode batch_mode = s.params.paint_behind ? BlendMode::Normal : s.params.blend_mode;
    BrushRowBatch batch;
    const int32_t tx0 = tile_of(box.x), tx1 = tile_of(int32_t(box.right() - 1));
    const int32_t ty0 = tile_of(box.y), ty1 = tile_of(int32_t(box.bottom() - 1));
    for (int32_t ty = ty0; ty <= ty1; ++ty) {
        for (int32_t tx = tx0; tx <= tx1; ++tx) {
            const float* sel = nullptr;
            if (s.selection) {
                sel = s.selection->tile(tx, ty);
                if (!sel) continue;  // outside the selection nothing is created
            }
            const float* start = s.start_tiles.tile(tx, ty);
            float* cov = s.coverage.tile_mut(tx, ty);
            auto layer = doc.layer_tiles_mut(s.layer_id);
            ORVANE_TRY(layer);
            remember_start_tile(s.snapshots, **layer, tx, ty);
            float* out = (*layer)->tile_mut(tx, ty);
            const Rect part = Rect::intersection(box, Rect{tx * kTileSize, ty * kTileSize, kTileSize, kTileSize});
            for (int32_t j = part.y; j < part.bottom(); ++j) {
                for (int32_t i = part.x; i < part.right(); ++i) {
                    const float c = coverage_at(s, dab, f, i, j);
                    if (!(c > 0.f)) continue;
                    const size_t at = size_t(in_tile(j)) * kTileSize + size_t(in_tile(i));
                    const float m = cov[at];
                    const float grown = 1.f - (1.f - m) * (1.f - c * dab.flow);
                    if (!(grown > m)) continue;
                    cov[at] = grown;
                    const float alpha = grown * dab.opacity * (sel ? sel[at] : 1.f);
                    const Rgba o = start ? Rgba{start[at * 4], start[at * 4 + 1], start[at * 4 + 2], start[at * 4 + 3]}
                                         : Rgba{};
                    if (paints_one_colour) {
                        batch.add(at, o, Rgba{dab.color[0], dab.color[1], dab.color[2], alpha}, s.params.paint_behind);
                        continue;
                    }
                    const Rgba n = common_rule(s, dab, k, i, j, o, alpha);
                    float* px = out + at * 4;
                    px[0] = n.r, px[1] = n.g, px[2] = n.b, px[3] = n.a;
                }
                if (batch.n > 0) batch.blend_into(out, batch_mode);
            }
        }
    }
    return box;
}

}  // namespace orvane
