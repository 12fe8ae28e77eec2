#pragma once
// One node of the layer tree: a raster layer (its pixels a TileMap) or a group (its
// children, index 0 at the bottom), with its properties and optional payloads; the
// pixel mask with its feathered coverage; and the walks over a list of layers.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "pixels/blend/blend_mode.h"
#include "model/layer_style.h"
#include "model/adjustment.h"
#include "base/core_error.h"
#include "model/fill_source.h"
#include "base/layer_id.h"
#include "base/rect.h"
#include "model/text_meta.h"
#include "pixels/tile_map.h"
#include "model/vec_path.h"

namespace orvane {

class Document;
class Layer;
struct SmartObject;

// Blend-if ranges: black, black split, white split, white (fractions) for this layer
// and for what lies under it; channel 0 gray, 1 red, 2 green, 3 blue.
struct BlendIf {
    std::array<float, 4> this_range{0.f, 0.f, 1.f, 1.f};
    std::array<float, 4> under{0.f, 0.f, 1.f, 1.f};
    uint8_t channel = 0;
    friend bool operator==(const BlendIf&, const BlendIf&) = default;
};

// Knockout options as the blending dialog names them.
inline constexpr uint8_t kKnockoutNone = 0;
inline constexpr uint8_t kKnockoutShallow = 1;
inline constexpr uint8_t kKnockoutDeep = 2;

// The layer's properties, in their saved order.
struct LayerProps {
    std::string name = "Layer";
    bool visible = true;
    bool locked = false;
    float opacity = 1.f;
    BlendMode blend_mode = BlendMode::Normal;
    bool clipped = false;  // clipped to the layer below
    float fill = 1.f;      // fill opacity
    uint32_t link = 0;     // link-group number, 0 = not linked
    bool lock_transparency = false;
    bool lock_pixels = false;
    bool lock_position = false;
    std::optional<BlendIf> blend_if;
    uint8_t knockout = kKnockoutNone;
    uint8_t color = 0;     // colour tag, 0 none, 1 … 11
    uint8_t channels = 7;  // bit set over red, green, blue
    bool blend_interior = false;
    bool blend_clipped = true;
    bool transparency_shapes = true;
    bool mask_hides_effects = false;
    bool vector_mask_hides_effects = false;

    static LayerProps default_props() { return LayerProps{}; }
    // All twenty properties, numbers as 32-bit floats (a NaN is never equal).
    bool eq(const LayerProps& other) const { return *this == other; }
    friend bool operator==(const LayerProps&, const LayerProps&) = default;
};

// The colour tag's name: "Red" … "Fuchsia" for 1 … 11, "No Color" for 0 (and others).
const char* layer_color_tag_name(uint8_t tag);

// The feathered coverage of a mask and what it was computed from. Shared between
// copies of the mask; a hit needs the same radius (within 0.0001), the same default
// and the very tiles of the mask layer it was made from, so a copy whose mask was
// painted (its tiles copied on write) or whose default changed never sees another
// copy's coverage.
class MaskCoverageCache {
public:
    std::shared_ptr<const TileMap> lookup(float radius, float default_value, const TileMap& source) const;
    void store(float radius, float default_value, const TileMap& source, std::shared_ptr<const TileMap> coverage);
    void clear();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    float radius_ = 0.f;
    float default_ = 0.f;
    TileMap source_;  // shares the tiles the coverage was made from
    std::shared_ptr<const TileMap> coverage_;
};

// A layer's pixel mask. The mask layer's grey (luma of RGB) is the mask value; its
// alpha says how far that value replaces `default_value` (alpha 0 = default).
class LayerMask {
public:
    std::unique_ptr<Layer> layer;
    std::shared_ptr<MaskCoverageCache> cache;
    float default_value = 0.f;
    float density = 1.f;
    float feather = 0.f;  // radius in pixels
    bool enabled = true;
    bool linked = true;

    LayerMask();
    // Takes the mask layer; density 1, feather 0, enabled and linked, an empty cache.
    LayerMask(Layer mask_layer, float default_value);

    // Copies clone the mask layer and share the coverage cache.
    LayerMask(const LayerMask& other);
    LayerMask(LayerMask&&) noexcept;
    LayerMask& operator=(const LayerMask& other);
    LayerMask& operator=(LayerMask&&) noexcept;
    ~LayerMask();

