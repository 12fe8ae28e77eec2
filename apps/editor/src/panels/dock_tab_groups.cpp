#include "panels/dock_tab_groups.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "panels/dock_metrics.h"
#include "panels/layer_rows.h"
#include "panels/panel_list.h"
#include "panels/panel_tab_strip.h"
#include "ui/control_rects.h"
#include "ui/right_margin.h"

namespace orvane::ui {

namespace {

struct LayersHeights {
    float minimum = 0.f, preferred = 0.f;
};

// The layers group's minimum and preferred heights from the active tab's rows (none
// without a document or with the group hidden).
LayersHeights layers_heights(const App& app) {
    const DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<const CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core || !app.layout.groups_shown[kLayersGroup]) return {};
    const Document& doc = core->session().document;
    size_t rows = 0;
    float row_height = kLayerRowHeight, base = 146.f;
    switch (app.layout.layers_tab) {
        case 1: rows = doc.channels.size() + 4, row_height = 32.f, base = 68.f; break;
        case 2: rows = std::max<size_t>(doc.paths.size(), 3), row_height = 24.f, base = 68.f; break;
        default: rows = layer_list_row_count(doc.layers); break;
    }
    const float n = float(std::clamp<size_t>(rows, 1, 8));
    return {std::min(n, 2.f) * row_height + base, n * row_height + base};
}

// "#RRGGBB" of a colour, each channel clamped, scaled to 255 and rounded.
std::string colour_text(const std::array<float, 3>& c) {
    auto byte = [](float v) {
        const float b = std::clamp(v, 0.f, 1.f) * 255.f + 0.5f;
        return unsigned(std::clamp(b, 0.f, 255.f));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c[0]), byte(c[1]), byte(c[2]));
    return text;
}

// The foreground colour joins the recent colours once no pointer button is held and no
// field is being typed in: a colour typed as R, G and B values joins once, not per value.
void record_recent_colour(App& app) {
    const auto& fg = app.tools.foreground;
    auto& last = app.tools.last_recorded_color;
    bool differs = false;
    for (size_t i = 0; i < 3; ++i) differs = differs || !(fg[i] == last[i]);
    if (!differs || ImGui::IsAnyMouseDown() || ImGui::IsAnyItemActive()) return;
    last = fg;
    const std::string text = colour_text(fg);
    auto& recent = app.run.settings.recent_swatches;
    std::erase(recent, text);
    recent.insert(recent.begin(), text);
    if (recent.size() > 20) recent.resize(20);
    app.save_settings_unless_frozen();
}

std::vector<std::string> tab_labels(const DockGroup& group) {
    std::vector<std::string> labels;
    for (const auto& tab : group.tabs) labels.push_back(translate(std::string(tab->title())));
    return labels;
}

// The strip of a group: a click takes the clicked tab, a menu choice joins the queue.
size_t draw_strip(App& app, const DockGroup& group, size_t active) {
    const std::string_view tab_id = active < group.tabs.size() ? group.tabs[active]->id() : std::string_view();
    PanelMenuContext menu{app, tab_id, std::nullopt};
    const TabClick click = draw_panel_tab_strip(group.id, tab_labels(group), active, menu);
    if (menu.command) app.input.pending_commands.push_back(std::move(*menu.command));
    return click.clicked ? click.index : active;
}

