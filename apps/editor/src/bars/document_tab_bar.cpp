/*
 * Draws one tab per open document, tests each for clicks and for a dragged layer, and acts on the
 * result after the loop. The loop only records which tab was clicked, closed or dropped on, so the
 * active document does not change while tabs are being drawn. It also refills the shared list of
 * tab rectangles and the pointer flag, which hold for the current frame only. Copying a layer and
 * closing a document go through the command queue, while activation happens here at once.
 */
#include "bars/document_tab_bar.h"

#include <imgui.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "canvas/document_windows.h"
#include "canvas/tab_label.h"
#include "tools/free_transform_session.h"
#include "ui/colours.h"

namespace orvane::ui {
namespace {

constexpr ImU32 kBarFill = IM_COL32(0x0B, 0x0B, 0x0B, 0xFF);
constexpr ImU32 kActiveFill = IM_COL32(0x16, 0x16, 0x16, 0xFF);
constexpr ImU32 kActiveText = IM_COL32(0xD6, 0xD6, 0xD6, 0xFF);
constexpr ImU32 kIdleText = IM_COL32(0x6E, 0x6E, 0x6E, 0xFF);
constexpr ImU32 kDropOutline = IM_COL32(0x3D, 0x87, 0xF5, 0xFF);
constexpr float kPadX = 10.f, kPadY = 5.f, kTabGap = 1.f, kCloseGap = 1.f, kOutline = 1.5f;
constexpr const char* kClose = "\u00D7";

// A clickable text at `at`; true when clicked.
bool text_button(ImDrawList& dl, const char* id, ImVec2 at, const std::string& text, ImU32 colour) {
    ImGui::SetCursorScreenPos(at);
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    // ImGui does not accept an invisible button of zero size, so an empty text still gets 1 px
    // each way.
    ImGui::InvisibleButton(id, ImVec2(std::max(size.x, 1.f), std::max(size.y, 1.f)));
    dl.AddText(at, colour, text.c_str());
    return item_clicked();
}

}  // namespace

void draw_document_tab_bar(App& app) {
    DocumentList& docs = app.docs;
    // Cleared before anything else, so tabs of documents closed since the last frame leave no
    // rectangles behind.
    docs.document_tab_rects.clear();
    docs.pointer_over_document_tabs = false;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const float height = ImGui::GetTextLineHeight() + 2.f * kPadY;
    const ImVec2 end(at.x + width, at.y + height);
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    dl.AddRectFilled(at, end, kBarFill);

    std::vector<std::string> labels;
    for (size_t i = 0; i < docs.documents.size(); ++i)
        labels.push_back(document_tab_text(document_window_title(docs.documents, i), docs.documents[i].zoom));

    // A layer row dragged from the Layers tab of another document, released over a tab.
    const auto& drag = app.layers_panel.layer_drag;
    // The release of any mouse button counts as the end of the drag, not just the left one.
    bool released = false;
    for (int b = 0; b < ImGuiMouseButton_COUNT; ++b) released = released || ImGui::IsMouseReleased(b);
    const bool bar_hovered = ImGui::IsWindowHovered();
    const float close_width = ImGui::CalcTextSize(kClose).x;
    std::optional<size_t> activate, close, dropped_on;
    ImGui::PushClipRect(at, end, true);
    float x = at.x;
    for (size_t i = 0; i < docs.documents.size(); ++i) {
        const bool active = i == docs.active_document;
        const float label_width = ImGui::CalcTextSize(labels[i].c_str()).x;
        // With a label 100 px wide and a close mark of 8 px the tab is 10 + 100 + 1 + 8 + 10 = 129
        // px wide, and the next one starts 130 px after this one's left edge.
        const ImVec2 a(x, at.y), b(x + kPadX + label_width + kCloseGap + close_width + kPadX, end.y);
        dl.AddRectFilled(a, b, active ? kActiveFill : kBarFill);
        const ImU32 ink = active ? kActiveText : kIdleText;
        // The view id keeps the repeated ##label and ##close ids apart, and a tab keeps its ids
        // when its position in the list shifts.
        ImGui::PushID(static_cast<int>(docs.documents[i].view_id));
        if (text_button(dl, "##label", ImVec2(a.x + kPadX, a.y + kPadY), labels[i], ink)) activate = i;
        if (text_button(dl, "##close", ImVec2(a.x + kPadX + label_width + kCloseGap, a.y + kPadY), kClose, ink)) close = i;
        ImGui::PopID();
        // The full rectangle is stored, even where the tab runs past the bar's right end.
        docs.document_tab_rects.push_back({{a.x, a.y, b.x, b.y}, i});
        // The tab as far as it shows in the bar.
        const ImVec2 ca(std::max(a.x, at.x), a.y), cb(std::min(b.x, end.x), b.y);
        // A tab wholly past the end fails the width test: in a bar ending at 500, a tab starting
        // at 520 gives ca.x 520 and cb.x 500.
        const bool over = bar_hovered && ca.x < cb.x && ImGui::IsMouseHoveringRect(ca, cb);
        // The drag's first member is the source document's index, so a layer's own document is no
        // drop target.
        if (over && drag && drag->first != i) {
            // The stroke lies inside the rectangle shrunk by 1 px: its path runs half the
            // stroke further in (not through AddRect, which pulls it in half a pixel more).
            const float inset = 1.f + kOutline * 0.5f;
            dl.PathRect(ImVec2(a.x + inset, a.y + inset), ImVec2(b.x - inset, b.y - inset));
            dl.PathStroke(kDropOutline, ImDrawFlags_Closed, kOutline);
            if (released && !dropped_on) dropped_on = i;
        }
        docs.pointer_over_document_tabs = docs.pointer_over_document_tabs || over;
        x = b.x + kTabGap;
    }
    ImGui::PopClipRect();
    // The tab buttons moved the cursor, so it goes back to the start and one item of the bar's
    // full size claims the space in the layout.
    ImGui::SetCursorScreenPos(at);
    ImGui::Dummy(ImVec2(width, height));
    ImGui::SetCursorScreenPos(ImVec2(at.x, end.y));

    // The source index is checked again because it was stored when the drag began. The command
    // names views by id, not index: layer 12 of view 3 dropped on view 5 gives
    // layers.copy_to_view.3.12.5.
    if (dropped_on && drag->first < docs.documents.size())
        app.input.pending_commands.push_back("layers.copy_to_view." + std::to_string(docs.documents[drag->first].view_id) +
                                             "." + std::to_string(drag->second.value) + "." +
                                             std::to_string(docs.documents[*dropped_on].view_id));
    // `drag` refers to this same optional, so the reset must follow the drop above. A release
    // anywhere ends the drag, over a tab or not.
    if (drag && released) app.layers_panel.layer_drag.reset();
    if (docs.pointer_over_document_tabs) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const std::optional<size_t> request = close ? close : activate;
    if (!request) return;
    // The order matters: finish_transforms gets only the app, so it has to run while the document
    // being left is still the active one.
    if (*request != docs.active_document) {
        finish_transforms(app, true);
        docs.active_document = *request;
        take_document_into_view(docs.documents, *request);
    }
    // The command carries no document id, so it relies on the clicked tab having been made active
    // above.
    if (close) app.input.pending_commands.emplace_back("file.close");
}

}  // namespace orvane::ui
