/*
 * Turns the layer tree into a flat list of rows. flatten_layer_rows fills a row per layer, takes
 * its kind from layer_row_kind and its sub-rows from the two helpers, and then goes down into the
 * children. layer_list_row_count runs the same walk to measure the list, so both agree on which
 * layers have rows.
 */
#include "panels/layer_rows.h"

#include <algorithm>

#include "model/layer_style.h"
#include "model/smart_object.h"
#include "ops/layer_style/style_effect_list.h"
#include "panels/dock_metrics.h"

namespace orvane {

namespace {

SmartFilterRows smart_rows_of(const SmartObject& smart) {
    SmartFilterRows rows;
    rows.filters = ui::smart_filter_rows(smart.filters, 0);
    rows.filters_enabled = smart.filters_enabled;
    // 2 says there is no mask; the enabled flag counts just when one exists.
    rows.filter_mask = smart.filter_mask ? uint8_t(smart.filter_mask_enabled ? 1 : 0) : uint8_t(2);
    return rows;
}

EffectRows effect_rows_of(const LayerStyle& style) {
    EffectRows rows;
    // Effects on is the whole style drawn; one instance is off when listed in `off`.
    rows.effects_on = !style.hidden;
    for (const StyleEffectEntry& e : list_style_effects(style)) {
        const bool off = std::find(style.off.begin(), style.off.end(), e.instance_id) != style.off.end();
        rows.effects.push_back({e.instance_id, e.display_name, !off});
    }
    return rows;
}

}  // namespace

// The order of the tests decides for layers that meet several: a smart object that also has a fill
// and a vector mask is a smart row, not a shape.
uint8_t layer_row_kind(const Layer& layer) {
    if (layer.text) return kTypeRow;
    if (layer.adjustment) return kAdjustmentRow;
    if (layer.is_group()) return kGroupRow;
    if (layer.smart) return kSmartRow;
    if (layer.fill && layer.vector_mask) return kShapeRow;
    return kPixelRow;
}

void flatten_layer_rows(const LayerChildren& list, uint32_t depth, std::vector<LayerRow>& out) {
    // The index is compared before it is lowered, so three layers are visited as 2, 1, 0 and an
    // empty list not at all.
    for (size_t i = list.size(); i-- > 0;) {
        const Layer& l = list[i];
        LayerRow row;
        row.kind = layer_row_kind(l);
        row.kind_label = l.text ? "T" : l.is_group() ? "group" : "";
        row.name = l.props.name;
        row.visible = l.props.visible;
        row.color = l.props.color;
        row.id = l.id;
        row.depth = depth;
        if (l.mask) row.mask = l.mask->layer->id;
        // A smart object with neither filters nor a filter mask gets no smart-filter record.
        if (l.smart && (!l.smart->filters.empty() || l.smart->filter_mask)) row.smart_filters = smart_rows_of(*l.smart);
        if (l.style) row.effects = effect_rows_of(*l.style);
        out.push_back(std::move(row));
        // The parent is already in `out`, which puts the children right below it.
        if (const LayerChildren* children = l.children()) flatten_layer_rows(*children, depth + 1, out);
    }
}

size_t layer_list_row_count(const LayerChildren& list) {
    std::vector<LayerRow> rows;
    flatten_layer_rows(list, 0, rows);
    size_t effect_units = 0;
    for (const LayerRow& r : rows)
        if (r.effects) effect_units += r.effects->effects.size() + 1;
    const size_t sub = size_t(kEffectRowHeight), row = size_t(kLayerRowHeight);
    // Rounds up to whole rows: three layers, one with two effects, have 3 units of 20 px, so (60 +
    // 39) / 40 = 1 and the count is 4.
    return rows.size() + (effect_units * sub + row - 1) / row;
}

}  // namespace orvane
