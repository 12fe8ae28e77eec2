#include "ops/apply_op.h"

#include <array>
#include <string>

#include "ops/gallery_stack.h"
#include "ops/op_table.h"
#include "pixels/tile_pixel_walk.h"

namespace orvane {
namespace {

constexpr std::string_view kGalleryId = "filter.gallery";

std::array<OpEngine, 4>& engines() {
    static std::array<OpEngine, 4> chain;
    return chain;
}

ApplyOpResult run_chain(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                        const ParamMap& resolved, const OpContext& context) {
    for (const OpEngine& engine : engines()) {
        if (!engine) continue;
        EngineAnswer answer = engine(op_id, tiles, selection, resolved, context);
        if (answer.mine()) return std::move(answer).take();
    }
    return CoreError::message("operation " + std::string(op_id) + " has no implementation");
}

}  // namespace

EngineAnswer::EngineAnswer(NotMine) {}
EngineAnswer::EngineAnswer(ApplyOpResult result) { result_.emplace(std::move(result)); }
EngineAnswer::EngineAnswer(TileMap tiles) { result_.emplace(std::move(tiles)); }
EngineAnswer::EngineAnswer(CoreError error) { result_.emplace(std::move(error)); }
EngineAnswer::EngineAnswer(EngineAnswer&&) noexcept = default;
EngineAnswer::~EngineAnswer() = default;
bool EngineAnswer::mine() const { return result_.has_value(); }
ApplyOpResult EngineAnswer::take() && { return std::move(*result_); }

void set_op_engine(OpEngineSlot slot, OpEngine engine) { engines()[size_t(slot)] = std::move(engine); }

ApplyOpResult apply_op(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                       const ParamMap& params, const OpContext& context) {
    if (op_id == kGalleryId) return run_gallery_stack(tiles, selection, params, context);
    const OpEntry* entry = find_op(op_id);
    if (!entry) return CoreError::message("unknown operation " + std::string(op_id));
    ParamMap resolved = entry->described() ? resolve_op_params(entry->describe().params, params) : ParamMap{};
    // Keys a caller may add beyond the description, read from the given map: the legacy
    // contrast pivot adjustment layers fix instead of measuring it.
    for (const char* key : {"legacy_pivot"})
        if (const auto it = params.find(key); it != params.end()) resolved.insert(*it);
    // Gradient Map's custom gradient: its "gm_" stop keys, as many as the caller gave.
    if (op_id == "image.adjust.gradient_map")
        for (const auto& [key, value] : params)
            if (key.starts_with("gm_")) resolved.insert({key, value});
    if (const PixelKernel* kernel = std::get_if<PixelKernel>(&entry->kernel)) {
        return map_layer_pixels_in_selection(
            tiles, selection, [&](float* rgba, size_t count) { (*kernel)(rgba, count, resolved, context); });
    }
    if (const TileMapKernel* kernel = std::get_if<TileMapKernel>(&entry->kernel))
        return (*kernel)(tiles, selection, resolved, context);
    return run_chain(op_id, tiles, selection, resolved, context);
}

}  // namespace orvane
