#include "commands/sky_replacement_command.h"

#include <memory>

#include "commands/layer_insertion.h"
#include "model/undo_steps_pixels.h"

namespace orvane {

Status sky_replacement(EditSession& session, const SkyReplacementParams& params) {
    Result<SkyReplacementParts> parts = build_sky_replacement(session, params);
    if (!parts) return parts.error();
    EditSession::StepGroup group(session);
    if (parts->lit_layer)
        ORVANE_TRY(session.execute(
            std::make_unique<ReplaceLayerTiles>(*parts->lit_layer, std::move(parts->lit_tiles), "Foreground Lighting")));
    Result<LayerId> added = insert_layer_above_active(session, std::move(parts->sky));
    if (!added) {
        // The lighting step must not stay behind on its own, nor wait in the redo list.
        if (parts->lit_layer && session.undo().ok()) (void)session.history.take_newest_redo();
        return added.error();
    }
    group.merge("Sky Replacement");
    return {};
}

}  // namespace orvane
