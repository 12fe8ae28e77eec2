#include "canvas/reduced_layers.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "base/parallel.h"
#include "canvas/style_at_level.h"
#include "composite/compositor.h"
#include "ops/op_table.h"
#include "pixels/level_reduce.h"

namespace orvane {
namespace {

bool layer_reduces(const Layer& layer) {
    if (layer.smart || layer.vector_mask) return false;
    if (layer.adjustment && !op_is_pointwise(layer.adjustment->op)) return false;
    if (layer.mask && (!layer.mask->layer || !layer.mask->layer->tiles())) return false;
    if (const LayerChildren* children = layer.children())
        return std::all_of(children->begin(), children->end(), layer_reduces);
    return true;
}

// Every pixel map of the tree (layers and mask layers) in one order, to be swapped for
// its reduction.
template <class Children, class Map>
void collect_maps(Children& layers, std::vector<Map*>& maps) {
    for (auto& layer : layers) {
        if (Map* tiles = layer.tiles()) maps.push_back(tiles);
        if (layer.mask) maps.push_back(layer.mask->layer->tiles());
        if (auto* children = layer.children()) collect_maps(*children, maps);
    }
}

// Styles and feather radii in the level's pixels; masks with a coverage cache of their own,
// so the reduced coverage never stands in the full-size document's.
void scale_lengths(LayerChildren& layers, uint8_t level) {
    for (Layer& layer : layers) {
        if (layer.style) layer.style = style_at_level(*layer.style, level);
        if (layer.mask) {
            layer.mask->feather /= float(1u << level);
            layer.mask->cache = std::make_shared<MaskCoverageCache>();
        }
        if (LayerChildren* children = layer.children()) scale_lengths(*children, level);
    }
}

}  // namespace

bool document_reduces_to_levels(const Document& doc) {
    return !doc.quick_mask && std::all_of(doc.layers.begin(), doc.layers.end(), layer_reduces);
}

std::optional<Document> ReducedLayers::document_at(const Document& doc, uint8_t level) {
    last_reduced_ = 0;
    if (level == 0 || doc.width == 0 || doc.height == 0 || !document_reduces_to_levels(doc)) return std::nullopt;
    if (level_ != level || size_ != std::array<uint32_t, 2>{doc.width, doc.height}) by_revision_.clear();
    level_ = level;
    size_ = {doc.width, doc.height};

    // The revisions are asked of the document's own maps, so that a map without one yet
    // keeps the one it gets here in the next frames too.
    std::vector<const TileMap*> sources;
    collect_maps(doc.layers, sources);
    std::vector<uint64_t> revisions(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) revisions[i] = sources[i]->revision();

    Document out;
    out.name = doc.name;
    out.layers = doc.layers;  // tiles shared until swapped below
    out.info = doc.info;
    out.bit_depth = doc.bit_depth;
    out.width = size_at_level(doc.width, level);
    out.height = size_at_level(doc.height, level);
    std::vector<TileMap*> maps;
    collect_maps(out.layers, maps);

    // The maps not reduced yet, each once however many layers share it.
    std::vector<size_t> missing;
    std::unordered_map<uint64_t, TileMap> kept;
    for (size_t i = 0; i < maps.size(); ++i) {
        if (kept.count(revisions[i])) continue;
        if (auto it = by_revision_.find(revisions[i]); it != by_revision_.end()) {
            kept.emplace(revisions[i], std::move(it->second));
            by_revision_.erase(it);
        } else if (std::none_of(missing.begin(), missing.end(), [&](size_t m) { return revisions[m] == revisions[i]; })) {
            missing.push_back(i);
        }
    }
    std::vector<TileMap> reduced = parallel_collect(missing.size(), [&](size_t k) {
        return reduce_tiles_to_level(*maps[missing[k]], doc.width, doc.height, level);
    });
    for (size_t k = 0; k < missing.size(); ++k) kept.emplace(revisions[missing[k]], std::move(reduced[k]));
    last_reduced_ = missing.size();
    for (size_t i = 0; i < maps.size(); ++i) *maps[i] = kept.at(revisions[i]);
    by_revision_ = std::move(kept);  // what the document no longer holds is dropped
    scale_lengths(out.layers, level);
    return out;
}

DisplayImage reduced_texels_of_rect(const Document& reduced, const Rect& rect, uint8_t level) {
    const int32_t step = 1 << level;
    const Rect at_level{rect.x / step, rect.y / step, (rect.width + step - 1) / step, (rect.height + step - 1) / step};
    const DenseBuffer composite = composite_visible_layers(reduced, at_level);
    return display_texels_of(composite, at_level.width, at_level.height, 0);
}

}  // namespace orvane
