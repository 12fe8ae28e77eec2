#pragma once
// The gallery engine, the kernel of each of the 43 gallery ids: it converts each
// parameter as the filter takes it, works out the filter's margin and work rectangle, and
// runs the filter's routine in the tile driver.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/rect.h"
#include "gallery/gallery_buffer.h"
#include "gallery/gallery_texture.h"
#include "model/param_map.h"
#include "ops/op_kernel.h"

namespace orvane {

// The converted values a filter receives, by key, in its order (whole-number kinds held
// exactly as doubles).
class GalleryValues {
public:
    void set(std::string key, double value);
    // The value of the key; 0 when the filter takes no such value.
    double get(std::string_view key) const;
    uint32_t get_unsigned(std::string_view key) const { return uint32_t(get(key)); }
    int32_t get_signed(std::string_view key) const { return int32_t(get(key)); }
    float get_float(std::string_view key) const { return float(get(key)); }
    const std::vector<std::pair<std::string, double>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, double>> entries_;
};

// Everything the engine prepares for one filter call.
struct GalleryCall {
    std::string_view id;
    GalleryValues values;
    const MaskTiles* selection = nullptr;
    // The operation's context; Cutout's rectangle is W.
    OpContext context;
    // W: the selection's box within the layer's content rectangle.
    Rect work;
    // The texture state of the textured filters, and Glass's scaled texture.
    std::shared_ptr<const GalleryTextureState> texture;
    std::shared_ptr<const GalleryTexture> glass_texture;
};

// Makes a filter's routine from its call; none when this filter (or this kind of it) has
// no routine, which the engine answers as an operation without an implementation.
using GalleryRoutineMaker = std::function<std::optional<GalleryRoutine>(const GalleryCall& call)>;

// Installs the routine of a gallery id (start-up only); false for an id that is not one.
bool set_gallery_routine(std::string_view id, GalleryRoutineMaker maker);

// The engine's preparation: none for an id that is not one of the 43.
struct GalleryPlan {
    GalleryCall call;
    uint32_t margin = 0;
    Rect target;
};
std::optional<GalleryPlan> plan_gallery_op(std::string_view id, const TileMap& tiles, const MaskTiles* selection,
                                           const ParamMap& params, const OpContext& context);

// The 43 ids in the catalogue's order.
const std::vector<std::string_view>& gallery_filter_ids();

// Runs the gallery filter of `id`: "unknown operation <id>" for an id that is not one of
// the 43, "operation <id> has no implementation" while its filter has no routine (or none
// for this kind of it).
ApplyOpResult run_gallery_op(std::string_view id, const TileMap& tiles, const MaskTiles* selection,
                            const ParamMap& params, const OpContext& context);

// Glass's extra margin for distortion 0 … 20 (3 … 224).
int32_t glass_refraction_depth(uint32_t distortion);
// Spatter's reach for a spray radius.
double spatter_reach(uint32_t radius);

}  // namespace orvane
