#pragma once
// The whole content of one open image: size and depth, the layer tree, the side
// layers and quick-mask layer beside it, and the document-wide records; with the
// queries that find a layer anywhere in it and the edits of the tree.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/canvas_moves.h"
#include "model/canvas_placement.h"
#include "model/layer.h"
#include "model/layer_comp.h"
#include "base/layer_id.h"
#include "base/rect.h"
#include "base/result.h"
#include "pixels/tile_map.h"
#include "model/vec_path.h"

namespace orvane {

class SetLayerProps;

struct Guide {
    bool vertical = false;
    float pos = 0.f;  // document pixels
    friend bool operator==(const Guide&, const Guide&) = default;
};

struct AlphaChannel {
    std::string name;
    MaskTiles mask;
};

// A smart object's hidden "Filter Mask" layer with the id of the layer that owns it.
struct SideLayer {
    LayerId owner;
    Layer layer;
};

// One entry of the pre-order listing of the tree: the layer and its group depth.
struct LayerAtDepth {
    const Layer* layer = nullptr;
    size_t depth = 0;
};

class Document {
public:
    std::string name;
    LayerChildren layers;  // the root list, index 0 = bottom-most
    std::vector<Guide> guides;
    std::vector<AlphaChannel> channels;
    std::vector<VecPath> paths;
    std::vector<LayerComp> comps;
    std::vector<SideLayer> side_layers;  // not part of the tree, not saved
    std::optional<std::vector<uint8_t>> exif;
    std::optional<MaskTiles> selection;  // none = nothing selected
    std::map<std::string, std::string> info;
    std::optional<Layer> quick_mask;  // "Quick Mask" while quick-mask mode is on
    uint64_t next_id = 1;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bit_depth = 8;
    // Where the session's opened picture lies on this canvas (not saved).
    CanvasPlacement placement;
    // Where the changes of the canvas's geometry put its pixels, for a window's picture
    // kept over them (not saved).
    CanvasMoves canvas_moves;

    // Hands out the counter's value and advances it; the counter never goes back.
    LayerId take_next_id() { return LayerId{next_id++}; }

    // New layers with the next id, not yet inserted: an empty group (Pass Through) and
    // an empty raster layer (Normal).
    Layer new_group_layer(std::string layer_name);
    Layer new_raster_layer(std::string layer_name);

    // Finding layers, always in this order: the quick-mask layer, the side layers (the
    // layer itself, not its mask), then the tree (mask layers included).
    const Layer* find_layer(LayerId id) const;
    Layer* find_layer_mut(LayerId id);
    // A raster layer's pixels (mask, side and quick-mask layers included). LayerNotFound
    // for an unknown id, IsGroup for a group.
    Result<const TileMap*> layer_tiles(LayerId id) const;
    Result<TileMap*> layer_tiles_mut(LayerId id);
    // The tree place of a tree layer; mask, side and quick-mask layers have none.
    std::optional<LayerPlace> locate_layer(LayerId id) const;
    // The layer whose mask layer has this id.
    std::optional<LayerId> find_mask_owner(LayerId mask_id) const;
    // The owner stored with the side layer of this id.
    std::optional<LayerId> side_layer_owner(LayerId id) const;
    // True only for a raster layer named exactly "Background" at root index 0.
    bool is_background_layer(LayerId id) const;

    // The tree in pre-order: root layers from index 0, each followed by its children;
    // mask, side and quick-mask layers are not visited.
    std::vector<LayerAtDepth> collect_layers() const;
    size_t layer_count() const;
    // (layer id, mask layer id) for every visited layer with a mask.
    std::vector<std::pair<LayerId, LayerId>> mask_id_pairs() const;
    // Forgets the feathered coverage of every visited layer's mask.
    void clear_mask_caches() const;

    // Moves the layer into the tree at `place` (an index past the end appends). Fails,
    // changing nothing, on a duplicate id anywhere in the document, an unknown parent
    // or a parent that is not a group.
    Status insert_layer(const LayerPlace& place, Layer layer);
    // Takes a tree layer out (not a mask, side or quick-mask layer).
    Result<RemovedLayer> remove_layer(LayerId id);

    // The bounds of the layer's visible pixels (a group: the union of its children's);
    // none when not found or empty. Masks do not count.
    std::optional<Rect> layer_bounds(LayerId id) const;

    // A deep copy: layers, side layers, quick mask and selection share tiles with this
    // document until written; ids, counter, size and depth are equal.
    Document clone() const { return *this; }

    // Whether any layer of the document (tree with masks, side layers, quick mask)
    // already uses the id.
    bool id_in_use(LayerId id) const;
};

// The ids, in the given order, that still name a layer of the document.
std::vector<LayerId> collect_found_layers(const Document& doc, const std::vector<LayerId>& ids);

// The layers a multi-layer command acts on: the selected ids still found, plus the
// active layer (a mask layer standing for its owner, a side layer for its owner) when
// not already listed; sorted stably by tree pre-order, ids outside the tree last.
std::vector<LayerId> target_layer_ids(const Document& doc, const std::vector<LayerId>& selected,
                                      std::optional<LayerId> active);

// The step that gives the layer `id` its current properties with `link` replaced,
// named `label`; null when no layer has the id (found as by Document::find_layer).
// The linking command builds one per target layer.
std::unique_ptr<SetLayerProps> capture_layer_props_step(const Document& doc, uint32_t link, const std::string& label,
                                                        LayerId id);

// The first id of the document that occurs twice (tree with masks, side layers and
// quick mask), for checking a document a reader built.
std::optional<LayerId> find_duplicate_layer_id(const Document& doc);

}  // namespace orvane
