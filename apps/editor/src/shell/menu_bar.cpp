/*
 * Draws the main menu bar, its menus and the three caption buttons at the window's top right.
 * draw_menu_bar opens each title and passes its entries to draw_menu_entries, which calls itself
 * for submenus and reports a clicked row through one shared optional. Menu clicks and caption
 * buttons both end as ids in app.input.pending_commands; no command is run while drawing.
 * menu_check_state stands apart from the drawing and answers from the settings and the active
 * document whether a command's row is on.
 */
#include "shell/menu_bar.h"

#include "app/view_commands.h"

#include <imgui.h>

#include <cmath>

#include "canvas/core_session.h"
#include "model/opentype_features.h"
#include "base/text/text_lookup.h"
#include "platform/system.h"
#include "app/app.h"
#include "scripted/state_snapshot.h"
#include "platform/session_end.h"
#include "shell/shortcuts.h"
#include "ui/caption_button_icon.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/icon_colours.h"
#include "ui/menu_columns.h"
#include "ui/menu_look.h"
#include "handlers/command_palette.h"
#include "dialogs/dialog_controls.h"
#include "shell/menu_rows.h"
#include "type/type_options.h"
#include "ui/fonts.h"
#include "ui/popup_placement.h"

namespace orvane::ui {

namespace {

// Used twice, and both uses must agree: the draggable caption ends where the buttons begin. A
// third of it, 46, is the width of one button.
constexpr float kCaptionButtonsWidth = 138.f;
constexpr float kMenuTextSize = 13.f;

// The mark sits in the left margin of the row, centred on its height. A row starting at x 100 and
// reaching from y 40 to 60 gets the points (106, 50), (108.5, 53) and (114, 46.5).
void paint_menu_check_mark(ImVec2 min, ImVec2 max) {
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    if ((colour >> IM_COL32_A_SHIFT) == 0) return;
    const float x = min.x, c = (min.y + max.y) * 0.5f;
    const ImVec2 pts[3] = {ImVec2(x + 6.f, c), ImVec2(x + 8.5f, c + 3.f), ImVec2(x + 14.f, c - 3.5f)};
    ImGui::GetWindowDrawList()->AddPolyline(pts, 3, colour, 0, 1.6f);
}

}  // namespace

// Gives 1 for on, 0 for off and 2 for an id that has no on or off state here. A mode or bit depth
// row is 0 when there is no active document to ask.
int menu_check_state(const App& app, const std::string& id) {
    if (id.starts_with("view.")) return view_menu_check_state(app, id);
    if (id.starts_with("app.language.")) {
        // The prefix is 13 characters long, so "app.language.vi" leaves "vi". Whenever the
        // interface is not Vietnamese, "en" is the one marked; other codes give 0.
        const std::string code = id.substr(13);
        if (code.size() != 2) return 0;
        const bool vi = is_vietnamese_ui();
        return (code == "vi" && vi) || (code == "en" && !vi) ? 1 : 0;
    }
    // A setting never stored counts as on.
    if (id == "window.contextual_task_bar") return app.run.settings.task_bar.value_or(true) ? 1 : 0;
    if (const std::optional<std::string> tag = opentype_feature_tag_for_command(id))
        return opentype_feature_on(current_opentype_features(app), *tag) ? 1 : 0;
    if (id.starts_with("type.preview.")) {
        static const char* kNames[] = {"none", "small", "medium", "large", "extra_large", "huge"};
        const std::string name = id.substr(13);
        // The setting is an index into kNames, so 2 marks "type.preview.medium". The range test
        // must come before the lookup; a value of 6 or more marks no row.
        return app.run.settings.font_preview < 6 && name == kNames[app.run.settings.font_preview] ? 1 : 0;
    }
    const DocView* v = app.active_view();
    // Null without an active document or session, and also when the session is of another type.
    const auto* core = v && v->session ? dynamic_cast<const CoreDocumentSession*>(v->session.get()) : nullptr;
    // The prefix takes 11 characters and "bit" 3, so a size above 14 ensures something stands
    // between them. "image.mode.16bit" has 16 characters and leaves the 2 characters "16" to
    // compare with the bit depth.
    if (id.starts_with("image.mode.") && id.ends_with("bit") && id.size() > 14) {
        if (!core) return 0;
        const std::string number = id.substr(11, id.size() - 14);
        return number == std::to_string(core->session().document.bit_depth) ? 1 : 0;
    }
    static const std::pair<const char*, const char*> kModes[] = {
        {"image.mode.bitmap", "Bitmap"}, {"image.mode.grayscale", "Grayscale"}, {"image.mode.duotone", "Duotone"},
        {"image.mode.indexed", "Indexed"}, {"image.mode.cmyk", "CMYK"}, {"image.mode.lab", "Lab"},
        {"image.mode.multichannel", "Multichannel"}};
    if (id == "image.mode.rgb") {
        if (!core) return 0;
        // RGB is the mode of a document that carries no "mode" entry; the other modes are found by
        // the name stored there.
        return core->session().document.info.count("mode") ? 0 : 1;
    }
    for (const auto& [mode_id, name] : kModes) {
        if (id != mode_id) continue;
        if (!core) return 0;
        auto it = core->session().document.info.find("mode");
        return it != core->session().document.info.end() && it->second == name ? 1 : 0;
    }
    return 2;
}

// Must be called inside an open menu window, since it scales that window's text and notes its
// rectangle. clicked is left alone unless a row is chosen.
void draw_menu_entries(App& app, const std::vector<MenuEntry>& entries, std::optional<std::string>& clicked) {
    // Open menus are noted by depth: "menu.0" for the bar's, "menu.1" for its submenu, …
    static int depth = 0;
    const std::string noted = "menu." + std::to_string(depth++);
    push_menu_look();
    space_menu_columns(ImGui::GetStyle().ItemSpacing.x);
    // The toolkit scales a window's text by its parent's scale too, so a submenu would
    // shrink once more: the scale is worked out from the size the parent leaves.
    ImGui::SetWindowFontScale(1.f);
    // With the window's own scale at 1, GetFontSize tells what the parent leaves: a size of 10
    // gives a scale of 1.3, and the text comes out at 13 at any depth.
    ImGui::SetWindowFontScale(kMenuTextSize / ImGui::GetFontSize());
    const std::vector<MenuRow> rows = menu_rows(app, entries);
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow& row = rows[i];
        // ImGui hides what follows "##" but counts it in the id, so two rows with the same label
        // stay apart.
        const std::string uid = "##" + std::to_string(i);
        switch (row.kind) {
            case MenuRow::Kind::Separator:
                menu_separator();
                break;
            case MenuRow::Kind::Submenu:
                ui::limit_next_submenu_height((row.label + uid).c_str());
                if (ImGui::BeginMenu((row.label + uid).c_str(), row.enabled)) {
                    // An empty item that keeps the submenu's content at least 200 wide.
                    ImGui::Dummy(ImVec2(200.f, 0.f));
                    // The same clicked is passed down, so a choice at any depth reaches
                    // draw_menu_bar.
                    draw_menu_entries(app, row.submenu->entries, clicked);
                    ImGui::EndMenu();
                }
                break;
            case MenuRow::Kind::Item:
                // Selected is passed as false, so ImGui draws no check mark of its own. The one
                // painted below uses the last item's rectangle and so must follow this call
                // directly.
                if (ImGui::MenuItem((row.label + uid).c_str(), row.shortcut.empty() ? nullptr : row.shortcut.c_str(),
                                    false, row.enabled))
                    clicked = row.id;
                if (row.checked) paint_menu_check_mark(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
                break;
        }
    }
    pop_menu_look();
    // Given back so that the next submenu at this level gets the same name; noted was built on
    // entry and still names this level.
    --depth;
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    note_control_rect(noted, {at.x, at.y, at.x + size.x, at.y + size.y});
}

float draw_menu_bar(App& app) {
    std::vector<CommandMenu> menus;
    // From here until the swap back near the end, app.menu.menus is empty, so a return in between
    // would lose the menus.
    menus.swap(app.menu.menus);  // the bodies may use the rest of the App
    // The bar packs its titles; the menus it opens keep the interface's spacing.
    const ImVec2 menu_spacing = ImGui::GetStyle().ItemSpacing;
    ImGui::PushFont(bold_font());
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4.f, 2.5f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(1.f, 4.f));
    ImGui::PushStyleColor(ImGuiCol_MenuBarBg, rgb_hex(0x0B0B0B));
    float height = 20.f;
    std::vector<float> centres;
    std::optional<std::string> clicked;
    if (ImGui::BeginMainMenuBar()) {
        height = std::max(20.f, ImGui::GetWindowHeight());
        const float bar_left = ImGui::GetWindowPos().x;
        for (size_t i = 0; i < menus.size(); ++i) {
            const CommandMenu& m = menus[i];
            if (i == 0) {
                // The first title is centred 24 points from the bar's left edge.
                const float w = ImGui::CalcTextSize(m.title.c_str()).x + ImGui::GetStyle().ItemSpacing.x * 2.f;
                // Half the title's width and the room already left of the cursor are taken off 24.
                // With w 32 and the cursor 4 from the edge, the pad is 24 - 16 - 4 = 4. A title
                // too wide for this gets no pad and stays at the cursor.
                const float pad = 24.f - w * 0.5f - (ImGui::GetCursorScreenPos().x - bar_left);
                if (pad > 0.f) {
                    ImGui::Dummy(ImVec2(std::round(pad * 32.f) / 32.f, 0.f));
                    ImGui::SameLine(0.f, 0.f);
                }
            }
            const std::string id = m.title + "##menu" + std::to_string(i);
            if (begin_menu_body(id.c_str())) {
                // The entries in the regular face; fonts are pushed and popped within the
                // menu's own window (each window keeps its own texture stack).
                ImGui::PushFont(ImGui::GetIO().FontDefault);
                ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, menu_spacing);
                draw_menu_entries(app, m.entries, clicked);
                ImGui::PopStyleVar();
                ImGui::PopFont();
                ImGui::EndMenu();
            }
            // Read after the menu's window has ended: while it is open the last item is
            // that window's, and EndMenu gives the title's button back.
            const ImVec2 mn = ImGui::GetItemRectMin(), mx = ImGui::GetItemRectMax();
            // Added for closed menus too, so the centre at index i belongs to the menu at index i.
            centres.push_back(std::round((mn.x + mx.x) * 0.5f));
        }
        // The rest of the row is the window's caption.
        const float left = (centres.empty() ? bar_left : ImGui::GetItemRectMax().x) + 8.f;
        const float right = ImGui::GetIO().DisplaySize.x - kCaptionButtonsWidth;
        // In a display 1280 wide the caption ends at 1142. A window too narrow to leave any room
        // stores nothing.
        if (right > left) store_caption_rect(caption_rect_in_pixels(left, 0.f, right, 24.f, 1.f));
        ImGui::EndMainMenuBar();
    }
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    ImGui::PopFont();
    app.menu.menus.swap(menus);
    app.menu.menu_title_x = std::move(centres);
    // Queued once the menus are back in place. The single optional holds no more than one command
    // per frame.
    if (clicked) app.input.pending_commands.push_back(*clicked);
    return height;
}

