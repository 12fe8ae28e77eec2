/*
 * Offers round and library tips in rows of six and applies the one clicked. The draw method
 * gathers picks in local optionals while the cells are drawn and acts on them after the last row,
 * so all rows of a frame show the same state. The pick functions then set the sampled tip or the
 * round tip's size and hardness, and switch to the brush when the active tool is not one of
 * kPaintingTools.
 */
#include "panels/brushes_panel.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "app/app.h"
#include "base/text/text_lookup.h"
#include "layers/brush_library.h"
#include "panels/brush_tip_cells.h"
#include "panels/panel_note.h"

namespace orvane {

namespace {

constexpr size_t kLibraryRow = 6;
constexpr float kHintGap = 4.f, kLibraryGap = 6.f, kRowGap = 2.f;
constexpr std::array<float, 6> kSmallTips = {1, 3, 5, 9, 13, 19};
constexpr std::array<float, 6> kLargeTips = {27, 45, 65, 100, 200, 300};
constexpr std::string_view kPaintingTools[] = {"brush", "pencil", "eraser", "clone_stamp", "history_brush", "heal",
                                               "blur",  "sharpen", "smudge", "dodge",     "burn",          "sponge"};

}  // namespace

std::vector<uint8_t> brush_tip_pixels(const SampledBrush& brush) {
    const size_t n = size_t(brush.width) * brush.height;
    std::vector<uint8_t> rgba(n * 4, 0);
    for (size_t i = 0; i < n; ++i) {
        // A tip with fewer samples than width × height is padded with zero coverage.
        const float v = i < brush.tip.size() ? brush.tip[i] : 0.f;
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 0xEB;
        // NaN is replaced first, since converting it to an integer is undefined. Coverage 0.5
        // gives 127.5 and is stored as 127.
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
    // Size and hardness stay as they were; only a round pick sets them.
    app.tool_input.sampled_tip = index;
    if (!tool_keeps_picked_tip(app.tools.tool)) app.set_active_tool("brush");
}

void BrushesPanel::draw(App& app) {
    draw_panel_note("Brush presets: click to use (Brush, Pencil, Eraser…)", "brushes.hint");
    ImGui::Dummy(ImVec2(0.f, kHintGap));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kRowGap, kRowGap));
    std::optional<RoundTipPick> round;
    for (bool hard : {true, false})
        for (const auto* row : {&kSmallTips, &kLargeTips})
            draw_default_tip_choices(*row, app.tool_options.brush[0], app.tool_options.brush[1], hard, round);
    const std::vector<std::string> names = brush_library_names();
    std::optional<size_t> library;
    // The spacing of 2 is added before and after this item, so a height of 6 − 4 = 2 makes a gap
    // of 6 in total.
    if (!names.empty()) ImGui::Dummy(ImVec2(0.f, kLibraryGap - 2.f * kRowGap));
    std::vector<size_t> row;
    // With 14 names the rows hold 0–5, 6–11 and 12–13.
    for (size_t first = 0; first < names.size(); first += kLibraryRow) {
        row.clear();
        for (size_t i = first; i < std::min(first + kLibraryRow, names.size()); ++i) row.push_back(i);
        draw_brush_tip_list(row, app.tool_input.sampled_tip, TipPictures{app.thumbnail_textures, app.canvas.textures},
                            names, library);
    }
    ImGui::PopStyleVar();
    if (round) pick_round_tip(app, round->size, round->hard);
    else if (library) pick_library_tip(app, *library);
}

}  // namespace orvane
