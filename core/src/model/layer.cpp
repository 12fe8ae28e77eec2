/*
 * Implements layers, their masks and the searches through a layer tree. A mask owns a layer whose
 * brightness is its coverage; a feathered mask blurs how far that coverage departs from the
 * default value, and the result is cached until the radius, default or tiles change. Operations on
 * a layer recurse through group children and carry along the mask, text position and smart object
 * corners, so the parts stay aligned. The tree functions go depth first by id and either point
 * into the tree or move a layer out of it.
 */
#include "model/layer.h"

#include <cmath>
#include <utility>

#include "model/core_services.h"
#include "model/document.h"
#include "base/numeric.h"
#include "base/parallel.h"
#include "model/smart_object.h"
#include "pixels/blur/blur_filters.h"

namespace orvane {

namespace {

// A feather at or below this counts as none, and the mask is read directly.
constexpr float kMinFeather = 0.05f;
constexpr float kFeatherTolerance = 0.0001f;

// The very same tiles under the very same keys (no pixel is compared).
bool same_tiles(const TileMap& a, const TileMap& b) {
    // With equal counts, finding each tile of one map in the other is enough; no second pass the
    // other way is needed.
    if (a.tile_count() != b.tile_count()) return false;
    for (const auto& [coord, tile] : a.tiles()) {
        if (b.shared_tile(coord.tx, coord.ty) != tile) return false;
    }
    return true;
}

float luma_of(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

// Every pixel of every mask tile as (max(d, 0), max(−d, 0), 0, 1) with
// d = a × (L − default): the signed deviation split into two blurrable channels.
TileMap deviation_map(const TileMap& mask_tiles, float default_value) {
    const std::vector<TileCoord> coords = mask_tiles.sorted_coords();
    std::vector<ColorTileRef> built = parallel_collect(coords.size(), [&](size_t i) {
        const float* src = mask_tiles.tile(coords[i].tx, coords[i].ty);
        ColorTileRef out = make_zero_tile<kColorTileFloats>();
        float* dst = out->floats();
        for (size_t p = 0; p < size_t(kTileSize) * kTileSize; ++p) {
            const float* s = src + p * 4;
            // With a default of 1, an opaque black pixel gives d = −1 and is stored as 1 in the
            // second channel. sample_with later computes 0 − 1 + 1 = 0, fully hidden.
            const float d = s[3] * (luma_of(s[0], s[1], s[2]) - default_value);
            float* o = dst + p * 4;
            o[0] = d > 0.f ? d : 0.f;
            o[1] = -d > 0.f ? -d : 0.f;
            o[2] = 0.f;
            o[3] = 1.f;
        }
        return out;
    });
    TileMap result;
    for (size_t i = 0; i < coords.size(); ++i) result.put_tile(coords[i].tx, coords[i].ty, std::move(built[i]));
    return result;
}

}  // namespace

const char* layer_color_tag_name(uint8_t tag) {
    static constexpr const char* kNames[] = {"No Color", "Red",  "Orange",  "Yellow",  "Green",  "Blue",
                                             "Violet",   "Gray", "Seafoam", "Indigo", "Magenta", "Fuchsia"};
    // Tags past the end of the table read as "No Color".
    return tag < std::size(kNames) ? kNames[tag] : kNames[0];
}

// ---- coverage cache ----

std::shared_ptr<const TileMap> MaskCoverageCache::lookup(float radius, float default_value,
                                                         const TileMap& source) const {
    std::lock_guard lock(mutex_);
    // Tested first: without a stored coverage the remaining fields describe nothing, which is why
    // clear can leave the radius and default as they are.
    if (!coverage_) return nullptr;
    // Written as a negated comparison so that a NaN radius is a miss.
    if (!(std::fabs(radius_ - radius) < kFeatherTolerance)) return nullptr;
    if (!(default_ == default_value)) return nullptr;
    if (!same_tiles(source_, source)) return nullptr;
    return coverage_;
}

void MaskCoverageCache::store(float radius, float default_value, const TileMap& source,
                              std::shared_ptr<const TileMap> coverage) {
    std::lock_guard lock(mutex_);
    // There is one entry, so the key and the coverage are replaced together under the lock; a
    // reader never sees the new radius with the old result.
    radius_ = radius;
    default_ = default_value;
    source_ = source;
    coverage_ = std::move(coverage);
}

void MaskCoverageCache::clear() {
    std::lock_guard lock(mutex_);
    source_.clear();
    coverage_.reset();
}

bool MaskCoverageCache::empty() const {
    std::lock_guard lock(mutex_);
    return !coverage_;
}

// ---- layer mask ----

LayerMask::LayerMask() : layer(std::make_unique<Layer>()), cache(std::make_shared<MaskCoverageCache>()) {}

LayerMask::LayerMask(Layer mask_layer, float default_value_)
    : layer(std::make_unique<Layer>(std::move(mask_layer))),
      cache(std::make_shared<MaskCoverageCache>()),
      default_value(default_value_) {}

// The mask layer is copied but the cache is shared, so a fresh copy can use coverage already
// computed. If the copies later differ, lookup compares the full key and misses, and each store
// displaces the other's entry; sharing can cost a recomputation but not give a wrong result.
LayerMask::LayerMask(const LayerMask& other)
    : layer(other.layer ? std::make_unique<Layer>(*other.layer) : nullptr),
      cache(other.cache),
      default_value(other.default_value),
      density(other.density),
      feather(other.feather),
      enabled(other.enabled),
      linked(other.linked) {}

// A moved-from mask has neither layer nor cache, one reason other methods test both pointers.
LayerMask::LayerMask(LayerMask&&) noexcept = default;
LayerMask& LayerMask::operator=(LayerMask&&) noexcept = default;
LayerMask::~LayerMask() = default;

LayerMask& LayerMask::operator=(const LayerMask& other) {
    // The copy is finished before anything is overwritten, so a copy that throws leaves this mask
    // unchanged.
    if (this != &other) *this = LayerMask(other);
    return *this;
}

std::shared_ptr<const TileMap> LayerMask::feathered_coverage() const {
    // Null means there is no feathered map to use, and sample_with then reads the mask layer
    // itself. The negated test sends a NaN feather the same way.
    if (!(feather > kMinFeather) || !layer) return nullptr;
    const TileMap* source = layer->tiles();
    if (!source || source->empty()) return nullptr;
    if (cache) {
        if (auto hit = cache->lookup(feather, default_value, *source)) return hit;
    }
    // Computed without holding the lock: two threads may both compute, the later store wins.
    const TileMap deviation = deviation_map(*source, default_value);
    std::optional<TileMap> blurred = deviation.blurred(feather);
    if (!blurred) {
        // No blur kernel for this radius: a true Gaussian of about the same spread.
        const double widened = 1.022 * double(feather);
        // A feather of 10 gives √(10.22² − 0.15), about 10.21. At 0.1 the difference would be
        // negative, so the floor of 0.01 applies and sigma is 0.1.
        const float sigma = float(std::sqrt(std::max(widened * widened - 0.15, 0.01)));
        Result<TileMap> gaussian = gaussian_blur_tiles(deviation, sigma, nullptr, std::nullopt);
        // Too large for one buffer: the mask is drawn unfeathered rather than not at all.
        if (!gaussian.ok()) return nullptr;
        blurred = std::move(gaussian.value());
    }
    // The cache and the callers hold this same map, so it is const; a caller may go on using it
    // after the cache is cleared or refilled.
    auto coverage = std::make_shared<const TileMap>(std::move(*blurred));
    if (cache) cache->store(feather, default_value, *source, coverage);
    return coverage;
}

float LayerMask::sample_with(const TileMap* coverage, int32_t x, int32_t y) const {
    float c;
    if (coverage) {
        const Rgba p = coverage->read_pixel(x, y);
        // The blur worked on departures from the default, so the default is added back here. Where
        // alpha is 0 the mask has exactly its default value.
        c = clamp01((p.r - p.g) * p.a + default_value);
    } else if (!layer || layer->is_group()) {
        // A mask without pixels hides nothing.
        c = 1.f;
    } else {
        const Rgba p = layer->tiles()->read_pixel(x, y);
        // Transparent parts take the default: a half-transparent black pixel over a default of 1
        // gives 0.5.
        c = clamp01((1.f - p.a) * default_value + luma_of(p.r, p.g, p.b) * p.a);
    }
    // Density scales how much is hidden, not what is shown: at density 0.75 a coverage of 0
    // becomes 0.25, and at density 0 the mask has no effect.
    return 1.f - clamp01(density) * (1.f - c);
}

float LayerMask::sample(int32_t x, int32_t y) const {
    // Each call goes through the cache lookup, which compares all tiles. For many pixels, get
    // feathered_coverage once and call sample_with, keeping the shared pointer alive meanwhile.
    const std::shared_ptr<const TileMap> coverage = feathered_coverage();
    return sample_with(coverage.get(), x, y);
}

void LayerMask::clear_cache() const {
    if (cache) cache->clear();
}

// ---- layer ----

Layer::Layer() : content(TileMap{}) {}

Layer::Layer(LayerProps props_, LayerId id_, LayerContent content_)
    : props(std::move(props_)), id(id_), content(std::move(content_)) {}

// The id is copied too, so a duplicate that is to live beside its source needs renumber_ids. The
// smart object is copied, not shared.
Layer::Layer(const Layer& other)
    : props(other.props),
      id(other.id),
      content(other.content),
      mask(other.mask),
      text(other.text),
      style(other.style),
      adjustment(other.adjustment),
      fill(other.fill),
      vector_mask(other.vector_mask),
      smart(other.smart ? std::make_unique<SmartObject>(*other.smart) : nullptr) {}

Layer::Layer(Layer&&) noexcept = default;
Layer& Layer::operator=(Layer&&) noexcept = default;
Layer::~Layer() = default;

Layer& Layer::operator=(const Layer& other) {
    // As the copy is made first, other may even be a descendant of this layer, which the
    // assignment destroys.
    if (this != &other) *this = Layer(other);
    return *this;
}

void Layer::renumber_ids(Document& doc) {
    id = doc.take_next_id();
    if (LayerChildren* kids = children()) {
        for (Layer& child : *kids) child.renumber_ids(doc);
    }
    // The mask layer's own descendants are never used, so only its id changes.
    if (mask && mask->layer) mask->layer->id = doc.take_next_id();
}

void Layer::offset_by(int32_t dx, int32_t dy) {
    if (TileMap* map = tiles()) {
        *map = map->shifted(dx, dy);
    } else {
        // A layer without tiles is taken to be a group, so children() is dereferenced unchecked.
        for (Layer& child : *children()) child.offset_by(dx, dy);
    }
    if (mask && mask->layer) mask->layer->offset_by(dx, dy);
    // The text origin and the smart object's corners are stored apart from the pixels and must
    // move by the same amount, or a later redraw from them would land in the old place.
    if (text) {
        text->x += float(dx);
        text->y += float(dy);
    }
    if (smart) {
        for (Point2f& corner : smart->quad) {
            corner.x += float(dx);
            corner.y += float(dy);
        }
    }
}

void Layer::warp_by_quad(const Rect& rect, const Quad& quad) {
    const LayerServices& services = core_services().layers;
    if (TileMap* map = tiles()) {
        // Each service is tested before use; one that is not set leaves its part of the layer as
        // it was, and the walk goes on.
        if (services.warp_tiles_by_quad) *map = services.warp_tiles_by_quad(*map, rect, quad);
    } else {
        for (Layer& child : *children()) child.warp_by_quad(rect, quad);
    }
    if (mask && mask->layer) mask->layer->warp_by_quad(rect, quad);
    if (smart && services.smart_with_transformed_quad) {
        // The new object is complete before the assignment releases the old one it was made from.
        smart = std::make_unique<SmartObject>(services.smart_with_transformed_quad(*smart, rect, quad));
    }
}

CoreError locked_layer_error(const Layer& layer) {
    return CoreError::message("layer '" + layer.props.name + "' is locked");
}

// ---- walks ----

namespace {

// One template serves the const and the mutable search; the list type follows the constness of L.
template <class L>
L* find_in(std::conditional_t<std::is_const_v<L>, const LayerChildren, LayerChildren>& list, LayerId id) {
    for (auto& layer : list) {
        if (layer.id == id) return &layer;
        // A mask layer is found by its own id, but the search does not go down into it.
        if (layer.mask && layer.mask->layer && layer.mask->layer->id == id) return layer.mask->layer.get();
        if (auto* kids = layer.children()) {
            if (L* hit = find_in<L>(*kids, id)) return hit;
        }
    }
    return nullptr;
}

// Unlike find_in, this walk and remove_in ignore masks: a mask layer's id can be found but has no
// place among siblings and cannot be removed by it.
std::optional<LayerPlace> locate_in(const LayerChildren& list, LayerId id, std::optional<LayerId> parent) {
    for (size_t i = 0; i < list.size(); ++i) {
        const Layer& layer = list[i];
        if (layer.id == id) return LayerPlace{parent, i};
        if (const LayerChildren* kids = layer.children()) {
            if (auto hit = locate_in(*kids, id, layer.id)) return hit;
        }
    }
    return std::nullopt;
}

std::optional<RemovedLayer> remove_in(LayerChildren& list, LayerId id, std::optional<LayerId> parent) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id) {
            // The layer is moved out before its emptied slot is erased. The place holds the index
            // it had before the removal and its parent's id, none at the top level, so it can be
            // put back there.
            RemovedLayer removed{std::move(list[i]), LayerPlace{parent, i}};
            list.erase(list.begin() + std::ptrdiff_t(i));
            return removed;
        }
    }
    // The whole level is checked before any group is entered.
    for (Layer& layer : list) {
        if (LayerChildren* kids = layer.children()) {
            if (auto hit = remove_in(*kids, id, layer.id)) return hit;
        }
    }
    return std::nullopt;
}

}  // namespace

const Layer* find_layer_in_tree(const LayerChildren& list, LayerId id) { return find_in<const Layer>(list, id); }

// The pointer leads into the tree itself, so do not keep it across an insertion or removal.
Layer* find_layer_in_tree_mut(LayerChildren& list, LayerId id) { return find_in<Layer>(list, id); }

std::optional<LayerPlace> locate_layer_in_tree(const LayerChildren& list, LayerId id) {
    return locate_in(list, id, std::nullopt);
}

std::optional<RemovedLayer> remove_layer_from_tree(LayerChildren& list, LayerId id) {
    return remove_in(list, id, std::nullopt);
}

std::vector<LayerId> raster_layer_ids_of(const std::vector<const Layer*>& layers) {
    std::vector<LayerId> ids;
    for (const Layer* layer : layers) {
        // Null entries are skipped, so the result can be shorter than the input and the two do not
        // match index for index.
        if (layer && layer->is_raster()) ids.push_back(layer->id);
    }
    return ids;
}

}  // namespace orvane
