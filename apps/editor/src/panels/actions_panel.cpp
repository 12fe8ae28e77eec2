/*
 * Draws the list of recorded actions, the steps of the selected one, and a row of buttons beneath.
 * Drawing changes nothing while the rows are being walked: clicks are noted in optionals and
 * applied after the loop. Toggling a step edits the settings and asks for them to be saved, while
 * the buttons only append command ids to the pending queue. The small helpers lean on ImGui's
 * notion of the last item, so the order of calls within a row matters.
 */
#include "panels/actions_panel.h"

#include <imgui.h>

#include <algorithm>
#include <optional>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "commands/catalogue.h"
#include "io/atn/photoshop_events.h"
#include "ui/actions_icon.h"
#include "ui/colours.h"
#include "ui/icon_colours.h"

namespace orvane {

namespace {

constexpr float kActionRowHeight = 20.f, kBoxCell = 18.f, kBoxSide = 11.f;
constexpr float kButtonWidth = 24.f, kButtonHeight = 22.f, kButtonGap = 4.f;
constexpr ImU32 kOpen = ui::kIconActive, kClosed = ui::kIconIdle, kDim = ui::kIconDim;
constexpr ImU32 kDialogOff = IM_COL32(0x50, 0x50, 0x50, 0xFF);
constexpr ImU32 kRecording = IM_COL32(0xE6, 0x3C, 0x32, 0xFF);

enum class StepFlag { Enabled, Dialog };

// Names a step by indices rather than by pointer, since rows are drawn from const steps and the
// change is made later by ActionsPanel::draw.
struct ToggleRequest {
    size_t action = 0, step = 0;
    StepFlag flag = StepFlag::Enabled;
};

// Strips both spellings, the single character and three full stops, as often as they repeat, so
// "Save As..." becomes "Save As". The label is a by-value copy, so the menu's own text is not
// changed.
std::string without_trailing_ellipsis(std::string label) {
    static const std::string kEllipsis = "\u2026";
    while (label.ends_with(kEllipsis)) label.erase(label.size() - kEllipsis.size());
    while (label.ends_with("...")) label.erase(label.size() - 3);
    return label;
}

// Submenus first, then the menu's own items.
const MenuItem* find_item(const std::vector<MenuEntry>& entries, const std::string& id) {
    // Recurses to any depth and returns null when no entry has the id. The pointer refers into the
    // given entries, so it is valid only while they are unchanged.
    for (const MenuEntry& e : entries)
        if (const Submenu* sub = e.submenu())
            if (const MenuItem* found = find_item(sub->entries, id)) return found;
    for (const MenuEntry& e : entries)
        if (const MenuItem* item = e.item(); item && item->id == id) return item;
    return nullptr;
}

// The y given is the middle of the line, while ImGui wants its top: size 12 at y 30 starts at 24.
// Drawing straight to the list neither moves the cursor nor reserves space.
void add_text(ImDrawList& dl, float size, ImVec2 left_centre, ImU32 colour, const std::string& text) {
    dl.AddText(ImGui::GetFont(), size, ImVec2(left_centre.x, left_centre.y - size * 0.5f), colour, text.data(),
               text.data() + text.size());
}

// Returns hover, not a click. The invisible button becomes ImGui's last item, which is what
// item_centre, ui::item_clicked and the item rectangle calls refer to afterwards.
bool cell(const char* id, float w, float h) {
    ImGui::InvisibleButton(id, ImVec2(w, h));
    return ImGui::IsItemHovered();
}

// Must be called before another item is submitted, or it gives that item's centre instead.
ImVec2 item_centre() {
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    return ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

void draw_action_step_row(const ActionStep& step, std::optional<ToggleRequest>& request, size_t action, size_t index,
                          const App& app) {
    // Each row uses the same "##enabled" and "##dialog" names; the pushed index keeps their ids
    // distinct. PushID and PushStyleVar both need their pops at the end.
    ImGui::PushID(int(index));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.f, 0.f));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    if (cell("##enabled", kBoxCell, kBoxCell)) ImGui::SetTooltip("%s", translate("Toggle item on/off").c_str());
    const ImVec2 c = item_centre();
    dl.AddRect(ImVec2(c.x - kBoxSide * 0.5f, c.y - kBoxSide * 0.5f), ImVec2(c.x + kBoxSide * 0.5f, c.y + kBoxSide * 0.5f),
               kDim, 2.f, 0, 1.f);
    if (step.enabled) {
        dl.AddLine(ImVec2(c.x - 3.5f, c.y), ImVec2(c.x, c.y + 3.f), kOpen, 1.5f);
        dl.AddLine(ImVec2(c.x, c.y + 3.f), ImVec2(c.x + 3.5f, c.y - 3.5f), kOpen, 1.5f);
    }
    // Only the request is recorded here; the tick changes from the next frame on. It has to
    // precede the dialog cell, which would replace the last item.
    if (ui::item_clicked()) request = ToggleRequest{action, index, StepFlag::Enabled};
    // The dialog switch is offered only for steps that carry parameters and are not foreign; other
    // rows place their label directly after the tick box.
    if (step.params && !step.foreign) {
        ImGui::SameLine();
        if (cell("##dialog", kBoxCell, kBoxCell)) ImGui::SetTooltip("%s", translate("Toggle dialog on/off").c_str());
        ui::draw_actions_icon(dl, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), "dialog",
                              step.dialog ? kOpen : kDialogOff);
        if (ui::item_clicked()) request = ToggleRequest{action, index, StepFlag::Dialog};
    }
    ImGui::SameLine();
    // The last item is the tick box or the dialog cell. Both have the same height on the same
    // line, so the label's middle is right in either case.
    const float y = item_centre().y;
    const std::string label = action_step_label(step, app.menu.menus);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    add_text(dl, 11.f, ImVec2(at.x, y), step.enabled && !step.foreign ? kClosed : kDim, label);
    // The text was painted outside ImGui's layout, so a dummy item claims its space. CalcTextSize
    // measures at the current font size, hence the scaling: 100 points wide at size 22 becomes 50
    // at size 11.
    ImGui::Dummy(ImVec2(ImGui::CalcTextSize(label.c_str()).x * 11.f / ImGui::GetFontSize(), kBoxCell));
    ImGui::PopStyleVar();
    ImGui::PopID();
}

