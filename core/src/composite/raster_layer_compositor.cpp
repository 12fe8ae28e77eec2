#include "composite/raster_layer_compositor.h"

#include <algorithm>

#include "pixels/blend/dissolve.h"
#include "pixels/blend/exact_8bit.h"
#include "pixels/blend/pixel_compositing.h"
#include "base/numeric.h"
#include "base/parallel.h"
#include "pixels/tile_map_bounds.h"

namespace orvane {
namespace {

constexpr float kStep = 1.f / 255.f;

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
};

void composite_raster_row(const RasterDraw& d, Rgba* row, const Rect& rect, int32_t y) {
    const int64_t x_end = rect.right();
    for (int64_t run_start = rect.x; run_start < x_end;) {
        const int32_t x0 = int32_t(run_start);
        const int32_t tx = tile_of(x0);
        const int64_t run_end = std::min<int64_t>(x_end, int64_t(tx) * kTileSize + kTileSize);
        run_start = run_end;
        const float* tile = d.tiles.tile(tx, tile_of(y));
        if (!tile) continue;
        const float* tile_row = tile + size_t(in_tile(y)) * kTileSize * 4;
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
    const float b0 = range[0], b1 = range[1], w0 = range[2], w1 = range[3];
    if (v < b0 || v > w1) return 0.f;
    float r = 1.f;
    if (b1 > b0 && v < b1) r = (v - b0 + kStep) / (b1 - b0 + kStep);
    if (w1 > w0 && v > w0) r *= (w1 - v + kStep) / (w1 - w0 + kStep);
    return std::clamp(r, 0.f, 1.f);
}

bool blend_if_is_active(const std::optional<BlendIf>& record) {
    if (!record) return false;
    const std::array<float, 4> neutral{0.f, 0.f, 1.f, 1.f};
    for (size_t i = 0; i < 4; ++i)
        if (!(record->this_range[i] == neutral[i]) || !(record->under[i] == neutral[i])) return true;
    return false;
}

float vector_mask_value(const VectorMask& mask, int32_t x, int32_t y) { return mask.coverage.read_value(x, y); }

void composite_raster_layer(const TileMap& tiles, const LayerMask* mask, const VectorMask* vector_mask,
                            DenseBuffer& buffer, BlendMode mode, float opacity, float fill, const BlendIf* blend_if) {
    const Rect& rect = buffer.rect;
    const bool special = fill < 1.f && is_special_fill_mode(mode);
    const float factor = special ? opacity : opacity * fill;
    if (tiles.empty() || rect.empty()) return;
    const std::optional<Rect> bounds = tile_map_bounds(tiles);
    if (!bounds || Rect::intersection(*bounds, rect).empty()) return;
    std::shared_ptr<const TileMap> coverage = mask ? mask->feathered_coverage() : nullptr;
    const RasterDraw draw{tiles, mask, coverage.get(), vector_mask, blend_if, mode, factor, fill, special};
    parallel_row_chunks(rect.height, 1, [&](int32_t y0, int32_t) {
        composite_raster_row(draw, buffer.row(y0).data(), rect, rect.y + y0);
    });
}

}  // namespace orvane