    // The blurred coverage (shared, not copied), or none when the mask is not feathered
    // (feather ≤ 0.05, a group as mask layer, or no tiles) and is sampled directly.
    std::shared_ptr<const TileMap> feathered_coverage() const;
    // The mask value at one pixel, density applied, 0 … 1.
    float sample(int32_t x, int32_t y) const;
    // The same with a coverage already fetched by feathered_coverage (null = none), for
    // loops that sample many pixels.
    float sample_with(const TileMap* coverage, int32_t x, int32_t y) const;
    // Forgets the cached coverage.
    void clear_cache() const;
};

// A raster layer's pixels or a group's children (index 0 = bottom-most, drawn first).
using LayerChildren = std::vector<Layer>;
using LayerContent = std::variant<TileMap, LayerChildren>;

class Layer {
public:
    LayerProps props;
    LayerId id;
    LayerContent content;
    std::optional<LayerMask> mask;
    std::optional<TextMeta> text;
    std::optional<LayerStyle> style;
    std::optional<Adjustment> adjustment;
    std::optional<FillSource> fill;
    std::optional<VectorMask> vector_mask;
    std::unique_ptr<SmartObject> smart;

    // An unnamed raster layer with id 0 (readers fill it in).
    Layer();
    Layer(LayerProps props, LayerId id, LayerContent content);
    // Copies are clone(): tiles shared until written, children and mask layer cloned,
    // the mask's coverage cache shared, the smart object deep-copied, ids unchanged.
    Layer(const Layer& other);
    Layer(Layer&&) noexcept;
    Layer& operator=(const Layer& other);
    Layer& operator=(Layer&&) noexcept;
    ~Layer();

    Layer clone() const { return *this; }

    bool is_group() const { return std::holds_alternative<LayerChildren>(content); }
    bool is_raster() const { return !is_group(); }
    // The pixels of a raster layer; null for a group.
    TileMap* tiles() { return std::get_if<TileMap>(&content); }
    const TileMap* tiles() const { return std::get_if<TileMap>(&content); }
    // The children of a group; null for a raster layer.
    LayerChildren* children() { return std::get_if<LayerChildren>(&content); }
    const LayerChildren* children() const { return std::get_if<LayerChildren>(&content); }

    // Fresh ids from the document's counter: this layer, then its children depth first,
    // then its mask layer (after the whole subtree).
    void renumber_ids(Document& doc);
    // Moves the layer and everything under it (children, mask layer, text position,
    // smart-object quad) by whole pixels.
    void offset_by(int32_t dx, int32_t dy);
    // Applies the projective transform taking `rect` onto `quad` (top-left, top-right,
    // bottom-right, bottom-left) to the layer, its children, its mask layer and its
    // smart object's quad. Text is not changed.
    void warp_by_quad(const Rect& rect, const Quad& quad);
};

// Pixel services of the image transforms and the smart-object renderer that the layer
// edits need, part of CoreServices (model/core_services.h); while one is missing, a warp
// leaves the pixels (or the quad) as they are and a smart object opened as a document
// keeps empty layer pixels until it is rendered.
struct LayerServices {
    // The map resampled through the projective transform taking rect onto quad.
    std::function<TileMap(const TileMap& map, const Rect& rect, const Quad& quad)> warp_tiles_by_quad;
    // A copy of the smart object with its quad carried through the same transform.
    std::function<SmartObject(const SmartObject& smart, const Rect& rect, const Quad& quad)>
        smart_with_transformed_quad;
    // The smart object's content with its filters and filter mask over rect.
    std::function<TileMap(const SmartObject& smart, const Rect& rect)> smart_render_filtered;
};

// "layer '<name>' is locked", the error of commands refused by a locked layer.
CoreError locked_layer_error(const Layer& layer);

// Where a tree layer sits: its parent group (none = the root list) and its index.
struct LayerPlace {
    std::optional<LayerId> parent;
    size_t index = 0;
    friend bool operator==(const LayerPlace&, const LayerPlace&) = default;
};

struct RemovedLayer {
    Layer layer;
    LayerPlace place;
};

// Walks over a list of layers (a document's root list or a group's children).
// Depth first from index 0; a layer is looked at before its mask layer and its children.
const Layer* find_layer_in_tree(const LayerChildren& list, LayerId id);
Layer* find_layer_in_tree_mut(LayerChildren& list, LayerId id);
// Mask layers have no place and are not located.
std::optional<LayerPlace> locate_layer_in_tree(const LayerChildren& list, LayerId id);
// This level is searched whole before its groups; mask layers are never removed.
std::optional<RemovedLayer> remove_layer_from_tree(LayerChildren& list, LayerId id);
// The ids of the raster layers among the references, in the given order.
std::vector<LayerId> raster_layer_ids_of(const std::vector<const Layer*>& layers);

}  // namespace orvane
