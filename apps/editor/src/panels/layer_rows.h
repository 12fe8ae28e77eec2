#pragma once
// The Layers list as rows: the layer tree flattened top first, each row a copy of what
// it shows (name, kind, depth, eye, colour label, mask, smart-filter and effect
// sub-rows). Rebuilt every frame; nothing in it points into the document but ids.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/layer_id.h"
#include "model/layer.h"
#include "ui/list_builders.h"

namespace orvane {

// Row kinds, shared with the kind filter (0 there is no filter).
inline constexpr uint8_t kPixelRow = 1, kAdjustmentRow = 2, kTypeRow = 3, kSmartRow = 4, kGroupRow = 5,
                         kShapeRow = 6;

// A filter's row: its title without "…" (else its id), its place in the smart object's
// filter list and whether it is on; the same record the smart-object commands list.
using SmartFilterRow = ui::SmartFilterRow;

struct SmartFilterRows {
    std::vector<SmartFilterRow> filters;  // the last stored filter first
    bool filters_enabled = true;
    uint8_t filter_mask = 2;  // 0 disabled, 1 enabled, 2 none
};

struct EffectRow {
    std::string_view key;    // the effect instance's key
    std::string_view label;  // English display name
    bool visible = true;
};

struct EffectRows {
    bool effects_on = true;
    std::vector<EffectRow> effects;
};

struct LayerRow {
    std::optional<LayerId> mask;
    std::string name;
    std::optional<SmartFilterRows> smart_filters;
    std::optional<EffectRows> effects;
    std::string kind_label;  // "T", "group" or empty
    LayerId id;
    uint32_t depth = 0;
    bool visible = true;
    uint8_t kind = kPixelRow;
    uint8_t color = 0;
};

// The row kind of one layer (the first rule that holds: text, adjustment, group, smart
// object, fill with a vector mask, else pixel).
uint8_t layer_row_kind(const Layer& layer);
// Appends the rows of `list` (index 0 at the bottom, so walked from its end) at
// `depth`, each group followed at once by its children one deeper.
void flatten_layer_rows(const LayerChildren& list, uint32_t depth, std::vector<LayerRow>& out);
// The rows plus the effect sub-rows in layer-row units (each effect row and each
// "Effects" header 20 px against a row's 40), rounded up.
size_t layer_list_row_count(const LayerChildren& list);

}  // namespace orvane
