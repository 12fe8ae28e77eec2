// The vector icons of the Actions panel, the Adjustments buttons, the dock's icon strip and
// the contextual task bar, painted four times over through the windowless rasteriser and
// compared with PIL's drawing of the same written geometry (fixtures/icon_geometry.py):
// every icon, and the fallback an unknown name draws, covers what PIL covers.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/test_support.h"
#include "ui/actions_icon.h"
#include "ui/adjustment_icon.h"
#include "ui/fonts.h"
#include "ui/frame_capture.h"
#include "ui/panel_icon.h"
#include "ui/task_bar_icon.h"
#include "support/program_paths.h"

namespace orvane {
namespace {

// A cell is 32 points, drawn at four pixels a point, so 128 pixels on the sheet. The script
// receives the same 4 and 32 as text in its arguments; change both together.
constexpr float kCell = 32.f, kScale = 4.f;
constexpr int kColumns = 8;
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);

struct Icon {
    std::string name;  // "family:name", as the PIL script reads it
    std::function<void(ImDrawList&, ImVec2 min, ImVec2 max)> paint;
};

// The order of this list places the icons: entry i goes to column i % 8 and row i / 8, and the
// script gets the names in the same order. The names must differ from one another, because the
// results are keyed by them.
std::vector<Icon> every_icon() {
    std::vector<Icon> icons;
    // The painting closures hold their own copies of the name and the painter, since both
    // parameters are gone by the time the icons are painted.
    const auto by_name = [&](const char* family, std::vector<std::string> names, auto painter) {
        for (const std::string& n : names)
            icons.push_back({std::string(family) + ":" + n,
                             [n, painter](ImDrawList& dl, ImVec2 a, ImVec2 b) { painter(dl, a, b, n, kWhite); }});
    };
    std::vector<std::string> actions(ui::actions_icon_names().begin(), ui::actions_icon_names().end());
    actions.insert(actions.end(), {"dialog", "", "xyz"});
    by_name("actions", actions, ui::draw_actions_icon);
    std::vector<std::string> adjustments(ui::adjustment_icon_ids().begin(), ui::adjustment_icon_ids().end());
    adjustments.insert(adjustments.end(), {"", "xyz"});
    by_name("adjust", adjustments, ui::draw_adjustment_icon);
    by_name("task", {"mask", "fill", "invert", "adjust", "transform", "more", "", "xyz"}, ui::draw_task_bar_icon);
    for (uint8_t kind = 0; kind < 19; ++kind)
        icons.push_back({"panel:" + std::to_string(kind), [kind](ImDrawList& dl, ImVec2 a, ImVec2 b) {
                             // These painters take a centre instead of a rectangle: the cell from
                             // (32, 0) to (64, 32) gives (48, 16).
                             ui::paint_panel_icon(dl, ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2), kind, kWhite);
                         }});
    for (bool collapsed : {false, true})
        icons.push_back({collapsed ? "panel:toggle_collapsed" : "panel:toggle_expanded",
                         [collapsed](ImDrawList& dl, ImVec2 a, ImVec2 b) {
                             ui::paint_collapse_chevrons(dl, ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2), collapsed, kWhite);
                         }});
    return icons;
}

