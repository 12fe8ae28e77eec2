/*
 * Moves pixels by looking up, for each output pixel, where in the source to read. displace_tiles
 * obtains the map, either unpacked from a loaded one or generated at canvas size from the layer,
 * and hands it to displace_layer. That checks the map and memory, runs displace_row over the
 * canvas and blends the result through the selection. In displace_row, map_values yields two bytes
 * per pixel, which become a shift and then a source position that is wrapped or clamped to the
 * canvas.
 */
#include "filters/extended/displace_op.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"
#include "ops/registry/displacement_maps.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/tile_blend.h"

namespace orvane {

namespace {

// The map values at output pixel (x, y): the mix of the four cells around the stretched
// position, or the tiled cell.
DisplaceBytes map_values(const DisplaceMapView& m, int32_t x, int32_t y, int32_t canvas_w, int32_t canvas_h) {
    if (m.stretch && (m.width != canvas_w || m.height != canvas_h)) {
        // With a map 64 wide on a canvas 128 wide, x = 10 gives 4.984375: cell 4 with a fraction
        // of 0.984375, so nearly all of the value comes from cell 5.
        const float fx_pos = float(x) * float(m.width) / float(canvas_w) - 0.015625f;
        const float fy_pos = float(y) * float(m.height) / float(canvas_h) - 0.015625f;
        const int32_t i = to_i32(std::floor(fx_pos)), j = to_i32(std::floor(fy_pos));
        const float fx = fx_pos - float(i), fy = fy_pos - float(j);
        // At x = 0 the position is slightly negative and the left cell is -1, so indices are
        // clamped to the map. They are 64-bit so that adding 1 cannot overflow.
        auto cell = [&](int64_t cx, int64_t cy) -> const DisplaceBytes& {
            cx = std::clamp<int64_t>(cx, 0, m.width - 1);
            cy = std::clamp<int64_t>(cy, 0, m.height - 1);
            return m.cells[size_t(cy) * size_t(m.width) + size_t(cx)];
        };
        const DisplaceBytes &p00 = cell(i, j), &p10 = cell(int64_t(i) + 1, j), &p01 = cell(i, int64_t(j) + 1),
                            &p11 = cell(int64_t(i) + 1, int64_t(j) + 1);
        DisplaceBytes out{};
        for (size_t c = 0; c < 2; ++c) {
            const float top = float(p00[c]) * (1.f - fx) + float(p10[c]) * fx;
            const float bottom = float(p01[c]) * (1.f - fx) + float(p11[c]) * fx;
            out[c] = uint8_t(std::clamp(std::round(top * (1.f - fy) + bottom * fy), 0.f, 255.f));
        }
        return out;
    }
    // Also serves a stretched map of exactly the canvas size, where the remainders change nothing.
    // Sizes must not be zero, which displace_row checks.
    return m.cells[size_t(y % m.height) * size_t(m.width) + size_t(x % m.width)];
}

double wrap_or_clamp(double s, int32_t n, bool wrap) {
    if (wrap) {
        // fmod keeps the sign of s, so negative results are lifted by n: -3 on a width of 100
        // reads at 97.
        double r = std::fmod(s, double(n));
        if (r < 0) r += n;
        return r;
    }
    return std::clamp(s, 0.0, double(n - 1));
}

// Under a raised stop flag the chunks not begun stay empty.
DisplaceMapView builtin_map(std::span<const float> layer, int32_t width, int32_t height, int32_t kind, float size) {
    // The map has the canvas's size, so each pixel reads its own cell without stretching.
    DisplaceMapView m{width, height, {}, false};
    const size_t count = size_t(width) * size_t(height);
    // Rows in chunks on the pool, gathered in order.
    constexpr size_t kChunk = 1 << 16;
    // Rounded up so that the last, shorter chunk is counted: 300 × 300 cells make two, of 65536
    // and 24464.
    const size_t chunks = (count + kChunk - 1) / kChunk;
    std::vector<std::vector<DisplaceBytes>> parts(chunks);
    stoppable_for_index(chunks, [&](size_t c) {
        parts[c] = displace_builtin_map(c * kChunk, std::min(count, (c + 1) * kChunk), width, kind, size, layer, width,
                                        height);
    });
    m.cells.reserve(count);
    for (const auto& part : parts) m.cells.insert(m.cells.end(), part.begin(), part.end());
    return m;
}

}  // namespace

void displace_row(const DistortSource& source, const DisplaceRows& p, int32_t y, float* row) {
    const int32_t w = source.width, h = source.height;
    if (w <= 0 || h <= 0 || p.map.width <= 0 || p.map.height <= 0) return;
    for (int32_t x = 0; x < w; ++x) {
        const DisplaceBytes m = map_values(p.map, x, y, w, h);
        // The shift is added to the reading position, so content moves the opposite way: at 10 %,
        // a value of 178 reads 50 × 0.1 = 5 pixels to the right, and the picture appears shifted
        // left.
        const double sx = wrap_or_clamp((double(m[0]) - 128.0) * p.h + x, w, p.wrap);
        const double sy = wrap_or_clamp((double(m[1]) - 128.0) * p.v + y, h, p.wrap);
        source.sample_at_index(sx, sy, row + size_t(x) * 4);
    }
}

ApplyOpResult displace_layer(const TileMap& tiles, const MaskTiles* selection, const OpContext& context,
                             DisplaceMapView map, float h, float v, bool wrap) {
    const Rect& canvas = context.rect;
    // A map with fewer cells than its size claims would be read out of bounds, so the layer is
    // returned unchanged.
    if (canvas.empty() || map.width <= 0 || map.height <= 0 ||
        map.cells.size() < size_t(map.width) * size_t(map.height))
        return tiles;
    // The buffer, its 64-bit copy and the output.
    if (Status s = check_working_area(canvas, 16); !s.ok()) return s.error();
    DisplaceRows p{std::move(map), double(h) / 100.0, double(v) / 100.0, wrap};
    Result<TileMap> moved = distort_tiles_by_rows(
        tiles, canvas, [&](const DistortSource& source, int32_t y, float* row) { displace_row(source, p, y, row); });
    if (!moved.ok()) return moved.error();
    return blend_tiles_through_mask(tiles, std::move(moved.value()), selection);
}

ApplyOpResult displace_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                             const OpContext& context) {
    const uint32_t choice = truncated_count(param_or(params, "map", 0.f));
    const float size = std::max(param_or(params, "size", 1.f), 1.f);
    const bool wrap = param_or(params, "edges", 0.f) < 0.5f;
    const float h = param_or(params, "h", 0.f), v = param_or(params, "v", 0.f);
    // Low numbers name the built-in maps, the rest are looked up among the loaded ones. The shared
    // pointer keeps the map alive while its cells are copied.
    if (choice >= kBuiltinDisplacementMaps) {
        const std::shared_ptr<const DisplacementMap> loaded = loaded_displacement_map(choice);
        if (!loaded) return CoreError::message("that displacement map is no longer loaded");
        DisplaceMapView m{int32_t(std::min<uint32_t>(loaded->width, INT32_MAX)),
                          int32_t(std::min<uint32_t>(loaded->height, INT32_MAX)), {},
                          param_or(params, "fit", 0.f) < 0.5f};
        m.cells.reserve(loaded->cells.size());
        // The low byte is the horizontal value, the high byte the vertical: 0x80C0 becomes 192 and
        // 128, a sideways shift only.
        for (uint16_t c : loaded->cells) m.cells.push_back({uint8_t(c & 0xFF), uint8_t(c >> 8)});
        return displace_layer(tiles, selection, context, std::move(m), h, v, wrap);
    }
    const Rect& canvas = context.rect;
    if (canvas.empty()) return tiles;
    // The layer buffer and the map, on top of what displace_layer holds.
    if (Status s = check_working_area(canvas, 20); !s.ok()) return s.error();
    // The generator takes the layer's own pixels as input, so the whole canvas is read, not just
    // the content.
    Result<std::vector<float>> layer = read_tiles_to_buffer(tiles, canvas);
    if (!layer.ok()) return layer.error();
    DisplaceMapView m = builtin_map(layer.value(), canvas.width, canvas.height, int32_t(choice), size);
    // A map cut short by the stop flag has too few cells: never displace by it.
    if (stop_raised()) return CoreError::stopped();
    layer.value() = {};
    return displace_layer(tiles, selection, context, std::move(m), h, v, wrap);
}

}  // namespace orvane
