/*
 * Lays out the options row from left to right and picks the controls at its end from the active
 * tool's id. A running session's row takes precedence; otherwise a table of tool ids and one id
 * prefix is searched in order, and a tool that no row claims shows just its name. The buttons here
 * do not act themselves but push command ids onto the app's pending queue. The whole row is drawn
 * under one pushed frame padding, which has to be popped at the end.
 */
#include "bars/options_bar.h"

#include <imgui.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/text_lookup.h"
#include "commands/tool_catalogue.h"
#include "handlers/command_palette.h"
#include "tools/count_ruler_options_bar.h"
#include "tools/move_options_bar.h"
#include "tools/pen_options_bar.h"
#include "tools/session_options_bar.h"
#include "tools/shape_options_row.h"
#include "tools/tool_field_groups.h"
#include "tools/tool_options_rows.h"
#include "type/type_options_bar.h"
#include "ui/bar_separator.h"
#include "ui/colours.h"
#include "ui/icon_colours.h"
#include "ui/tool_icon.h"
#include "ui/ui_icon.h"
#include "ui/popup_placement.h"

namespace orvane {

namespace {

constexpr float kHomeWidth = 32.f, kButtonHeight = 24.f, kToolButtonWidth = 32.f;
constexpr float kDividerX = 48.f;  // the divider's pixel column is the one left of it
constexpr float kCorner = 3.f;
constexpr ImU32 kStripFill = IM_COL32(0x16, 0x16, 0x16, 0xFF);

void push(App& app, const char* id) { app.input.pending_commands.emplace_back(id); }

void draw_home_button(App& app) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("##home", ImVec2(kHomeWidth, kButtonHeight));
    const ImVec2 end = ImGui::GetItemRectMax();
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    if (hovered) dl.AddRectFilled(at, end, ui::kIconHoverFill, kCorner);
    // The icon must be drawn before the door, which is painted over it in whichever colour lies
    // behind the icon at that moment.
    ui::draw_ui_icon(dl, at, end, "home", ui::kIconIdle);
    // The door: the area's own background cut into the house.
    const ImVec2 c((at.x + end.x) * 0.5f, (at.y + end.y) * 0.5f);
    // In a 32 by 24 px button the centre is (16, 12), so the door covers x 14.4 to 17.6 and y 14.2
    // to 19.5.
    dl.AddRectFilled(ImVec2(c.x - 1.6f, c.y + 2.2f), ImVec2(c.x + 1.6f, c.y + 7.5f), hovered ? ui::kIconHoverFill : kStripFill);
    if (hovered) ImGui::SetTooltip("%s", translate("Home").c_str());
    if (ui::item_clicked()) push(app, "home.show");
}

// The gap up to x = 48 and the divider left of it, from the row's top to the strip's
// bottom edge (4 px under the row, past this window's clip).
void draw_divider() {
    ImGui::SameLine(0.f, 0.f);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // kDividerX is compared with a screen position, so it counts from the screen's left edge. If
    // the home button ends at 40 the gap is 8 px; if it ends past 48 the gap is zero instead of
    // negative.
    ImGui::Dummy(ImVec2(std::max(kDividerX - at.x, 0.f), kButtonHeight));
    ImGui::SameLine(0.f, 0.f);
    const float top = ImGui::GetWindowPos().y;
    const float bottom = top + ImGui::GetWindowHeight() + 4.f;
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    // The last argument, false, replaces the window's clip instead of intersecting with it;
    // otherwise the 4 px below the row would be cut off.
    dl.PushClipRect(ImVec2(kDividerX - 1.f, top), ImVec2(kDividerX, bottom), false);
    dl.AddRectFilled(ImVec2(kDividerX - 1.f, top), ImVec2(kDividerX, bottom), ui::kBarOutline);
    dl.PopClipRect();
}

void draw_active_tool_button(App& app) {
    const std::vector<ToolInfo> tools = list_catalogue_tools();
    auto it = std::find_if(tools.begin(), tools.end(), [&](const ToolInfo& t) { return t.id == app.tools.tool; });
    // An id the catalogue does not list leaves the name empty, but the button and its menu still
    // work.
    const std::string name = it != tools.end() ? it->name : std::string();
    ImGui::SameLine();
    ImGui::InvisibleButton("##tool_button", ImVec2(kToolButtonWidth, kButtonHeight));
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) dl.AddRectFilled(a, b, ui::kIconHoverFill, kCorner);
    const float cy = (a.y + b.y) * 0.5f;
    // The icon is a 20 px square centred on the row: with the button's top at 0, cy is 12 and the
    // icon spans 2 to 22.
    ui::draw_tool_icon(dl, ImVec2(a.x + 1.f, cy - 10.f), ImVec2(a.x + 21.f, cy + 10.f), app.tools.tool, ui::kIconIdle);
    // The chevron sits right of the icon: in a 32 px button it is centred on x 26 and spans 23 to
    // 29, while the icon ends at 21.
    const float x = b.x - 6.f, y = cy + 1.f;
    const ImVec2 chevron[] = {ImVec2(x - 3.f, y - 1.5f), ImVec2(x, y + 1.5f), ImVec2(x + 3.f, y - 1.5f)};
    dl.AddPolyline(chevron, 3, ui::kIconDim, 0, 1.2f);
    // No tooltip while the menu is open, as it would lie over the menu that hangs from this
    // button.
    if (hovered && !ImGui::IsPopupOpen("##tool_reset_menu")) ImGui::SetTooltip("%s", name.c_str());
    if (ui::item_clicked()) ImGui::OpenPopup("##tool_reset_menu");
    ui::limit_next_popup_height("##tool_reset_menu", 0.f);
    // Submitted every frame, not just after a click; EndPopup may be called only when BeginPopup
    // returned true.
    if (ImGui::BeginPopup("##tool_reset_menu")) {
        if (auto id = ui::draw_tool_reset_menu(app)) app.input.pending_commands.push_back(*id);
        ImGui::EndPopup();
    }
}

