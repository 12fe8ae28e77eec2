#include "layers/move_targets.h"

#include "model/edit_session.h"

namespace orvane {
namespace {

void collect_raster_members(const LayerChildren& children, std::vector<LayerId>& out) {
    for (const Layer& child : children) {
        if (const LayerChildren* inner = child.children())
            collect_raster_members(*inner, out);
        else
            out.push_back(child.id);
    }
}

}  // namespace

Result<std::vector<LayerId>> resolve_move_targets(const EditSession& session) {
    if (!session.active_layer) return CoreError::message("no active layer");
    const Document& doc = session.document;
    LayerId id = *session.active_layer;
    if (const std::optional<LayerId> owner = doc.find_mask_owner(id)) id = *owner;
    const Layer* layer = doc.find_layer(id);
    if (!layer) return CoreError::layer_not_found(id);
    std::vector<LayerId> targets;
    if (const LayerChildren* children = layer->children()) {
        collect_raster_members(*children, targets);
        if (targets.empty()) return CoreError::message("the group is empty");
    } else {
        targets.push_back(id);
    }
    return targets;
}

}  // namespace orvane
