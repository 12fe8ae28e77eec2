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

void composite_raster_row(const RasterDraw& d, Rgba* row, const Rect& rect, const TileSpan& span, int32_t y) {
    const int64_t x_end = rect.right();
    const bool by_pixel = d.mode == BlendMode::Dissolve || d.special_fill;
    const bool covered = d.mask || d.vector_mask || d.blend_if;
    std::array<float, kTileSize> coverage;
    const size_t row_offset = size_t(in_tile(y)) * kTileSize * 4;
    const float* const* tiles = d.tile_grid + size_t(tile_of(y) - span.first_ty) * size_t(span.columns);
    int32_t column = 0;
    for (int64_t run_start = rect.x; run_start < x_end; ++column) {
        const int32_t x0 = int32_t(run_start);
        const int32_t tx = tile_of(x0);
        const int64_t run_end = std::min<int64_t>(x_end, int64_t(tx) * kTileSize + kTileSize);
        run_start = run_end;
        const float* tile = tiles[column];
        const float* next_tile = run_end < x_end ? tiles[column + 1] : nullptr;
        // The next run's pixels load while this one blends.
        if (next_tile) prefetch_run(next_tile + row_offset, size_t(std::min<int64_t>(kTileSize, x_end - run_end)) * 4);
        if (!tile) continue;
        const float* tile_row = tile + size_t(in_tile(y)) * kTileSize * 4;
        if (by_pixel) {
            composite_raster_run_by_pixel(d, row, rect, tile_row, x0, run_end, y);
            continue;
        }
        // A run lies inside one tile, so its layer pixels are contiguous.
        const size_t n = size_t(run_end - x0);
        const std::span<Rgba> dst(row + (x0 - rect.x), n);
        const std::span<const Rgba> src(reinterpret_cast<const Rgba*>(tile_row + size_t(in_tile(x0)) * 4), n);
        if (covered) {
            run_coverage(d, dst.data(), src.data(), x0, y, n, coverage.data());
            blend_rows_covered(dst, src, std::span<const float>(coverage.data(), n), d.mode, d.factor);
        } else {
            blend_rows(dst, src, d.mode, d.factor);
        }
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

void composite_raster_layers(std::span<const RasterLayerDraw> draws, DenseBuffer& buffer) {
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
    if (rows.empty()) return;
    for (size_t i = 0; i < rows.size(); ++i) rows[i].tile_grid = grids.data() + i * grid_cells;
    parallel_row_chunks(rect.height, 1, [&](int32_t y0, int32_t) {
        Rgba* row = buffer.row(y0).data();
        for (const RasterDraw& draw : rows) composite_raster_row(draw, row, rect, span, rect.y + y0);
    });
}

void composite_raster_layer(const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                            DenseBuffer& buffer, BlendMode mode, float opacity, float fill, const BlendIf* blend_if) {
    const RasterLayerDraw draw{&tiles, mask, vector_mask, mode, opacity, fill, blend_if};
    composite_raster_layers(std::span<const RasterLayerDraw>(&draw, 1), buffer);
}

}  // namespace orvane
