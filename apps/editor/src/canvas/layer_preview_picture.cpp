#include "canvas/layer_preview_picture.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "base/parallel.h"
#include "canvas/drag_picture.h"
#include "canvas/reduced_layers.h"
#include "canvas/shown_cells.h"
#include "composite/compositor.h"
#include "pixels/dense_buffer.h"
#include "pixels/grid_snap.h"

namespace orvane {
namespace {

// Effects drawn under the layer that follow its coverage alone: with the layer's alpha kept
// they are the same for every value. Any other effect draws over the content or with it.
bool only_beneath_effects(const LayerStyle& style) {
    const Copies& c = style.copies;
    const bool beneath = style.drop_shadow || style.outer_glow || !c.drop_shadow.empty();
    return beneath && !style.hidden && !style.inner_shadow && !style.inner_glow && !style.bevel && !style.color_overlay &&
           !style.gradient_overlay && !style.stroke && !style.satin && !style.pattern_overlay && c.stroke.empty() &&
           c.inner_shadow.empty() && c.color_overlay.empty() && c.gradient_overlay.empty();
}

// Whether the layer and its effects put one over the other onto the backdrop alike drawn
// as a whole or one after the other: Normal at full opacity, nothing else mixing them.
bool blends_plainly(const LayerProps& p) {
    return p.blend_mode == BlendMode::Normal && p.opacity == 1.f && !p.blend_if && !p.blend_interior &&
           p.knockout == kKnockoutNone && p.channels == 7;
}

bool same_mask(const std::optional<LayerMask>& a, const std::optional<LayerMask>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    const TileMap* ta = a->layer ? a->layer->tiles() : nullptr;
    const TileMap* tb = b->layer ? b->layer->tiles() : nullptr;
    if ((ta == nullptr) != (tb == nullptr) || (ta && !ta->shares_all_tiles_with(*tb))) return false;
    return a->default_value == b->default_value && a->density == b->density && a->feather == b->feather &&
           a->enabled == b->enabled;
}

bool same_layers(const LayerChildren& a, const LayerChildren& b, LayerId pixels_left_out);

// Drawn alike: what the compositor reads of a layer of a reduced document (smart objects
// and vector masks never reach it), the pixels of `pixels_left_out` aside. Maps are alike
// when they share every tile: the reduced layers hand out copies of the maps they keep.
bool same_layer(const Layer& a, const Layer& b, LayerId pixels_left_out) {
    if (a.id != b.id || !(a.props == b.props) || a.style != b.style || a.adjustment != b.adjustment ||
        a.fill != b.fill || !same_mask(a.mask, b.mask) || a.is_group() != b.is_group())
        return false;
    if (const LayerChildren* children = a.children()) return same_layers(*children, *b.children(), pixels_left_out);
    return a.id == pixels_left_out || a.tiles()->shares_all_tiles_with(*b.tiles());
}

bool same_layers(const LayerChildren& a, const LayerChildren& b, LayerId pixels_left_out) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](const Layer& x, const Layer& y) {
               return same_layer(x, y, pixels_left_out);
           });
}

bool holds_adjustment(const Layer& layer) {
    if (layer.adjustment && layer.props.visible) return true;
    const LayerChildren* children = layer.children();
    return children && layer.props.visible && std::any_of(children->begin(), children->end(), holds_adjustment);
}

// Whether the two maps' alpha is the same everywhere (a tile one lacks is transparent),
// their tiles compared on the pool.
bool same_alpha(const TileMap& a, const TileMap& b) {
    std::vector<TileCoord> coords = a.sorted_coords();
    for (const auto& [c, tile] : b.tiles())
        if (!a.has_tile(c.tx, c.ty)) coords.push_back(c);
    const std::vector<char> same = parallel_collect(coords.size(), [&](size_t i) -> char {
        const float* x = a.tile(coords[i].tx, coords[i].ty);
        const float* y = b.tile(coords[i].tx, coords[i].ty);
        if (x == y) return 1;
        for (size_t k = 3; k < kColorTileFloats; k += 4)
            if ((x ? x[k] : 0.f) != (y ? y[k] : 0.f)) return 0;
        return 1;
    });
    return std::all_of(same.begin(), same.end(), [](char s) { return s != 0; });
}

// Whether every pixel of the map is either transparent or opaque. Only there do the
// effects drawn beneath the layer, then the layer over them, give its styled picture: where
// it is partly transparent the effects outside its shape and its content mix otherwise.
bool coverage_is_whole(const TileMap& tiles) {
    const std::vector<TileCoord> coords = tiles.sorted_coords();
    const std::vector<char> whole = parallel_collect(coords.size(), [&](size_t i) -> char {
        const float* t = tiles.tile(coords[i].tx, coords[i].ty);
        for (size_t k = 3; k < kColorTileFloats; k += 4)
            if (t[k] != 0.f && t[k] != 1.f) return 0;
        return 1;
    });
    return std::all_of(whole.begin(), whole.end(), [](char w) { return w != 0; });
}

}  // namespace

