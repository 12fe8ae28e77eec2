/*
 * Draws the channel list and turns clicks into a new viewing state for the document's view.
 * Pictures are refreshed first, then the view's three channel fields are copied and every row is
 * drawn from that copy. A click only records the wanted state or a channel to load; the view is
 * written after the list and buttons are done. Loading a channel and the buttons' actions are not
 * run here but queued as commands.
 */
#include "panels/channels_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "panels/active_document.h"
#include "base/text/text_lookup.h"
#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "panels/channel_thumbnails.h"
#include "panels/channels_tab_buttons.h"
#include "panels/dock_metrics.h"
#include "ui/colours.h"
#include "ui/control_rects.h"
#include "ui/exact_line.h"

namespace orvane {

namespace {

constexpr float kChannelRowHeight = 32.f;
constexpr float kEyeColumn = 28.f;
constexpr float kPictureBoxWidth = 36.f, kPictureBoxHeight = 26.f;
constexpr float kLabelSize = 12.5f, kShortcutSize = 11.f;
constexpr float kButtonRowRoom = 40.f, kListMinHeight = 64.f;

// The three view fields that a click replaces together. `overlay` and `picked` count alpha
// channels from 0 while `viewed` is offset by 4, so alpha channel 2 is overlay 2 but viewed 6.
struct ChannelState {
    std::optional<size_t> overlay;
    uint8_t viewed = 0;  // 0 composite, 1 … 3 red, green, blue, 4 + i alpha channel i
    std::optional<size_t> picked;
};

ImU32 col(uint32_t hex) { return ImGui::GetColorU32(ui::rgb_hex(hex)); }

// One row: eye, the eye column's divider, the picture (when the view has one), label and
// shortcut text; whether it was clicked, and whether on the eye.
struct RowClick {
    // `on_eye` is filled in whether or not there was a click, so test `clicked` first.
    bool clicked = false, on_eye = false;
};
RowClick channel_row(size_t index, const std::string& label, bool highlighted, bool eye,
                     const DocView::PictureTexture* picture) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 tl = ImGui::GetCursorScreenPos();
    // Kept at 1 or more because ImGui does not accept an invisible button of zero width.
    const float w = std::max(1.f, ImGui::GetContentRegionAvail().x);
    ImGui::PushID(int(index));
    ImGui::InvisibleButton("channel", ImVec2(w, kChannelRowHeight));
    const bool hovered = ImGui::IsItemHovered();
    RowClick r;
    r.clicked = ui::item_clicked();
    // Uses the point where the left button went down, so a press that starts on the eye and slides
    // onto the label still counts as the eye. The tooltip below follows the pointer's present
    // position instead.
    r.on_eye = ImGui::GetIO().MouseClickedPos[0].x < tl.x + kEyeColumn;
    if (hovered && ImGui::GetIO().MousePos.x < tl.x + kEyeColumn)
        ImGui::SetTooltip("%s", translate("Indicates channel visibility").c_str());
    ImGui::PopID();
    note_control_rect("channel.row." + std::to_string(index));
    const ImVec2 br(tl.x + w, tl.y + kChannelRowHeight);
    if (highlighted) dl->AddRectFilled(tl, br, col(kSelectedFill));
    else if (hovered) dl->AddRectFilled(tl, br, col(kHoverFill));
    // On the row's own last pixel row, so the fill of a selected or hovered row below keeps it.
    ui::add_exact_line(*dl, ImVec2(tl.x, br.y - 0.5f), ImVec2(br.x, br.y - 0.5f), col(kRowSeparator), 1.f);
    const float cy = tl.y + kChannelRowHeight / 2.f;
    if (eye) {
        dl->AddCircle(ImVec2(tl.x + 14.f, cy), 4.5f, col(kNormalText), 16, 1.2f);
        dl->AddCircleFilled(ImVec2(tl.x + 14.f, cy), 1.8f, col(kNormalText), 8);
    }
    // The eye column's divider: the pixel column at left + 28, from top + 4 to bottom − 4.
    ui::add_exact_line(*dl, ImVec2(tl.x + kEyeColumn + 0.5f, tl.y + 4.f), ImVec2(tl.x + kEyeColumn + 0.5f, br.y - 4.f),
                       col(kTabSeparator), 1.f);
    if (picture && picture->texture && picture->width > 0 && picture->height > 0) {
        // Fitted into the 36 × 26 box, aspect kept, centred.
        const float s = std::min(kPictureBoxWidth / float(picture->width), kPictureBoxHeight / float(picture->height));
        // A 40 × 20 picture is scaled by min(0.9, 1.3) = 0.9 to 36 × 18; a 40 × 40 one by 0.65 to
        // 26 × 26.
        const ImVec2 size(float(picture->width) * s, float(picture->height) * s);
        // The picture box runs from 34 to 70 points, between the eye column's end at 28 and the
        // label at 78.
        const ImVec2 c(tl.x + 34.f + kPictureBoxWidth / 2.f, cy);
        const ImVec2 a(c.x - size.x / 2.f, c.y - size.y / 2.f), b(c.x + size.x / 2.f, c.y + size.y / 2.f);
        dl->AddImage(picture->texture.handle(), a, b);
        dl->AddRect(a, b, col(kThumbnailFrame), 0.f, 0, 1.f);
    }
    const ImU32 text = col(highlighted ? kEmphasisText : kNormalText);
    dl->AddText(ImGui::GetFont(), kLabelSize, ImVec2(tl.x + 78.f, cy - kLabelSize / 2.f), text, label.data(),
                label.data() + label.size());
    // Ctrl+2 … Ctrl+9: the composite first, the first four alpha channels last.
    if (index + 2 <= 9) {
        const std::string shortcut = "Ctrl+" + std::to_string(index + 2);
        const float sw = ImGui::GetFont()->CalcTextSizeA(kShortcutSize, FLT_MAX, 0.f, shortcut.c_str()).x;
        dl->AddText(ImGui::GetFont(), kShortcutSize, ImVec2(br.x - 10.f - sw, cy - kShortcutSize / 2.f), col(kDimmedText),
                    shortcut.c_str());
    }
    return r;
}

// Null when the row has no picture, in which case the row is drawn without one. The pointer leads
// into the view's vector and is good only until that vector changes.
const DocView::PictureTexture* picture_at(const DocView& view, size_t row) {
    return row < view.channel_thumbnails.size() ? &view.channel_thumbnails[row] : nullptr;
}

}  // namespace

