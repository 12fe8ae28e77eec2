/*
 * Shows a small floating bar of commands near the content of the active document. Each frame a
 * mode is chosen from the app's state, the bar is placed from the pin or from the content's
 * corners on the screen, and its row is drawn into a window of its own. The row changes no
 * settings itself: it fills a TaskBarOutput, which is applied after the window has ended. The
 * measured size is kept in the app's task bar state, because the next frame's placement needs it.
 */
#include "tools/contextual_task_bar.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "base/text/text_lookup.h"
#include "canvas/view_geometry.h"
#include "panels/command_menu.h"
#include "selection/mask_reads.h"
#include "tools/tool_cursor.h"
#include "ui/colours.h"
#include "ui/icon_colours.h"
#include "ui/menu_lists.h"
#include "ui/task_bar_icon.h"
#include "ui/popup_placement.h"

namespace orvane {

namespace {

constexpr float kBelowContent = 14.f;
constexpr float kCanvasMargin = 8.f;
// Stands in for the bar's size until a first frame has been drawn and measured.
constexpr std::array<float, 2> kFirstSize{320.f, 34.f};
constexpr float kButton = 26.f;
constexpr float kIconCorner = 4.f;
constexpr float kGripWidth = 10.f, kGripHeight = 26.f;
constexpr uint32_t kFill = 0x2B2B2B, kBorder = 0x525252, kGripBar = 0x8C8C8C;

const ui::TaskBarMenuEntry kSelectionItems[] = {
    {"Feather…", "select.modify.feather"},   {"Expand…", "select.modify.expand"},
    {"Contract…", "select.modify.contract"}, {"Smooth…", "select.modify.smooth"},
    {"Border…", "select.modify.border"},     {"Select and Mask…", "select.select_and_mask"},
};

const ui::TaskBarMenuEntry kAdjustmentItems[] = {
    {"Brightness/Contrast…", "layer.adjust.brightness_contrast"},
    {"Levels…", "layer.adjust.levels"},
    {"Curves…", "layer.adjust.curves"},
    {"Exposure…", "layer.adjust.exposure"},
    {"Vibrance…", "layer.adjust.vibrance"},
    {"Hue/Saturation…", "layer.adjust.hue_saturation"},
    {"Color Balance…", "layer.adjust.color_balance"},
    {"Black & White…", "layer.adjust.black_white"},
    {"Photo Filter…", "layer.adjust.photo_filter"},
    {"Channel Mixer…", "layer.adjust.channel_mixer"},
    {"Color Lookup…", "layer.adjust.color_lookup"},
    {"Invert", "layer.adjust.invert"},
    {"Posterize…", "layer.adjust.posterize"},
    {"Threshold…", "layer.adjust.threshold"},
    {"Gradient Map…", "layer.adjust.gradient_map"},
    {"Selective Color…", "layer.adjust.selective_color"},
};

// What one frame of the bar's row hands back to its placement.
struct TaskBarOutput {
    // The pointer's movement in this frame, not a position.
    std::optional<ViewPoint> drag;
    std::optional<std::string> command;
    std::optional<std::string> menu_choice;  // "hide", "reset" or "pin"
};

bool hides_bar(std::string_view tool) {
    return tool.starts_with("type") || tool == "hand" || tool == "zoom" || tool == "perspective_crop";
}

// The bounds of the selected pixels, found again only when the selection's tiles or the
// document's size changed since the last frame.
std::optional<Rect> selection_bounds(TaskBarState& bar, const MaskTiles& selection, uint32_t w, uint32_t h) {
    // The kept entry holds the tiles it was computed from, and these serve as the key: the pixels
    // are scanned again only if the size, the tile count or the sharing of tiles differs.
    auto& kept = bar.selection_bounds;
    if (!kept || kept->width != w || kept->height != h || kept->tiles.tile_count() != selection.tile_count() ||
        !kept->tiles.shares_all_tiles_with(selection)) {
        kept = TaskBarState::SelectionBounds{selection, w, h,
                                             mask_nonzero_bounds(selection, Rect{0, 0, int32_t(w), int32_t(h)})};
    }
    return kept->bounds;
}

// The rectangle the bar is placed under: the crop box, the selection's bounds, or else the whole
// document, which also serves when a selection yields no bounds. All four corners are converted,
// since in a rotated view two opposite ones would not give the extent on the screen.
std::array<ViewPoint, 4> content_corners(App& app, const DocView& view, const CanvasRect& canvas) {
    float x0 = 0.f, y0 = 0.f, x1 = float(view.doc_width()), y1 = float(view.doc_height());
    if (app.task_bar.mode == TaskBarMode::Crop && app.crop.box) {
        x0 = app.crop.box->x0, y0 = app.crop.box->y0, x1 = app.crop.box->x1, y1 = app.crop.box->y1;
    } else if (app.task_bar.mode == TaskBarMode::Selection) {
        const Document* doc = view.session ? view.session->document() : nullptr;
        if (doc && doc->selection)
            if (auto b = selection_bounds(app.task_bar, *doc->selection, view.doc_width(), view.doc_height())) {
                // The far edges are exclusive: bounds at x 10 with width 20 run from 10 to 30.
                x0 = float(b->x), y0 = float(b->y), x1 = float(b->x + b->width), y1 = float(b->y + b->height);
            }
    }
    const Quad q = view_document_to_screen(Quad{ViewPoint{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}, view, canvas.min);
    return {q[0], q[1], q[2], q[3]};
}

void hover_fill(ImDrawList& dl) {
    if (ImGui::IsItemHovered()) dl.AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), ui::kIconHoverFill, kIconCorner);
}

// A text button is offered when its command can run now, as the same command is in the menus;
// `offered` false shows it disabled whatever the command says.
void task_bar_text_button(const App& app, const char* label, const char* command, bool offered, TaskBarOutput& out) {
    const bool enabled = offered && command_menu_entry_enabled(app, command);
    ImGui::BeginDisabled(!enabled);
    // The toolkit hides what follows ## but counts it in the widget's ID, so buttons with equal
    // labels stay apart.
    const std::string text = translate(label) + "##" + command;
    if (ImGui::Button(text.c_str(), ImVec2(0.f, kButton)) && enabled) out.command = command;
    ImGui::EndDisabled();
}

bool task_bar_icon_button(const char* icon, const char* tooltip) {
    // The hover fill, the icon's rectangle, the tooltip and the click test all refer to the last
    // submitted item, so no other widget may come between this button and the return.
    ImGui::InvisibleButton((std::string("##tb_") + icon).c_str(), ImVec2(kButton, kButton));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    hover_fill(dl);
    ui::draw_task_bar_icon(dl, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), icon, ui::kIconIdle);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate(tooltip).c_str());
    return ui::item_clicked();
}

