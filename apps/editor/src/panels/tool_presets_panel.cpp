/*
 * Lists the saved tool presets and applies, adds or removes them. draw() notes what was clicked
 * while the rows and the menu are drawn, then runs at most one action once the group is closed.
 * The selection is an index into the settings' preset list, so it has to be dropped when an entry
 * is erased. Adding and removing save the settings, picking does not.
 */
#include "panels/tool_presets_panel.h"

#include <imgui.h>

#include <cctype>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "commands/tool_catalogue.h"
#include "panels/dock_metrics.h"
#include "panels/named_list_rows.h"
#include "settings/brush_presets.h"
#include "ui/colours.h"

namespace orvane {

namespace {

std::string trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

std::string tool_display_name(std::string_view tool) {
    for (const ToolInfo& info : build_tool_catalogue())
        if (info.id == tool) return translate(info.name);
    return std::string(tool);
}

// An index past the end is ignored and leaves the selection and the tool as they were.
void ToolPresetsPanel::pick(App& app, size_t index) {
    const auto& presets = app.run.settings.tool_presets;
    if (index >= presets.size()) return;
    const ToolPreset p = presets[index];
    selected_ = index;
    // Size and hardness, then opacity and flow: add() reads the same slots 0 and 1 back, so the
    // two must keep the same order.
    app.tool_options.brush = {p.size, p.hardness};
    app.tool_options.paint = {p.opacity, p.flow};
    app.set_active_tool(p.tool);
}

void ToolPresetsPanel::add(App& app) {
    std::string name = trimmed(name_);
    // A name of nothing but spaces is empty after trimming, so the tool's display name takes its
    // place.
    if (name.empty()) name = tool_display_name(app.tools.tool);
    // The new preset goes to the end, which leaves the selected index pointing at the same entry.
    app.run.settings.tool_presets.push_back(
        ToolPreset{name, app.tools.tool, app.tool_options.brush[0], app.tool_options.brush[1], app.tool_options.paint[0], app.tool_options.paint[1]});
    name_.clear();
    app.save_settings_unless_frozen();
}

void ToolPresetsPanel::remove_selected(App& app) {
    const std::optional<size_t> was = selected_;
    // Cleared before the checks, because an erase shifts the later entries: with entry 1 of three
    // gone, the former entry 2 would answer to index 1. A stale index is dropped the same way
    // without touching the list.
    selected_.reset();
    auto& presets = app.run.settings.tool_presets;
    if (!was || *was >= presets.size()) return;
    presets.erase(presets.begin() + std::ptrdiff_t(*was));
    app.save_settings_unless_frozen();
}

void ToolPresetsPanel::draw(App& app) {
    ImGui::BeginGroup();
    const std::vector<ToolPreset> presets = app.run.settings.tool_presets;
    std::optional<size_t> clicked;
    for (size_t i = 0; i < presets.size(); ++i) {
        ImGui::PushID(int(i));
        const bool chosen = selected_ == i;
        ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(chosen ? kEmphasisText : kNormalText));
        const std::string row = tool_preset_row(presets[i], tool_display_name(presets[i].tool));
        // After "###" ImGui ignores the visible text for the id, so a row keeps its identity when
        // its text changes; the pushed index separates the rows.
        if (ImGui::Selectable((row + "###preset").c_str(), false)) clicked = i;
        ImGui::PopStyleColor();
        ImGui::PopID();
    }
    if (presets.empty()) draw_named_list_hint(translate("No presets yet: set a tool up and press +"));
    ImGui::Dummy(ImVec2(0.f, 6.f));
    // Fills the field whenever it is empty, as it is after add() has cleared it.
    if (name_.empty()) name_ = tool_display_name(app.tools.tool);
    bool create = false, remove = false;
    tool_presets_menu(name_, selected_.has_value(), create, remove);
    ImGui::EndGroup();
    // A clicked row goes before the buttons, and adding before removing.
    if (clicked) pick(app, *clicked);
    else if (create) add(app);
    else if (remove) remove_selected(app);
}

}  // namespace orvane