std::optional<LayerPreviewPicture> LayerPreviewPicture::make(const Document& reduced, LayerId layer, uint8_t level,
                                                             std::array<uint32_t, 2> size) {
    const auto it = std::find_if(reduced.layers.begin(), reduced.layers.end(), [&](const Layer& l) { return l.id == layer; });
    if (it == reduced.layers.end() || !it->tiles() || it->props.clipped || !it->props.visible) return std::nullopt;
    if (std::next(it) != reduced.layers.end() && std::next(it)->props.clipped) return std::nullopt;
    if (std::any_of(reduced.layers.begin(), reduced.layers.end(), layer_tree_uses_knockout)) return std::nullopt;
    const size_t index = size_t(it - reduced.layers.begin());
    LayerPreviewPicture out;
    out.source_ = reduced;
    out.layer_ = layer;
    out.original_ = *it->tiles();
    out.level_ = out.shown_level_ = level;
    out.size_ = size;
    out.snap_above_ = reduced.bit_depth == 8 && std::any_of(std::next(it), reduced.layers.end(), holds_adjustment);
    out.doc_ = reduced;
    out.index_ = flatten_root_layers_below(out.doc_, index);
    if (it->style && only_beneath_effects(*it->style) && blends_plainly(it->props) && coverage_is_whole(*it->tiles())) {
        // The effects alone (the content at no fill) over the layers below, then the layer
        // without its style over them.
        Document beneath = reduced;
        beneath.layers[index].props.fill = 0.f;
        beneath.layers[index].props.name = "beneath";
        out.beneath_index_ = flatten_root_layers_below(beneath, index + 1);
        Layer plain = *it;
        plain.style.reset();
        beneath.layers.insert(beneath.layers.begin() + ptrdiff_t(out.beneath_index_), std::move(plain));
        out.beneath_ = std::move(beneath);
    }
    return out;
}

std::optional<LayerPreviewPicture> LayerPreviewPicture::coarser() const {
    if (level_ >= 4) return std::nullopt;
    LayerPreviewPicture out = *this;
    out.doc_ = reduced_one_level_further(doc_);
    out.original_ = *out.doc_.layers[index_].tiles();
    if (beneath_ && coverage_is_whole(out.original_))
        out.beneath_ = reduced_one_level_further(*beneath_);
    else
        out.beneath_.reset();
    out.level_ = uint8_t(level_ + 1);
    return out;
}

bool LayerPreviewPicture::made_from(const Document& reduced, LayerId layer, uint8_t level) const {
    return layer == layer_ && level == shown_level_ && reduced.width == source_.width && reduced.height == source_.height &&
           reduced.bit_depth == source_.bit_depth && same_layers(reduced.layers, source_.layers, layer);
}

Result<std::shared_ptr<PreviewTexels>> LayerPreviewPicture::picture(const TileMap& before, TileMap after,
                                                                    const std::optional<Rect>& shown,
                                                                    const std::optional<Rect>& pane) const {
    const Rect area = shown_cells_at_level(size_[0], size_[1], level_, shown);
    if (area.empty())
        return texels_of_shown_cells(size_[0], size_[1], shown_level_, shown, [](const Rect&) { return DisplayImage{}; });
    const bool effects_stand = beneath_ && same_alpha(before, after) && same_alpha(before, original_);
    Document frame = effects_stand ? *beneath_ : doc_;
    const size_t index = effects_stand ? beneath_index_ : index_;
    *frame.layers[index].tiles() = std::move(after);
    if (snap_above_) {
        // The layers up to the previewed one flattened over the area and snapped, under the
        // layers above.
        Document lower = frame;
        lower.layers.resize(index + 1);
        DenseBuffer under = composite_visible_layers(lower, area);
        snap_buffer_to_8bit_grid(under);
        Layer flat = frame.new_raster_layer("under");
        flat.content = TileMap::from_pixel_rows(under.rect, under.pixels);  // on the pool
        frame.layers.erase(frame.layers.begin(), frame.layers.begin() + ptrdiff_t(index + 1));
        frame.layers.insert(frame.layers.begin(), std::move(flat));
    }
    const DenseBuffer composite = composite_visible_layers(frame, area);
    Result<std::shared_ptr<PreviewTexels>> texels =
        texels_cut_from_composite(size_[0], size_[1], shown_level_, shown, composite, uint8_t(level_ - shown_level_));
    if (texels.ok() && pane && !pane->empty()) texels.value()->pane = pane_part(frame, composite, *pane);
    return texels;
}

}  // namespace orvane
