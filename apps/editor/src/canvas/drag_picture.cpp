#include "canvas/drag_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/display_textures.h"
#include "canvas/texture_chunk.h"
#include "composite/compositor.h"
#include "pixels/dense_buffer.h"
#include "pixels/level_reduce.h"
#include "pixels/mesh_warp.h"

namespace orvane {

namespace {

// A document offset in the level's pixels, to the nearest.
int32_t at_level(int32_t v, uint8_t level) { return int32_t(std::lround(double(v) / double(1 << level))); }

// The rectangle's part of a composite of the whole level, as a buffer of its own.
DenseBuffer cut(const DenseBuffer& whole, const Rect& r) {
    DenseBuffer out = uninitialised_buffer(r);
    for (int32_t y = 0; y < r.height; ++y) {
        const std::span<const Rgba> from = whole.row(r.y - whole.rect.y + y);
        std::copy_n(from.begin() + (r.x - whole.rect.x), size_t(r.width), out.row(y).begin());
    }
    return out;
}

}  // namespace

bool same_drag_place(const DragPlace& a, const DragPlace& b) {
    if (a.dx != b.dx || a.dy != b.dy || a.quad.has_value() != b.quad.has_value()) return false;
    if (!a.quad) return true;
    for (size_t i = 0; i < 4; ++i)
        if (!((*a.quad)[i].x == (*b.quad)[i].x) || !((*a.quad)[i].y == (*b.quad)[i].y)) return false;
    return true;
}

std::optional<DragPicture> DragPicture::make(Document reduced, LayerId layer, const Rect& box, uint8_t level,
                                             std::array<uint32_t, 2> size) {
    if (level == 0 || reduced.width == 0 || reduced.height == 0) return std::nullopt;
    const auto it = std::find_if(reduced.layers.begin(), reduced.layers.end(), [&](const Layer& l) { return l.id == layer; });
    if (it == reduced.layers.end() || !it->tiles() || it->props.clipped || !it->props.visible) return std::nullopt;
    if (std::any_of(reduced.layers.begin(), reduced.layers.end(), layer_tree_uses_knockout)) return std::nullopt;
    const size_t index = size_t(it - reduced.layers.begin());
    DragPicture out;
    out.level_ = level;
    out.size_ = size;
    out.tiles_ = *it->tiles();
    const int32_t step = 1 << level;
    out.box_ = Rect{box.x / step, box.y / step, std::max(1, (box.width + step - 1) / step),
                    std::max(1, (box.height + step - 1) / step)};
    const Rect whole{0, 0, int32_t(reduced.width), int32_t(reduced.height)};
    // What lies below the layer does not change while it is dragged: composited once, it
    // stands as one plain layer under it.
    LayerChildren kept(std::make_move_iterator(reduced.layers.begin() + ptrdiff_t(index)),
                       std::make_move_iterator(reduced.layers.end()));
    reduced.layers.resize(index);
    if (index > 0) {
        Layer below = reduced.new_raster_layer("below the drag");
        below.content = dense_buffer_to_tiles(composite_visible_layers(reduced, whole));
        kept.insert(kept.begin(), std::move(below));
        out.index_ = 1;
    }
    reduced.layers = std::move(kept);
    out.doc_ = std::move(reduced);
    return out;
}

Result<TileMap> DragPicture::placed(const DragPlace& place) const {
    if (!place.quad) return tiles_.shifted(at_level(place.dx, level_), at_level(place.dy, level_));
    const float s = 1.f / float(1 << level_);
    QuadPoints quad = *place.quad;
    for (MeshPoint& p : quad) p = MeshPoint{p.x * s, p.y * s};
    return tiles_.warped_by_quad(box_, quad);
}

Result<std::shared_ptr<PreviewTexels>> DragPicture::picture(const DragPlace& place) const {
    Result<TileMap> tiles = placed(place);
    if (!tiles.ok()) return tiles.error();
    Document frame = doc_;
    *frame.layers[index_].tiles() = std::move(tiles).value();
    const DenseBuffer composite =
        composite_visible_layers(frame, Rect{0, 0, int32_t(frame.width), int32_t(frame.height)});
    // The canvas's cells, each its part of the level's composite.
    auto out = std::make_shared<PreviewTexels>();
    out->level = level_;
    out->size = size_;
    for (int32_t y = 0; y < int32_t(size_[1]); y += kTextureCellSize)
        for (int32_t x = 0; x < int32_t(size_[0]); x += kTextureCellSize) {
            const Rect cell{x, y, std::min(kTextureCellSize, int32_t(size_[0]) - x),
                            std::min(kTextureCellSize, int32_t(size_[1]) - y)};
            const Rect part{x >> level_, y >> level_, int32_t(size_at_level(uint32_t(cell.width), level_)),
                            int32_t(size_at_level(uint32_t(cell.height), level_))};
            out->cells.push_back(cell);
            out->images.push_back(display_texels_of(cut(composite, part), part.width, part.height, 0));
        }
    return out;
}

}  // namespace orvane
