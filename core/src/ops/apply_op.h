#pragma once
// The one entry through which layers, adjustment layers, smart filters and the filter
// gallery run an operation by id: the gallery stack, the registry check, the parameters
// resolved against the operation's OpSpec, the operation's own kernel, then the chain of
// further engines.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/param_map.h"
#include "ops/op_kernel.h"
#include "pixels/tile_map.h"

namespace orvane {

// A chained engine's answer for an id that is not its own; distinct from failure, and it
// never leaves apply_op.
struct NotMine {};

// NotMine, or the engine's tiles or error. Built and taken apart out of line.
class EngineAnswer {
public:
    EngineAnswer(NotMine);
    EngineAnswer(ApplyOpResult result);
    EngineAnswer(TileMap tiles);
    EngineAnswer(CoreError error);
    EngineAnswer(EngineAnswer&&) noexcept;
    ~EngineAnswer();

    bool mine() const;
    // The tiles or error of an answer that is mine.
    ApplyOpResult take() &&;

private:
    std::optional<ApplyOpResult> result_;
};

// A further engine: called with the id, the input, the selection, the resolved parameters
// and the context of apply_op.
using OpEngine = std::function<EngineAnswer(std::string_view op_id, const TileMap& tiles,
                                            const MaskTiles* selection, const ParamMap& resolved,
                                            const OpContext& context)>;

// The chain's places, asked in this order.
enum class OpEngineSlot { FiltersExtra, FiltersMore, Gallery, ColorLookup };

// Puts the engine into its place of the chain (an empty engine answers NotMine again).
// Called at start-up, before any thread runs operations.
void set_op_engine(OpEngineSlot slot, OpEngine engine);

// "filter.gallery" runs its stack's enabled effects in order, each on the previous
// result (the first error ends it). Any other id: "unknown operation <id>" when the
// table has no entry of that id; otherwise the parameters are resolved against its
// OpSpec (keeping "legacy_pivot" of the given map) and its kernel runs (a per-pixel
// kernel through map_layer_pixels_in_selection); an entry without a kernel goes down the
// chain, and when every engine answers NotMine: "operation <id> has no implementation".
// Errors of kernels and engines pass unchanged.
ApplyOpResult apply_op(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                       const ParamMap& params, const OpContext& context);

}  // namespace orvane
