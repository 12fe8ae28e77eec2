// The vector form of snap_colours_to_8bit_grid (grid_snap.h), compiled once per instruction
// set: each lane takes snap_to_8bit_grid's operations in their order.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "pixels/grid_snap_hwy.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "pixels/channel_rules.h"
#include "pixels/grid_snap.h"

HWY_BEFORE_NAMESPACE();
namespace orvane {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void SnapColours(float* HWY_RESTRICT values, size_t pixels) {
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype(d)> di;
    const size_t n = hn::Lanes(d), count = pixels * 4;
    const auto zero = hn::Zero(d), one = hn::Set(d, 1.f), half = hn::Set(d, 0.5f), steps = hn::Set(d, 255.f);
    size_t i = 0;
    for (; i + n <= count; i += n) {
        const auto v = hn::LoadU(d, values + i);
        // Every fourth float, from the row's start, is alpha (a lane may be narrower than a pixel).
        const auto alpha = hn::RebindMask(d, hn::Eq(hn::And(hn::Iota(di, int32_t(i % 4)), hn::Set(di, 3)), hn::Set(di, 3)));
        const auto a = hn::IfThenElseZero(hn::Eq(v, v), v);
        const auto c = hn::IfThenElse(hn::Lt(a, zero), zero, hn::IfThenElse(hn::Gt(a, one), one, a));
        // Half away from zero on 0 … 255: the whole part, one more where the rest is a half
        // or over (exact, unlike adding a half first).
        const auto s = hn::Mul(c, steps);
        const auto whole = hn::Trunc(s);
        const auto rounded = hn::IfThenElse(hn::Ge(hn::Sub(s, whole), half), hn::Add(whole, one), whole);
        // The sign of a zero follows the clamped value, as in the scalar rule: the portable
        // target's Trunc gives +0 for -0.
        hn::StoreU(hn::IfThenElse(alpha, v, hn::CopySign(hn::Div(rounded, steps), c)), d, values + i);
    }
    for (; i < count; ++i)
        if (i % 4 != 3) values[i] = values[i] != values[i] ? 0.f : snap_to_8bit_grid(values[i]);
}

}  // namespace HWY_NAMESPACE
}  // namespace orvane
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <span>
#include <vector>

#include "base/parallel.h"

namespace orvane {

HWY_EXPORT(SnapColours);

void snap_colours_to_8bit_grid(float* rgba, size_t pixels) { HWY_DYNAMIC_DISPATCH(SnapColours)(rgba, pixels); }

TileMap tiles_snapped_to_8bit_grid(const TileMap& tiles) {
    const std::vector<TileCoord> coords = tiles.sorted_coords();
    std::vector<ColorTileRef> made = parallel_collect(coords.size(), [&](size_t i) {
        ColorTileRef tile = copy_tile(*tiles.shared_tile(coords[i].tx, coords[i].ty));
        snap_colours_to_8bit_grid(tile->floats(), kColorTileFloats / 4);
        return tile;
    });
    TileMap out;
    for (size_t i = 0; i < coords.size(); ++i) out.put_tile(coords[i].tx, coords[i].ty, std::move(made[i]));
    return out;
}

void snap_buffer_to_8bit_grid(DenseBuffer& buffer) {
    parallel_row_chunks(buffer.rect.height, 16, [&](int32_t y0, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y) {
            const std::span<Rgba> row = buffer.row(y);
            // Converted without a member access: an empty row's pointer may be null.
            snap_colours_to_8bit_grid(reinterpret_cast<float*>(row.data()), row.size());
        }
    });
}

}  // namespace orvane
#endif
