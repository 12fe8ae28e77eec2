/*
 * Paints the gallery's filter cards and effect rows into the window's draw list, each over an
 * invisible button that supplies clicks and hover. Both functions note the cursor position before
 * submitting the button, because the button moves the cursor on, and place all their drawing
 * relative to it. Nothing is remembered between frames: selection, visibility and thumbnails come
 * in as arguments, and clicks go back as results for the caller to act on.
 */
#include "dialogs/gallery_lists.h"

#include <algorithm>
#include <cfloat>

#include "base/text/text_lookup.h"
#include "base/utf8.h"
#include "image/initial_op_params.h"
#include "ui/icon_points.h"
#include "ui/text_utilities.h"

namespace orvane {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

const ImVec2 kCardSize{88.f, 86.f};
constexpr float kBoxInset = 2.f;  // the box spans (2, 2) … (86, 66) of the card
const ImVec2 kBoxSize{84.f, 64.f};
constexpr float kCardNameSize = 10.f;
constexpr float kCardNameTop = 70.f;
constexpr ImU32 kBoxFill = IM_COL32(0x2E, 0x2E, 0x2E, 255);
constexpr ImU32 kBoxFrame = IM_COL32(0x59, 0x59, 0x59, 255);
constexpr ImU32 kSelectedFrame = IM_COL32(0xFF, 0xFF, 0xFF, 255);
constexpr ImU32 kInk = IM_COL32(0xED, 0xED, 0xED, 255);

constexpr float kRowHeight = 26.f;
constexpr float kEyeZone = 30.f;
constexpr float kEyeCentre = 16.f;
constexpr float kRowNameLeft = 34.f;
constexpr float kRowNameSize = 12.5f;
constexpr ImU32 kRowSelected = IM_COL32(0x6B, 0x6B, 0x6B, 255);
constexpr ImU32 kRowSeparator = IM_COL32(0x3D, 0x3D, 0x3D, 255);

// Counts decoded characters, not bytes: a precomposed "é" followed by "…" counts as two, though it
// takes five bytes.
size_t char_count(std::string_view text) {
    size_t n = 0;
    for (char32_t c = 0; !text.empty(); ++n) text.remove_prefix(decode_utf8_lossy(text, c));
    return n;
}

// Removes every ellipsis at the end, so that adding one afterwards cannot build up a run of them.
std::string without_trailing_ellipsis(std::string text) {
    while (text.ends_with(kEllipsis)) text.resize(text.size() - kEllipsis.size());
    return text;
}

float text_width(const std::string& text, float size) {
    return ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0.f, text.c_str()).x;
}

// A frame of `width` lying outside the rectangle a … b.
void frame_outside(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 colour, float width) {
    // A stroke is centred on its path, so the path moves out by half the width. The 2 px frame
    // then runs from the box's edge to 2 px outside it, filling the card's inset without covering
    // the thumbnail.
    const float h = width * 0.5f;
    list.PathRect(ImVec2(a.x - h, a.y - h), ImVec2(b.x + h, b.y + h));
    list.PathStroke(colour, ImDrawFlags_Closed, width);
}

}  // namespace

std::string fit_gallery_card_name(const std::string& name, float size, float width) {
    std::string shown = name;
    // Each round ends one character shorter: 13 characters become 11 plus "…", then 10 plus "…".
    // The loop stops at three characters even if they are still too wide, so the result can exceed
    // the width.
    for (size_t n = char_count(shown); n >= 4 && text_width(shown, size) > width; n = char_count(shown))
        shown = without_trailing_ellipsis(ui::take_chars(shown, n - 2)) + std::string(kEllipsis);
    return shown;
}

bool gallery_effect_row(std::string_view id, const std::string& name, const GalleryThumbnail& thumbnail, bool selected) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton(("##card " + std::string(id)).c_str(), kCardSize);
    // Hover refers to the last submitted item, so this has to directly follow the button.
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const ImVec2 box(at.x + kBoxInset, at.y + kBoxInset), box_end(box.x + kBoxSize.x, box.y + kBoxSize.y);
    list.AddRectFilled(box, box_end, kBoxFill);
    if (thumbnail.texture && thumbnail.width > 0 && thumbnail.height > 0) {
        // The smaller ratio keeps the whole thumbnail inside the box: 168 × 64 gives min(1, 0.5),
        // so it is drawn 84 × 32 with 16 px free above and below. Smaller thumbnails are enlarged
        // by the same rule.
        const float scale = std::min(kBoxSize.y / float(thumbnail.height), kBoxSize.x / float(thumbnail.width));
        const float w = float(thumbnail.width) * scale, h = float(thumbnail.height) * scale;
        const ImVec2 p0(box.x + (kBoxSize.x - w) * 0.5f, box.y + (kBoxSize.y - h) * 0.5f);
        list.AddImage(ImTextureID(thumbnail.texture), p0, ImVec2(p0.x + w, p0.y + h));
    }
    if (selected) frame_outside(list, box, box_end, kSelectedFrame, 2.f);
    else frame_outside(list, box, box_end, kBoxFrame, 1.f);
    const std::string shown = fit_gallery_card_name(name, kCardNameSize, kCardSize.x);
    list.AddText(ImGui::GetFont(), kCardNameSize,
                 ImVec2(at.x + (kCardSize.x - text_width(shown, kCardNameSize)) * 0.5f, at.y + kCardNameTop), kInk,
                 shown.c_str());
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // Passing the name through "%s" keeps a percent sign in it from being read as a format.
        ImGui::SetTooltip("%s", name.c_str());
    }
    return clicked;
}

GalleryRowClicks gallery_list_button(size_t index, const std::string& name, bool visible, bool selected) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // A negative button width would be measured from the right edge of the region, so the row
    // keeps at least 1 px.
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.f);
    // All rows share one label; the index keeps two rows of the same filter apart.
    ImGui::PushID(int(index));
    GalleryRowClicks clicks;
    clicks.row = ImGui::InvisibleButton("##effect row", ImVec2(width, kRowHeight));
    ImGui::PopID();
    // A click on the eye sets row as well, so a caller that treats the two differently must test
    // eye first.
    clicks.eye = clicks.row && ImGui::GetIO().MousePos.x < at.x + kEyeZone;
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const float y1 = at.y + kRowHeight, cy = at.y + kRowHeight * 0.5f;
    if (selected) list.AddRectFilled(at, ImVec2(at.x + width, y1), kRowSelected);
    // Half a pixel above the row's end, a 1 px line covers exactly the row's last pixel line.
    const ImVec2 line[2] = {ImVec2(at.x, y1 - 0.5f), ImVec2(at.x + width, y1 - 0.5f)};
    list.AddPolyline(line, 2, kRowSeparator, ImDrawFlags_None, 1.f);
    if (visible) {
        const float ex = at.x + kEyeCentre;
        const auto eye = ui::rect_ellipse_points(ImVec2(ex - 8.f, cy - 4.5f), ImVec2(ex + 8.f, cy + 4.5f), 0, 64);
        list.AddPolyline(eye.data(), int(eye.size()), kInk, ImDrawFlags_None, 1.2f);
        list.AddCircleFilled(ImVec2(ex, cy), 1.1f, kInk);  // a point stroked 2.2 px wide
    }
    const float text_height = ImGui::GetFont()->CalcTextSizeA(kRowNameSize, FLT_MAX, 0.f, name.c_str()).y;
    list.AddText(ImGui::GetFont(), kRowNameSize, ImVec2(at.x + kRowNameLeft, cy - text_height * 0.5f), kInk, name.c_str());
    return clicks;
}

}  // namespace orvane
