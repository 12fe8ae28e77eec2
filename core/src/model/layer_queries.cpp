// The document's layer queries: finding a layer by id anywhere in the document, the
// pre-order listings of the tree, bounds and command targets.
#include <algorithm>
#include <unordered_map>

#include "model/document.h"
#include "model/undo_steps_layers.h"

namespace orvane {

namespace {

// Searches the quick mask first, then the side layers, then the tree, and returns the first match,
// so a tree layer sharing an id with the quick mask would be hidden by it. The tree walk also
// looks at mask layers, so their ids resolve too.
template <class D, class L>
L* find_anywhere(D& doc, LayerId id) {
    if (doc.quick_mask && doc.quick_mask->id == id) return &*doc.quick_mask;
    for (auto& side : doc.side_layers) {
        if (side.layer.id == id) return &side.layer;
    }
    // The branch is picked at compile time: with a const document the mutable walk would not
    // accept `doc.layers`, so a plain `if` would not compile.
    if constexpr (std::is_const_v<D>) {
        return find_layer_in_tree(doc.layers, id);
    } else {
        return find_layer_in_tree_mut(doc.layers, id);
    }
}

// Calls f for a layer before its children, from index 0 (the bottom) upwards. Mask layers are not
// visited. f is passed by reference all the way down, so counters and flags it holds carry across
// the whole recursion.
template <class F>
void visit_pre_order(const LayerChildren& list, size_t depth, F& f) {
    for (const Layer& layer : list) {
        f(layer, depth);
        if (const LayerChildren* kids = layer.children()) visit_pre_order(*kids, depth + 1, f);
    }
}

template <class F>
void visit_pre_order(const Document& doc, F&& f) {
    visit_pre_order(doc.layers, 0, f);
}

// Works on edges, not sizes, in 64 bits so that x plus width cannot overflow before the
// subtraction. Example: x -2 width 4 and x 10 width 5 give left -2, right 15 and so width 17.
Rect union_rect(const Rect& a, const Rect& b) {
    const int64_t left = std::min<int64_t>(a.x, b.x);
    const int64_t top = std::min<int64_t>(a.y, b.y);
    const int64_t right = std::max(a.right(), b.right());
    const int64_t bottom = std::max(a.bottom(), b.bottom());
    return Rect{int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

bool zero_area(const Rect& r) { return r.width == 0 || r.height == 0; }

// A raster layer answers with its alpha bounds; a group joins those of its children, nested groups
// included. None comes back for a group only when no child has bounds.
std::optional<Rect> bounds_of(const Layer& layer) {
    if (const TileMap* map = layer.tiles()) return map->alpha_bounds();
    std::optional<Rect> running;
    for (const Layer& child : *layer.children()) {
        const std::optional<Rect> b = bounds_of(child);
        if (!b) continue;
        // A zero-area rectangle is replaced, not joined, since its position would otherwise
        // stretch the union towards a spot without pixels. For the same reason a zero-area child
        // adds nothing once a real rectangle is held.
        if (!running || zero_area(*running)) {
            running = *b;
        } else if (!zero_area(*b)) {
            running = union_rect(*running, *b);
        }
    }
    return running;
}

}  // namespace

const Layer* Document::find_layer(LayerId id) const { return find_anywhere<const Document, const Layer>(*this, id); }

Layer* Document::find_layer_mut(LayerId id) { return find_anywhere<Document, Layer>(*this, id); }

// Tells an unknown id from a group by separate errors, so on success the pointer is never null. It
// points into the layer, which keeps ownership.
Result<const TileMap*> Document::layer_tiles(LayerId id) const {
    const Layer* layer = find_layer(id);
    if (!layer) return CoreError::layer_not_found(id);
    if (layer->is_group()) return CoreError::is_group(id);
    return layer->tiles();
}

Result<TileMap*> Document::layer_tiles_mut(LayerId id) {
    Layer* layer = find_layer_mut(id);
    if (!layer) return CoreError::layer_not_found(id);
    if (layer->is_group()) return CoreError::is_group(id);
    return layer->tiles();
}

// Looks through the tree alone: the quick mask and the side layers can be found by find_layer but
// have no place here.
std::optional<LayerPlace> Document::locate_layer(LayerId id) const { return locate_layer_in_tree(layers, id); }

std::optional<LayerId> Document::find_mask_owner(LayerId mask_id) const {
    std::optional<LayerId> owner;
    visit_pre_order(*this, [&](const Layer& layer, size_t) {
        // The walk cannot be stopped early, so the test on `owner` keeps the first match from
        // being overwritten by a later one.
        if (!owner && layer.mask && layer.mask->layer && layer.mask->layer->id == mask_id) owner = layer.id;
    });
    return owner;
}

std::optional<LayerId> Document::side_layer_owner(LayerId id) const {
    for (const SideLayer& side : side_layers) {
        if (side.layer.id == id) return side.owner;
    }
    return std::nullopt;
}

// All three conditions count: bottom of the root list, raster, and exactly this name. Renaming the
// layer or putting another one below it ends its background status.
bool Document::is_background_layer(LayerId id) const {
    if (layers.empty()) return false;
    const Layer& bottom = layers.front();
    return bottom.id == id && bottom.is_raster() && bottom.props.name == "Background";
}

// The pointers lead into the document's own lists, so use them before layers are added, removed or
// moved. Root layers have depth 0.
std::vector<LayerAtDepth> Document::collect_layers() const {
    std::vector<LayerAtDepth> out;
    visit_pre_order(*this, [&](const Layer& layer, size_t depth) { out.push_back({&layer, depth}); });
    return out;
}

size_t Document::layer_count() const {
    size_t n = 0;
    visit_pre_order(*this, [&](const Layer&, size_t) { ++n; });
    return n;
}

// Each pair holds the owner's id first and its mask layer's id second.
std::vector<std::pair<LayerId, LayerId>> Document::mask_id_pairs() const {
    std::vector<std::pair<LayerId, LayerId>> out;
    visit_pre_order(*this, [&](const Layer& layer, size_t) {
        if (layer.mask && layer.mask->layer) out.emplace_back(layer.id, layer.mask->layer->id);
    });
    return out;
}

// Can be const because only the cached coverage is dropped, not the mask. The cache is shared
// between copies of a mask, so those copies lose it as well.
void Document::clear_mask_caches() const {
    visit_pre_order(*this, [](const Layer& layer, size_t) {
        if (layer.mask) layer.mask->clear_cache();
    });
}

std::optional<Rect> Document::layer_bounds(LayerId id) const {
    const Layer* layer = find_layer(id);
    if (!layer) return std::nullopt;
    return bounds_of(*layer);
}

// Keeps the given order and any duplicates; ids that no longer resolve are dropped.
std::vector<LayerId> collect_found_layers(const Document& doc, const std::vector<LayerId>& ids) {
    std::vector<LayerId> out;
    for (LayerId id : ids) {
        if (doc.find_layer(id)) out.push_back(id);
    }
    return out;
}

// Example: with a listing of 5, 8, 3, a selection of 3, 5 and the mask of layer 8 active, the mask
// is swapped for its owner, giving 3, 5, 8, which is then sorted to 5, 8, 3. Only the active id is
// mapped to an owner; selected ids stay as they are.
std::vector<LayerId> target_layer_ids(const Document& doc, const std::vector<LayerId>& selected,
                                      std::optional<LayerId> active) {
    std::vector<LayerId> ids = collect_found_layers(doc, selected);
    if (active) {
        LayerId target = *active;
        if (std::optional<LayerId> owner = doc.find_mask_owner(*active)) {
            target = *owner;
        } else if (std::optional<LayerId> side_owner = doc.side_layer_owner(*active)) {
            target = *side_owner;
        }
        if (std::find(ids.begin(), ids.end(), target) == ids.end()) ids.push_back(target);
    }
    std::unordered_map<LayerId, size_t> position;
    const std::vector<LayerAtDepth> listing = doc.collect_layers();
    for (size_t i = 0; i < listing.size(); ++i) position.emplace(listing[i].layer->id, i);
    const auto rank = [&](LayerId id) {
        auto it = position.find(id);
        // Ids outside the listing, such as mask or side layers, all rank after the tree layers,
        // and the stable sort leaves them in their given order.
        return it == position.end() ? listing.size() : it->second;
    };
    std::stable_sort(ids.begin(), ids.end(), [&](LayerId a, LayerId b) { return rank(a) < rank(b); });
    return ids;
}

// Builds the step without touching the document: the current properties are copied and only the
// link number is replaced. Null when the id is not found.
std::unique_ptr<SetLayerProps> capture_layer_props_step(const Document& doc, uint32_t link, const std::string& label,
                                                        LayerId id) {
    const Layer* layer = doc.find_layer(id);
    if (!layer) return nullptr;
    LayerProps props = layer->props;
    props.link = link;
    return std::make_unique<SetLayerProps>(id, std::move(props), label);
}

}  // namespace orvane
