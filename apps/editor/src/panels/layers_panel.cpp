#include "panels/layers_panel.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "panels/active_document.h"
#include "app/layer_drops.h"
#include "app/layer_row_clicks.h"
#include "canvas/core_session.h"
#include "panels/dock_metrics.h"
#include "panels/layer_button_bar.h"
#include "panels/layer_controls.h"
#include "panels/layer_kind_filter.h"
#include "panels/layer_lock_row.h"
#include "panels/layer_rows.h"
#include "panels/layer_rows_view.h"
#include "panels/layer_thumbnails.h"
#include "ui/colours.h"
#include "ui/exact_line.h"

namespace orvane {

namespace {

// The rows the tab lists: isolation keeps its layers, the kind filter its kind (flat).
std::vector<LayerRow> shown_rows(const App& app, const DocView& view, const Document& doc) {
    std::vector<LayerRow> rows;
    flatten_layer_rows(doc.layers, 0, rows);
    if (const auto& preview = app.canvas.move_preview_state)
        for (LayerRow& r : rows)
            if (r.id == preview->layer) r.visible = true;  // hidden from the composite only while it moves
    if (view.isolated_layers) {
        const auto& keep = *view.isolated_layers;
        std::erase_if(rows, [&](const LayerRow& r) { return std::find(keep.begin(), keep.end(), r.id) == keep.end(); });
    }
    if (const uint8_t kind = app.layout.layer_filter) {
        std::erase_if(rows, [&](const LayerRow& r) { return r.kind != kind; });
        for (LayerRow& r : rows) r.depth = 0;
    }
    return rows;
}

void paint_layer_drop_marker(ImDrawList* dl, const std::vector<RowRect>& rects, DropPosition position, LayerId target) {
    const auto it = std::find_if(rects.begin(), rects.end(), [&](const RowRect& r) { return r.id == target; });
    if (it == rects.end()) return;
    const ImU32 c = ImGui::GetColorU32(ui::rgb_hex(kEmphasisText));
    switch (position) {
        case DropPosition::Into:
            // A 2-px outline lying inside the row shrunk by 1 px: its path runs 2 px in.
            // (AddRect would pull the path half a pixel further in, over three pixels.)
            dl->PathRect(ImVec2(it->x0 + 2.f, it->y0 + 2.f), ImVec2(it->x1 - 2.f, it->y1 - 2.f));
            dl->PathStroke(c, ImDrawFlags_Closed, 2.f);
            break;
        case DropPosition::Above:
            ui::add_exact_line(*dl, ImVec2(it->x0, it->y0 + 1.f), ImVec2(it->x1, it->y0 + 1.f), c, 2.f);
            break;
        case DropPosition::Below:
            ui::add_exact_line(*dl, ImVec2(it->x0, it->y1 - 1.f), ImVec2(it->x1, it->y1 - 1.f), c, 2.f);
            break;
    }
}

// Where the effect instance `key` stands in the layer's effect rows.
std::optional<size_t> effect_index(const std::vector<LayerRow>& rows, LayerId layer, const std::string& key) {
    for (const LayerRow& r : rows) {
        if (r.id != layer || !r.effects) continue;
        for (size_t i = 0; i < r.effects->effects.size(); ++i)
            if (r.effects->effects[i].key == key) return i;
    }
    return std::nullopt;
}

}  // namespace

void LayersPanel::draw(App& app) {
    const ActiveDocument shown = active_document_or_space(app);
    if (!shown.core) return;
    DocView* view = shown.view;
    CoreDocumentSession* core = shown.core;
    const size_t view_index = size_t(view - app.docs.documents.data());
    if (view_index >= app.docs.documents.size()) {
        ImGui::Dummy(ImVec2(0.f, kEmptyBody));
        return;
    }
    EditSession& session = core->session();
    const float available = ImGui::GetContentRegionAvail().y;
    const float top = ImGui::GetCursorPosY();
    const std::vector<LayerRow> rows = shown_rows(app, *view, session.document);

    const std::optional<LayerId> row_id = active_row_id(session);
    const Layer* row_layer = row_id ? session.document.find_layer(*row_id) : nullptr;
    ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + 8.f, ImGui::GetCursorPosY() + 6.f));
    ImGui::BeginGroup();
    draw_layer_kind_filter(app.layout.layer_filter);
    draw_blend_opacity_row(app, row_id, row_layer);
    draw_layer_lock_row(app, row_layer);
    ImGui::SameLine(0.f, 12.f);
    draw_fill_field(app, row_id, row_layer);
    ImGui::EndGroup();
    ImGui::Dummy(ImVec2(0.f, 6.f));
    const float used = ImGui::GetCursorPosY() - top;

    refresh_layer_thumbnails(*view, app.canvas.textures);

    const float fit = std::clamp(float(rows.size()) * kLayerRowHeight, kLayerRowHeight, 2.f * kLayerRowHeight);
    const float height = std::max(fit, available - used - kButtonBarRoom);
    LayerRowsFrame frame{rows, view_index, session.target_layer_ids(), session.active_layer, {}};
    ImGui::BeginChild("##layer_list", ImVec2(0.f, height), false);
    draw_layers_panel(app, frame);
    // The list's own painter: the tab's is drawn under the list, whose row fills would hide a
    // marker painted there.
    ImDrawList* list_painter = ImGui::GetWindowDrawList();
    ImGui::EndChild();
    const ImVec2 list_min = ImGui::GetItemRectMin(), list_max = ImGui::GetItemRectMax();

    // The drop of dragged rows inside the list.
    LayersPanelState& st = app.layers_panel;
    const ImGuiIO& io = ImGui::GetIO();
    const bool released = ImGui::IsMouseReleased(ImGuiMouseButton_Left) || ImGui::IsMouseReleased(ImGuiMouseButton_Right);
    // A drag whose release no one took (the tab bar was not drawn) ends once nothing is held.
    if (st.layer_drag && !released && !ImGui::IsMouseDown(ImGuiMouseButton_Left) &&
        !ImGui::IsMouseDown(ImGuiMouseButton_Right))
        st.layer_drag.reset();
    const ImVec2 p = io.MousePos;
    const bool pointer_known = ImGui::IsMousePosValid(&p);
    if (st.layer_drag && st.layer_drag->first == view_index && pointer_known && p.x >= list_min.x &&
        p.x <= list_max.x && p.y >= list_min.y && p.y <= list_max.y && app.layout.layer_filter == 0) {
        std::vector<LayerId> row_ids;
        for (const LayerRow& r : rows) row_ids.push_back(r.id);
        const std::vector<LayerId> dragged = dragged_layer_ids(session, row_ids, st.layer_drag->second);
            if (auto target = layer_drop_target(session.document, frame.rects, p.y, dragged)) {
            list_painter->PushClipRect(list_min, list_max, true);
            paint_layer_drop_marker(list_painter, frame.rects, target->first, target->second);
            list_painter->PopClipRect();
            if (released) {
                st.layer_drag.reset();
                st.dropped = dragged;
                app.input.pending_commands.push_back("layers.drop." + std::to_string(int(target->first)) + "." +
                                                     std::to_string(target->second.value) + (io.KeyAlt ? ".copy" : ""));
            }
        }
    }
    // Dragged effects dropped on a row: that layer gets the style or the one effect.
    if (st.effect_drag && released) {
        const auto [source, key] = *std::exchange(st.effect_drag, std::nullopt);
        const RowRect* over = nullptr;
        for (const RowRect& r : frame.rects)
            if (pointer_known && p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1) {
                over = &r;
                break;
            }
        const std::optional<size_t> n = key ? effect_index(rows, source, *key) : std::nullopt;
        if (over && (!key || n))
            app.input.pending_commands.push_back("layers.effect.drop." + std::to_string(source.value) + "." +
                                                 std::to_string(over->id.value) + (n ? "." + std::to_string(*n) : "") +
                                                 (io.KeyAlt ? ".copy" : ""));
    }
    st.row_rects = frame.rects;
    if (st.layer_drag) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // A release outside the list is the document tabs' (drawn after the dock): they drop
    // the row on another document or end the drag.
    const bool over_list = pointer_known && p.x >= list_min.x && p.x <= list_max.x && p.y >= list_min.y && p.y <= list_max.y;
    if (st.layer_drag && released && over_list) st.layer_drag.reset();

    draw_layers_button_bar(app, view_index, list_min.x, list_max.x);
}

}  // namespace orvane