TEST(IconGeometry, EveryIconMatchesPilsDrawingOfItsGeometry) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/python3", "python3-pil"));
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // With no ini file, ImGui neither loads nor saves window state, so an earlier run cannot move
    // the window.
    io.IniFilename = nullptr;
    const std::string font = ui::install_interface_fonts();
    io.DeltaTime = 1.f / 60.f;
    // Lets one draw list pass 65,536 vertices while its indices stay 16 bits wide.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    TextureStore store;
    ASSERT_TRUE(store.set_font_atlas(*io.Fonts).ok());
    const std::vector<Icon> icons = every_icon();
    // Rounds up, so a partly filled last row still gets its height: 17 icons take (17 + 7) / 8 = 3
    // rows.
    const int rows = int((icons.size() + kColumns - 1) / kColumns);
    io.DisplaySize = ImVec2(kCell * kColumns, kCell * float(rows));
    // Curves cut into chords short enough that the chords do not count, only the geometry.
    ImGui::GetStyle().CircleTessellationMaxError /= kScale * kScale;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // White icons on opaque black make the brightness of a pixel the share of it that the icon
    // covers.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.f, 0.f, 0.f, 1.f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::Begin("##icons", nullptr, ImGuiWindowFlags_NoDecoration);
    for (size_t i = 0; i < icons.size(); ++i) {
        const ImVec2 a(float(i % kColumns) * kCell, float(i / kColumns) * kCell);
        icons[i].paint(*ImGui::GetWindowDrawList(), a, ImVec2(a.x + kCell, a.y + kCell));
    }
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    ImGui::Render();
    // Four pixels per point: the same vertices, as a window at that scale draws them.
    ImDrawData& drawn = *ImGui::GetDrawData();
    drawn.FramebufferScale = ImVec2(kScale, kScale);
    auto sheet = capture_frame(drawn, store, io.DisplaySize.x * kScale, io.DisplaySize.y * kScale);
    // The context owns the draw data, so it has to last until the capture is done. It goes before
    // the asserts below, which may leave the test early.
    ImGui::DestroyContext(ctx);
    ASSERT_TRUE(sheet.ok());
    const auto dir = test::scratch_folder("icon-geometry");
    const auto png = dir / "icons.png";
    ASSERT_TRUE(save_captured_image(*sheet, png).ok());

    std::vector<std::string> argv = {"/usr/bin/python3",
                                     std::string(test::source_tree()) + "/apps/editor/tests/ui/fixtures/icon_geometry.py",
                                     png.string(), "4", "32", std::to_string(kColumns)};
    for (const Icon& icon : icons) argv.push_back(icon.name);
    const test::ToolRun peer = test::run_tool(argv, {});
    ASSERT_EQ(peer.exit_code, 0) << peer.err;
    std::map<std::string, double> iou;
    std::istringstream lines(peer.out);
    for (std::string line; std::getline(lines, line);) {
        // The value follows the last space, so a name may itself contain spaces. The empty name of
        // a family arrives as a key that ends in its colon, such as "actions:".
        const size_t space = line.rfind(' ');
        if (space != std::string::npos) iou[line.substr(0, space)] = std::stod(line.substr(space + 1));
    }
    // This also catches two icons that share a name, which would fold into one entry of the map.
    ASSERT_EQ(iou.size(), icons.size()) << peer.out;
    bool all = true;
    std::string lowest = icons.front().name;
    for (const Icon& icon : icons) {
        // Indexing the map gives 0 for a name the script did not report, which fails here. The
        // loop goes on after a failure, so one run lists all the icons that fall short.
        EXPECT_GE(iou[icon.name], 0.9) << icon.name;
        all = all && iou[icon.name] >= 0.9;
        if (iou[icon.name] < iou[lowest]) lowest = icon.name;
    }
    std::cout << "lowest IoU " << iou[lowest] << " (" << lowest << ") of " << icons.size() << " icons\n";
    // The sheet is kept after a failure, so it can be looked at beside the printed scores.
    if (all) std::filesystem::remove_all(dir);
    else std::cerr << peer.out << "see " << png << "\n";
}

// An Actions icon keeps its size in a rectangle smaller than itself and spills over it.
TEST(IconGeometry, AnActionsIconKeepsItsSizeInASmallRectangle) {
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    // No renderer backend is there to build the font atlas, and NewFrame asserts that it has been
    // built.
    io.Fonts->Build();
    io.DisplaySize = ImVec2(64, 64);
    io.DeltaTime = 1.f / 60.f;
    ImGui::NewFrame();  // the painter's shared data: curve segment counts
    const auto paint = [](std::string_view name, ImVec2 a, ImVec2 b) {
        // A draw list made by hand needs the reset, which adds its first command, and a clip
        // rectangle before anything is drawn into it. The vertices are copied out because the list
        // ends with the lambda.
        ImDrawList dl(ImGui::GetDrawListSharedData());
        dl._ResetForNewFrame();
        dl.PushClipRectFullScreen();
        ui::draw_actions_icon(dl, a, b, name, kWhite);
        return std::vector<ImDrawVert>(dl.VtxBuffer.begin(), dl.VtxBuffer.end());
    };
    for (std::string_view name : {"new", "record", "delete", "stop", "play", "load", "save", "dialog"}) {
        // Both rectangles have their centre at (10, 10), with sides of 4 and 32 points, so only
        // the size could make a difference.
        const auto small = paint(name, ImVec2(8, 8), ImVec2(12, 12)), large = paint(name, ImVec2(-6, -6), ImVec2(26, 26));
        // The loop below indexes both lists by the same i, so a difference in length must end the
        // test here.
        ASSERT_EQ(small.size(), large.size()) << name;
        float x0 = 1e9f, x1 = -1e9f;
        for (size_t i = 0; i < small.size(); ++i) {
            EXPECT_EQ(small[i].pos.x, large[i].pos.x) << name;
            EXPECT_EQ(small[i].pos.y, large[i].pos.y) << name;
            x0 = std::min(x0, small[i].pos.x), x1 = std::max(x1, small[i].pos.x);
        }
        EXPECT_GT(x1 - x0, 8.f) << name << " spills over the 4-point rectangle";
    }
    // The frame was opened just for its shared data and is closed without rendering.
    ImGui::EndFrame();
    ImGui::DestroyContext(ctx);
}

}  // namespace
}  // namespace orvane
