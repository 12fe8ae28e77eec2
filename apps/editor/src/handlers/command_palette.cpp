/*
 * Finds enabled menu commands by label and draws the small popups that offer commands. Nothing
 * here runs a command: each draw function returns the chosen id, or nothing in a frame without a
 * choice, and leaves acting on it to its caller. The search text lives in app.menu.command_search,
 * which the Search menu and the Search window share, and the results are worked out from it again
 * each time either is drawn.
 */
#include "handlers/command_palette.h"

#include <imgui.h>

#include <cstring>

#include "commands/tool_catalogue.h"
#include "base/text/text_lookup.h"
#include "settings/settings.h"
#include "app/app.h"
#include "ui/colours.h"

namespace orvane::ui {

namespace {

// U+200B, the zero-width space, lies outside these ranges, so trimming leaves it in place.
bool is_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Unicode white space removed at both ends (the text is valid UTF-8).
std::string trim(const std::string& t) {
    // Decodes the character starting at byte i and hands back its byte count in len. The bytes E3
    // 80 80 give length 3 and the values 0x3, 0xC0 and at last 0x3000, the ideographic space. A
    // sequence that would run past the end counts as one byte, so nothing beyond the text is read.
    auto char_at = [&](size_t i, size_t& len) -> char32_t {
        unsigned char c = static_cast<unsigned char>(t[i]);
        len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (i + len > t.size()) {
            len = 1;
            return c;
        }
        char32_t v = len == 1 ? c : c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (size_t k = 1; k < len; ++k) v = (v << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
        return v;
    };
    size_t b = 0, len = 0;
    while (b < t.size() && is_space(char_at(b, len))) b += len;
    size_t e = t.size();
    // A character can only be decoded from its lead byte, so s first steps back over continuation
    // bytes (10xxxxxx). With white space alone, b is already at the end, the loop is skipped and
    // the result is empty.
    while (e > b) {
        size_t s = e - 1;
        while (s > b && (static_cast<unsigned char>(t[s]) & 0xC0) == 0x80) --s;
        if (!is_space(char_at(s, len))) break;
        e = s;
    }
    return t.substr(b, e - b);
}

// Goes depth first, so results keep menu order. The query must already have been through
// recent_time_key, as each label is here. Only the label is matched: a word found just in a menu's
// title gives no result.
void walk(const App& app, const std::vector<MenuEntry>& entries, const std::string& path, const std::string& query,
          std::vector<SearchResult>& out) {
    for (const MenuEntry& e : entries) {
        // Tested before each entry, so a nested call that fills the list also stops the loops
        // above it.
        if (out.size() >= 12) return;
        if (const MenuItem* item = e.item()) {
            if (recent_time_key(item->label).find(query) == std::string::npos) continue;
            if (!is_command_enabled(app, item->id, item->available)) continue;
            out.push_back({path + " \u203A " + item->label, item->id});
        } else if (const Submenu* sub = e.submenu()) {
            walk(app, sub->entries, path + " \u203A " + sub->label, query, out);
        }
    }
}

std::optional<std::string> search_body(App& app, float width, bool window) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%s", app.menu.command_search.c_str());
    ImGui::SetNextItemWidth(width);
    // Typing goes to the field every frame, except while a result is held down: taking
    // the focus then would drop the press, and the click would pick nothing.
    if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
    const std::string hint = translate("Type a command");
    // The field edits a copy of at most 511 bytes, stored back only in a frame that changes it;
    // the search below then already uses the new text.
    if (ImGui::InputTextWithHint("##command_search", hint.c_str(), buf, sizeof buf)) app.menu.command_search = buf;
    const auto results = search_commands(app, app.menu.command_search);
    const bool enter = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false);
    std::optional<std::string> chosen;
    for (const auto& r : results) {
        if (ImGui::Selectable(r.path.c_str())) chosen = r.id;
    }
    if (!chosen && enter && !results.empty()) chosen = results.front().id;
    if (window && results.empty() && !trim(app.menu.command_search).empty()) {
        ImGui::TextColored(rgb_hex(0x6E6E6E), "%s", translate("No command found").c_str());
    }
    return chosen;
}

}  // namespace

std::vector<SearchResult> search_commands(const App& app, const std::string& query) {
    const std::string q = recent_time_key(trim(query));
    std::vector<SearchResult> out;
    // An empty string is found in every label, so without this a blank field would list the first
    // 12 enabled commands.
    if (q.empty()) return out;
    for (const CommandMenu& m : app.menu.menus) {
        if (out.size() >= 12) break;
        walk(app, m.entries, m.title, q, out);
    }
    return out;
}

std::optional<std::string> draw_search_menu(App& app) {
    push_menu_look();
    ImGui::Dummy(ImVec2(320.f, 0.f));
    auto chosen = search_body(app, 300.f, false);
    // Enter picks a result without a click on its row, so the popup has to be closed here.
    if (chosen) ImGui::CloseCurrentPopup();
    pop_menu_look();
    return chosen;
}

std::optional<std::string> draw_search_window(App& app) {
    push_menu_look();
    auto chosen = search_body(app, 360.f, true);
    pop_menu_look();
    return chosen;
}

std::optional<std::string> draw_workspace_menu(App& app) {
    push_menu_look();
    ImGui::Dummy(ImVec2(180.f, 0.f));
    std::optional<std::string> chosen;
    struct Row {
        const char* label;
        bool ticked;
        const char* id;
    };
    const Row rows[] = {
        {"History", app.layout.flyout == std::optional<uint8_t>(0), "window.history"},
        {"Layers", app.layout.groups_shown[kLayersGroup], "window.layers"},
        {"Properties", app.layout.groups_shown[kPropertiesGroup], "window.properties"},
        {"Color", app.layout.groups_shown[kColorGroup], "window.color"},
        {"Tools", app.layout.toolbox_shown, "window.tools"},
        {"Options", app.layout.options_bar_shown, "window.options"},
    };
    for (const Row& r : rows) {
        bool ticked = r.ticked;
        // The checkbox flips only a local copy; the layout itself is left to the command whose id
        // is returned.
        if (ImGui::Checkbox(translate(r.label).c_str(), &ticked)) chosen = r.id;
    }
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    if (ImGui::Button(translate("Reset Essentials").c_str())) chosen = "workspace.essentials";
    if (chosen) ImGui::CloseCurrentPopup();
    pop_menu_look();
    return chosen;
}

std::optional<std::string> draw_tool_reset_menu(App& app) {
    push_menu_look();
    std::optional<std::string> chosen;
    auto info = find_catalogue_tool(app.tools.tool);
    ImGui::BeginDisabled();
    ImGui::Selectable(info ? translate(info->name).c_str() : "");
    ImGui::EndDisabled();
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    if (ImGui::Selectable(translate("Reset Tool").c_str())) chosen = "tool.reset";
    if (ImGui::Selectable(translate("Reset All Tools").c_str())) chosen = "tool.reset_all";
    if (chosen) ImGui::CloseCurrentPopup();
    pop_menu_look();
    return chosen;
}

}  // namespace orvane::ui
