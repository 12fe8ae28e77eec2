/*
 * Lays an invisible button under each layer row, paints the eye, pictures, name and badges over it
 * from left to right, and then acts on what the button reported. Visibility, colour and rename go
 * out as command ids, while a click elsewhere on the row goes straight to the session through
 * apply_row_click. Renames and drags live in app.layers_panel, because the rows themselves are
 * rebuilt for each frame. The rectangle of each row is added to frame.rects, and the cursor is set
 * below the row before its sub-rows are drawn.
 */
#include "panels/layer_rows_view.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <string>

#include "app/app.h"
#include "app/layer_row_clicks.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "model/layer.h"
#include "panels/dock_metrics.h"
#include "panels/layer_effect_rows.h"
#include "panels/layer_smart_filter_rows.h"
#include "ui/layer_panel_icon.h"
#include "panels/panel_menus.h"
#include "panels/smart_filter_menus.h"
#include "ui/colours.h"
#include "ui/exact_line.h"
#include "ui/layer_property_controls.h"
#include "ui/outline_outside.h"
#include "ui/string_field.h"

namespace orvane {

namespace {

constexpr float kFxBadgeSize = 11.f;

ImU32 col(uint32_t hex) { return ImGui::GetColorU32(ui::rgb_hex(hex)); }

bool contains(const std::vector<LayerId>& ids, LayerId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

bool inside(ImVec2 p, ImVec2 min, ImVec2 max) { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }

// White under 4 × 4 px #CCCCCC cells, odd rows shifted by 4 px.
void checkerboard(ImDrawList* dl, ImVec2 min, ImVec2 max) {
    dl->AddRectFilled(min, max, col(kCheckerLight));
    int row = 0;
    // Even rows start their dark cells at 0, 8, 16 and odd ones at 4, 12, 20 from the left. Cells
    // are cut at the far edges, so a picture whose size is no multiple of 4 gets no overhang.
    for (float y = min.y; y < max.y; y += 4.f, ++row)
        for (float x = min.x + (row % 2 ? 4.f : 0.f); x < max.x; x += 8.f)
            dl->AddRectFilled(ImVec2(x, y), ImVec2(std::min(x + 4.f, max.x), std::min(y + 4.f, max.y)),
                              col(kCheckerDark));
}

// The picture fitted into a 30 × 30 box: its rectangle at `left` (left-aligned) or
// centred in the box, none without a picture.
struct Fitted {
    ImVec2 min, max;
};
std::optional<Fitted> fit_thumbnail(const DocView::LayerThumbnail* t, float left, float cy, bool centred) {
    if (!t || t->width == 0 || t->height == 0) return std::nullopt;
    // The smaller scale fits both sides: a 60 × 30 picture takes 0.5 and becomes 30 × 15. Small
    // pictures are enlarged by the same rule, so 10 × 10 fills the box.
    const float s = std::min(kThumbnailBox / float(t->width), kThumbnailBox / float(t->height));
    const float w = float(t->width) * s, h = float(t->height) * s;
    const float x = centred ? left + (kThumbnailBox - w) / 2.f : left;
    return Fitted{ImVec2(x, cy - h / 2.f), ImVec2(x + w, cy + h / 2.f)};
}

// The pointer leads into the view's map, so use it within the frame and not across a change to the
// map; null means no thumbnail is held for this id.
const DocView::LayerThumbnail* thumbnail_of(const DocView& view, LayerId id) {
    auto it = view.layer_thumbnails.find(id);
    return it == view.layer_thumbnails.end() ? nullptr : &it->second;
}

// The rename field over the name; commits (a "layers.row.rename." id) when it ends
// without Escape.
void draw_rename_field(App& app, const LayerRow& row, ImVec2 min, ImVec2 max) {
    LayersPanelState& st = app.layers_panel;
    // Needs a rename under way, as the buffer is dereferenced unchecked. The text is taken out
    // here and put back below while the field stays open, so leaving without putting it back ends
    // the rename.
    std::string text = std::move(*st.rename_buffer);
    st.rename_buffer.reset();
    ImGui::SetCursorScreenPos(min);
    ImGui::SetNextItemWidth(std::max(1.f, max.x - min.x));
    // The focus request applies to the next item, so it has to come before InputText.
    if (st.rename_focus_pending) ImGui::SetKeyboardFocusHere();
    // InputText edits the string's own storage; the size passed is the capacity plus the
    // terminator, and the resize callback gets the string itself so that it can grow.
    text.reserve(text.size() + 1);
    ImGui::InputText("##rename", text.data(), text.capacity() + 1,
                     ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_AutoSelectAll, ui::grow_string_callback,
                     &text);
    const bool active = ImGui::IsItemActive();
    if (active) st.rename_focus_pending = false;
    // Focus given this frame arrives with the next one: the rename waits for it.
    if (active || st.rename_focus_pending) {
        st.rename_buffer = std::move(text);
        return;
    }
    // The buffer is already gone, so returning here drops the typed text and leaves the layer's
    // name as it was.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) return;
    // The command id carries just the layer, so the new name waits in rename_commit for whoever
    // runs it.
    st.rename_commit = std::move(text);
    app.input.pending_commands.push_back("layers.row.rename." + std::to_string(row.id.value));
}

void draw_colour_menu(App& app, const LayerRow& row) {
    // Called for each row in every frame; it does nothing until that row's popup is open, and the
    // end call belongs to a successful begin.
    if (!begin_panel_menu("colour labels")) return;
    if (const std::optional<uint8_t> picked = ui::layer_color_label_menu(row.color))
        app.input.pending_commands.push_back("layers.row.color." + std::to_string(row.id.value) + "." +
                                             std::to_string(*picked));
    end_panel_menu();
}

// The smart object's menu button, 16 × 16 centred on (cx, cy), drawn as the "smart" icon.
void draw_smart_button(App& app, EditSession& session, const LayerRow& row, float cx, float cy) {
    // The button is placed freely over the row, so the cursor is saved here and restored at the
    // end to keep the layout of the list unchanged.
    const ImVec2 after = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(cx - 8.f, cy - 8.f));
    ImGui::InvisibleButton("smart", ImVec2(16.f, 16.f));
    const bool hovered = ImGui::IsItemHovered();
    if (ui::item_clicked()) ImGui::OpenPopup("smart object menu");
    ui::draw_layer_panel_icon(*ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), "smart",
                              col(hovered ? kEmphasisText : kNormalText));
    // Drawn in the same ID scope as the OpenPopup above, so the popup name can be the same for
    // every layer.
    draw_smart_object_menu(app, session, row, "smart object menu");
    ImGui::SetCursorScreenPos(after);
}

// While effects are dragged, another layer's row is shaded where the pointer lies over the
// part of it the list shows: the effects would go there.
bool effect_drop_target(const App& app, const ImDrawList& dl, LayerId row, ImVec2 min, ImVec2 max) {
    const auto& drag = app.layers_panel.effect_drag;
    // A layer's own effects cannot be dropped back on it, so its row is not shaded.
    if (!drag || drag->first == row) return false;
    const ImVec2 clip_min = dl.GetClipRectMin(), clip_max = dl.GetClipRectMax();
    // Cuts the row to the clip rectangle, so the hidden part of a half-scrolled row does not
    // react. For a row wholly outside, the minimum passes the maximum and the test fails for any
    // pointer position.
    const ImVec2 shown_min(std::max(min.x, clip_min.x), std::max(min.y, clip_min.y));
    const ImVec2 shown_max(std::min(max.x, clip_max.x), std::min(max.y, clip_max.y));
    return inside(ImGui::GetIO().MousePos, shown_min, shown_max);
}

}  // namespace