void task_bar_menu_button(const char* icon, const char* tooltip, std::span<const ui::TaskBarMenuEntry> items,
                          TaskBarOutput& out) {
    // The popup's name comes from the icon, so two menus shown in the same frame need different
    // icons. "adjust" serves two modes, but only one of them is drawn at a time.
    const std::string popup = std::string("##tb_menu_") + icon;
    if (task_bar_icon_button(icon, tooltip)) ImGui::OpenPopup(popup.c_str());
    ui::limit_next_popup_height(popup.c_str(), 0.f);
    if (ImGui::BeginPopup(popup.c_str())) {
        if (auto chosen = ui::task_bar_menu_items(items)) out.command = *chosen;
        ImGui::EndPopup();
    }
}

void task_bar_menu(bool pinned, TaskBarOutput& out) {
    const ui::TaskBarMenuEntry items[] = {
        {"Hide Bar", "hide"}, {"Reset Bar Position", "reset"}, {"Pin Bar Position", "pin", pinned ? "✓ " : ""}};
    if (auto chosen = ui::task_bar_menu_items(items)) out.menu_choice = *chosen;
}

void draw_grip(App& app, TaskBarOutput& out) {
    ImGui::InvisibleButton("##tb_grip", ImVec2(kGripWidth, kGripHeight));
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(c.x - 1.5f, c.y - 7.f), ImVec2(c.x + 1.5f, c.y + 7.f),
                                              ImGui::GetColorU32(ui::rgb_hex(kGripBar)), 2.f);
    // The grip stays active while the button is held, even when the pointer runs ahead of it, so a
    // quick drag does not lose the bar.
    const bool dragged = ImGui::IsItemActive();
    if (dragged || ImGui::IsItemHovered()) show_tool_cursor(app, CursorKind::system(SystemCursor::Grab));
    const ImVec2 d = ImGui::GetIO().MouseDelta;
    // A press without movement reports no drag; otherwise merely touching the grip would pin the
    // bar.
    if (dragged && (d.x != 0.f || d.y != 0.f)) out.drag = ViewPoint{d.x, d.y};
}

