/*
 * Prepares a reduced document once for a drag, then composites a picture of it for each place.
 * Preparation draws the dragged layer into plain tiles and flattens what lies below it. Each
 * picture starts from those untouched tiles and a copy of the prepared document, so places don't
 * build on one another. A coarser version can be derived from the same prepared layers when less
 * work per picture is wanted.
 */
#include "canvas/drag_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/display_textures.h"
#include "canvas/reduced_layers.h"
#include "canvas/shown_cells.h"
#include "composite/compositor.h"
#include "pixels/dense_buffer.h"
#include "pixels/level_reduce.h"
#include "pixels/mesh_warp.h"

namespace orvane {

namespace {

// A document offset in the level's pixels, to the nearest.
int32_t at_level(int32_t v, uint8_t level) { return int32_t(std::lround(double(v) / double(1 << level))); }

}  // namespace

bool same_drag_place(const DragPlace& a, const DragPlace& b) {
    if (a.dx != b.dx || a.dy != b.dy || a.quad.has_value() != b.quad.has_value()) return false;
    if (!a.quad) return true;
    // A NaN coordinate equals nothing, itself included, so a quad holding one counts as a new
    // place each time.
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
    out.level_ = out.shown_level_ = level;
    out.size_ = size;
    const Rect whole{0, 0, int32_t(reduced.width), int32_t(reduced.height)};
    // The layer with its style, mask and opacities drawn once at the level, then moved or
    // warped as one plain layer for each place: its effects are not made again per frame
    // (a shadow moves and turns with it, as a stand-in may), in its blend mode.
    Document alone;
    // With the layer alone in a document of the same size, the composite holds its own pixels and
    // effects without any neighbours.
    alone.width = reduced.width;
    alone.height = reduced.height;
    alone.bit_depth = reduced.bit_depth;
    alone.layers.push_back(*it);
    Layer plain = reduced.new_raster_layer(it->props.name);
    plain.props.blend_mode = it->props.blend_mode;
    plain.content = dense_buffer_to_tiles(composite_visible_layers(alone, whole));
    // Kept apart from the document's layer, as the unmoved source that every later place is
    // shifted or warped from.
    out.tiles_ = *plain.tiles();
    *it = std::move(plain);
    // Sizes round up and stay at least 1, so a thin box never vanishes: at level 2 the step is 4,
    // and a width of 10 becomes 3.
    const int32_t step = 1 << level;
    out.box_ = Rect{box.x / step, box.y / step, std::max(1, (box.width + step - 1) / step),
                    std::max(1, (box.height + step - 1) / step)};
    // What lies below the layer does not change while it is dragged.
    out.index_ = flatten_root_layers_below(reduced, index);
    // The document is moved only now, since the flattening above edits it in place and settles the
    // layer's index.
    out.doc_ = std::move(reduced);
    return out;
}

size_t flatten_root_layers_below(Document& doc, size_t index) {
    if (index == 0) return 0;
    // The layer at `index` and those above are set aside first, so that the composite below sees
    // only what lies under them. With index 3 of 5 layers, three are merged and the result has
    // three layers, the dragged one at 1.
    LayerChildren kept(std::make_move_iterator(doc.layers.begin() + ptrdiff_t(index)),
                       std::make_move_iterator(doc.layers.end()));
    doc.layers.resize(index);
    Layer below = doc.new_raster_layer("below");
    below.content = dense_buffer_to_tiles(composite_visible_layers(doc, Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}));
    kept.insert(kept.begin(), std::move(below));
    doc.layers = std::move(kept);
    return 1;
}

std::optional<DragPicture> DragPicture::coarser() const {
    if (level_ >= 4) return std::nullopt;
    DragPicture out;
    out.doc_ = reduced_one_level_further(doc_);
    out.index_ = index_;
    // The prepared document still has the layer at its starting place, because pictures are made
    // on copies, so its reduced tiles can serve as the new source.
    out.tiles_ = *out.doc_.layers[index_].tiles();
    out.box_ = Rect{box_.x / 2, box_.y / 2, std::max(1, (box_.width + 1) / 2), std::max(1, (box_.height + 1) / 2)};
    out.level_ = uint8_t(level_ + 1);
    // The shown level stays as it was while the working level grows, and the gap between them
    // tells the texels how far to enlarge the composite.
    out.shown_level_ = shown_level_;
    out.size_ = size_;
    return out;
}

Result<TileMap> DragPicture::placed(const DragPlace& place) const {
    // A move lands on whole pixels of the level: an offset of 5 at level 1 is 2.5 and rounds to 3.
    if (!place.quad) return tiles_.shifted(at_level(place.dx, level_), at_level(place.dy, level_));
    const float s = 1.f / float(1 << level_);
    QuadPoints quad = *place.quad;
    // The corners are scaled to the level without rounding, to match box_, which is in the same
    // pixels.
    for (MeshPoint& p : quad) p = MeshPoint{p.x * s, p.y * s};
    return tiles_.warped_by_quad(box_, quad);
}

Result<std::shared_ptr<PreviewTexels>> DragPicture::picture(const DragPlace& place) const {
    Result<TileMap> tiles = placed(place);
    if (!tiles.ok()) return tiles.error();
    // The copy takes the placed tiles, leaving doc_ ready for the next place.
    Document frame = doc_;
    *frame.layers[index_].tiles() = std::move(tiles).value();
    const DenseBuffer composite =
        composite_visible_layers(frame, Rect{0, 0, int32_t(frame.width), int32_t(frame.height)});
    // The canvas's cells, each its part of the level's composite.
    return texels_cut_from_composite(size_[0], size_[1], shown_level_, std::nullopt, composite,
                                     uint8_t(level_ - shown_level_));
}

}  // namespace orvane
