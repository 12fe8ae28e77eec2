#include "layers/combine_shapes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/parallel.h"
#include "layers/layer_tree_commands.h"
#include "model/undo_steps.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"

namespace orvane {
namespace {

enum class ShapeOp { Unite, Subtract, Intersect, Exclude };

ShapeOp op_of(std::string_view keyword) {
    if (keyword == "subtract") return ShapeOp::Subtract;
    if (keyword == "intersect") return ShapeOp::Intersect;
    if (keyword == "exclude") return ShapeOp::Exclude;
    return ShapeOp::Unite;
}

const char* label_of(ShapeOp op) {
    switch (op) {
        case ShapeOp::Subtract: return "Subtract Front Shape";
        case ShapeOp::Intersect: return "Intersect Shape Areas";
        case ShapeOp::Exclude: return "Exclude Overlapping Shapes";
        case ShapeOp::Unite: break;
    }
    return "Unite Shapes";
}

float combined(ShapeOp op, float j, float n) {
    switch (op) {
        case ShapeOp::Subtract: return j * (1.f - n);
        case ShapeOp::Intersect: return j * n;
        case ShapeOp::Exclude: return j + n - 2.f * j * n;
        case ShapeOp::Unite: break;
    }
    return j + n - j * n;
}

Rect united(const std::optional<Rect>& a, const Rect& b) {
    if (!a || a->empty()) return b;
    const int64_t x0 = std::min(a->x, b.x), y0 = std::min(a->y, b.y);
    const int64_t x1 = std::max<int64_t>(a->right(), b.right()), y1 = std::max<int64_t>(a->bottom(), b.bottom());
    return Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

// The combined pixels of one tile inside `area`; null when none has coverage.
ColorTileRef combine_tile(const std::vector<const TileMap*>& maps, ShapeOp op, const Rect& area, int32_t tx,
                          int32_t ty) {
    std::vector<const float*> tiles;
    for (const TileMap* map : maps) tiles.push_back(map->tile(tx, ty));
    const int32_t x0 = std::max(area.x, tx * kTileSize), x1 = std::min<int32_t>(area.right(), (tx + 1) * kTileSize);
    const int32_t y0 = std::max(area.y, ty * kTileSize), y1 = std::min<int32_t>(area.bottom(), (ty + 1) * kTileSize);
    constexpr float kClear[4] = {0.f, 0.f, 0.f, 0.f};
    ColorTileRef out;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const size_t at = (size_t(in_tile(y)) * kTileSize + size_t(in_tile(x))) * 4;
            const float* base = tiles[0] ? tiles[0] + at : kClear;
            float j = base[3];
            const float* colour = base;
            float colour_alpha = base[3];
            for (size_t k = 1; k < tiles.size(); ++k) {
                const float* front = tiles[k] ? tiles[k] + at : kClear;
                const float n = front[3];
                if (n > 0.f && (op != ShapeOp::Subtract || !(colour_alpha > 0.f))) {
                    colour = front;
                    colour_alpha = n;
                }
                j = combined(op, j, n);
            }
            if (!(j > 0.f)) continue;
            if (!out) out = make_zero_tile<kColorTileFloats>();
            float* dst = out->floats() + at;
            dst[0] = colour[0];
            dst[1] = colour[1];
            dst[2] = colour[2];
            dst[3] = std::min(j, 1.f);
        }
    return out;
}

}  // namespace

Status combine_shapes(EditSession& session, std::string_view keyword) {
    const Document& doc = session.document;
    const std::vector<LayerId> targets = session.target_layer_ids();
    const std::vector<LayerId> layers =
        collect_selected_pixel_layers(tree_walk(doc), std::unordered_set<LayerId>(targets.begin(), targets.end()));
    if (layers.size() < 2) return CoreError::message("select two or more shape layers");
    std::vector<TileMap> maps;
    std::optional<Rect> area;
    for (LayerId id : layers) {
        Result<const TileMap*> tiles = doc.layer_tiles(id);
        if (!tiles) return tiles.error();
        maps.push_back(**tiles);
        if (const std::optional<Rect> bounds = maps.back().alpha_bounds()) area = united(area, *bounds);
    }
    if (!area || area->empty()) return CoreError::message("the layers are empty");

    const ShapeOp op = op_of(keyword);
    std::vector<const TileMap*> refs;
    for (const TileMap& map : maps) refs.push_back(&map);
    const int32_t tx0 = tile_of(area->x), tx1 = tile_of(area->right() - 1);
    const int32_t ty0 = tile_of(area->y), ty1 = tile_of(area->bottom() - 1);
    const size_t columns = size_t(tx1 - tx0 + 1);
    const size_t count = columns * size_t(ty1 - ty0 + 1);
    std::vector<ColorTileRef> made = parallel_collect(count, [&](size_t i) {
        return combine_tile(refs, op, *area, tx0 + int32_t(i % columns), ty0 + int32_t(i / columns));
    });
    TileMap result;
    for (size_t i = 0; i < count; ++i)
        if (made[i]) result.put_tile(tx0 + int32_t(i % columns), ty0 + int32_t(i / columns), std::move(made[i]));

    const std::string label = label_of(op);
    std::vector<UndoCommandPtr> steps;
    steps.push_back(std::make_unique<ReplaceLayerTiles>(layers.front(), std::move(result), label));
    for (size_t k = 1; k < layers.size(); ++k) steps.push_back(std::make_unique<RemoveLayer>(layers[k]));
    ORVANE_TRY(session.execute(std::make_unique<CompoundStep>(label, std::move(steps))));
    session.active_layer = layers.front();
    session.selected_layers.clear();
    return {};
}

}  // namespace orvane