struct ActionButton {
    const char* icon;
    const char* tooltip;
    const char* command;
};

// A click queues the command id and does not run it here, so the action list cannot change under
// the panel while it is being drawn.
void draw_actions_panel_buttons(bool recording, std::vector<std::string>& queue) {
    static constexpr ActionButton kButtons[] = {
        {"stop", "Stop playing/recording", "actions.stop"},   {"record", "Begin recording", "actions.record"},
        {"play", "Play selection", "actions.play"},           {"new", "Create new action", "actions.new"},
        {"delete", "Delete", "actions.delete"},               {"load", "Load Actions\u2026", "actions.load"},
        {"save", "Save Actions\u2026", "actions.save"},
    };
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    bool first = true;
    for (const ActionButton& b : kButtons) {
        if (!first) ImGui::SameLine(0.f, kButtonGap);
        first = false;
        // The command id doubles as the ImGui id, so two buttons in the table must not share a
        // command.
        const bool hovered = cell(b.command, kButtonWidth, kButtonHeight);
        if (hovered) {
            dl.AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), ui::kIconHoverFill, 3.f);
            ImGui::SetTooltip("%s", translate(b.tooltip).c_str());
        }
        const bool red = recording && std::string_view(b.icon) == "record";
        ui::draw_actions_icon(dl, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), b.icon,
                              red ? kRecording : ui::kIconIdle);
        if (ui::item_clicked()) queue.emplace_back(b.command);
    }
}

}  // namespace

// Four sources are tried in order: the foreign step's own name, the Photoshop event's display
// name, the first menu holding the id, and finally the bare id. A menu called Layer with an item
// "Scale..." gives "Layer: Scale", and an id found nowhere still has a readable row.
std::string action_step_label(const ActionStep& step, const std::vector<CommandMenu>& menus) {
    if (step.foreign) return step.foreign->name + " (Photoshop)";
    if (const PhotoshopEvent* event = photoshop_event_for_command(step.id)) return translate(std::string(event->display_name));
    for (const CommandMenu& m : menus)
        if (const MenuItem* item = find_item(m.entries, step.id))
            return m.title + ": " + without_trailing_ellipsis(item->label);
    return step.id;
}

void ActionsPanel::draw(App& app) {
    auto& actions = app.run.settings.actions;
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    if (actions.empty()) {
        const std::string hint = translate("Press + to create an action, \u25CF to record, \u25B6 to play");
        const ImVec2 at = ImGui::GetCursorScreenPos();
        dl.AddText(ImGui::GetFont(), 10.5f, at, kDim, hint.data(), hint.data() + hint.size());
        ImGui::Dummy(ImVec2(1.f, 10.5f));
    }
    std::optional<size_t> clicked;
    std::optional<ToggleRequest> request;
    for (size_t i = 0; i < actions.size(); ++i) {
        // The action index goes on the id stack around the step rows too, so step 0 of one action
        // cannot clash with step 0 of another.
        ImGui::PushID(int(i));
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // InvisibleButton asserts on a zero size, so the width is kept at 1 or more when the panel
        // is squeezed.
        const float w = std::max(ImGui::GetContentRegionAvail().x, 1.f);
        ImGui::InvisibleButton("##action", ImVec2(w, kActionRowHeight));
        if (ui::item_clicked()) clicked = i;
        // The selected action is the one shown open, so at most one is expanded; clicking it again
        // leaves it open.
        const bool open = app.actions.selected_action == i;
        const ImU32 ink = open ? kOpen : kClosed;
        const float cx = at.x + 7.f, cy = at.y + kActionRowHeight * 0.5f;
        if (open) dl.AddTriangleFilled(ImVec2(cx - 4.f, cy - 2.5f), ImVec2(cx + 4.f, cy - 2.5f), ImVec2(cx, cy + 3.f), ink);
        else dl.AddTriangleFilled(ImVec2(cx - 2.5f, cy - 4.f), ImVec2(cx + 3.f, cy), ImVec2(cx - 2.5f, cy + 4.f), ink);
        add_text(dl, 12.f, ImVec2(at.x + 18.f, cy), ink,
                 actions[i].name + "  (" + std::to_string(actions[i].steps.size()) + ")");
        if (open)
            for (size_t s = 0; s < actions[i].steps.size(); ++s) draw_action_step_row(actions[i].steps[s], request, i, s, app);
        ImGui::PopID();
    }
    // Applied after the loop, so every row of this frame is drawn with the same selection.
    if (clicked) app.actions.selected_action = *clicked;
    if (request) {
        // The indices come from this frame's loop and nothing has altered the list since, so they
        // are in range. A request can come only from the open action, as only its steps are drawn.
        ActionStep& step = actions[request->action].steps[request->step];
        bool& flag = request->flag == StepFlag::Enabled ? step.enabled : step.dialog;
        flag = !flag;
        app.save_settings_unless_frozen();
    }
    ImGui::Dummy(ImVec2(1.f, 6.f));
    draw_actions_panel_buttons(app.actions.actions_recording, app.input.pending_commands);
}

}  // namespace orvane
