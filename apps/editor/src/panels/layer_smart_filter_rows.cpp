/*
 * Draws the filter section of a smart object's row and turns pointer actions on it into at most
 * one command of its own per call. draw_smart_filter_rows leads: it places the mask picture, has
 * draw_layer_sub_row draw and hit-test each line, then passes the collected rectangles to
 * filter_drop, which can place a dragged filter only once every row is laid out. The running drag
 * and the open menu's entries live in app.layers_panel, so they carry over from frame to frame.
 * Filters are not edited here; the command id goes on app.input.pending_commands.
 */
#include "panels/layer_smart_filter_rows.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/doc_view.h"
#include "model/edit_session.h"
#include "panels/dock_metrics.h"
#include "panels/layer_sub_row.h"
#include "panels/smart_filter_menus.h"
#include "ui/colours.h"
#include "ui/outline_outside.h"

namespace orvane {

namespace {

constexpr uint32_t kMaskOffCross = 0xDC2828;
constexpr float kMaskBoxWidth = 28.f, kMaskBoxHeight = 16.f;

// GetColorU32 also multiplies in the style's global alpha, so these colours fade with the widgets
// around them.
ImU32 col(uint32_t rgb) { return ImGui::GetColorU32(ui::rgb_hex(rgb)); }

bool inside(ImVec2 p, ImVec2 a, ImVec2 b) { return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y; }

// Two sliders' lines with their knobs, centred 16 px from the row's right end.
void paint_blending_glyph(float right, float cy) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The lines reach 5 px either side of this centre, from right - 21 to right - 11. The
    // double-click test in draw_smart_filter_rows takes 9 px either side of the same centre, so
    // moving the glyph means moving that range too.
    const float c = right - 16.f;
    for (const float dy : {-2.5f, 2.5f}) dl->AddLine(ImVec2(c - 5.f, cy + dy), ImVec2(c + 5.f, cy + dy), col(kDimmedText), 1.f);
    dl->AddCircleFilled(ImVec2(c + 2.f, cy - 2.5f), 1.6f, col(kNormalText), 8);
    dl->AddCircleFilled(ImVec2(c - 2.f, cy + 2.5f), 1.6f, col(kNormalText), 8);
}

// The filter mask's picture fitted into 28 × 16 at `left`, centred on `cy`.
struct MaskPicture {
    // Borrowed from the view's filter_mask_thumbnails. refresh_layer_thumbnails clears that map,
    // so a MaskPicture must not outlive the drawing pass that made it.
    const DocView::PictureTexture* texture = nullptr;
    ImVec2 min, max;
};
std::optional<MaskPicture> mask_picture(const DocView& view, const LayerRow& row, float left, float cy) {
    if (!row.smart_filters || row.smart_filters->filter_mask == 2) return std::nullopt;
    const auto it = view.filter_mask_thumbnails.find(row.id);
    if (it == view.filter_mask_thumbnails.end() || !it->second.texture || it->second.width == 0 || it->second.height == 0)
        return std::nullopt;
    // The smaller ratio keeps the proportions: a 40 × 20 picture gets min(0.7, 0.8) = 0.7 and
    // shows as 28 × 14, a 40 × 40 one gets 0.4 and shows as 16 × 16.
    const float s = std::min(kMaskBoxWidth / float(it->second.width), kMaskBoxHeight / float(it->second.height));
    const float w = float(it->second.width) * s, h = float(it->second.height) * s;
    return MaskPicture{&it->second, ImVec2(left, cy - h / 2.f), ImVec2(left + w, cy + h / 2.f)};
}

void paint_mask_picture(const MaskPicture& m, bool disabled, bool targeted) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddImage(m.texture->texture.handle(), m.min, m.max);
    ui::outline_outside(*dl, m.min, m.max, col(kThumbnailFrame));
    if (disabled) {
        dl->AddLine(m.min, m.max, col(kMaskOffCross), 1.5f);
        dl->AddLine(ImVec2(m.min.x, m.max.y), ImVec2(m.max.x, m.min.y), col(kMaskOffCross), 1.5f);
    }
    if (targeted)
        ui::outline_outside(*dl, m.min, m.max, col(kEmphasisText), 2.f);
}

// The drop of a dragged filter row among the section's rows (`rects` top first): the
// insertion line while the pointer is over the zone, the move or copy id on a release.
std::optional<std::string> filter_drop(App& app, const LayerRow& row, const std::vector<SubRowResponse>& rects) {
    auto& drag = app.layers_panel.filter_drag;
    const ImVec2 p = ImGui::GetIO().MousePos;
    // Only the section the drag began in may take it, as the stored index counts that layer's
    // filters.
    if (!drag || drag->first != row.id || rects.empty() || !ImGui::IsMousePosValid(&p)) return std::nullopt;
    const size_t n = rects.size();
    const bool in_zone = p.x >= rects.front().left && p.x <= rects.front().right && p.y >= rects.front().top - 20.f &&
                         p.y <= rects.back().bottom + 20.f;
    // The slot is the gap to insert at: above the first row whose centre lies below the pointer,
    // or n when the pointer is past the last centre.
    size_t slot = n;
    for (size_t i = 0; i < n; ++i)
        if (rects[i].cy > p.y) {
            slot = i;
            break;
        }
    if (in_zone) {
        const float y = slot < n ? rects[slot].top : rects.back().bottom;
        ImGui::GetWindowDrawList()->AddLine(ImVec2(rects.front().left + 30.f, y), ImVec2(rects.front().right, y),
                                            col(kEmphasisText), 2.f);
    }
    bool released = false;
    for (int b = 0; b < ImGuiMouseButton_COUNT; ++b) released = released || ImGui::IsMouseReleased(b);
    if (!released) return std::nullopt;
    // A release ends the drag even outside the zone, so the index has to be read before the reset.
    const size_t from = drag->second;
    drag.reset();
    if (!in_zone || from >= n) return std::nullopt;
    // Rows are shown last filter first: slot t lies above the filter at n − 1 − t.
    const bool copy = ImGui::GetIO().KeyAlt;
    // A copy's position counts all n filters, a move's counts them without the dragged one, hence
    // the extra 1 when its row stood above the gap. With n = 3 the top row is filter 2; moved to
    // slot 3 it gets 3 - 1 - 3 + 1 = 0, the bottom. The unsigned wrap on the way cancels, because
    // slot n always brings the 1. Dropping a row on either side of its own place gives to equal to
    // from.
    const size_t to = copy ? n - slot : n - 1 - slot + (n - 1 - from < slot ? 1 : 0);
    return std::string("layer.smart_filter.") + (copy ? "copy." : "move.") + std::to_string(from) + "." +
           std::to_string(to);
}

}  // namespace

