/*
 * Chains two ordinary commands, selecting the subject and adding the mask, inside one step group,
 * then either merges their history steps or undoes them one by one.
 */
#include "layers/mask_all_objects.h"

#include <optional>
#include <utility>

#include "layers/layer_masks.h"
#include "selection/select_subject.h"

namespace orvane {
namespace {

Status subject_mask(EditSession& session) {
    ORVANE_TRY(select_subject(session));
    Result<LayerId> mask = add_layer_mask(session, "reveal_selection");
    if (!mask) return mask.error();
    return {};
}

}  // namespace

Status mask_all_objects(EditSession& session) {
    // Copied first, because select_subject replaces the selection.
    const std::optional<MaskTiles> kept = session.document.selection;
    // The command's own steps, whatever the history trims meanwhile.
    EditSession::StepGroup steps(session);
    const Status masked = subject_mask(session);
    // Runs before the outcome is looked at, so the failing path counts this step among those it
    // undoes.
    const Status restored = session.set_selection(kept);
    if (masked.ok()) {
        ORVANE_TRY(restored);
        steps.merge("Mask All Objects");
        return {};
    }
    for (size_t n = steps.steps_added(); n > 0; --n) {
        Result<bool> undone = session.undo();
        if (!undone) return undone.error();
    }
    while (session.history.take_newest_redo()) {
    }
    return masked;
}

}  // namespace orvane