// Draws the grip, the buttons of the mode, the menu that every mode shares and, for a selection,
// Deselect at the end. There is room for one command per frame; a later entry would overwrite an
// earlier one.
void draw_task_bar_entries(App& app, TaskBarMode mode, bool pinned, TaskBarOutput& out) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.f, ImGui::GetStyle().ItemSpacing.y));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(7.f, 2.f));
    const auto next = [] { ImGui::SameLine(); };
    draw_grip(app, out);
    next();
    switch (mode) {
        case TaskBarMode::Image:
            task_bar_text_button(app, "Select subject", "select.subject", true, out);
            ImGui::SameLine(0.f, 6.f);
            ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
            ImGui::SameLine(0.f, 6.f);
            task_bar_text_button(app, "Remove background", "layer.remove_background", true, out);
            next();
            if (task_bar_icon_button("transform", "Transform image")) out.command = "edit.free_transform";
            next();
            task_bar_menu_button("adjust", "Create new adjustment layer", kAdjustmentItems, out);
            break;
        case TaskBarMode::Selection:
            task_bar_text_button(app, "Generative Fill", "edit.generative_fill", false, out);
            next();
            task_bar_menu_button("modify", "Modify selection", kSelectionItems, out);
            next();
            if (task_bar_icon_button("invert", "Invert selection")) out.command = "select.inverse";
            next();
            if (task_bar_icon_button("mask", "Create mask from selection")) out.command = "layer.mask.reveal_selection";
            next();
            if (task_bar_icon_button("fill", "Fill selection")) out.command = "edit.fill";
            next();
            task_bar_menu_button("adjust", "Create new adjustment layer", kAdjustmentItems, out);
            break;
        case TaskBarMode::Crop:
            task_bar_text_button(app, "Generative Expand", "crop.generative_expand", false, out);
            break;
        case TaskBarMode::Hidden: break;
    }
    next();
    if (task_bar_icon_button("more", "More options")) ImGui::OpenPopup("##tb_bar_menu");
    ui::limit_next_popup_height("##tb_bar_menu", 0.f);
    if (ImGui::BeginPopup("##tb_bar_menu")) {
        task_bar_menu(pinned, out);
        ImGui::EndPopup();
    }
    if (mode == TaskBarMode::Selection) {
        next();
        task_bar_text_button(app, "Deselect", "select.deselect", true, out);
    }
    // The frame's right margin is 2 points wider than its others.
    ImGui::SameLine(0.f, 0.f);
    ImGui::Dummy(ImVec2(2.f, 1.f));
    ImGui::PopStyleVar(2);
}

// The floating frame the row is drawn in; the caller ends it.
void show_task_bar_frame(ViewPoint at) {
    ImGui::SetNextWindowPos(ImVec2(at.x, at.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4.f, 4.f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.f, 1.f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ui::rgb_hex(kFill));
    ImGui::PushStyleColor(ImGuiCol_Border, ui::rgb_hex(kBorder));
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, ImVec4(0.f, 0.f, 0.f, 0.f));
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoMove;
    // Has to be read before Begin, which makes the bar the current window.
    ImGuiWindow* canvas = ImGui::GetCurrentWindow();
    ImGui::Begin("##contextual_task_bar", nullptr, kFlags);
    // Begin has already used these styles for the frame; popping them now keeps them from the
    // popups opened inside the bar.
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(4);
    // It lies just over the window of the canvas it serves (a floating document's window is
    // raised every frame) and under every other window, also one that opened before the bar
    // first showed, such as a dialog opened with the document.
    ImGuiWindow* bar = ImGui::GetCurrentWindow();
    const ImVector<ImGuiWindow*>& order = GImGui->Windows;
    // The list runs from back to front. With canvas, dialog, bar, the bar is moved behind the
    // dialog; with canvas, bar, dialog, the loop meets the bar first and changes nothing. Child
    // windows are skipped because they are ordered along with their parents.
    for (int i = ImGui::FindWindowDisplayIndex(canvas) + 1; i < order.Size; ++i) {
        ImGuiWindow* above = order[i];
        if (above == bar) break;
        if (above->Flags & ImGuiWindowFlags_ChildWindow) continue;
        ImGui::BringWindowToDisplayBehind(bar, above);
        break;
    }
}

}  // namespace

