/*
 * Turns a smart object's contents into pixels of the host document in three stages: combine,
 * place, cut. stack_contents yields one tile map in contents coordinates, either by flattening or
 * by merging the visible pixel layers tile by tile in parallel. render_smart_object then moves
 * that map by whole pixels when whole_pixel_origin finds the quad to be an unscaled upright
 * rectangle, and otherwise hands it to the warp service if there is one. The smart object is only
 * read, so the result is a new map.
 */
#include "layers/smart_object_render.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "base/parallel.h"
#include "composite/flatten_documents.h"
#include "model/core_services.h"

namespace orvane {
namespace {

// The contents' visible pixel layers, in tree order.
std::vector<const TileMap*> visible_pixel_layers(const Document& contents) {
    // The pointers borrow tiles from `contents`, which must outlive the returned list.
    std::vector<const TileMap*> maps;
    for (const LayerAtDepth& entry : contents.collect_layers()) {
        const Layer& layer = *entry.layer;
        if (layer.props.visible && layer.tiles() && !layer.adjustment && !layer.fill) maps.push_back(layer.tiles());
    }
    return maps;
}

// `values` must not be empty: the mean divides by its size and the other modes read an element.
// The median sorts the caller's list in place.
float combine(uint8_t mode, std::vector<float>& values) {
    const size_t n = values.size();
    switch (mode) {
        case 1: {
            double sum = 0.0;  // in layer order: the same on every run
            for (float v : values) sum += double(v);
            return float(sum / double(n));
        }
        case 2: {
            std::sort(values.begin(), values.end());
            if (n % 2 == 1) return values[n / 2];
            // For 0.2, 0.4, 0.6 and 0.8, n is 4, so elements 1 and 2 are averaged to 0.5.
            return float((double(values[n / 2 - 1]) + double(values[n / 2])) * 0.5);
        }
        case 3: return *std::max_element(values.begin(), values.end());
        default: return *std::min_element(values.begin(), values.end());
    }
}

// One tile of the stack: nullptr when no pixel has a contributing layer.
ColorTileRef stack_tile(const std::vector<const TileMap*>& maps, uint8_t mode, TileCoord c, const Rect& canvas) {
    std::vector<const float*> sources;
    for (const TileMap* map : maps)
        if (const float* t = map->tile(c.tx, c.ty)) sources.push_back(t);
    if (sources.empty()) return nullptr;
    ColorTileRef out = make_zero_tile<kColorTileFloats>();
    bool any = false;
    std::vector<float> values[3];
    for (auto& v : values) v.reserve(sources.size());
    for (int32_t py = 0; py < kTileSize; ++py) {
        const int64_t y = int64_t(c.ty) * kTileSize + py;
        if (y < canvas.y || y >= canvas.bottom()) continue;
        for (int32_t px = 0; px < kTileSize; ++px) {
            const int64_t x = int64_t(c.tx) * kTileSize + px;
            if (x < canvas.x || x >= canvas.right()) continue;
            const size_t at = (size_t(py) * kTileSize + size_t(px)) * 4;
            float alpha = 0.f;
            for (auto& v : values) v.clear();
            for (const float* t : sources) {
                // Written as a negated comparison so that a NaN alpha is skipped along with zero
                // and negative ones.
                if (!(t[at + 3] > 0.f)) continue;
                for (int k = 0; k < 3; ++k) values[k].push_back(t[at + k]);
                alpha = std::max(alpha, t[at + 3]);
            }
            // The three lists are filled together, so testing the first one covers them all.
            if (values[0].empty()) continue;
            float* d = out->floats() + at;
            for (int k = 0; k < 3; ++k) d[k] = combine(mode, values[k]);
            d[3] = alpha;
            any = true;
        }
    }
    return any ? out : nullptr;
}

}  // namespace

std::optional<std::pair<int32_t, int32_t>> whole_pixel_origin(const Quad& q, float w, float h) {
    const auto near = [](float a, float b) { return std::fabs(double(a) - double(b)) <= 0.001; };
    if (!std::isfinite(q[0].x) || !std::isfinite(q[0].y)) return std::nullopt;
    const double X = std::round(double(q[0].x)), Y = std::round(double(q[0].y));
    // A corner at 10.0004 counts as 10, while 10.4 is no whole-pixel place.
    if (std::fabs(q[0].x - X) > 0.001 || std::fabs(q[0].y - Y) > 0.001) return std::nullopt;
    // The corners run top-left, top-right, bottom-right, bottom-left, and the last three are
    // measured from the first as it stands, not from its rounded value.
    if (!near(q[1].x, q[0].x + w) || !near(q[1].y, q[0].y) || !near(q[2].x, q[0].x + w) ||
        !near(q[2].y, q[0].y + h) || !near(q[3].x, q[0].x) || !near(q[3].y, q[0].y + h))
        return std::nullopt;
    // Clamped before the cast, because converting a double outside the int32_t range is undefined.
    const auto clamp32 = [](double v) {
        return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
    };
    return std::pair{clamp32(X), clamp32(Y)};
}

TileMap stack_contents(const Document& contents, uint8_t stack_mode) {
    if (stack_mode == 0) return flatten_document_to_tile_map(contents);
    const std::vector<const TileMap*> maps = visible_pixel_layers(contents);
    std::vector<TileCoord> coords;
    for (const TileMap* map : maps)
        for (const TileCoord c : map->sorted_coords()) coords.push_back(c);
    // Layers often share tile positions; std::unique drops only adjacent repeats, so the sort has
    // to come first.
    std::sort(coords.begin(), coords.end());
    coords.erase(std::unique(coords.begin(), coords.end()), coords.end());
    const Rect canvas{0, 0, int32_t(contents.width), int32_t(contents.height)};
    const uint8_t mode = std::min(stack_mode, kMaxStackMode);
    // Each task builds its own tile, and tiles[i] belongs to coords[i]. The shared map is filled
    // afterwards on this thread, without the null tiles.
    std::vector<ColorTileRef> tiles =
        parallel_collect(coords.size(), [&](size_t i) { return stack_tile(maps, mode, coords[i], canvas); });
    TileMap out;
    for (size_t i = 0; i < coords.size(); ++i)
        if (tiles[i]) out.put_tile(coords[i].tx, coords[i].ty, std::move(tiles[i]));
    return out;
}

TileMap render_smart_object(const SmartObject& smart, const Rect& rect) {
    const Document& contents = smart.document;
    const TileMap flat = stack_contents(contents, smart.stack_mode);
    const float w = float(contents.width), h = float(contents.height);
    TileMap placed;
    if (const auto origin = whole_pixel_origin(smart.quad, w, h)) {
        placed = flat.shifted(origin->first, origin->second);
    } else if (const LayerServices& services = core_services().layers; services.warp_tiles_by_quad) {
        placed = services.warp_tiles_by_quad(flat, Rect{0, 0, int32_t(contents.width), int32_t(contents.height)}, smart.quad);
    } else {
        // Without the warp service the contents keep their size at the rounded corner.
        const auto rounded = [](float v) { return std::isfinite(v) ? int32_t(std::clamp(std::round(double(v)), -2147483648.0, 2147483647.0)) : 0; };
        // Only the first corner counts here, so scale and rotation are ignored; a coordinate that
        // is not finite becomes 0.
        placed = flat.shifted(rounded(smart.quad[0].x), rounded(smart.quad[0].y));
    }
    return placed.copy_rect(rect);
}

}  // namespace orvane
