#pragma once
// The sub-rows under a smart object's row: a "Smart Filters" header (with the filter
// mask's picture when there is one) and one row per filter (the last applied first),
// 20 px each. The header's eye queues "layer.smart_filter.disable"; a click on the mask
// picture "layer.smart_filter.target_mask", with Shift "…disable_mask"; a filter's eye
// "layer.smart_filter.toggle.<i>"; a double click on a filter
// "layer.smart_filter.blending.<i>" over its blending glyph, else
// "layer.smart_filter.edit.<i>"; a filter row dragged among the others
// "layer.smart_filter.move.<from>.<to>" (with Alt "…copy."). Each makes the row's layer
// the active one first.
#include "panels/layer_rows.h"

namespace orvane {

class App;
class EditSession;
struct DocView;

void draw_smart_filter_rows(App& app, EditSession& session, const LayerRow& row, const DocView& view);

}  // namespace orvane
