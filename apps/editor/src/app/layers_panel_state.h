#pragma once
// What the Layers tab keeps between frames: the inline rename, the layer and effect
// drags, and the values its command ids take from here (a new name, the dragged layers).
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/layer_drops.h"
#include "base/layer_id.h"

namespace orvane {

struct LayersPanelState {
    // An inline rename is in progress while the buffer is present.
    LayerId rename_layer;
    std::optional<std::string> rename_buffer;
    bool rename_focus_pending = false;
    // A layer row being dragged: (view index, layer).
    std::optional<std::pair<size_t, LayerId>> layer_drag;
    // An effect sub-row or an "Effects" header being dragged (no key = all effects).
    std::optional<std::pair<LayerId, std::optional<std::string>>> effect_drag;
    // A smart filter's row being dragged to a new place: (layer, the filter's index).
    std::optional<std::pair<LayerId, size_t>> filter_drag;
    // The new name "layers.row.rename.<id>" applies (a name may hold any bytes, so it
    // does not travel in the id).
    std::optional<std::string> rename_commit;
    // The opacity and fill fields' values while a drag on them runs (a drag commits once,
    // when it ends); none between gestures, when the fields show the layer's values.
    std::optional<int> opacity_gesture, fill_gesture;
    // The layer rows drawn in the last frame, top first (screen points).
    std::vector<RowRect> row_rects;
    // The button bar and the span of the four lock toggles in the last frame (no id).
    RowRect button_bar, lock_row;
    // The open smart-filter context menu's (label, command id) entries.
    std::vector<std::pair<std::string, std::string>> filter_menu;
    // The layers a "layers.drop." command moves or copies, in row order.
    std::vector<LayerId> dropped;
};

}  // namespace orvane
