#include "ops/apply_op.h"

#include <mutex>

namespace orvane {
namespace {

std::mutex g_engine_mutex;
OpEngine g_engine;

}  // namespace

void set_op_engine(OpEngine engine) {
    std::lock_guard lock(g_engine_mutex);
    g_engine = std::move(engine);
}

ApplyOpResult apply_op(std::string_view op_id, const TileMap& tiles, const MaskTiles* selection,
                       const ParamMap& params, const OpContext& context) {
    OpEngine engine;
    {
        std::lock_guard lock(g_engine_mutex);
        engine = g_engine;
    }
    if (!engine) return CoreError::message("unknown operation " + std::string(op_id));
    return engine(op_id, tiles, selection, params, context);
}

}  // namespace orvane
