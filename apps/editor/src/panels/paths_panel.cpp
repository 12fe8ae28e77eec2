/*
 * Draws the path list and the button row below it for the document that active_document_or_space
 * returns. The list sits in a child window whose height follows the row count, or the wrapped hint
 * when there are no paths. A row click changes only the view's active_path; a button click only
 * queues a command id, so the document itself is read here and not altered.
 */
#include "panels/paths_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "app/app.h"
#include "panels/active_document.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "model/vec_path.h"
#include "panels/dock_metrics.h"
#include "panels/paths_tab_buttons.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr float kPathRowHeight = 24.f;
constexpr float kButtonRowRoom = 40.f, kListMinHeight = 48.f;
constexpr float kHintMargin = 10.f, kHintTop = 8.f, kHintSize = 11.f;
const char* const kNoPathsHint = "No paths yet: make a work path from a selection (button below)";

ImU32 col(uint32_t hex) { return ImGui::GetColorU32(ui::rgb_hex(hex)); }

// One row per path; a click makes it the view's current path.
void draw_rows(DocView& view, const std::vector<VecPath>& paths) {
    // The caller must pass at least one path, since size() - 1 would wrap around on an empty list.
    // An active_path past the end, say 5 with 3 paths, highlights the last row without being
    // rewritten.
    const size_t selected = std::min(view.active_path, paths.size() - 1);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // With no spacing the rows touch, so their total height is exactly count × kPathRowHeight,
    // which draw() counts on when it sizes the child.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.f, 0.f));
    for (size_t i = 0; i < paths.size(); ++i) {
        const ImVec2 tl = ImGui::GetCursorScreenPos();
        const float w = std::max(1.f, ImGui::GetContentRegionAvail().x);
        // The buttons share the id "path", so the index is pushed to tell the rows apart.
        ImGui::PushID(int(i));
        ImGui::InvisibleButton("path", ImVec2(w, kPathRowHeight));
        ImGui::PopID();
        const ImVec2 br(tl.x + w, tl.y + kPathRowHeight);
        if (i == selected) dl->AddRectFilled(tl, br, col(kSelectedFill));
        else if (ImGui::IsItemHovered()) dl->AddRectFilled(tl, br, col(kHoverFill));
        const ImU32 c = col(i == selected ? kEmphasisText : kNormalText);
        const float cy = tl.y + kPathRowHeight / 2.f;
        const ImVec2 m(tl.x + 15.f, cy);
        // The test uses the stored name, before translation, so the hollow marker doesn't depend
        // on the interface language.
        const bool work = paths[i].name == "Work Path";
        const ImVec2 up(m.x, m.y - 4.5f), right(m.x + 4.5f, m.y), down(m.x, m.y + 4.5f), left(m.x - 4.5f, m.y);
        if (work) dl->AddQuad(up, right, down, left, c, 1.2f);
        else dl->AddQuadFilled(up, right, down, left, c);
        const std::string label = work ? translate("Work Path") : paths[i].name;
        dl->AddText(ImGui::GetFont(), 12.5f, ImVec2(tl.x + 28.f, cy - 6.25f), c, label.data(), label.data() + label.size());
        // The highlight was picked before the loop, so it moves to the clicked row on the next
        // frame.
        if (ui::item_clicked()) view.active_path = i;  // which path the buttons act on: view state
    }
    ImGui::PopStyleVar();
}

}  // namespace

void PathsPanel::draw(App& app) {
    const ActiveDocument shown = active_document_or_space(app);
    if (!shown.core) return;
    DocView* view = shown.view;
    CoreDocumentSession* core = shown.core;
    const Document& document = core->session().document;
    const auto& paths = document.paths;
    const float x0 = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMin().x;
    const float x1 = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    const std::string hint = translate(kNoPathsHint);
    // Kept at 1 or more because a wrap width of zero would turn wrapping off in ImGui.
    const float wrap = std::max(1.f, x1 - x0 - 2.f * kHintMargin);
    const ImVec2 hint_size =
        ImGui::GetFont()->CalcTextSizeA(kHintSize, FLT_MAX, wrap, hint.data(), hint.data() + hint.size());
    const float content = paths.empty() ? hint_size.y + 2.f * kHintTop : float(paths.size()) * kPathRowHeight;
    // The list scrolls within what the group leaves, so the button row under it stays in view.
    const float most = std::max(ImGui::GetContentRegionAvail().y - kButtonRowRoom, kListMinHeight);
    // With 200 px left, 160 go to the list: 3 paths make a 72 px child, while 10 paths need 240
    // and scroll within 160.
    ImGui::BeginChild("##path_list", ImVec2(0.f, std::min(content, most)), false);
    if (paths.empty()) {
        ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + kHintMargin, ImGui::GetCursorPosY() + kHintTop));
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::Dummy(ImVec2(std::max(1.f, hint_size.x), std::max(kHintSize, hint_size.y)));
        ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), kHintSize, at, col(kDimmedText), hint.data(),
                                            hint.data() + hint.size(), wrap);
    } else {
        draw_rows(*view, paths);
    }
    // ImGui needs EndChild whatever BeginChild returned, so the call is unconditional.
    ImGui::EndChild();
    // The buttons act through the "path." commands, like the panel menu.
    if (auto id = draw_paths_tab_buttons(x0, x1, !paths.empty(), document.selection.has_value()))
        app.input.pending_commands.push_back(std::move(*id));
}

}  // namespace orvane
