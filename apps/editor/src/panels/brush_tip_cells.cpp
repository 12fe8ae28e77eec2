/*
 * Draws rows of square tip cells and reports a click through an optional that is written only when
 * a cell is clicked. Library tips are textures, made on first use and kept in the caller's cache,
 * while round tips are drawn as shapes every frame. Both kinds take their place and input from
 * cell_item and are then painted over it through the window's draw list. Applying the pick is left
 * to the caller.
 */
#include "panels/brush_tip_cells.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <numbers>

#include "base/text/text_lookup.h"
#include "layers/brush_library.h"
#include "panels/brushes_panel.h"
#include "panels/dock_metrics.h"
#include "ui/colours.h"
#include "ui/control_rects.h"

namespace orvane {

namespace {

constexpr float kCell = 38.f, kCellGap = 2.f, kCellRadius = 2.f, kPictureInset = 4.f;
constexpr float kDotLift = 5.f, kLabelLift = 6.f, kLabelSize = 8.5f;
constexpr int kFanTriangles = 32;

ImU32 hex(uint32_t rgb) { return ImGui::GetColorU32(ui::rgb_hex(rgb)); }

// The cell's item (38 × 38, clicks sensed) after the previous one on the row; returns
// its top-left corner.
ImVec2 cell_item(bool first) {
    // The gap is given outright, so the caller's item spacing does not change it. The first cell
    // skips SameLine and thereby starts a new line.
    if (!first) ImGui::SameLine(0.f, kCellGap);
    // Read after SameLine has moved the cursor and before the button moves it on.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("cell", ImVec2(kCell, kCell));
    return at;
}

// A library tip's picture, made once per key: the tip's coverage, or one transparent
// texel when the library no longer holds the index.
platform::TextureHandle tip_picture(TipPictures& pictures, size_t index, const std::string& name) {
    const std::string key = brush_tip_key(index, name);
    if (platform::TextureHandle made = pictures.cache.find(key)) return made;
    if (!pictures.host) return nullptr;
    const std::optional<SampledBrush> brush = brush_library_get(index);
    const bool usable = brush && brush->width > 0 && brush->height > 0;
    // The blank texel is cached like a real picture, so the library is not asked again each frame
    // for the same index and name.
    const std::vector<uint8_t> rgba = usable ? brush_tip_pixels(*brush) : std::vector<uint8_t>(4, 0);
    platform::TextureHandle handle =
        pictures.host->create(usable ? brush->width : 1, usable ? brush->height : 1, rgba.data(), {});
    // A failed creation is not cached, so the next draw tries again.
    if (!handle) return nullptr;
    // The cache entry owns the texture; the returned handle is only borrowed from it.
    pictures.cache.by_key.emplace(key, platform::OwnedTexture(pictures.host, handle));
    return handle;
}

// A dot that fades from the centre's colour to nothing at radius r.
void soft_dot(ImDrawList& dl, ImVec2 c, float r, ImU32 centre) {
    // Only the alpha is cleared. Keeping the colour bits means the blend towards the rim fades out
    // without shifting to another colour.
    const ImU32 rim = centre & ~IM_COL32_A_MASK;
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    // The reservation must equal what is written below: 33 vertices (the centre and 32 on the rim)
    // and 96 indices.
    dl.PrimReserve(kFanTriangles * 3, kFanTriangles + 1);
    // Taken after PrimReserve, which may restart the vertex numbering, and before the first
    // PrimWriteVtx, which advances it.
    const auto base = ImDrawIdx(dl._VtxCurrentIdx);
    dl.PrimWriteVtx(c, uv, centre);
    for (int k = 0; k < kFanTriangles; ++k) {
        const float a = float(k) * 2.f * std::numbers::pi_v<float> / float(kFanTriangles);
        dl.PrimWriteVtx(ImVec2(c.x + r * std::cos(a), c.y + r * std::sin(a)), uv, rim);
    }
    for (int k = 0; k < kFanTriangles; ++k) {
        dl.PrimWriteIdx(base);
        dl.PrimWriteIdx(ImDrawIdx(base + 1 + k));
        // The modulo closes the fan: for k = 31 the third corner is base + 1, the first rim
        // vertex, instead of one past the last.
        dl.PrimWriteIdx(ImDrawIdx(base + 1 + (k + 1) % kFanTriangles));
    }
}

}  // namespace

std::string brush_tip_key(size_t index, std::string_view name) {
    return "tip:" + std::to_string(index) + ":" + std::string(name);
}

float round_tip_dot_diameter(float size, float cell) {
    // The logarithm lets very different sizes share one cell: size 1 gives 7.2, size 300 about
    // 30.3. With a 38-point cell the cap takes hold only near size 1578.
    return std::min(std::log2(size + 1.f) * 3.2f + 4.f, cell);
}

std::string round_tip_size_text(float size) {
    char text[32];
    // to_chars writes no closing zero, so the string is built from the two ends.
    const auto end = std::to_chars(text, text + sizeof text, size).ptr;
    return std::string(text, end);
}

void draw_brush_tip_list(std::span<const size_t> tips, std::optional<size_t> selected, TipPictures pictures,
                         const std::vector<std::string>& names, std::optional<size_t>& picked) {
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    for (size_t k = 0; k < tips.size(); ++k) {
        const size_t i = tips[k];
        // An index past the names gets an empty name, which also suppresses the tooltip.
        const std::string name = i < names.size() ? names[i] : std::string();
        // The library index, not the place in this row, so cells of separate rows keep different
        // ids.
        ImGui::PushID(int(i));
        const ImVec2 at = cell_item(k == 0), end(at.x + kCell, at.y + kCell);
        note_control_rect("brushes.tip." + std::to_string(i));
        const bool lit = selected == i || ImGui::IsItemHovered();
        dl.AddRectFilled(at, end, hex(lit ? kHoverFill : kStripFill), kCellRadius);
        // Without a texture the cell keeps just its background and still takes clicks.
        if (platform::TextureHandle t = tip_picture(pictures, i, name))
            dl.AddImage(ImTextureID(t), ImVec2(at.x + kPictureInset, at.y + kPictureInset),
                        ImVec2(end.x - kPictureInset, end.y - kPictureInset));
        if (ImGui::IsItemHovered() && !name.empty()) ImGui::SetTooltip("%s", translate(name).c_str());
        if (ui::item_clicked()) picked = i;
        ImGui::PopID();
    }
}

void draw_default_tip_choices(std::span<const float> sizes, float brush_size, float brush_hardness, bool hard,
                              std::optional<RoundTipPick>& picked) {
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    // Compares kind with kind: hardness 0.2 is not hard, so it matches the row drawn with `hard`
    // false.
    const bool current_kind = (brush_hardness >= 0.5f) == hard;
    const std::string kind = translate(hard ? "Hard Round" : "Soft Round");
    ImGui::PushID(hard ? "hard" : "soft");
    for (size_t k = 0; k < sizes.size(); ++k) {
        const float s = sizes[k];
        const std::string size_text = round_tip_size_text(s);
        ImGui::PushID(int(k));
        const ImVec2 at = cell_item(k == 0), end(at.x + kCell, at.y + kCell);
        note_control_rect(std::string("brushes.") + (hard ? "hard." : "soft.") + size_text);
        // The size has to match exactly; 12.5 lights no cell in a row of whole sizes.
        const bool lit = ImGui::IsItemHovered() || (s == brush_size && current_kind);
        dl.AddRectFilled(at, end, hex(lit ? kHoverFill : kStripFill), kCellRadius);
        const float d = round_tip_dot_diameter(s, kCell);
        // The dot's centre lies 19 − 5 = 14 points below the cell's top, and the label's centre 38
        // − 6 = 32, which leaves room for the text under the dot.
        const ImVec2 c(at.x + kCell * 0.5f, at.y + kCell * 0.5f - kDotLift);
        if (hard) dl.AddCircleFilled(c, d * 0.5f, hex(kEmphasisText), kFanTriangles);
        else soft_dot(dl, c, d * 0.5f, hex(kEmphasisText));
        const ImVec2 label = ImGui::GetFont()->CalcTextSizeA(kLabelSize, FLT_MAX, 0.f, size_text.c_str());
        dl.AddText(ImGui::GetFont(), kLabelSize,
                   ImVec2(c.x - label.x * 0.5f, end.y - kLabelLift - label.y * 0.5f), hex(kDimmedText),
                   size_text.c_str());
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s %s px", kind.c_str(), size_text.c_str());
        if (ui::item_clicked()) picked = RoundTipPick{s, hard};
        ImGui::PopID();
    }
    ImGui::PopID();
}

}  // namespace orvane
