/*
 * Draws the Swatches tab and carries out what was clicked in it. The search text is reduced to a
 * trimmed, lower-case query, the list is drawn with it inside a child area, and the returned click
 * is acted on after that area has ended. Folding a set or removing a swatch changes the settings
 * directly, a picked swatch becomes a tool colour, and the "+" button and the menu queue command
 * ids in the app's input.
 */
#include "panels/swatches_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "panels/panel_menus.h"
#include "settings/swatch_sets.h"

namespace orvane {

namespace {

constexpr float kListMaxHeight = 180.f;

struct MenuEntry {
    const char* label;
    const char* id;
};
constexpr MenuEntry kSwatchesMenu[] = {
    {"Reset Swatches…", "panel.swatches.reset"},
    {"Load Swatches…", "panel.swatches.load"},
    {"Save Swatches…", "panel.swatches.save"},
    {"Export Swatches for Exchange…", "panel.swatches.exchange"},
    {"Replace Swatches…", "panel.swatches.replace"},
};

// The casts to unsigned char matter: std::isspace is undefined for negative values, which the
// bytes of UTF-8 text can have where char is signed.
std::string trimmed_lower(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The list's height: its content, at most 180 points.
float list_height(const std::vector<SwatchSet>& sets, const std::vector<std::string>& collapsed) {
    float h = 22.f;
    for (const SwatchSet& s : sets) {
        h += 21.f;
        // Rows of 12, rounded up by integer division: 25 colours give 36 / 12 = 3 rows, so 57
        // points, and an empty set gives none. A folded set adds just its 21-point header.
        if (std::ranges::find(collapsed, s.name) == collapsed.end()) h += 19.f * float((s.colors.size() + 11) / 12);
    }
    return std::min(h, kListMaxHeight);
}

void draw_swatches_command_row(std::vector<std::string>& queue) {
    if (ImGui::Button("+##new swatch")) queue.push_back("panel.swatches.new");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", translate("Create new swatch of foreground color").c_str());
    ImGui::SameLine();
    if (ImGui::Button("…##swatches menu")) ImGui::OpenPopup("swatches menu");
    if (begin_panel_menu("swatches menu")) {
        for (const MenuEntry& e : kSwatchesMenu) {
            ImGui::PushID(e.id);
            if (ImGui::Selectable(translate(e.label).c_str())) queue.push_back(e.id);
            ImGui::PopID();
        }
        end_panel_menu();
    }
}

}  // namespace

void apply_swatch_click(App& app, const PickedSwatch& swatch, bool alt, bool ctrl) {
    auto& st = app.run.settings;
    if (alt) {
        if (!swatch.removable) return;
        // Goes through both lists because `removable` does not tell which of them holds the code.
        std::erase(st.recent_swatches, swatch.hex);
        std::erase(st.custom_swatches, swatch.hex);
        app.save_settings_unless_frozen();
        return;
    }
    (ctrl ? app.tools.background : app.tools.foreground) = parse_hex_color(swatch.hex);
}

void toggle_swatch_set(App& app, const std::string& name) {
    auto& folded = app.run.settings.swatch_collapsed;
    // std::erase returns how many names it removed: zero means the set was open, so its name is
    // added and the set folds.
    if (std::erase(folded, name) == 0) folded.push_back(name);
    app.save_settings_unless_frozen();
}

void SwatchesPanel::draw(App& app) {
    std::string& search = search_;
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    char buffer[256] = {};
    // std::string::copy writes no terminator; the zeroed buffer and the byte held back supply it.
    // A search is thus at most 255 bytes long.
    search.copy(buffer, sizeof buffer - 1);
    if (ImGui::InputTextWithHint("##swatch search", translate("Search Swatches").c_str(), buffer, sizeof buffer))
        search = buffer;
    const std::string query = trimmed_lower(search);
    const Settings& st = app.run.settings;
    const std::vector<SwatchSet> sets = swatch_tab_sets(st);
    const ImGuiIO& io = ImGui::GetIO();
    const bool alt = io.KeyAlt, ctrl = io.KeyCtrl || io.KeySuper;
    // While a search is on, the height is reckoned as if no set were folded.
    ImGui::BeginChild("##swatch list", ImVec2(0.f, list_height(sets, query.empty() ? st.swatch_collapsed : std::vector<std::string>{})), false);
    const SwatchListClick click = draw_recent_colors(query, st.recent_swatches, st.swatch_collapsed, sets);
    ImGui::EndChild();
    if (click.set) toggle_swatch_set(app, *click.set);
    if (click.swatch) apply_swatch_click(app, *click.swatch, alt, ctrl);
    draw_swatches_command_row(app.input.pending_commands);
}

}  // namespace orvane
