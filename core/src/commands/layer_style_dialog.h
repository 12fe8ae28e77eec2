#pragma once
// The core side of the Layer Style dialog: begin keeps the target layer's properties
// and style, every preview shows the dialog's state on the layer from that saved state,
// OK commits it as at most one step, Cancel puts the saved state back exactly.
//     begin_layer_style_dialog(s);
//     preview_layer_style(s, state);       // as often as the dialog changes
//     apply_layer_style_dialog(s, state);  // OK; or discard_style_preview(s) on Cancel
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/layer_id.h"
#include "base/result.h"
#include "model/edit_session.h"
#include "model/layer.h"
#include "model/layer_style.h"
#include "model/param_map.h"

namespace orvane {

// The dialog's model, kept by the application.
struct LayerStyleDialogState {
    struct Entry {
        std::string instance_id;  // "layer.style.drop_shadow", "layer.style.stroke#2", …
        ParamMap params;
        bool enabled = false;
    };
    struct InstanceOrder {
        std::string effect_id;
        std::vector<uint64_t> numbers;  // the instances as arranged, by their numbers in the saved style (0: made by its entry)
    };
    struct GlobalLightChange {
        float angle = 120.f;
        float altitude = 30.f;
    };
    std::vector<Entry> entries;        // in dialog order
    std::vector<std::string> removed;  // instances deleted in the dialog
    std::optional<LayerStyle> applied_style;  // a style preset chosen
    ParamMap blending;                 // "layer.style.blending_options" keys; empty: untouched
    std::vector<InstanceOrder> instance_order;
    std::optional<GlobalLightChange> global_light;
};

// What begin kept.
struct StyleDialogBackup {
    LayerId layer;
    LayerProps props;
    std::optional<LayerStyle> style;
};

// Ends every running dialog preview, then keeps the style target.
Status begin_layer_style_dialog(EditSession& session);
// Restores, then shows the composed style and properties on the layer; no history.
Status preview_layer_style(EditSession& session, const LayerStyleDialogState& state);
// OK: one step ("Apply Style", the one changed effect's title, "Blending Options" or
// "Layer Style") or none when nothing changed; the backup is gone afterwards.
Status apply_layer_style_dialog(EditSession& session, const LayerStyleDialogState& state);
// Cancel: the saved state back; the backup stays when that fails.
void discard_style_preview(EditSession& session);
// The saved state back, the session going on ("no layer style preview").
Status restore_style_preview(EditSession& session);

// The style (none when empty) and properties the dialog state makes of the backup;
// "<id> is not an effect" for an enabled entry that names none.
struct ComposedLayerStyle {
    std::optional<LayerStyle> style;
    LayerProps props;
};
Result<ComposedLayerStyle> compose_layer_style_preview(const EditSession& session, const StyleDialogBackup& backup,
                                                       const LayerStyleDialogState& state);

}  // namespace orvane