void draw_properties_body(App& app, const DockGroup& group, size_t t, float left, const LayersHeights& layers) {
    const float max_h = std::max(left - layers.minimum, kPropertiesMinHeight);
    const auto& chosen = app.run.settings.properties_height;
    const float h = chosen ? std::min(max_h, std::max(kPropertiesMinHeight, *chosen))
                           : std::min(std::min(kPropertiesAutoMax, std::max(kPropertiesMinHeight, left - layers.preferred)),
                                      max_h);
    ImGui::SetNextWindowContentSize(ImVec2(0.f, 0.f));
    ImGui::BeginChild("##properties_body", ImVec2(0.f, h), false);
    if (t == 0) {
        // The panel in a frame of 10-px margins left and right, 8 px above and below.
        ImGui::SetCursorPos(ImVec2(kPropertiesMarginX, kPropertiesMarginY));
        {
            const RightMargin right(kPropertiesMarginX);
            ImGui::BeginGroup();
            if (app.active_view()) group.tabs[t]->draw(app);
            else ImGui::Dummy(ImVec2(0.f, 30.f));
            ImGui::EndGroup();
            note_control_rect("properties.panel");
        }
        // The line's own spacing makes up the rest of the bottom margin.
        ImGui::Dummy(ImVec2(0.f, std::max(0.f, kPropertiesMarginY - ImGui::GetStyle().ItemSpacing.y)));
    } else {
        group.tabs[t]->draw(app);
    }
    const ImRect inner = ImGui::GetCurrentWindow()->InnerRect;
    note_control_rect("properties.body", {inner.Min.x, inner.Min.y, inner.Max.x, inner.Max.y});
    ImGui::EndChild();
    if (!app.layout.groups_shown[kLayersGroup]) return;
    // The edge under the group: dragging sets the height, a double click the automatic one.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y - kPropertiesEdge / 2.f));
    ImGui::InvisibleButton("properties edge", ImVec2(std::max(1.f, ImGui::GetContentRegionAvail().x), kPropertiesEdge));
    const bool active = ImGui::IsItemHovered() || ImGui::IsItemActive();
    if (active) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS);
    if (ImGui::IsItemActive() && ImGui::GetIO().MouseDelta.y != 0.f)
        app.run.settings.properties_height = std::min(max_h, std::max(kPropertiesMinHeight, h + ImGui::GetIO().MouseDelta.y));
    if (ImGui::IsItemDeactivated()) app.save_settings_unless_frozen();
    if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
        app.run.settings.properties_height.reset();
        app.save_settings_unless_frozen();
    }
    ImGui::SetCursorScreenPos(at);
}

}  // namespace

void draw_dock_tab_groups(App& app) {
    // The content keeps the width it has beside the scroll bar while no bar is needed, so
    // that nothing widens or meets the window's edge when the bar goes away.
    const float width = ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ScrollbarSize;
    ImGui::SetNextWindowContentSize(ImVec2(std::max(width, 1.f), 0.f));
    ImGui::BeginChild("##dock", ImVec2(0.f, 0.f), false);
    const ImVec2 origin = ImGui::GetWindowPos();
    const ImVec2 content_min = ImGui::GetWindowContentRegionMin(), content_max = ImGui::GetWindowContentRegionMax();
    note_control_rect("dock.content", {origin.x + content_min.x, origin.y + content_min.y, origin.x + content_max.x,
                                       origin.y + content_max.y});
    const float available = ImGui::GetContentRegionAvail().y;
    const float y0 = ImGui::GetCursorPosY();
    const LayersHeights layers = layers_heights(app);
    for (const DockGroup& group : dock_groups()) {
        if (!app.layout.groups_shown[group.shown]) continue;
        uint64_t& kept = app.layout.*group.tab;
        const bool is_layers = group.shown == kLayersGroup;
        // The layers group keeps an index past its tabs as it is (it shows no tab then).
        size_t t = is_layers ? size_t(kept) : std::min<size_t>(kept, group.tabs.size() - 1);
        t = draw_strip(app, group, t);
        kept = t;
        if (group.shown == kColorGroup) {
            // The bodies in a frame of 8-px margins on every side.
            ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + kColorBodyMargin, ImGui::GetCursorPosY() + kColorBodyMargin));
            {
                const RightMargin right(kColorBodyMargin);
                ImGui::BeginGroup();
                group.tabs[t]->draw(app);
                ImGui::EndGroup();
                note_control_rect("color.body");
            }
            // The line's own spacing makes up the rest of the bottom margin.
            ImGui::Dummy(ImVec2(0.f, std::max(0.f, kColorBodyMargin - ImGui::GetStyle().ItemSpacing.y)));
            record_recent_colour(app);
        } else if (group.shown == kPropertiesGroup) {
            draw_properties_body(app, group, t, available - (ImGui::GetCursorPosY() - y0), layers);
        } else if (t < group.tabs.size()) {
            if (t > 0 && !app.active_view()) ImGui::Dummy(ImVec2(0.f, kEmptyBody));
            else group.tabs[t]->draw(app);
        }
    }
    ImGui::EndChild();
}

}  // namespace orvane::ui
