#include "panels/brushes_panel.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "layers/brush_library.h"
#include "panels/dock_metrics.h"
#include "ui/colours.h"

namespace orvane {

namespace {

constexpr float kCell = 38.f, kCellGap = 3.f, kInset = 8.f;
constexpr size_t kLibraryRow = 6;
constexpr std::array<float, 6> kSmallTips = {1, 3, 5, 9, 13, 19};
constexpr std::array<float, 6> kLargeTips = {27, 45, 65, 100, 200, 300};
constexpr std::string_view kPaintingTools[] = {"brush", "pencil", "eraser", "clone_stamp", "history_brush", "heal",
                                               "blur",  "sharpen", "smudge", "dodge",     "burn",          "sponge"};
constexpr ImU32 kCellFill = IM_COL32(0x0B, 0x0B, 0x0B, 255);
constexpr ImU32 kChosenFill = IM_COL32(0x3D, 0x3D, 0x3D, 255);

// One round tip: a dab of the size (at most the cell) over the cell, the size below it.
bool round_tip_cell(float size, bool hard, bool chosen) {
    const ImVec2 at = ImGui::GetCursorScreenPos(), end(at.x + kCell, at.y + kCell);
    ImGui::InvisibleButton("tip", ImVec2(kCell, kCell));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    dl.AddRectFilled(at, end, chosen ? kChosenFill : (ImGui::IsItemHovered() ? ImGui::GetColorU32(ui::rgb_hex(kHoverFill)) : kCellFill), 3.f);
    const ImVec2 c(at.x + kCell / 2.f, at.y + kCell / 2.f - 4.f);
    const float r = std::clamp(size / 300.f * 12.f + 1.5f, 1.5f, 13.f);
    if (hard) {
        dl.AddCircleFilled(c, r, IM_COL32(0xEB, 0xEB, 0xEB, 255));
    } else {
        for (int k = 6; k >= 1; --k)
            dl.AddCircleFilled(c, r * float(k) / 6.f, IM_COL32(0xEB, 0xEB, 0xEB, int(255 * (1.f - float(k - 1) / 6.f) / 3.f)));
    }
    const std::string label = std::to_string(int(size));
    const float w = ImGui::CalcTextSize(label.c_str()).x * 0.8f;
    dl.AddText(ImGui::GetFont(), ImGui::GetFontSize() * 0.8f, ImVec2(c.x - w / 2.f, end.y - 12.f),
               ImGui::GetColorU32(ui::rgb_hex(kNormalText)), label.c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", label.c_str());
    return ui::item_clicked();
}

// The library tip's picture, made once per run under "brush:" and its index.
platform::TextureHandle tip_texture(App& app, size_t index) {
    const std::string key = "brush:" + std::to_string(index);
    if (platform::TextureHandle made = app.thumbnail_textures.find(key)) return made;
    const std::optional<SampledBrush> brush = brush_library_get(index);
    if (!app.canvas.textures || !brush || brush->width == 0 || brush->height == 0) return nullptr;
    const std::vector<uint8_t> rgba = brush_tip_pixels(*brush);
    platform::TextureHandle handle = app.canvas.textures->create(brush->width, brush->height, rgba.data(), {});
    if (!handle) return nullptr;
    app.thumbnail_textures.by_key.emplace(key, platform::OwnedTexture(app.canvas.textures, handle));
    return handle;
}

}  // namespace

std::vector<uint8_t> brush_tip_pixels(const SampledBrush& brush) {
    const size_t n = size_t(brush.width) * brush.height;
    std::vector<uint8_t> rgba(n * 4, 0);
    for (size_t i = 0; i < n; ++i) {
        const float v = i < brush.tip.size() ? brush.tip[i] : 0.f;
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 0xEB;
        rgba[i * 4 + 3] = uint8_t(std::floor(std::min(std::max(std::isnan(v) ? 0.f : v, 0.f), 1.f) * 255.f));
    }
    return rgba;
}

bool tool_keeps_picked_tip(std::string_view tool) {
    return std::ranges::find(kPaintingTools, tool) != std::end(kPaintingTools);
}

void pick_round_tip(App& app, float size, bool hard) {
    app.tool_input.sampled_tip.reset();
    app.tool_options.brush = {size, hard ? 1.f : 0.f};
    if (!tool_keeps_picked_tip(app.tools.tool)) app.set_active_tool("brush");
}

void pick_library_tip(App& app, size_t index) {
    app.tool_input.sampled_tip = index;
    if (!tool_keeps_picked_tip(app.tools.tool)) app.set_active_tool("brush");
}

void BrushesPanel::draw(App& app) {
    ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + kInset, ImGui::GetCursorPosY() + kInset));
    ImGui::BeginGroup();
    ImGui::PushStyleColor(ImGuiCol_Text, ui::rgb_hex(kDimmedText));
    ImGui::PushTextWrapPos(ImGui::GetWindowWidth() - kInset);
    ImGui::TextUnformatted(translate("Brush presets: click to use (Brush, Pencil, Eraser…)").c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0.f, 4.f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kCellGap, kCellGap));
    const bool round = !app.tool_input.sampled_tip;
    int id = 0;
    for (bool hard : {true, false}) {
        for (const auto* row : {&kSmallTips, &kLargeTips}) {
            for (size_t i = 0; i < row->size(); ++i) {
                if (i > 0) ImGui::SameLine();
                ImGui::PushID(id++);
                const float size = (*row)[i];
                const bool chosen = round && app.tool_options.brush[0] == size && (app.tool_options.brush[1] >= 0.5f) == hard;
                if (round_tip_cell(size, hard, chosen)) pick_round_tip(app, size, hard);
                ImGui::PopID();
            }
        }
    }
    const std::vector<std::string> names = brush_library_names();
    if (!names.empty()) ImGui::Dummy(ImVec2(0.f, 6.f));
    for (size_t i = 0; i < names.size(); ++i) {
        if (i % kLibraryRow != 0) ImGui::SameLine();
        ImGui::PushID(int(1000 + i));
        const ImVec2 at = ImGui::GetCursorScreenPos(), end(at.x + kCell, at.y + kCell);
        ImGui::InvisibleButton("library tip", ImVec2(kCell, kCell));
        const bool chosen = app.tool_input.sampled_tip == i;
        ImGui::GetWindowDrawList()->AddRectFilled(at, end, chosen ? kChosenFill : kCellFill, 3.f);
        if (platform::TextureHandle t = tip_texture(app, i)) {
            ImGui::GetWindowDrawList()->AddImage(ImTextureID(t), ImVec2(at.x + 3.f, at.y + 3.f), ImVec2(end.x - 3.f, end.y - 3.f));
        }
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", names[i].c_str());
        if (ui::item_clicked()) pick_library_tip(app, i);
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    ImGui::EndGroup();
}

}  // namespace orvane