uint32_t layer_label_colour(uint8_t label) { return ui::color_label_colour(label); }

void draw_layers_panel(App& app, LayerRowsFrame& frame) {
    DocView& view = app.docs.documents[frame.view_index];
    auto* core = dynamic_cast<CoreDocumentSession*>(view.session.get());
    if (!core) return;
    EditSession& session = core->session();
    // The ids in the order shown, handed to apply_row_click together with the click.
    std::vector<LayerId> row_ids;
    for (const LayerRow& r : frame.rows) row_ids.push_back(r.id);

    // With no spacing the rows and their sub-rows touch, so the list's height is the plain sum of
    // their heights.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.f, 0.f));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    for (const LayerRow& row : frame.rows) {
        // The layer id is pushed in two parts, the low 31 bits and then the bits above. Ids 5 and
        // 5 + 2^31 share the first part but differ in the second, 0 against 1, so their buttons
        // and popups stay apart.
        ImGui::PushID(static_cast<int>(row.id.value & 0x7FFFFFFF));
        ImGui::PushID(static_cast<int>(row.id.value >> 31));
        const ImVec2 tl = ImGui::GetCursorScreenPos();
        const float width = std::max(1.f, ImGui::GetContentRegionAvail().x);
        ImGui::InvisibleButton("row", ImVec2(width, kLayerRowHeight));
        ImGui::SetItemAllowOverlap();  // the rename field lies over the row
        // These queries are about the last item, so they are all read before the smart button, the
        // rename field or a menu adds another one.
        const bool hovered = ImGui::IsItemHovered();
        const bool clicked = ui::item_clicked();
        const bool right_clicked = ui::item_clicked(ImGuiMouseButton_Right);
        const bool double_clicked = hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
        // The item must be active as well, so the drag belongs to the row on which the button went
        // down and not to rows the pointer crosses.
        const bool drag_started = ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
        const float L = tl.x, T = tl.y, R = tl.x + width, B = tl.y + kLayerRowHeight, cy = (T + B) / 2.f;
        frame.rects.push_back({L, T, R, B, row.id});
        const ImVec2 after_row = ImGui::GetCursorScreenPos();
        // An open rename blocks a layer drag, so selecting text with the mouse does not move the
        // layer. A drag already under way keeps its layer.
        if (drag_started && !app.layers_panel.rename_buffer && !app.layers_panel.layer_drag)
            app.layers_panel.layer_drag = std::pair{frame.view_index, row.id};

        const bool highlighted = contains(frame.highlighted, row.id);
        // The selection fill comes first, so a highlighted row looks the same under the pointer or
        // an effect drag.
        if (highlighted) dl->AddRectFilled(ImVec2(L, T), ImVec2(R, B), col(kSelectedFill));
        else if (hovered || effect_drop_target(app, *dl, row.id, ImVec2(L, T), ImVec2(R, B)))
            dl->AddRectFilled(ImVec2(L, T), ImVec2(R, B), col(kHoverFill));
        // On the row's own last pixel row, so the fill of a selected or hovered row below keeps it.
        ui::add_exact_line(*dl, ImVec2(L, B - 0.5f), ImVec2(R, B - 0.5f), col(kRowSeparator), 1.f);

        // This 22 × 22 square is both the background of the colour label and the area tested for
        // eye clicks below, so the two change together.
        const ImVec2 eye_min(L + 3.f, cy - 11.f), eye_max(L + 25.f, cy + 11.f);
        if (const uint32_t label = ui::color_label_colour(row.color))
            dl->AddRectFilled(eye_min, eye_max, col(label));
        if (row.visible) {
            const ImVec2 c(L + 14.f, cy);
            dl->AddCircle(c, 4.5f, col(kNormalText), 16, 1.2f);
            dl->AddCircleFilled(c, 1.8f, col(kNormalText), 8);
        }
        // The pixel column at left + 28, from top + 4 to bottom − 4, as in the Channels rows.
        ui::add_exact_line(*dl, ImVec2(L + 28.5f, T + 4.f), ImVec2(L + 28.5f, B - 4.f), col(kTabSeparator), 1.f);

        // From here `x` is the left edge of the next thing to draw; each picture or kind mark that
        // takes a slot moves it on, and the name or rename field starts where it ends.
        float x = L + kContentLeft + kDepthIndent * float(row.depth);
        if (row.kind == kAdjustmentRow) {
            const ImVec2 a(x, cy - 15.f), b(x + kThumbnailBox, cy + 15.f);
            dl->AddRectFilled(a, b, col(kAdjustmentTile), 2.f);
            ui::draw_layer_panel_icon(*dl, a, b, "adjust", col(kEmphasisText));
            x += kSlotAdvance;
        } else if (const DocView::LayerThumbnail* t = thumbnail_of(view, row.id)) {
            const Fitted f = *fit_thumbnail(t, x, cy, false);
            checkerboard(dl, f.min, f.max);
            dl->AddImage(t->texture.handle(), f.min, f.max);
            ui::outline_outside(*dl, f.min, f.max, col(kThumbnailFrame));
            // The heavier frame marks the layer's own picture as the active one, and is drawn when
            // the layer has a mask or a filter mask thumbnail from which it must be told apart.
            if (frame.active == row.id && (row.mask || view.filter_mask_thumbnails.contains(row.id)))
                ui::outline_outside(*dl, f.min, f.max, col(kEmphasisText), 2.f);
            x += kSlotAdvance;
        }
        std::optional<float> mask_left;
        if (row.mask) {
            // Set before the thumbnail is looked up, so a mask without a picture still takes its
            // slot and can be clicked.
            mask_left = x;
            if (auto f = fit_thumbnail(thumbnail_of(view, *row.mask), x, cy, true)) {
                dl->AddImage(thumbnail_of(view, *row.mask)->texture.handle(), f->min, f->max);
                if (frame.active == row.mask) ui::outline_outside(*dl, f->min, f->max, col(kEmphasisText), 2.f);
                else ui::outline_outside(*dl, f->min, f->max, col(kThumbnailFrame));
            }
            x += kSlotAdvance;
        }
        if (row.kind_label == "group") {
            ui::draw_layer_panel_icon(*dl, ImVec2(x - 2.f, cy - 8.f), ImVec2(x + 14.f, cy + 8.f), "group", col(kNormalText));
            x += 16.f;
        } else if (!row.kind_label.empty()) {
            ImFont* font = ImGui::GetFont();
            dl->AddText(font, 13.f, ImVec2(x, cy - 6.5f), col(kNormalText), row.kind_label.c_str());
            x += 16.f;
        }
        // Both are tested because the buffer tells that a rename is open and rename_layer which
        // row it belongs to.
        const bool renaming = app.layers_panel.rename_buffer && app.layers_panel.rename_layer == row.id;
        if (renaming) {
            draw_rename_field(app, row, ImVec2(x, T + 6.f), ImVec2(R - 8.f, B - 6.f));
        } else {
            ImFont* font = ImGui::GetFont();
            const char* begin = row.name.data();
            dl->AddText(font, 12.5f, ImVec2(x, cy - 6.25f), col(highlighted ? kEmphasisText : kNormalText), begin,
                        begin + row.name.size());
        }

        // The button's centre moves 20 px left when the "fx" badge is there. It then spans R − 46
        // to R − 30 and leaves the right end to the badge.
        if (row.smart_filters) draw_smart_button(app, session, row, row.effects ? R - 38.f : R - 18.f, cy);
        if (row.effects) {
            // The badge saying the layer has a style: right edge at R - 10, not interactive.
            ImFont* font = ImGui::GetFont();
            // The badge is measured in its own font size so that it can be aligned to the right.
            const float w = font->CalcTextSizeA(kFxBadgeSize, FLT_MAX, 0.f, "fx").x;
            dl->AddText(font, kFxBadgeSize, ImVec2(R - 10.f - w, cy - kFxBadgeSize / 2.f), col(kNormalText), "fx");
        }

        if (clicked) {
            // The place where the button went down decides what was clicked, not where the pointer
            // is now.
            const ImVec2 p = io.MouseClickedPos[ImGuiMouseButton_Left];
            const bool ctrl = io.KeyCtrl, shift = io.KeyShift;
            if (inside(p, eye_min, eye_max)) {
                app.input.pending_commands.push_back("layers.row.visible." + std::to_string(row.id.value));
            } else {
                RowClick click{row.id, std::nullopt, ctrl, shift};
                // The mask's area reaches 4 px past its 30-px box on both sides. With Ctrl or
                // Shift held the click concerns the row as a whole, so the mask is not passed on.
                if (!ctrl && !shift && mask_left &&
                    inside(p, ImVec2(*mask_left - 4.f, cy - 19.f), ImVec2(*mask_left + 34.f, cy + 19.f)))
                    click.mask = row.mask;
                apply_row_click(session, row_ids, click);
            }
        }
        // The field appears in the next frame, since this one has already drawn the name. The
        // buffer starts as a copy of it, and the pending flag makes the field ask for the
        // keyboard.
        if (double_clicked) {
            app.layers_panel.rename_layer = row.id;
            app.layers_panel.rename_buffer = row.name;
            app.layers_panel.rename_focus_pending = true;
        }
        // Opened inside the row's ID scope, where draw_colour_menu looks for it, so each row has a
        // popup of its own under the same name.
        if (right_clicked) ImGui::OpenPopup("colour labels");
        draw_colour_menu(app, row);
        // The rename field, the button and the menu may have moved the cursor; without this the
        // sub-rows would not start right under the row.
        ImGui::SetCursorScreenPos(after_row);
        // Smart filters come first and effects below them, each leaving the cursor where the next
        // part begins.
        draw_smart_filter_rows(app, session, row, view);
        draw_effect_rows(app, row);
        ImGui::PopID();
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
}

}  // namespace orvane
