#pragma once
// The rows of the Layers list, drawn top down inside the tab's scroll area: eye, colour
// label, thumbnail, mask, kind and name, with their clicks, the inline rename, the
// colour-label menu and the start of a row drag. Edits leave command ids on the queue.
#include <optional>
#include <vector>

#include "app/layer_drops.h"
#include "base/layer_id.h"
#include "panels/layer_rows.h"

namespace orvane {

class App;

struct LayerRowsFrame {
    const std::vector<LayerRow>& rows;
    size_t view_index = 0;
    std::vector<LayerId> highlighted;   // the session's target layers
    std::optional<LayerId> active;      // the session's active layer (maybe a mask)
    std::vector<RowRect> rects;         // out: one per drawn row
};

void draw_layers_panel(App& app, LayerRowsFrame& frame);

// The colour of a colour label 1 … 11 (0xRRGGBB); 0 for none.
uint32_t layer_label_colour(uint8_t label);

}  // namespace orvane
