#pragma once
// The live previews of one layer-style effect's dialog and of the blending-options
// dialog: the layer shows the dialog's values without history while it is open; end or
// restore puts the saved state back exactly, and a commit leaves at most one step.
// Reached through the dialog preview (begin_dialog_preview of a "layer.style." id);
// apply_blending_options serves the Styles panel.
#include <optional>
#include <string>
#include <string_view>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/layer.h"
#include "model/layer_style.h"
#include "model/param_map.h"

namespace orvane {

// The running single-effect preview: the instance id it began with, the layer's style
// then, and the layer.
struct EffectPreview {
    std::string instance_id;
    std::optional<LayerStyle> saved;
    LayerId layer;
};

// The running blending-options preview: the layer and its properties then.
struct BlendingPreviewBackup {
    LayerId layer;
    LayerProps saved;
};

// Ends a running effect preview, then keeps the style target's style.
Status begin_style_preview(EditSession& session, std::string_view instance_id);
// Shows the parameters on the layer, from the saved style ("no style preview").
Status set_preview_effect_params(EditSession& session, const ParamMap& params);
// Commits: one step named after the effect's dialog title (the document's global
// light follows a global-light effect in the same step); "no style preview".
Status set_effect_params(EditSession& session, const ParamMap& params);
// Puts the saved style back (a vanished layer just drops the preview).
void end_style_preview(EditSession& session);

// Restores a running backup, then keeps the style target's properties.
Status begin_layer_preview(EditSession& session);
// The saved properties with the map applied as blending options ("no blending
// preview"); updates never accumulate.
Status update_blending_options_preview(EditSession& session, const ParamMap& params);
// Puts the saved properties back and forgets the backup.
void restore_preview_backup(EditSession& session);

// The properties with a "layer.style.blending_options" map applied (absent keys keep
// the layer's current options): opacity, fill, mode, knockout, channels, the group and
// mask flags, and blend-if when the map sets ranges. "unknown command" without the
// description.
Result<LayerProps> props_with_blending_map(const EditSession& session, LayerProps props, const ParamMap& map);

// The style (none: remove) and the blending map (none: keep the properties) given to
// the layer as one step under `label`.
Status apply_blending_options(EditSession& session, LayerId layer, std::optional<LayerStyle> style,
                              const std::optional<ParamMap>& blending, const std::string& label);

}  // namespace orvane