void text_button(App& app, const char* label, const char* id) {
    // The translated label also serves as the ImGui id, so two such buttons in one window need
    // different texts; `id` is the command to queue.
    if (ImGui::Button(translate(label).c_str())) push(app, id);
}

// The unused tool id is there to fit the signature of the table's draw functions.
void draw_view_buttons(App& app, std::string_view) {
    text_button(app, "100%", "view.actual_pixels");
    ImGui::SameLine();
    text_button(app, "Fit Screen", "view.fit_on_screen");
}

void draw_tool_name(App& app, std::string_view id) {
    auto info = find_catalogue_tool(id);
    if (!info) return;
    ImGui::TextColored(ui::rgb_hex(0xB8B8B8), "%s", translate(info->name).c_str());
}

// The controls by tool id, the first matching row winning. A row without a bar yet
// (its tools' options are still to come) shows the leading items only.
struct ToolBar {
    // The views point at string literals, which live as long as the program, so the static table
    // can hold them without copies.
    std::vector<std::string_view> ids;  // empty with a prefix
    std::string_view prefix;
    std::function<void(App&, std::string_view)> draw;
};

// The rows of their own table: crop, perspective crop, colour sampler, note, rotate view
// and slice select.
void tool_row(App& app, std::string_view) { draw_tool_options_row(app); }

// Built once, on the first call, and shared by all later frames. The order counts: the first row
// takes every id that begins with type, so a row for such an id placed after it would never be
// reached.
const std::vector<ToolBar>& tool_bars() {
    static const std::vector<ToolBar> bars = {
        {{}, "type", [](App& a, std::string_view) { draw_type_options_bar(a); }},
        {{"pen", "freeform_pen", "curvature_pen", "add_anchor", "delete_anchor", "convert_point", "path_select",
          "direct_select"}, {}, [](App& a, std::string_view id) { draw_pen_options(a, id); }},
        {{"line", "polygon", "triangle", "custom_shape"}, {}, draw_shape_options},
        {{"zoom", "hand"}, {}, draw_view_buttons},
        {{"color_sampler", "perspective_crop", "note", "rotate_view", "slice_select"}, {}, tool_row},
        {{"move"}, {}, [](App& a, std::string_view) { draw_move_options(a); }},
        {{"crop"}, {}, tool_row},
        {{"ruler"}, {}, [](App& a, std::string_view) { draw_ruler_options(a); }},
        {{"count"}, {}, [](App& a, std::string_view) { draw_count_options(a); }},
        {{"brush", "pencil", "eraser", "blur", "sharpen", "smudge", "dodge", "burn", "sponge", "clone_stamp",
          "history_brush"}, {}, draw_painting_fields},
        {{"marquee_rect", "marquee_ellipse", "lasso", "lasso_polygon"}, {},
         [](App& a, std::string_view) { draw_selection_fields(a); }},
        {{"magic_wand", "paint_bucket", "magic_eraser"}, {}, draw_tolerance_fields},
        {{"quick_select"}, {}, [](App& a, std::string_view) { draw_quick_select_fields(a); }},
        {{"gradient"}, {}, [](App& a, std::string_view) { draw_gradient_fields(a); }},
    };
    return bars;
}

void draw_tool_controls(App& app, std::string_view id) {
    for (const ToolBar& bar : tool_bars()) {
        // The prefix is looked at only when the id list is empty. A row with neither would match
        // every id, since any text starts with an empty prefix, and would hide the rows after it.
        const bool match = bar.ids.empty() ? id.starts_with(bar.prefix)
                                           : std::find(bar.ids.begin(), bar.ids.end(), id) != bar.ids.end();
        if (!match) continue;
        // A matching row ends the search even if its draw function is empty, so the name below
        // appears only for ids without a row.
        if (bar.draw) bar.draw(app, id);
        return;
    }
    draw_tool_name(app, id);
}

}  // namespace

void draw_options_bar(App& app) {
    // Frames as tall as the row, so that buttons, fields and texts sit centred in it.
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    // With a 13 px font the vertical padding is (24 - 13) / 2 = 5.5, which makes frames 13 + 11 =
    // 24 px tall. A font larger than the row gets zero, not a negative padding.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(padding.x, std::max((kButtonHeight - ImGui::GetFontSize()) * 0.5f, 0.f)));
    // Must follow the push, as it lowers the text baseline by the padding in force at the time.
    ImGui::AlignTextToFramePadding();
    draw_home_button(app);
    draw_divider();
    draw_active_tool_button(app);
    ui::bar_separator();
    // A running transform, warp or Liquify shows its own row instead of the tool's.
    if (!draw_session_options(app)) draw_tool_controls(app, app.tools.tool);
    ImGui::PopStyleVar();
}

}  // namespace orvane