void ChannelsPanel::draw(App& app) {
    const ActiveDocument shown = active_document_or_space(app);
    if (!shown.core) return;
    DocView* view = shown.view;
    CoreDocumentSession* core = shown.core;
    // Has to come before the rows, which hold pointers into the vector this call may grow or
    // shrink.
    refresh_channel_thumbnails(*view, app.canvas.textures);
    const Document& doc = core->session().document;
    const ChannelState was{view->overlay_channel, view->view_channel, view->picked_channel};
    std::optional<size_t> alone;
    // The one alpha channel shown by itself: viewed 6 means channel 2. Empty while the composite
    // or a colour channel is shown.
    if (was.viewed >= 4) alone = size_t(was.viewed - 4);
    std::optional<ChannelState> next;
    std::optional<size_t> load;
    const float x0 = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMin().x;
    const float x1 = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;

    // The list scrolls within what the group leaves, so the button row under it stays in view.
    const float rows = float(4 + doc.channels.size()) * kChannelRowHeight;
    // With 300 points left, the list may take 260: seven rows need 224 and fit, ten need 320 and
    // scroll. With 80 left, the minimum of 64 wins over 40.
    const float most = std::max(ImGui::GetContentRegionAvail().y - kButtonRowRoom, kListMinHeight);
    ImGui::BeginChild("##channel_list", ImVec2(0.f, std::min(rows, most)), false);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.f, 0.f));
    static const char* const kColourRows[] = {"RGB", "Red", "Green", "Blue"};
    for (uint8_t c = 0; c < 4; ++c) {
        // Viewing the composite lights all four eyes, viewing green only the green one, and a lone
        // alpha channel none of them.
        const bool eye = !alone && (was.viewed == 0 || was.viewed == c);
        const RowClick r = channel_row(c, translate(kColourRows[c]), !was.picked && eye, eye, picture_at(*view, c));
        if (!r.clicked) continue;
        // The eye of a colour row, clicked while an alpha channel is shown alone, brings the
        // composite back with that channel as its overlay and keeps the pick. Any other click
        // shows the clicked row and drops both overlay and pick.
        if (r.on_eye && alone) next = ChannelState{alone, 0, was.picked};
        else next = ChannelState{std::nullopt, c, std::nullopt};
    }
    for (size_t j = 0; j < doc.channels.size(); ++j) {
        const bool eye = alone == j || was.overlay == j;
        const RowClick r = channel_row(4 + j, doc.channels[j].name, was.picked == j, eye, picture_at(*view, 4 + j));
        if (!r.clicked) continue;
        // Beside the eye, the first click picks the channel and shows it alone, and a click on the
        // picked row loads it. The cap at 255 stops the byte from wrapping: j = 252 would give
        // 256, stored as 0, the composite. On the eye, a channel shown alone gives way to the
        // composite; otherwise its overlay is switched on or off, replacing another channel's
        // overlay.
        if (!r.on_eye && was.picked == j) load = j;
        else if (!r.on_eye) next = ChannelState{std::nullopt, uint8_t(std::min<size_t>(4 + j, 255)), j};
        else if (alone == j) next = ChannelState{std::nullopt, 0, was.picked};
        else next = ChannelState{was.overlay == j ? std::nullopt : std::optional<size_t>(j), 0, was.picked};
    }
    ImGui::PopStyleVar();
    ImGui::EndChild();
    const std::optional<std::string> button =
        draw_channels_tab_buttons(x0, x1, was.picked, doc.selection.has_value());

    if (next) {
        view->picked_channel = next->picked;
        // A new pick alone does not alter the canvas, so the whole document is marked for
        // redrawing only when the viewed channel or the overlay changes.
        if (next->viewed != was.viewed || next->overlay != was.overlay) {
            view->view_channel = next->viewed;
            view->overlay_channel = next->overlay;
            view->dirty_rect = Rect{0, 0, int32_t(doc.width), int32_t(doc.height)};
        }
    }
    // At most one command is queued per frame, and a load goes before a button.
    if (load) app.input.pending_commands.push_back("layers.channel.load." + std::to_string(*load));
    else if (button) app.input.pending_commands.push_back(*button);
}

}  // namespace orvane
