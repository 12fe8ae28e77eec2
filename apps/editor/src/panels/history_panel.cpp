/*
 * Lists the states of the active document's history and turns a click into a command. Row 0 is the
 * document's name and each further row one step, so a row's number is the number of steps applied
 * in that state. The undo count is therefore the current row, and the clicked row's number goes
 * into the command as it is.
 */
#include "panels/history_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "model/edit_session.h"
#include "ui/colours.h"
#include "ui/icon_colours.h"

namespace orvane {

namespace {

constexpr float kRowHeight = 24.f, kTextLeft = 12.f, kTextSize = 12.f;
constexpr float kHeaderHeight = 24.f, kSpaceAbove = 4.f, kSpaceBelow = 8.f;
constexpr ImU32 kCurrentFill = IM_COL32(0x3D, 0x3D, 0x3D, 0xFF);
// The rows' texts and hover share the interface's icon greys.
constexpr ImU32 kHoverFill = ui::kIconHoverFill, kCurrentText = ui::kIconActive, kText = ui::kIconIdle,
                kRedoText = ui::kIconDim;

// What was shown last, kept in the toolkit's memory of the flyout: a change of document,
// history or height scrolls the current row into view. True when it changed.
bool seen_changed(size_t view, size_t undo, size_t redo, int height) {
    ImGuiStorage& store = *ImGui::GetStateStorage();
    ImGui::PushID("history_seen");
    const ImGuiID known = ImGui::GetID("known");
    const int now[4] = {int(view), int(undo), int(redo), height};
    // The first call counts as a change, even if the values happen to equal the default of 0.
    bool changed = !store.GetBool(known, false);
    static constexpr const char* kKeys[4] = {"view", "undo", "redo", "height"};
    for (int i = 0; i < 4; ++i) {
        const ImGuiID key = ImGui::GetID(kKeys[i]);
        changed = changed || store.GetInt(key, 0) != now[i];
        // Every value is stored even after a difference is found; stopping early would report the
        // remaining ones as new changes in the next frame.
        store.SetInt(key, now[i]);
    }
    store.SetBool(known, true);
    ImGui::PopID();
    return changed;
}

}  // namespace

std::vector<std::string> history_row_texts(const std::string& document_name, const EditSession& session) {
    std::vector<std::string> rows{document_name};
    for (const UndoEntry& e : session.history.undo_list()) rows.push_back(translate_composite_name(e.step->name()));
    const auto& redo = session.history.redo_list();
    // The redo list is walked from its back, where the step to be redone next stands, so that it
    // follows the last undo step.
    for (auto it = redo.rbegin(); it != redo.rend(); ++it) rows.push_back(translate_composite_name(it->step->name()));
    return rows;
}

void HistoryPanel::draw(App& app) {
    DocView* view = app.active_view();
    auto* core = view && view->session ? dynamic_cast<CoreDocumentSession*>(view->session.get()) : nullptr;
    if (!core) return;
    const EditSession& session = core->session();
    const std::vector<std::string> rows = history_row_texts(view->session->name(), session);
    const size_t current = session.history.undo_count();

    const ImVec2 win = ImGui::GetWindowPos();
    const float top = win.y + kHeaderHeight + kSpaceAbove;
    // In a window 300 high this leaves 300 - 28 - 8 = 264, room for 11 rows; a very low window
    // gives 0 instead of a negative height.
    const float most = std::max(win.y + ImGui::GetWindowHeight() - top - kSpaceBelow, 0.f);
    // Called before the child begins, so that the values are kept in the flyout's own storage.
    const bool reveal = seen_changed(app.docs.active_document, current, session.history.redo_count(), int(std::lround(most)));

    ImGui::SetCursorScreenPos(ImVec2(win.x, top));
    const float width = ImGui::GetWindowWidth();
    const float wanted = kRowHeight * float(rows.size());
    // Without spacing the rows touch, and their total height is exactly the one computed above.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.f, 0.f));
    // As high as the rows need, up to the room left, beyond which they scroll; but at least 48,
    // two rows, even where the room is less.
    ImGui::BeginChild("##history_rows", ImVec2(width, std::max(std::min(wanted, most), 48.f)), false);
    // Fetched inside the child, so that the rows are clipped to it while scrolling.
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    ImFont* font = ImGui::GetFont();
    std::optional<size_t> target;
    for (size_t i = 0; i < rows.size(); ++i) {
        ImGui::PushID(int(i));
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float w = std::max(ImGui::GetContentRegionAvail().x, 1.f);
        ImGui::InvisibleButton("##row", ImVec2(w, kRowHeight));
        ImGui::PopID();
        const ImVec2 end(at.x + w, at.y + kRowHeight);
        if (i == current) dl.AddRectFilled(at, end, kCurrentFill);
        else if (ImGui::IsItemHovered()) dl.AddRectFilled(at, end, kHoverFill);
        const ImU32 ink = i == current ? kCurrentText : i > current ? kRedoText : kText;
        const std::string& text = rows[i];
        dl.AddText(font, kTextSize, ImVec2(at.x + kTextLeft, at.y + (kRowHeight - kTextSize) * 0.5f), ink, text.data(),
                   text.data() + text.size());
        // Only after a change; doing it each frame would undo the user's own scrolling.
        if (i == current && reveal) ImGui::SetScrollHereY(0.5f);
        if (ui::item_clicked()) target = i;
    }
    ImGui::EndChild();
    ImGui::PopStyleVar();
    // Queued after the loop, so the history is not moved while its rows are being drawn.
    if (target) app.input.pending_commands.push_back("history.state." + std::to_string(*target));
}

}  // namespace orvane