void show_caption_buttons_area(App& app, float bar_height) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x - kCaptionButtonsWidth, vp->Pos.y));
    ImGui::SetNextWindowSize(ImVec2(kCaptionButtonsWidth, bar_height));
    // Padding, spacing and border are zero so that three buttons of 46 fill the 138 exactly. The
    // tiny minimum size matters as well: a larger one would stretch a window that is only as high
    // as the bar.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.f, 0.f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.f, 1.f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, rgb_hex(0x0B0B0B));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;
    if (ImGui::Begin("##caption_buttons", nullptr, flags)) {
        const float w = kCaptionButtonsWidth / 3.f;
        ImDrawList* dl = ImGui::GetWindowDrawList();
        for (int k = 0; k < 3; ++k) {
            if (k) ImGui::SameLine(0.f, 0.f);
            const bool close = k == kCaptionClose;
            // The same fill serves for hovered and held, so a button does not change colour while
            // pressed.
            const ImVec4 fill = ImGui::ColorConvertU32ToFloat4(close ? kCaptionCloseHoverFill : kIconHoverFill);
            ImGui::PushStyleColor(ImGuiCol_ButtonHovered, fill);
            ImGui::PushStyleColor(ImGuiCol_ButtonActive, fill);
            // All three buttons share the label "##cap"; the pushed index is what tells them
            // apart.
            ImGui::PushID(k);
            const bool pressed = ImGui::Button("##cap", ImVec2(w, bar_height));
            ImGui::PopID();
            ImGui::PopStyleColor(2);
            const bool white = close && ImGui::IsItemHovered();
            const bool maximised = app.run.window_maximised;
            // Drawn after the button, so the icon lies on top of the hover fill. The last item's
            // rectangle is still the button's.
            draw_caption_button_icon(*dl, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), uint8_t(k), maximised,
                                     white ? kCaptionCloseHoverGlyph : kIconIdle);
            if (ImGui::IsItemHovered()) {
                const char* label = k == 0 ? "Minimize" : k == 2 ? "Close" : maximised ? "Restore Down" : "Maximize";
                // The text goes through "%s" so that a percent sign in a translation is not read
                // as a format.
                ImGui::SetTooltip("%s", translate(label).c_str());
            }
            if (pressed) app.input.pending_commands.emplace_back(k == 0 ? "app.hide" : k == 1 ? "app.maximize" : "file.exit");
        }
    }
    // ImGui wants End after every Begin, even one that returned false, so it stands outside the
    // block.
    ImGui::End();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(4);
}

}  // namespace orvane::ui