TaskBarMode task_bar_mode_for(const App& app) {
    // A setting that was never made counts as shown; only an explicit false hides the bar.
    if (app.run.settings.task_bar == std::optional<bool>(false)) return TaskBarMode::Hidden;
    if (app.docs.documents.empty() || app.docs.home) return TaskBarMode::Hidden;
    if (app.free_transform || app.warp_session || app.type.open() || app.liquify || app.tool_input.canvas_dragging)
        return TaskBarMode::Hidden;
    // The index test guards the access to the documents below, and draw_contextual_task_bar relies
    // on it as well: any mode but Hidden means that the active document exists.
    if (hides_bar(app.tools.tool) || app.docs.active_document >= app.docs.documents.size()) return TaskBarMode::Hidden;
    // With the crop tool an existing selection is ignored: either there is a box to serve or the
    // bar is hidden.
    if (app.tools.tool == "crop") return app.crop.box ? TaskBarMode::Crop : TaskBarMode::Hidden;
    const DocView& view = app.docs.documents[app.docs.active_document];
    const Document* doc = view.session ? view.session->document() : nullptr;
    return doc && doc->selection ? TaskBarMode::Selection : TaskBarMode::Image;
}

// Gives the bar's top left corner. Unpinned, it is centred under the corners: for a canvas from
// 0,0 to 1000,700, corners spanning x 200 to 600 with the lowest at 500, and a bar of 320 by 34, x
// is 400 - 160 = 240 and y is 500 + 14 = 514. With the lowest corner at 690, y would be 704 and is
// held at 700 - 34 - 8 = 658.
ViewPoint task_bar_position(const CanvasRect& c, std::array<float, 2> size, const std::optional<std::array<float, 2>>& pin,
                            const std::array<ViewPoint, 4>& corners) {
    const auto [w, h] = size;
    float x = 0.f, y = 0.f;
    if (pin) {
        // The pin is an offset from the canvas's corner, so a pinned bar moves along with the
        // canvas. It is clamped like any other position, without changing the stored pin.
        x = c.min.x + (*pin)[0];
        y = c.min.y + (*pin)[1];
    } else {
        float least = corners[0].x, most = corners[0].x, lowest = corners[0].y;
        for (const ViewPoint& p : corners) {
            least = std::min(least, p.x);
            most = std::max(most, p.x);
            lowest = std::max(lowest, p.y);
        }
        x = (least + most) * 0.5f - w * 0.5f;
        y = lowest + kBelowContent;
    }
    // Clamped by hand: with a canvas too small the lower bound wins, where std::clamp
    // would be undefined.
    const auto keep_inside = [](float v, float lo, float hi) { return std::max(lo, std::min(v, std::max(hi, lo))); };
    x = keep_inside(x, c.min.x + kCanvasMargin, c.max.x - w - kCanvasMargin);
    y = keep_inside(y, c.min.y + kCanvasMargin, c.max.y - h - kCanvasMargin);
    return {std::round(x), std::round(y)};
}

void draw_contextual_task_bar(App& app, const CanvasRect& canvas) {
    TaskBarState& bar = app.task_bar;
    bar.mode = task_bar_mode_for(app);
    // Size and rectangle keep the values of the last frame shown, so the rectangle means something
    // only while the mode is not Hidden.
    if (bar.mode == TaskBarMode::Hidden) return;
    const DocView& view = app.docs.documents[app.docs.active_document];
    auto& pin = app.run.settings.task_bar_pin;
    const bool pinned = pin.has_value();
    // The window sizes itself to its contents, so its size is known only after drawing. Placement
    // uses the previous frame's, and after a change of mode the centring can be off until the new
    // row has been measured.
    const ViewPoint at = task_bar_position(canvas, bar.size.value_or(kFirstSize), pin, content_corners(app, view, canvas));

    TaskBarOutput out;
    show_task_bar_frame(at);
    draw_task_bar_entries(app, bar.mode, pinned, out);
    // Must be read before End, while the bar is still the current window.
    const ImVec2 r0 = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    ImGui::End();
    bar.size = std::array<float, 2>{size.x, size.y};
    bar.rect = std::array<float, 4>{r0.x, r0.y, r0.x + size.x, r0.y + size.y};

    // Dragging pins a bar that was not pinned. The new pin starts from the window's actual,
    // already clamped position, so pulling past the canvas edge does not build up an offset that
    // would have to be dragged back.
    if (out.drag) pin = std::array<float, 2>{r0.x + out.drag->x - canvas.min.x, r0.y + out.drag->y - canvas.min.y};
    if (out.menu_choice) {
        if (*out.menu_choice == "reset") pin.reset();
        else if (*out.menu_choice == "hide") app.run.settings.task_bar = false;
        else if (pinned) pin.reset();
        else pin = std::array<float, 2>{r0.x - canvas.min.x, r0.y - canvas.min.y};
        app.save_settings_unless_frozen();
    }
    // The command is only queued here, so it does not run in the middle of this frame's drawing of
    // the bar.
    if (out.command) app.input.pending_commands.push_back(*out.command);
}

}  // namespace orvane
