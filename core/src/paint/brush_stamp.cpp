#include "paint/brush_stamp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/numeric.h"
#include "base/parallel.h"
#include "paint/blur_sharpen_dabs.h"
#include "paint/brush_stroke.h"
#include "paint/brush_tile_rows.h"
#include "paint/color_replace_dabs.h"
#include "paint/ring_jitter.h"
#include "paint/dab_rows.h"
#include "paint/smudge_mixer_dabs.h"
#include "paint/source_dabs.h"
#include "paint/tip_coverage_cache.h"
#include "paint/tone_dabs.h"
#include "pixels/blend/blend_rows_kernel.h"
#include "pixels/blend/pixel_compositing.h"
#include "pixels/lazy_tile_fills.h"
#include "pixels/tile_row_bands.h"
#include "pixels/unfilled_tile.h"
#include "pixels/unit_hash.h"

namespace orvane {
namespace {

// What one dab's pixels share, worked out once before the walk.
struct DabFrame {
    RoundTip tip;
    const Pattern* texture = nullptr;
    std::vector<std::array<float, 2>> dual_points;
    float Rd = 0.5f;  // dual tip radius
    // The coverage is the round tip's alone, so its vector rows serve.
    bool plain_round = false;
    // The plain round tip's values over the dab's box, kept by the stroke (null: worked
    // out row by row).
    std::shared_ptr<const TipCoverageGrid> grid;
    int32_t grid_x0 = 0, grid_y0 = 0;  // the dab's pixel at the grid's first column and row
};

DabFrame frame_of(const BrushStroke& s, const Dab& dab) {
    DabFrame f;
    f.tip.x = dab.x;
    f.tip.y = dab.y;
    f.tip.R = dab.size / 2.f;
    f.tip.Rh = f.tip.R * std::clamp(s.params.hardness, 0.f, 1.f);
    f.tip.rho = std::clamp(dab.roundness, 0.01f, 1.f);
    if (dab.angle == 0.f) {
        // The sine of ±0 is the same zero and its cosine 1: most dabs are not turned.
        f.tip.sin_t = dab.angle;
        f.tip.cos_t = 1.f;
    } else {
        f.tip.sin_t = std::sin(dab.angle);
        f.tip.cos_t = std::cos(dab.angle);
    }
    const BrushDynamics& dyn = s.params.dynamics;
    if (dyn.texture && dyn.pattern_texture) f.texture = dyn.pattern_texture.get();
    if (dyn.dual) {
        // The spread is the dual scatter as a multiple of the dab's diameter.
        jitter_points(uint32_t(s.dab_count), 0, std::max<uint32_t>(dyn.dual_count, 1), dab.x, dab.y, dyn.dual_scatter,
                      dab.size, f.dual_points);
        f.Rd = std::max(dyn.dual_size / 2.f, 0.5f);
    }
    f.plain_round = !s.params.tip && !dyn.wet_edges && !dyn.noise && !f.texture && !dyn.dual &&
                    round_tip_is_finite(f.tip);
    return f;
}

// The square around the tip circle widened by a pixel.
struct DabSquare {
    int64_t x0, y0, x1, y1;
    DabSquare(float x, float y, float R)
        : x0(saturate_cast<int32_t>(std::floor(double(x - R - 1.f)))),
          y0(saturate_cast<int32_t>(std::floor(double(y - R - 1.f)))),
          x1(saturate_cast<int32_t>(std::ceil(double(x + R + 1.f)))),
          y1(saturate_cast<int32_t>(std::ceil(double(y + R + 1.f)))) {
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
    }
    // The square on the canvas or (canvas null) not.
    Rect on(const Rect* canvas) const {
        int64_t a = x0, b = y0, c = x1, d = y1;
        if (canvas) {
            a = std::max<int64_t>(a, canvas->x), b = std::max<int64_t>(b, canvas->y);
            c = std::min(c, canvas->right()), d = std::min(d, canvas->bottom());
        }
        if (c <= a || d <= b || c - a > INT32_MAX || d - b > INT32_MAX) return Rect{};
        return Rect{int32_t(a), int32_t(b), int32_t(c - a), int32_t(d - b)};
    }
};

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
    auto [a, b] = round_tip_point(f.tip, i, j);
    if (dab.flip_x) a = -a;
    if (dab.flip_y) b = -b;
    const float d = round_tip_distance({a, b});
    float c = s.params.tip ? sample_brush_tip(*s.params.tip, a / dab.size, b / dab.size) : round_tip_value(f.tip, d);
    if (!(c > 0.f)) return 0.f;
    if (dyn.wet_edges) {
        const float q = std::min(1.f, d / std::max(f.tip.R, 0.5f));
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

// Where one dab writes in one tile, taken for writing before the tiles are walked.
struct DabTile {
    Rect part;
    const float* sel = nullptr;
    const float* start = nullptr;
    TileRowBands* start_bands = nullptr;  // instead of `start` for a tile written in place
    float* cov = nullptr;
    uint32_t* cov_zeroed = nullptr;  // the coverage tile's bands zeroed so far (null: all)
    float* out = nullptr;
    uint32_t group = 0;  // in a batch, the tile's place in the order tiles were first reached
};

// A dab tile's layer and coverage tiles whose copy or zeroing still waits: a batch fills
// its tiles in parts on the pool before stamping them, a large dab each tile in the task
// that stamps it, so that tiles are filled side by side rather than one after another on
// the thread that takes them.
// A tile written in place keeps the old rows of the bands its dabs reach first (`from`: the
// tile's floats before any dab of the batch).
struct BandKeep {
    TileRowBands* bands = nullptr;
    uint32_t mask = 0;
    const float* from = nullptr;
    void copy(uint32_t part) const {
        if (bands) bands->copy_in(mask & part, from);
    }
};

struct TileFills {
    UnfilledTile<kColorTileFloats> out;
    UnfilledTile<kMaskTileFloats> cov;
    BandKeep keep;
    bool pending() const { return out.pending() || cov.pending() || keep.mask != 0; }
    void fill() const {
        out.fill();
        cov.fill();
        keep.copy(~0u);
    }
};

// Makes room for the old rows of `part` in a tile written in place; the bands newly kept.
uint32_t reserve_start_rows(TileRowBands& bands, const Rect& part) {
    const int32_t y0 = in_tile(part.y);
    return bands.reserve(TileRowBands::bands_of_rows(y0, y0 + part.height));
}

bool kind_is_pixel_local(BrushToolKind kind) { return brush_kind_is_pixel_local(kind); }

// A dab's box of fewer pixels is stamped tile after tile on the calling thread: handing its
// few tiles to the pool costs more than their rows.
constexpr int64_t kSmallestDabOnThePool = 192 * 192;

// The Brush's blends run over whole vectors of tile columns, so the row kernel never takes
// its per-pixel tail, which costs more than the pixels added (they are not taken and keep
// their bits). A vector's pixels divide the tile's width.
size_t blend_group() { return std::min(dab_rows_lanes(), size_t(kTileSize)); }

// Widens [lo, hi) to the multiples of `lanes` (a power of two) around it when they lie within
// [room_first, room_end) and take no more vectors than [lo, hi) needs; false (and [lo, hi) as
// it was) otherwise. A vector more costs a small dab's row more than the lines it saves.
bool align_to_vectors(size_t lanes, size_t room_first, size_t room_end, size_t& lo, size_t& hi) {
    if (lanes == 0 || (lanes & (lanes - 1)) != 0) return false;
    const size_t a = lo & ~(lanes - 1), b = (hi + lanes - 1) & ~(lanes - 1);
    if (a < room_first || b > room_end || b - a > ((hi - lo + lanes - 1) & ~(lanes - 1))) return false;
    lo = a, hi = b;
    return true;
}

// Calls f(first, end) for each run of consecutive grown columns in [first, end).
template <class F>
void for_each_grown_run(const int32_t* grew, size_t first, size_t end, F&& f) {
    for (size_t q = first; q < end;) {
        if (!grew[q]) {
            ++q;
            continue;
        }
        size_t e = q + 1;
        while (e < end && grew[e]) ++e;
        f(q, e);
        q = e;
    }
}

// A tile row of no pixels: the start of a tile the layer did not have.
const std::array<float, 4 * kTileSize>& empty_tile_row() {
    static const std::array<float, 4 * kTileSize> kNothing{};
    return kNothing;
}

// The Brush puts one colour onto each pixel, blended by the compositor's row kernel with the
// paint's alpha as the kernel's coverage over the opaque colour (blend_pixel_over at
// opacity alpha is blend_pixel_over_unit of the colour at alpha). A tile row is blended from
// its first grown pixel to its last, widened to whole groups, in one pass: each grown pixel
// is its start value blended, the others keep theirs. Columns index the tile row, the colour
// row's too; `alpha` and `grew` are zeroed where the widening reaches past [first, end).
void brush_row(float* out, const float* start, int32_t* grew, size_t first, size_t end, const float* colour_row,
               float* alpha, BlendMode mode, size_t group) {
    const size_t a = first / group * group;
    const size_t b = std::min(size_t(kTileSize), (end + group - 1) / group * group);
    std::fill(alpha + a, alpha + first, 0.f);
    std::fill(alpha + end, alpha + b, 0.f);
    std::fill(grew + a, grew + first, 0);
    std::fill(grew + end, grew + b, 0);
    const float* from = start ? start : empty_tile_row().data();
    blend_row_over_from_kernel(out + 4 * a, from + 4 * a, grew + a, colour_row + 4 * a, alpha + a, b - a, mode, 1.f);
}

// Painting behind puts each run of grown start pixels over the paint instead.
void brush_behind_row(float* out, const float* start, const int32_t* grew, size_t first, size_t end,
                      const std::array<float, 3>& colour, const float* alpha) {
    for_each_grown_run(grew, first, end, [&](size_t q, size_t e) {
        for (size_t p = q; p < e; ++p) {
            float* px = out + 4 * p;
            px[0] = colour[0], px[1] = colour[1], px[2] = colour[2], px[3] = alpha[p];
        }
        blend_row_over_kernel(out + 4 * q, start ? start + 4 * q : empty_tile_row().data(), nullptr, e - q, BlendMode::Normal,
                              1.f);
    });
}

// The opaque paint colour the Brush's runs are blended with, over the tile columns a widened
// blend of the part [c0, c0 + width) may reach.
void fill_colour_row(const Dab& dab, size_t c0, size_t width, float* row, size_t group) {
    const size_t a = c0 / group * group;
    const size_t b = std::min(size_t(kTileSize), (c0 + width + group - 1) / group * group);
    for (size_t q = a; q < b; ++q) {
        float* px = row + 4 * q;
        px[0] = dab.color[0], px[1] = dab.color[1], px[2] = dab.color[2], px[3] = 1.f;
    }
}

// The rows of one dab's tile the tip may reach, in the tile's columns. What the rows read is
// copied in, so that the loops over them keep it in registers rather than reading it again
// after each row they store.
class DabTileRows {
public:
    DabTileRows(const BrushStroke& s, const DabFrame& f, const DabTile& t)
        : tip_(f.tip), plain_round_(f.plain_round), part_x_(t.part.x), part_right_(t.part.right()),
          part_width_(size_t(t.part.width)), c0_(size_t(in_tile(t.part.x))), x0_(t.part.x - int32_t(c0_)),
          lanes_(f.plain_round ? dab_rows_lanes() : 0),
          // The tile's columns on the canvas: pixels there beyond the dab's box lie beyond the
          // tip's reach, so the tip's rows may be widened over them.
          room_first_(size_t(std::clamp<int64_t>(int64_t(s.canvas_rect.x) - x0_, 0, int64_t(c0_)))),
          room_end_(size_t(std::clamp<int64_t>(int64_t(s.canvas_rect.right()) - x0_, int64_t(c0_) + t.part.width,
                                               kTileSize))),
          start_(t.start), start_bands_(t.start_bands) {
        if (const TipCoverageGrid* grid = f.grid.get()) {
            spans_ = grid->spans.data();
            values_ = grid->row(0);
            stride_ = grid->stride;
            widens_ = plain_round_ && lanes_ <= grid->pad;
            grid_x0_ = f.grid_x0, grid_y0_ = f.grid_y0;
        } else {
            widens_ = plain_round_;
        }
    }

    size_t first_column() const { return c0_; }
    int32_t tile_x0() const { return x0_; }  // the tile's first column on the canvas

    // Row j's tile columns [lo, hi) the dab may reach, and the grid's values from lo on (null
    // without a grid); false when the row holds none. `aligned` widens to whole vectors at
    // multiples of the vector's pixels where the room allows, so that no vector of pixels
    // straddles more cache lines than it must.
    [[gnu::always_inline]] bool span(int32_t j, size_t& lo, size_t& hi, const float*& kept, bool aligned) const {
        lo = 0, hi = part_width_;
        kept = nullptr;
        if (spans_) {
            const size_t r = size_t(j - grid_y0_);
            const auto [first, end] = spans_[r];
            // The span in the part's columns.
            const int64_t a = std::max<int64_t>(int64_t(grid_x0_) + first, part_x_) - part_x_;
            const int64_t b = std::min<int64_t>(int64_t(grid_x0_) + end, part_right_) - part_x_;
            if (a >= b) return false;
            lo = size_t(a), hi = size_t(b);
        } else if (plain_round_ && !round_tip_row_reach(tip_, part_x_, j, lo, hi)) {
            return false;
        }
        lo += c0_, hi += c0_;
        // A grid's zeros reach a vector past its box on either side.
        if (widens_ && !(aligned && align_to_vectors(lanes_, room_first_, room_end_, lo, hi)))
            widen_to_whole_vectors(lanes_, room_first_, room_end_, lo, hi);
        if (spans_) kept = values_ + size_t(j - grid_y0_) * stride_ + (int64_t(x0_) + int64_t(lo) - grid_x0_);
        return true;
    }

    // Row j's start pixels (null: none, the tile was not there).
    const float* start_row(int32_t j) const {
        if (start_bands_) return start_bands_->row(in_tile(j));
        return start_ ? start_ + size_t(in_tile(j)) * kTileSize * 4 : nullptr;
    }

private:
    RoundTip tip_;
    bool plain_round_;
    int64_t part_x_, part_right_;
    size_t part_width_;
    size_t c0_;
    int32_t x0_;
    size_t lanes_, room_first_, room_end_;
    const float* start_;
    const TileRowBands* start_bands_;
    // The kept grid's rows (spans_ null: none).
    const std::array<int32_t, 2>* spans_ = nullptr;
    const float* values_ = nullptr;
    size_t stride_ = 0;
    bool widens_ = false;
    int32_t grid_x0_ = 0, grid_y0_ = 0;
};

// The stroke's coverage rows of a dab's tile made ready for writing.
void ready_coverage_rows(const DabTile& t) {
    if (t.cov_zeroed)
        StrokeCoverage::ready_rows(t.cov, *t.cov_zeroed, in_tile(t.part.y), in_tile(t.part.y) + t.part.height);
}

// Whether a dab of the stroke takes the Brush's one pass over each of its tiles.
bool takes_one_pass(const BrushStroke& s, const DabFrame& f) {
    const BrushParams& p = s.params;
    return p.kind == BrushToolKind::Brush && !p.paint_behind && p.blend_mode == BlendMode::Normal && f.plain_round;
}

// The common Brush's pass over one dab's tile, its coverage rows made ready; `rows` has room
// for the part's rows.
BrushTilePass brush_pass(const BrushStroke& s, const Dab& dab, const DabFrame& f, const DabTile& t,
                         BrushRowSpan* rows) {
    ready_coverage_rows(t);
    const DabTileRows reach(s, f, t);
    for (int32_t j = t.part.y; j < t.part.bottom(); ++j) {
        BrushRowSpan& span = rows[size_t(j - t.part.y)];
        size_t lo, hi;
        if (!reach.span(j, lo, hi, span.kept, true)) {
            span.lo = span.hi = 0;
            continue;
        }
        span.lo = uint32_t(lo), span.hi = uint32_t(hi);
        const float* start = reach.start_row(j);
        span.start = start ? start : empty_tile_row().data();
    }
    BrushTilePass pass;
    pass.tip = f.tip;
    pass.x0 = reach.tile_x0();
    pass.j0 = t.part.y;
    pass.coverage = t.cov;
    pass.selection = t.sel;
    pass.out = t.out;
    pass.flow = dab.flow;
    pass.opacity = dab.opacity;
    pass.colour = dab.color;
    pass.rows = rows;
    pass.row_count = size_t(t.part.height);
    return pass;
}

// One dab over one tile, row by row: the tip's coverage, the stroke's coverage raised where
// it grows, then the kind's rule on the pixels that grew. The row buffers are indexed by
// the tile's column.
void stamp_dab_tile(const BrushStroke& s, const Dab& dab, const DabFrame& f, const KindFrame& k, const DabTile& t) {
    if (takes_one_pass(s, f)) {
        // The common Brush: every row of the part in one call.
        std::array<BrushRowSpan, kTileSize> spans;
        brush_tile_rows(brush_pass(s, dab, f, t, spans.data()));
        return;
    }
    const BrushParams& p = s.params;
    const bool brush = p.kind == BrushToolKind::Brush;
    const DabTileRows reach(s, f, t);
    const size_t c0 = reach.first_column();
    const int32_t x0 = reach.tile_x0();
    std::array<float, kTileSize> coverage, alpha;
    std::array<int32_t, kTileSize> grew;
    std::array<float, 4 * kTileSize> colour;
    const size_t group = brush && !p.paint_behind ? blend_group() : 1;
    if (brush && !p.paint_behind) fill_colour_row(dab, c0, size_t(t.part.width), colour.data(), group);
    ready_coverage_rows(t);
    for (int32_t j = t.part.y; j < t.part.bottom(); ++j) {
        size_t lo, hi;
        const float* kept;  // the grid's values from tile column lo on
        if (!reach.span(j, lo, hi, kept, false)) continue;
        const size_t row = size_t(in_tile(j)) * kTileSize;
        float* m = t.cov + row + lo;
        const float* sel = t.sel ? t.sel + row + lo : nullptr;
        size_t grown = 0;
        if (kept) {
            grown = grow_stroke_coverage_row(kept, m, sel, dab.flow, dab.opacity, hi - lo, alpha.data() + lo,
                                             grew.data() + lo);
        } else if (f.plain_round) {
            grown = grow_stroke_coverage_by_round_tip_row(f.tip, x0 + int32_t(lo), j, m, sel, dab.flow, dab.opacity,
                                                          hi - lo, alpha.data() + lo, grew.data() + lo);
        } else {
            for (size_t q = lo; q < hi; ++q) coverage[q] = coverage_at(s, dab, f, x0 + int32_t(q), j);
            grown = grow_stroke_coverage_row(coverage.data() + lo, m, sel, dab.flow, dab.opacity, hi - lo,
                                             alpha.data() + lo, grew.data() + lo);
        }
        if (grown == 0) continue;
        size_t first = lo, end = hi;
        while (!grew[first]) ++first;
        while (!grew[end - 1]) --end;
        float* out = t.out + row * 4;
        const float* start = reach.start_row(j);
        if (brush) {
            if (p.paint_behind)
                brush_behind_row(out, start, grew.data(), first, end, dab.color, alpha.data());
            else
                brush_row(out, start, grew.data(), first, end, colour.data(), alpha.data(), p.blend_mode, group);
            continue;
        }
        for (size_t q = first; q < end; ++q) {
            if (!grew[q]) continue;
            const Rgba o = start ? Rgba{start[q * 4], start[q * 4 + 1], start[q * 4 + 2], start[q * 4 + 3]} : Rgba{};
            const Rgba n = common_rule(s, dab, k, x0 + int32_t(q), j, o, alpha[q]);
            float* px = out + q * 4;
            px[0] = n.r, px[1] = n.g, px[2] = n.b, px[3] = n.a;
        }
    }
}

}  // namespace

// One gathered dab: what its tiles' walks need, worked out when it was placed; its tiles are
// the queue's [first_tile, first_tile + tile_count).
struct GatheredDab {
    Dab dab;
    DabFrame frame;
    KindFrame kind;
    size_t first_tile = 0;
    size_t tile_count = 0;
};

struct DabQueue {
    std::vector<GatheredDab> dabs;
    std::vector<DabTile> tiles;  // the gathered dabs' tiles, dab after dab
    uint32_t groups = 0;         // tiles taken with pixels to write
    int64_t pixels = 0;          // the gathered tiles' parts' pixels
    // The tiles taken for writing since the last flush (out null: outside the selection),
    // and the layer's map once looked up.
    std::unordered_map<TileCoord, DabTile, TileCoordHash> taken;
    // The taken tile last asked for (null: none): a dab mostly falls in the tile of the one
    // before. The map's entries stay where they are as it grows.
    const DabTile* last_taken = nullptr;
    TileCoord last_taken_at{};
    // The taken tiles whose pixels are still to be put in place before their first dab.
    std::unordered_map<TileCoord, TileFills, TileCoordHash> fills;
    TileMap* layer_tiles = nullptr;
    // Room the stamping reuses from batch to batch: each tile's (dab, tile) pairs group after
    // group, the groups' starts in them and in the row spans, and a pass per pair.
    std::vector<uint32_t> group_first;
    std::vector<size_t> group_rows;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    std::vector<BrushRowSpan> spans;
    std::vector<BrushTilePass> passes;
};

DabBatch::DabBatch(BrushStroke& stroke, const Document& doc) : stroke_(stroke) {
    const Layer* layer = doc.find_layer(stroke.layer_id);
    if (!kind_is_pixel_local(stroke.params.kind) || !layer || layer->props.lock_transparency || stroke.dab_batch)
        return;
    queue_ = stroke.spare_dab_queue.queue ? std::move(stroke.spare_dab_queue.queue) : std::make_shared<Queue>();
    stroke.dab_batch = this;
}

DabBatch::~DabBatch() {
    flush();
    if (stroke_.dab_batch == this) stroke_.dab_batch = nullptr;
    if (queue_) stroke_.spare_dab_queue.queue = std::move(queue_);
}

void DabBatch::flush() {
    if (!queue_) return;
    stamp_gathered();
    queue_->dabs.clear();
    queue_->tiles.clear();
    queue_->groups = 0;
    queue_->pixels = 0;
    queue_->taken.clear();
    queue_->last_taken = nullptr;
    queue_->fills.clear();
    queue_->layer_tiles = nullptr;
}

namespace {

// The waiting fills of a batch in parts of this many floats over the pool: a move of small
// dabs reaches one new tile at a time, whose copy alone would hold one worker for longer
// than all its dabs.
constexpr size_t kFillPartFloats = size_t(32) << 10;
static_assert(kColorTileFloats % kFillPartFloats == 0 && kMaskTileFloats % kFillPartFloats == 0);
constexpr size_t kFillsOnTheCallingThread = 2 * kTileBandFloats;

void fill_in_parts(const std::unordered_map<TileCoord, TileFills, TileCoordHash>& fills) {
    enum class What : uint8_t { Colour, Coverage, Band };
    struct Part {
        const TileFills* tile;
        What what;
        size_t first;
    };
    std::vector<Part> parts;
    for (const auto& [at, f] : fills) {
        if (f.out.pending())
            for (size_t q = 0; q < kColorTileFloats; q += kFillPartFloats) parts.push_back(Part{&f, What::Colour, q});
        if (f.cov.pending())
            for (size_t q = 0; q < kMaskTileFloats; q += kFillPartFloats) parts.push_back(Part{&f, What::Coverage, q});
        for (int32_t b = 0; b < kTileBands; ++b)
            if (f.keep.mask >> b & 1u) parts.push_back(Part{&f, What::Band, size_t(b)});
    }
    const auto fill_part = [&](size_t i) {
        const Part& p = parts[i];
        if (p.what == What::Colour)
            p.tile->out.fill_floats(p.first, kFillPartFloats);
        else if (p.what == What::Coverage)
            p.tile->cov.fill_floats(p.first, kFillPartFloats);
        else
            p.tile->keep.copy(1u << p.first);
    };
    // A few kept bands are copied sooner than the pool takes them up.
    size_t floats = 0;
    for (const Part& p : parts) floats += p.what == What::Band ? kTileBandFloats : kFillPartFloats;
    if (floats <= kFillsOnTheCallingThread) {
        for (size_t i = 0; i < parts.size(); ++i) fill_part(i);
        return;
    }
    parallel_for_index(parts.size(), fill_part);
}

// One tile's dabs in placing order (`pairs`: dab, tile), with room for a pass per pair and
// a row span per row of their parts. The common Brush's passes among them run together, row
// after row, each row taking its dabs in order (brush_tile_rows_together); any other dab
// runs alone between them.
void stamp_tile_dabs(const BrushStroke& s, const std::vector<GatheredDab>& dabs, const std::vector<DabTile>& tiles,
                     const std::pair<uint32_t, uint32_t>* pairs, size_t count, BrushRowSpan* spans,
                     BrushTilePass* passes) {
    size_t waiting = 0;
    const auto run = [&] {
        if (waiting == 1)
            brush_tile_rows(passes[0]);
        else if (waiting > 1)
            brush_tile_rows_together(passes, waiting);
        waiting = 0;
    };
    for (size_t i = 0; i < count; ++i) {
        const GatheredDab& q = dabs[pairs[i].first];
        const DabTile& t = tiles[pairs[i].second];
        if (takes_one_pass(s, q.frame)) {
            passes[waiting++] = brush_pass(s, q.dab, q.frame, t, spans);
            spans += size_t(t.part.height);
            continue;
        }
        run();
        stamp_dab_tile(s, q.dab, q.frame, q.kind, t);
    }
    run();
}

}  // namespace

void DabBatch::stamp_gathered() {
    fill_in_parts(queue_->fills);
    if (queue_->dabs.empty()) return;
    const std::vector<GatheredDab>& dabs = queue_->dabs;
    const std::vector<DabTile>& tiles = queue_->tiles;
    // Each tile's (dab, tile) pairs in placing order, the tiles in the order first reached,
    // laid out group after group, and where each group's row spans start.
    const size_t groups = queue_->groups;
    std::vector<uint32_t>& group_first = queue_->group_first;
    std::vector<size_t>& group_rows = queue_->group_rows;
    group_first.assign(groups + 1, 0);
    group_rows.assign(groups + 1, 0);
    for (const DabTile& t : tiles) {
        ++group_first[size_t(t.group) + 1];
        group_rows[size_t(t.group) + 1] += size_t(t.part.height);
    }
    for (size_t g = 1; g <= groups; ++g) {
        group_first[g] += group_first[g - 1];
        group_rows[g] += group_rows[g - 1];
    }
    std::vector<std::pair<uint32_t, uint32_t>>& pairs = queue_->pairs;
    pairs.resize(tiles.size());
    for (size_t d = 0; d < dabs.size(); ++d)
        for (size_t t = dabs[d].first_tile; t < dabs[d].first_tile + dabs[d].tile_count; ++t)
            pairs[group_first[tiles[t].group]++] = {uint32_t(d), uint32_t(t)};
    // Each group's running place ended at the next group's first pair: shifted back, each
    // holds its own first.
    for (size_t g = groups; g > 0; --g) group_first[g] = group_first[g - 1];
    group_first[0] = 0;
    if (queue_->spans.size() < group_rows[groups]) queue_->spans.resize(group_rows[groups]);
    if (queue_->passes.size() < pairs.size()) queue_->passes.resize(pairs.size());
    // No two tiles share a pixel, so the layer ends as stamping dab after dab leaves it.
    const auto stamp_group = [&](size_t g) {
        stamp_tile_dabs(stroke_, dabs, tiles, pairs.data() + group_first[g], group_first[g + 1] - group_first[g],
                        queue_->spans.data() + group_rows[g], queue_->passes.data() + group_first[g]);
    };
    // A batch of few pixels is stamped tile after tile on the calling thread.
    if (queue_->pixels < kSmallestDabOnThePool) {
        for (size_t g = 0; g < groups; ++g) stamp_group(g);
        return;
    }
    parallel_for_index(groups, stamp_group);
}

bool brush_kind_is_pixel_local(BrushToolKind kind) {
    switch (kind) {
        case BrushToolKind::Brush:
        case BrushToolKind::Eraser:
        case BrushToolKind::Dodge:
        case BrushToolKind::Burn:
        case BrushToolKind::Sponge: return true;
        default: return false;
    }
}

bool brush_kind_is_built(BrushToolKind kind) { return uint32_t(kind) <= uint32_t(BrushToolKind::ArtHistory); }

float dab_pixel_coverage(const BrushStroke& stroke, const Dab& dab, int32_t i, int32_t j) {
    return coverage_at(stroke, dab, frame_of(stroke, dab), i, j);
}

Result<Rect> stamp_brush_dab(BrushStroke& s, Document& doc, float x, float y) {
    Dab dab = s.current_dab.value_or(Dab{});
    dab.x = x;
    dab.y = y;
    DabFrame f = frame_of(s, dab);
    const DabSquare square(x, y, f.tip.R);
    // The dab's box: its square on the canvas.
    const Rect box = square.on(&s.canvas_rect);
    ++s.dab_count;
    const BrushToolKind kind = s.params.kind;
    if (kind == BrushToolKind::Blur || kind == BrushToolKind::Sharpen) return stamp_blur_sharpen_dab(s, doc, dab, box);
    if (kind == BrushToolKind::Smudge) return stamp_smudge_dab(s, doc, dab, box);
    KindFrame k;
    k.R = f.tip.R;
    // The mixer's reservoir and paint follow every dab, also one off the canvas.
    if (kind == BrushToolKind::MixerBrush) k.mixer = update_mixer_for_dab(s, dab);
    if (box.empty()) return box;
    if (kind == BrushToolKind::ColorReplacement || kind == BrushToolKind::BackgroundEraser)
        k.sample = prepare_color_sample(s, x, y, box);
    if (kind == BrushToolKind::Healing || kind == BrushToolKind::PatternHealing)
        k.correction = healing_correction(s, x, y, f.tip.R);

    if (f.plain_round) {
        const Rect whole = square.on(nullptr);
        if (!whole.empty()) {
            f.grid = s.tip_grids.grid_for(f.tip, whole.x, whole.y, whole.width, whole.height);
            f.grid_x0 = whole.x, f.grid_y0 = whole.y;
        }
    }

    DabBatch::Queue* queue = s.dab_batch ? s.dab_batch->queue() : nullptr;
    TileMap* layer_tiles = queue ? queue->layer_tiles : nullptr;  // looked up at the first tile written
    std::vector<DabTile> own_tiles;
    std::vector<DabTile>& tiles = queue ? queue->tiles : own_tiles;
    const size_t first_tile = tiles.size();
    // A dab stamped at once walks its tiles on the pool when it is large: their fills then
    // wait for the walk as a batch's do.
    const bool walk_on_pool = kind_is_pixel_local(kind) && int64_t(box.width) * box.height >= kSmallestDabOnThePool;
    const bool defer_fills = queue || walk_on_pool;
    std::vector<TileFills> fills;
    // Tiles filled in parts later are taken whole, so nothing the stroke took band by band
    // may wait for its rows then.
    if (defer_fills) s.layer_fills.fill_all();
    const int32_t tx0 = tile_of(box.x), tx1 = tile_of(int32_t(box.right() - 1));
    const int32_t ty0 = tile_of(box.y), ty1 = tile_of(int32_t(box.bottom() - 1));
    // Room for every tile first, so that no tile is left unfilled by a failed push.
    if (defer_fills) {
        const size_t tile_count = size_t(int64_t(tx1) - tx0 + 1) * size_t(int64_t(ty1) - ty0 + 1);
        // A batch's list grows by doubling, not by one dab's tiles at a time.
        if (tiles.capacity() < first_tile + tile_count)
            tiles.reserve(std::max(first_tile + tile_count, 2 * tiles.capacity()));
        if (walk_on_pool) fills.reserve(tile_count);
    }
    for (int32_t ty = ty0; ty <= ty1; ++ty) {
        for (int32_t tx = tx0; tx <= tx1; ++tx) {
            const Rect part = Rect::intersection(box, Rect{tx * kTileSize, ty * kTileSize, kTileSize, kTileSize});
            // Within one batch nothing else writes the maps, so a tile taken once stays
            // writable where it is.
            if (queue) {
                const DabTile* taken = queue->last_taken;
                if (!taken || !(queue->last_taken_at == TileCoord{tx, ty})) {
                    const auto at = queue->taken.find(TileCoord{tx, ty});
                    taken = at != queue->taken.end() ? &at->second : nullptr;
                    if (taken) queue->last_taken = taken, queue->last_taken_at = TileCoord{tx, ty};
                }
                if (taken) {
                    if (!taken->out) continue;
                    tiles.push_back(*taken);
                    tiles.back().part = part;
                    if (TileRowBands* bands = taken->start_bands)
                        if (const uint32_t added = reserve_start_rows(*bands, part)) {
                            // Nothing of the batch is stamped yet: the tile's rows (or those of
                            // the tile it is being copied from) are still as they were.
                            TileFills& f = queue->fills[TileCoord{tx, ty}];
                            f.keep.bands = bands;
                            f.keep.mask |= added;
                            f.keep.from = f.out.from ? f.out.from->floats() : taken->out;
                        }
                    continue;
                }
            }
            DabTile t;
            if (s.selection) {
                t.sel = s.selection->tile(tx, ty);
                if (!t.sel) {
                    // Outside the selection nothing is created.
                    if (queue) queue->taken.emplace(TileCoord{tx, ty}, t);
                    continue;
                }
            }
            if (!layer_tiles) {
                auto layer = doc.layer_tiles_mut(s.layer_id);
                if (!layer.ok()) {
                    tiles.resize(first_tile);  // a batch gathers none of this dab's tiles
                    return std::move(layer).error();
                }
                layer_tiles = *layer;
                if (queue) queue->layer_tiles = layer_tiles;
            }
            StartTile& start = remember_start_tile(s.snapshots, *layer_tiles, tx, ty, s.writes_in_place);
            if (!s.writes_in_place)
                t.start = s.start_tiles.tile(tx, ty);
            else if (start.tile)
                t.start = start.tile->floats();
            t.start_bands = start.bands.get();
            const uint32_t new_bands = t.start_bands ? reserve_start_rows(*t.start_bands, part) : 0;
            StrokeCoverage::Taken cov = s.coverage.take(tx, ty);
            t.cov_zeroed = cov.zeroed;
            if (!defer_fills) {
                cov.fill.fill();
                t.cov = cov.fill.floats;
                // A shared or new tile of a kind that reads no layer pixel is filled band by
                // band as dabs reach its rows; its other rows wait for the end of the placing.
                t.out = kind_is_pixel_local(kind) ? s.layer_fills.take_rows(*layer_tiles, tx, ty, in_tile(part.y),
                                                                            in_tile(part.y) + part.height)
                                                  : layer_tiles->tile_mut(tx, ty);
                if (new_bands) t.start_bands->copy_in(new_bands, t.out);
                t.part = part;
                tiles.push_back(t);
                continue;
            }
            TileFills fill{tile_mut_unfilled(*layer_tiles, tx, ty), std::move(cov.fill), {}};
            t.out = fill.out.floats;
            t.cov = fill.cov.floats;
            if (new_bands) fill.keep = BandKeep{t.start_bands, new_bands, fill.out.from ? fill.out.from->floats() : t.out};
            if (queue) {
                t.group = queue->groups++;
                queue->taken.emplace(TileCoord{tx, ty}, t);
                if (fill.pending()) queue->fills.emplace(TileCoord{tx, ty}, std::move(fill));
            } else if (walk_on_pool) {
                fills.push_back(std::move(fill));
            }
            t.part = part;
            tiles.push_back(t);
        }
    }
    if (queue) {
        for (size_t q = first_tile; q < tiles.size(); ++q)
            queue->pixels += int64_t(tiles[q].part.width) * tiles[q].part.height;
        queue->dabs.push_back(
            GatheredDab{dab, std::move(f), std::move(k), first_tile, tiles.size() - first_tile});
        return box;
    }
    const auto walk = [&](size_t q) { stamp_dab_tile(s, dab, f, k, tiles[q]); };
    if (walk_on_pool) {
        parallel_for_index(tiles.size(), [&](size_t q) {
            fills[q].fill();
            walk(q);
        });
    } else {
        for (size_t q = 0; q < tiles.size(); ++q) walk(q);
    }
    return box;
}

}  // namespace orvane
