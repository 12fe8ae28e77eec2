#include "composite/raster_layer_compositor.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include <hwy/cache_control.h>

#include "pixels/blend/blend_rows.h"
#include "pixels/blend/dissolve.h"
#include "pixels/blend/exact_8bit.h"
#include "pixels/blend/pixel_compositing.h"
#include "pixels/channel_rules.h"
#include "base/numeric.h"
#include "base/parallel.h"
#include "pixels/tile_map_bounds.h"

namespace orvane {
namespace {

struct RasterDraw {
    const TileMap& tiles;
    const LayerMask* mask;
    const TileMap* mask_coverage;
    const VectorMask* vector_mask;
    const BlendIf* blend_if;
    BlendMode mode;
    float factor;
    float fill;
    bool special_fill;
    // The layer's tiles over the buffer, looked up once per composite rather than once per
    // run of every row: row (ty − first_ty), column (tx − first_tx), null where absent.
    const float* const* tile_grid;
};

// The tile columns and rows a rectangle touches.
struct TileSpan {
    int32_t first_tx, first_ty, columns, rows;
};

TileSpan tile_span_of(const Rect& rect) {
    const int32_t tx0 = tile_of(rect.x), ty0 = tile_of(rect.y);
    const auto tx1 = int32_t((rect.right() - 1) >> kTileShift), ty1 = int32_t((rect.bottom() - 1) >> kTileShift);
    return {tx0, ty0, tx1 - tx0 + 1, ty1 - ty0 + 1};
}

// The per-pixel draw, for Dissolve and for the special fill over an opaque backdrop.
void composite_raster_run_by_pixel(const RasterDraw& d, Rgba* row, const Rect& rect, const float* tile_row, int32_t x0,
                                   int64_t run_end, int32_t y) {
    for (int32_t x = x0; x < run_end; ++x) {
        const float* lp = tile_row + size_t(in_tile(x)) * 4;
        const Rgba layer{lp[0], lp[1], lp[2], lp[3]};
        Rgba& p = row[x - rect.x];
        float cov = d.mask ? d.mask->sample_with(d.mask_coverage, x, y) : 1.f;
        if (d.vector_mask) cov *= vector_mask_value(*d.vector_mask, x, y);
        if (d.blend_if)
            cov *= blend_if_ramp(d.blend_if->this_range, blend_if_channel_value(*d.blend_if, layer)) *
                   blend_if_ramp(d.blend_if->under, blend_if_channel_value(*d.blend_if, p));
        if (d.mode == BlendMode::Dissolve) {
            if (cov * layer.a * d.factor > dissolve_threshold(x, y))
                blend_pixel_over(p, Rgba{layer.r, layer.g, layer.b, 1.f}, BlendMode::Normal, 1.f);
            continue;
        }
        if (d.special_fill && p.a >= 1.f) {
            Rgba result = p;
            if (blend_pixel_special_fill_exact(result, Rgba{layer.r, layer.g, layer.b, d.fill}, d.mode)) {
                const float w = cov * layer.a * d.factor;
                p.r = p.r + (result.r - p.r) * w;
                p.g = p.g + (result.g - p.g) * w;
                p.b = p.b + (result.b - p.b) * w;
                continue;
            }
        }
        blend_pixel_over(p, layer, d.mode, cov * d.factor);
    }
}

// The masks' coverage of one run, each pixel as the per-pixel draw computes it.
void run_coverage(const RasterDraw& d, const Rgba* dst, const Rgba* layer, int32_t x0, int32_t y, size_t n,
                  float* cov_out) {
    for (size_t i = 0; i < n; ++i) {
        const int32_t x = x0 + int32_t(i);
        float cov = d.mask ? d.mask->sample_with(d.mask_coverage, x, y) : 1.f;
        if (d.vector_mask) cov *= vector_mask_value(*d.vector_mask, x, y);
        if (d.blend_if)
            cov *= blend_if_ramp(d.blend_if->this_range, blend_if_channel_value(*d.blend_if, layer[i])) *
                   blend_if_ramp(d.blend_if->under, blend_if_channel_value(*d.blend_if, dst[i]));
        cov_out[i] = cov;
    }
}

// Asks for a run of a tile row ahead of its use. A row of a tile is one page, and the
// hardware's prefetchers stop at page ends, so without this every run would start by waiting
// on memory.
void prefetch_run(const float* p, size_t floats) {
    constexpr size_t kLineFloats = 64 / sizeof(float);
    for (size_t i = 0; i < floats; i += kLineFloats) hwy::Prefetch(p + i);
}

// The layer pixels of run `column` of row y (one tile's part of the row; null floats where
// the tile is absent) and their count.
struct RunPixels {
    const float* floats = nullptr;
    size_t count = 0;
};

RunPixels run_pixels(const RasterDraw& d, const Rect& rect, const TileSpan& span, int32_t y, int32_t column) {
    const int64_t tile_x = (int64_t(span.first_tx) + column) * kTileSize;
    const int64_t start = std::max<int64_t>(rect.x, tile_x);
    const int64_t end = std::min<int64_t>(rect.right(), tile_x + kTileSize);
    const float* tile = d.tile_grid[size_t(tile_of(y) - span.first_ty) * size_t(span.columns) + size_t(column)];
    if (!tile) return {nullptr, size_t(end - start)};
    return {tile + (size_t(in_tile(y)) * kTileSize + size_t(start - tile_x)) * 4, size_t(end - start)};
}

// Pixels blended between two prefetches of the next run: spreading its lines over the run
// keeps a steady number of loads in flight instead of asking for a whole page at once.
constexpr size_t kPrefetchStepPixels = 64;

// `after` is the run that follows this row's last one (the next layer's first run), so that
// every run's pixels are asked for while the one before it blends.
void composite_raster_row(const RasterDraw& d, Rgba* row, const Rect& rect, const TileSpan& span, int32_t y,
                          RunPixels after) {
    const bool by_pixel = d.mode == BlendMode::Dissolve || d.special_fill;
    const bool covered = d.mask || d.vector_mask || d.blend_if;
    std::array<float, kTileSize> coverage;
    RunPixels run = run_pixels(d, rect, span, y, 0);
    int64_t x0 = rect.x;
    for (int32_t column = 0; column < span.columns; ++column) {
        const RunPixels next = column + 1 < span.columns ? run_pixels(d, rect, span, y, column + 1) : after;
        const RunPixels here = run;
        run = next;
        const auto x = int32_t(x0);
        x0 += int64_t(here.count);
        if (!here.floats || by_pixel) {
            if (next.floats) prefetch_run(next.floats, next.count * 4);
            if (here.floats)
                composite_raster_run_by_pixel(d, row, rect, here.floats - size_t(in_tile(x)) * 4, x,
                                              int64_t(x) + int64_t(here.count), y);
            continue;
        }
        Rgba* dst = row + (x - rect.x);
        const auto* src = reinterpret_cast<const Rgba*>(here.floats);
        if (covered) run_coverage(d, dst, src, x, y, here.count, coverage.data());
        for (size_t part = 0; part < here.count; part += kPrefetchStepPixels) {
            const size_t n = std::min(kPrefetchStepPixels, here.count - part);
            if (next.floats && part < next.count)
                prefetch_run(next.floats + part * 4, std::min(n, next.count - part) * 4);
            const std::span<Rgba> d_part(dst + part, n);
            const std::span<const Rgba> s_part(src + part, n);
            if (covered)
                blend_rows_covered(d_part, s_part, std::span<const float>(coverage.data() + part, n), d.mode, d.factor);
            else
                blend_rows(d_part, s_part, d.mode, d.factor);
        }
        // What is left of a next run longer than this one.
        if (next.floats && next.count > here.count)
            prefetch_run(next.floats + here.count * 4, (next.count - here.count) * 4);
    }
}

// A layer whose row blended onto a cleared row gives its own pixels (Normal at full opacity,
// nothing covering it, nothing drawn by pixel) is placed there instead.
bool places_onto_clear(const RasterDraw& d) {
    return d.mode == BlendMode::Normal && d.factor == 1.f && !d.special_fill && !d.mask && !d.vector_mask &&
           !d.blend_if;
}

// composite_raster_row of such a layer onto a row not yet written: its runs are placed,
// where its tiles are absent the row is cleared.
void place_raster_row(const RasterDraw& d, Rgba* row, const Rect& rect, const TileSpan& span, int32_t y) {
    int64_t x0 = rect.x;
    for (int32_t column = 0; column < span.columns; ++column) {
        const RunPixels here = run_pixels(d, rect, span, y, column);
        Rgba* dst = row + (x0 - rect.x);
        x0 += int64_t(here.count);
        if (!here.floats)
            std::fill_n(dst, here.count, Rgba{});
        else
            place_rows_onto_clear(std::span<Rgba>(dst, here.count),
                                  std::span<const Rgba>(reinterpret_cast<const Rgba*>(here.floats), here.count));
    }
}

}  // namespace

float blend_if_channel_value(const BlendIf& record, const Rgba& p) {
    switch (record.channel) {
        case 1: return p.r;
        case 2: return p.g;
        case 3: return p.b;
        default: break;
    }
    if (is_8bit_exact(p.r) && is_8bit_exact(p.g) && is_8bit_exact(p.b))
        return float(luma_8bit(value_8bit(p.r), value_8bit(p.g), value_8bit(p.b))) / 255.f;
    return (0.3f * p.r + 0.59f * p.g) + 0.11f * p.b;
}

float blend_if_ramp(const std::array<float, 4>& range, float v) {
    return split_range_weight(v, range[0], range[1], range[2], range[3]);
}

bool blend_if_is_active(const std::optional<BlendIf>& record) {
    if (!record) return false;
    const std::array<float, 4> neutral{0.f, 0.f, 1.f, 1.f};
    for (size_t i = 0; i < 4; ++i)
        if (!(record->this_range[i] == neutral[i]) || !(record->under[i] == neutral[i])) return true;
    return false;
}

float vector_mask_value(const VectorMask& mask, int32_t x, int32_t y) { return mask.coverage.read_value(x, y); }

RasterLayerDraw raster_layer_draw(const Layer& layer) {
    RasterLayerDraw draw;
    draw.tiles = layer.tiles();
    draw.mask = layer.mask && layer.mask->enabled ? &*layer.mask : nullptr;
    draw.vector_mask = layer.vector_mask && layer.vector_mask->enabled ? &*layer.vector_mask : nullptr;
    draw.mode = layer.props.blend_mode;
    draw.opacity = quantize_opacity(layer.props.opacity);
    draw.fill = quantize_opacity(layer.props.fill);
    draw.blend_if = blend_if_is_active(layer.props.blend_if) ? &*layer.props.blend_if : nullptr;
    return draw;
}

void composite_raster_layers(std::span<const RasterLayerDraw> draws, DenseBuffer& buffer, bool clear_first) {
    const Rect& rect = buffer.rect;
    if (rect.empty()) return;
    std::vector<std::shared_ptr<const TileMap>> coverages;
    std::vector<RasterDraw> rows;
    coverages.reserve(draws.size());
    rows.reserve(draws.size());
    const TileSpan span = tile_span_of(rect);
    const size_t grid_cells = size_t(span.columns) * size_t(span.rows);
    std::vector<const float*> grids;
    for (const RasterLayerDraw& l : draws) {
        const bool special = l.fill < 1.f && is_special_fill_mode(l.mode);
        const float factor = special ? l.opacity : l.opacity * l.fill;
        if (l.tiles->empty()) continue;
        const std::optional<Rect> bounds = tile_map_bounds(*l.tiles);
        if (!bounds || Rect::intersection(*bounds, rect).empty()) continue;
        coverages.push_back(l.mask ? l.mask->feathered_coverage() : nullptr);
        for (int32_t r = 0; r < span.rows; ++r)
            for (int32_t c = 0; c < span.columns; ++c) grids.push_back(l.tiles->tile(span.first_tx + c, span.first_ty + r));
        rows.push_back(RasterDraw{*l.tiles, l.mask, coverages.back().get(), l.vector_mask, l.blend_if, l.mode,
                                  factor, l.fill, special, nullptr});
    }
    if (rows.empty()) {
        if (clear_first) clear_buffer(buffer);
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) rows[i].tile_grid = grids.data() + i * grid_cells;
    const bool place_first = clear_first && places_onto_clear(rows[0]);
    parallel_row_chunks(rect.height, 1, [&](int32_t y0, int32_t) {
        Rgba* row = buffer.row(y0).data();
        const int32_t y = rect.y + y0;
        if (place_first)
            place_raster_row(rows[0], row, rect, span, y);
        else if (clear_first)
            std::fill_n(row, size_t(rect.width), Rgba{});
        for (size_t i = place_first ? 1 : 0; i < rows.size(); ++i) {
            RunPixels after;
            if (i + 1 < rows.size()) after = run_pixels(rows[i + 1], rect, span, y, 0);
            else if (y0 + 1 < rect.height) after = run_pixels(rows[0], rect, span, y + 1, 0);
            composite_raster_row(rows[i], row, rect, span, y, after);
        }
    });
}

void composite_raster_layer(const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                            DenseBuffer& buffer, BlendMode mode, float opacity, float fill, const BlendIf* blend_if) {
    const RasterLayerDraw draw{&tiles, mask, vector_mask, mode, opacity, fill, blend_if};
    composite_raster_layers(std::span<const RasterLayerDraw>(&draw, 1), buffer);
}

}  // namespace orvane