void draw_smart_filter_rows(App& app, EditSession& session, const LayerRow& row, const DocView& view) {
    if (!row.smart_filters) return;
    const SmartFilterRows& sf = *row.smart_filters;
    const float indent = kDepthIndent * float(row.depth);
    std::optional<std::string> command;
    auto& drag = app.layers_panel.filter_drag;
    bool released = false, held = false;
    for (int b = 0; b < ImGuiMouseButton_COUNT; ++b) {
        released = released || ImGui::IsMouseReleased(b);
        held = held || ImGui::IsMouseDown(b);
    }
    // Clears a drag whose release no section took, for example because its rows were not drawn
    // then. The release frame itself is left out, since filter_drop still needs the drag.
    if (!held && !released) drag.reset();

    // One menu for the section, filled by the sub-row right-clicked last.
    std::vector<SmartFilterMenuEntry>& menu_entries = app.layers_panel.filter_menu;
    // Taken outside the PushID of the filter loop, so the header and every filter row open the
    // same popup.
    const ImGuiID menu_id = ImGui::GetID("smart filter menu");
    const ImVec2 header_tl = ImGui::GetCursorScreenPos();
    // The same eye centre draw_layer_sub_row will work out from this cursor; it is needed before
    // that call because the picture's width decides the text shift.
    const float header_x = header_tl.x + 50.f + indent;
    const std::optional<MaskPicture> mask = mask_picture(view, row, header_x + 15.f, header_tl.y + kEffectRowHeight / 2.f);
    const float shift = mask ? mask->max.x - mask->min.x + 6.f : 0.f;
    const SubRowResponse header = draw_layer_sub_row("smart filters", 50.f + indent, translate("Smart Filters"),
                                                     sf.filters_enabled, sf.filters_enabled, shift);
    if (mask) {
        // With a mask layer active this is the layer owning it, so the emphasis frame shows on
        // that owner's row; an empty result equals no row id.
        const std::optional<LayerId> target =
            session.active_layer ? session.document.side_layer_owner(*session.active_layer) : std::nullopt;
        paint_mask_picture(*mask, sf.filter_mask == 0, target == row.id);
        const bool on_mask = inside(header.pointer, ImVec2(mask->min.x - 2.f, mask->min.y - 2.f),
                                    ImVec2(mask->max.x + 2.f, mask->max.y + 2.f));
        if (header.clicked && on_mask)
            command = ImGui::GetIO().KeyShift ? "layer.smart_filter.disable_mask" : "layer.smart_filter.target_mask";
    }
    if (!command && header.eye_clicked) command = "layer.smart_filter.disable";
    if (header.right_clicked) {
        menu_entries = smart_filter_row_menu_entries(std::nullopt, false, sf.filter_mask, sf.filters_enabled);
        ImGui::OpenPopup(menu_id);
    }
    std::vector<SubRowResponse> rects;
    for (size_t i = 0; i < sf.filters.size(); ++i) {
        const SmartFilterRow& f = sf.filters[i];
        ImGui::PushID(int(i));
        const SubRowResponse r = draw_layer_sub_row("filter", 62.f + indent, f.label, sf.filters_enabled, f.enabled);
        rects.push_back(r);
        paint_blending_glyph(r.right, r.cy);
        // drag_started stays true while the drag goes on, so a drag already recorded is kept as it
        // is.
        if (r.drag_started && !drag) drag = std::pair{row.id, f.index};
        const std::string index = std::to_string(f.index);
        if (r.right_clicked) {
            menu_entries = smart_filter_row_menu_entries(f.index, f.enabled, sf.filter_mask, sf.filters_enabled);
            ImGui::OpenPopup(menu_id);
        }
        if (r.eye_clicked) {
            command = "layer.smart_filter.toggle." + index;
        } else if (r.double_clicked) {
            const bool on_glyph = r.pointer.x >= r.right - 25.f && r.pointer.x <= r.right - 7.f;
            command = (on_glyph ? "layer.smart_filter.blending." : "layer.smart_filter.edit.") + index;
        }
        ImGui::PopID();
    }
    // Runs after the loop because it needs all the rectangles; a drop replaces a command set
    // earlier in this call.
    if (std::optional<std::string> dropped = filter_drop(app, row, rects)) command = std::move(dropped);
    draw_smart_filter_row_menu(app, session, row, "smart filter menu", menu_entries);
    if (!command) return;
    // Set before the command is queued, as the ids name a filter index but no layer.
    session.active_layer = row.id;
    app.input.pending_commands.push_back(std::move(*command));
}

}  // namespace orvane
