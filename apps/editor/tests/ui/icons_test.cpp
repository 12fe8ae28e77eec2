// The vector icon painters: what each paints, measured on the draw list they fill, and
// a sheet of every name painted in one windowless frame against a reviewed picture.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "commands/tool_catalogue.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "vector_targets.h"
#include "ui/adjustment_icon.h"
#include "ui/caption_button_icon.h"
#include "ui/fonts.h"
#include "ui/frame_capture.h"
#include "ui/frame_span_rows.h"
#include "ui/home_screen_icons.h"
#include "ui/icon_points.h"
#include "ui/layer_panel_icon.h"
#include "ui/task_bar_icon.h"
#include "ui/tool_icon.h"
#include "ui/ui_icon.h"
#include "support/program_paths.h"

namespace orvane {
namespace {

using Painter = std::function<void(ImDrawList&, ImVec2, ImVec2, ImU32)>;

constexpr ImU32 kIdle = IM_COL32(0xB8, 0xB8, 0xB8, 255);

// Every painter and name of the sheet, the three unknown names after each table.
struct Named {
    std::string label;
    Painter paint;
};

// The result owns its strings, so the painters built from it do not depend on the table's views.
std::vector<std::string> with_unknown(std::span<const std::string_view> names) {
    std::vector<std::string> out(names.begin(), names.end());
    for (const char* extra : {"", "xyz", "é"}) out.emplace_back(extra);
    return out;
}

// One list for each of the four named tables, then one for the window, home and view-mode icons.
// The sheet starts each list on a new row.
std::vector<std::vector<Named>> sheet_rows() {
    std::vector<std::vector<Named>> tables;
    using PaintByName = void (*)(ImDrawList&, ImVec2, ImVec2, std::string_view, ImU32);
    // The cast gives the four painters one function pointer type, which the braced list needs, as
    // its pairs must all have the same type.
    for (auto [names, paint] : {std::pair{ui::tool_icon_ids(), PaintByName(ui::draw_tool_icon)},
                                std::pair{ui::layer_panel_icon_names(), PaintByName(ui::draw_layer_panel_icon)},
                                std::pair{ui::ui_icon_names(), PaintByName(ui::draw_ui_icon)},
                                std::pair{ui::adjustment_icon_ids(), PaintByName(ui::draw_adjustment_icon)}}) {
        std::vector<Named> row;
        for (const std::string& n : with_unknown(names))
            row.push_back({n, [n, paint](ImDrawList& dl, ImVec2 a, ImVec2 b, ImU32 c) { paint(dl, a, b, n, c); }});
        tables.push_back(std::move(row));
    }
    std::vector<Named> window;
    // Kind 1 appears in both states because its picture changes with the flag; kinds 0 and 2 draw
    // the same either way, which the caption test checks.
    for (auto [kind, maximised, label] : {std::tuple{0, false, "minimise"}, std::tuple{1, false, "maximise"},
                                          std::tuple{1, true, "restore"}, std::tuple{2, false, "close"}})
        window.push_back({label, [kind, maximised](ImDrawList& dl, ImVec2 a, ImVec2 b, ImU32 c) {
                              ui::draw_caption_button_icon(dl, a, b, uint8_t(kind), maximised, c);
                          }});
    window.push_back({"home", [](ImDrawList& dl, ImVec2 a, ImVec2 b, ImU32 c) {
                          // The house fills the rectangle it is given, so it is inset by hand: a
                          // sheet cell of 64 by 36 leaves it 40 by 20.
                          ui::draw_home_icon(dl, ImVec2(a.x + 12, a.y + 2), ImVec2(b.x - 12, b.y - 14), c);
                      }});
    for (const char* mode : {"grid", "list"})
        window.push_back({mode, [mode](ImDrawList& dl, ImVec2 a, ImVec2 b, ImU32 c) {
                              // In a cell of 64 by 36 this leaves 16 by 12 for the view-mode icon.
                              ui::draw_view_mode_icon(dl, ImVec2(a.x + 24, a.y + 6), ImVec2(b.x - 24, b.y - 18), mode, c);
                          }});
    tables.push_back(std::move(window));
    return tables;
}

// An ImGui context with the interface fonts and no backend.
class Icons : public ::testing::Test {
protected:
    // The order matters: the fonts are installed before their atlas goes into the store, and both
    // come before the first frame. The frame then stays open for the whole test, so that bare draw
    // lists can use the context's shared data.
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        font_file_ = ui::install_interface_fonts();
        io.DeltaTime = 1.f / 60.f;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        ASSERT_TRUE(store_.set_font_atlas(*io.Fonts).ok());
        io.DisplaySize = ImVec2(640, 720);
        ImGui::NewFrame();
    }
    void TearDown() override {
        // Needs an open frame, so a test that calls Render itself has to start a new one before it
        // returns.
        ImGui::EndFrame();
        ImGui::DestroyContext(ctx_);
    }
    // The vertices one call adds to an empty draw list.
    std::vector<ImDrawVert> vertices(const std::function<void(ImDrawList&)>& call) {
        ImDrawList dl(ImGui::GetDrawListSharedData());
        dl._ResetForNewFrame();
        dl.PushClipRectFullScreen();
        // ImGui's AddText asserts that the list's current texture is the font atlas, and some of
        // the painters draw letters.
        dl.PushTextureID(ImGui::GetIO().Fonts->TexID);
        call(dl);
        return std::vector<ImDrawVert>(dl.VtxBuffer.begin(), dl.VtxBuffer.end());
    }
    std::vector<ImDrawVert> tool(std::string_view id, ImVec2 a = ImVec2(0, 0), ImVec2 b = ImVec2(24, 24),
                                 ImU32 c = kIdle) {
        return vertices([&](ImDrawList& dl) { ui::draw_tool_icon(dl, a, b, id, c); });
    }
    ImGuiContext* ctx_ = nullptr;
    std::string font_file_;
    TextureStore store_;
};

// Compares positions, texture coordinates and colours byte by byte, so any change of geometry or
// of drawing order counts. The check for empty lists keeps a null data pointer away from memcmp.
bool same(const std::vector<ImDrawVert>& a, const std::vector<ImDrawVert>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(ImDrawVert)) == 0);
}

TEST_F(Icons, EveryCatalogueToolHasItsOwnPictureAndTheTableHoldsSixtyEight) {
    EXPECT_EQ(ui::tool_icon_ids().size(), 68u);
    for (const ToolInfo& t : build_tool_catalogue()) {
        const auto ids = ui::tool_icon_ids();
        // The check runs one way: a catalogue tool must be in the table, while the table may hold
        // ids that the catalogue lacks.
        EXPECT_NE(std::find(ids.begin(), ids.end(), t.id), ids.end()) << t.id;
    }
    EXPECT_EQ(ui::layer_panel_icon_names().size(), 17u);
    EXPECT_EQ(ui::ui_icon_names().size(), 10u);
}

TEST_F(Icons, UnknownToolIdsShowTheirFirstCharacter) {
    // An ASCII letter is raised to upper case, while "é" stays as it is, two bytes long. A lead
    // byte on its own and an overlong sequence both give the replacement character U+FFFD, and a
    // four-byte character is taken whole, without the "x" after it.
    const struct {
        std::string_view id;
        std::string letter;
    } cases[] = {{"", "?"}, {"xyz", "X"}, {"é", "é"}, {"élan", "é"}, {"7up", "7"}, {"Zed", "Z"},
                 {"type_x", "T"}, {"\xC3", "\xEF\xBF\xBD"}, {"\xE0\x80\xAF", "\xEF\xBF\xBD"}, {"\xF0\x9F\x8E\xA8x", "\xF0\x9F\x8E\xA8"}};
    for (const auto& c : cases) EXPECT_EQ(ui::tool_icon_letter(c.id), c.letter) << c.id;
    // The letter is what is painted: an unknown id paints as its letter would.
    EXPECT_TRUE(same(tool("xyz"), tool("X")));
    // An empty id has no first character, so the question mark stands in.
    EXPECT_TRUE(same(tool(""), tool("?")));
    EXPECT_FALSE(tool("é").empty());
    // The type tools show "Aa" whichever of the four; a mere prefix is a letter.
    EXPECT_TRUE(same(tool("type_mask_vertical"), tool("type")));
    // "typewriter" begins with a real id and still gets the letter T, so matching by prefix would
    // fail here.
    EXPECT_TRUE(same(tool("typewriter"), tool("T")));
    // Tells "Aa" from a plain T; without this the comparisons above could hold with the type tools
    // drawn as a letter.
    EXPECT_FALSE(same(tool("type"), tool("T")));
    // Ids are compared whole and with their case.
    EXPECT_TRUE(same(tool("Move"), tool("M")));
    // An id cut short is unknown as well, so "mov" shows M and not the picture of the move tool.
    EXPECT_TRUE(same(tool("mov"), tool("M")));
}

TEST_F(Icons, OnlyTheCentreOfTheRectangleMattersAndATransparentColourAddsNothing) {
    for (const auto& row : sheet_rows())
        for (const Named& n : row) {
            // Their insets assume a sheet cell. In a rectangle 24 points wide the house would get
            // 24 - 24 = 0 points of width and the view modes 24 - 48 = -24.
            if (n.label == "home" || n.label == "grid" || n.label == "list") continue;  // these scale
            const auto square = vertices([&](ImDrawList& dl) { n.paint(dl, ImVec2(0, 0), ImVec2(24, 24), kIdle); });
            // 32 by 28 points with the same centre (12, 12) as the square, so an icon that used
            // the size or a corner would move or grow.
            const auto wide = vertices([&](ImDrawList& dl) { n.paint(dl, ImVec2(-4, -2), ImVec2(28, 26), kIdle); });
            // Two empty lists would compare equal, so the painter must first be shown to draw
            // something.
            EXPECT_FALSE(square.empty()) << n.label;
            EXPECT_TRUE(same(square, wide)) << n.label;
            // The second colour is white with zero alpha, so a painter that skipped only the
            // all-zero value would fail.
            for (ImU32 clear : {IM_COL32(0, 0, 0, 0), IM_COL32(255, 255, 255, 0)})
                EXPECT_TRUE(vertices([&](ImDrawList& dl) { n.paint(dl, ImVec2(0, 0), ImVec2(24, 24), clear); }).empty())
                    << n.label;
        }
}

TEST(IconPoints, ArcsTakeOneSegmentPerTenDegreesOrPart) {
    // The count is the size of the sweep divided by ten, rounded up, and at least 2. From -168 to
    // 125 is 293 degrees, hence 30; 11 degrees takes 2 and 21 takes 3. A sweep of 0 still gives 2,
    // and one that runs backwards is counted by its length.
    const struct {
        const char* icon;
        float start, end;
        size_t segments;
    } cases[] = {{"marquee_ellipse", 0, 360, 36}, {"sponge", 0, 360, 36}, {"dodge", 90, 270, 18},
                 {"history_brush", -168, 125, 30}, {"quick_select", 150, 400, 25}, {"tiny", 0, 5, 2},
                 {"none", 30, 30, 2}, {"backwards", 100, 0, 10}, {"part", 0, 11, 2}, {"just over", 0, 21, 3}};
    for (const auto& c : cases) {
        const auto p = ui::arc_points(ImVec2(10, 10), 7.5f, 6.f, c.start, c.end);
        // n segments have n + 1 ends, and both ends are in the list.
        EXPECT_EQ(p.size(), c.segments + 1) << c.icon;
    }
    const auto full = ui::arc_points(ImVec2(10, 10), 7.5f, 6.f, 0, 360);
    // A full turn ends on its starting point, within the rounding of the sine and cosine.
    EXPECT_NEAR(full.front().x, full.back().x, 1e-4f);
    EXPECT_NEAR(full.front().y, full.back().y, 1e-4f);
    EXPECT_NEAR(full[9].y, 16.f, 1e-4f);  // 90° points down
    EXPECT_EQ(ui::stamp_rosette_points().size(), 65u);
    EXPECT_EQ(ui::pentagon_points().size(), 6u);
    EXPECT_NEAR(ui::pentagon_points()[0].y, 3.5f, 1e-5f);  // a vertex at the top
    EXPECT_EQ(ui::star_points().size(), 11u);
    // -54 degrees is 36 on from straight up, a tenth of a turn, and the point lies 3.2 from the
    // centre: 3.2 * cos(-54°) is about 1.88.
    EXPECT_NEAR(ui::star_points()[1].x - 10.f, 3.2f * std::cos(-54.f * 3.14159265f / 180.f), 1e-4f);
}

float distance(ImVec2 a, ImVec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(IconPoints, GeneratorsWalkTheirIndexRange) {
    const ImVec2 c(50, 40);
    // An empty list for a range that runs backwards; one point per index otherwise.
    EXPECT_TRUE(ui::spiral_points(c, 5, 4).empty());
    // Both ends of the range count, so 3 to 3 gives one point and 0 to 64 gives 65.
    EXPECT_EQ(ui::hump_points(c, 3, 3).size(), 1u);

    const auto ellipse = ui::rect_ellipse_points(ImVec2(10, 20), ImVec2(30, 40), 0, 64);
    // The size is asserted first because front and back need a list that is not empty.
    ASSERT_EQ(ellipse.size(), 65u);
    EXPECT_LT(distance(ellipse.front(), ellipse.back()), 1e-4f);
    for (ImVec2 p : ellipse) EXPECT_NEAR(distance(p, ImVec2(20, 30)), 10.f, 1e-4f);  // a square gives a circle

    // The left half runs from the bottom (50, 46) through (44, 40) to the top (50, 34), and the
    // right half starts at that top. Joined in this order the two make one round path of radius 6.
    const auto left = ui::half_circle_points(c, true, 0, 16), right = ui::half_circle_points(c, false, 0, 16);
    EXPECT_LT(distance(left.front(), ImVec2(50, 46)), 1e-4f);
    EXPECT_LT(distance(left[8], ImVec2(44, 40)), 1e-4f);
    EXPECT_LT(distance(left.back(), ImVec2(50, 34)), 1e-4f);
    EXPECT_LT(distance(right.front(), ImVec2(50, 34)), 1e-4f);
    EXPECT_LT(distance(right[8], ImVec2(56, 40)), 1e-4f);

    const auto s = ui::s_curve_points(c, 0, 12);
    EXPECT_LT(distance(s.front(), ImVec2(43, 47)), 1e-4f);
    EXPECT_LT(distance(s.back(), ImVec2(57, 33)), 1e-4f);
    // The curve climbs 14 points in 12 steps, slowly at the ends and fastest in the middle. The
    // figures fit 14 * (3t² - 2t³): the first step gives about 0.28 and the one that ends at t =
    // 0.5 gives about 1.73, where even steps would give 1.17.
    EXPECT_NEAR(s[0].y - s[1].y, 0.28f, 0.01f);
    EXPECT_NEAR(s[5].y - s[6].y, 1.73f, 0.01f);

    const auto hump = ui::hump_points(c, 0, 12);
    EXPECT_LT(distance(hump.front(), ImVec2(44, 44)), 1e-4f);
    // The middle index is the top, 8 points above the two ends, as y grows downwards.
    EXPECT_LT(distance(hump[6], ImVec2(50, 36)), 1e-4f);
    EXPECT_LT(distance(hump.back(), ImVec2(56, 44)), 1e-4f);

    const auto ring = ui::ring_points(c, 0, 20);
    ASSERT_EQ(ring.size(), 21u);
    // The ring's centre lies 2 points below the point passed in, at (50, 42).
    for (ImVec2 p : ring) EXPECT_NEAR(distance(p, ImVec2(50, 42)), 5.f, 1e-4f);

    const auto rotate = ui::rotate_cursor_arc_points(ImVec2(100, 200), 0, 12);
    // The argument is a corner: the arc's centre lies 12 points right of it and below it, at (112,
    // 212). With a radius of 7 the first point is at -60 degrees, where the cosine gives 3.5 and
    // the sine -7 * √3 / 2.
    EXPECT_LT(distance(rotate.front(), ImVec2(112 + 3.5f, 212 - 7 * std::sqrt(3.f) / 2)), 1e-4f);
    EXPECT_LT(distance(rotate.back(), ImVec2(112 - 7 * std::sqrt(3.f) / 2, 212 - 3.5f)), 1e-4f);  // 210°

    const auto liquify = ui::liquify_arc_points(c, 0, 10);
    // atan2 answers between -180 and 180 degrees, so an end at 243 degrees reads as -117, and a
    // full turn has to be taken off the expected angle.
    EXPECT_NEAR(std::atan2(liquify.back().y - c.y, liquify.back().x - c.x), 243.f * 3.14159265f / 180.f - 2 * 3.14159265f,
                1e-4f);

    const auto spiral = ui::spiral_points(c, 0, 24);
    EXPECT_NEAR(distance(spiral.front(), c), 1.f, 1e-5f);
    // The radius grows from 1 to 6.5 over the range. The end lies at 432 degrees, one full turn
    // and 72 more, and 72 is what atan2 gives back.
    EXPECT_NEAR(distance(spiral.back(), c), 6.5f, 1e-4f);
    EXPECT_NEAR(std::atan2(spiral.back().y - c.y, spiral.back().x - c.x), 72.f * 3.14159265f / 180.f, 1e-4f);  // 432°

    // With true, v stays at the given 1/3 while u runs from 0 to 1. Index 12 of 24 is u = 0.5, so
    // this mapping gives x = 50 and y = 10 / 3.
    const auto mesh = ui::warp_mesh_line_points([](float u, float v) { return ImVec2(u * 100.f, v * 10.f); }, 1.f / 3.f,
                                                true, 0, 24);
    ASSERT_EQ(mesh.size(), 25u);
    EXPECT_FLOAT_EQ(mesh[12].x, 50.f);
    EXPECT_FLOAT_EQ(mesh[12].y, 10.f / 3.f);
    // With false the roles change: u stays at 1 and v runs, reaching 6 / 24 = 0.25 at index 6.
    const auto column = ui::warp_mesh_line_points([](float u, float v) { return ImVec2(u, v); }, 1.f, false, 0, 24);
    EXPECT_FLOAT_EQ(column[6].x, 1.f);
    EXPECT_FLOAT_EQ(column[6].y, 0.25f);

    const auto disc = ui::half_disc_points();
    ASSERT_EQ(disc.size(), 13u);
    // The ends lie 11 points apart on the line x = 8, the flat side of the half disc, and the list
    // runs from the lower end to the upper one.
    EXPECT_LT(distance(disc.front(), ImVec2(8, 13.5f)), 1e-4f);
    EXPECT_LT(distance(disc.back(), ImVec2(8, 2.5f)), 1e-4f);
}

TEST_F(Icons, LayerPanelAndInterfaceNamesFallBackWhole) {
    auto panel = [&](std::string_view n) {
        return vertices([&](ImDrawList& dl) { ui::draw_layer_panel_icon(dl, ImVec2(0, 0), ImVec2(20, 20), n, kIdle); });
    };
    auto general = [&](std::string_view n) {
        return vertices([&](ImDrawList& dl) { ui::draw_ui_icon(dl, ImVec2(0, 0), ImVec2(20, 20), n, kIdle); });
    };
    auto adjustment = [&](std::string_view n) {
        return vertices([&](ImDrawList& dl) { ui::draw_adjustment_icon(dl, ImVec2(0, 0), ImVec2(20, 20), n, kIdle); });
    };
    // Two names outside the table must give the same picture, whatever they are.
    EXPECT_TRUE(same(panel(""), panel("zzz")));
    // Names are matched with their case, so "Mask" is unknown although "mask" is not.
    EXPECT_TRUE(same(panel("Mask"), panel("zzz")));
    EXPECT_FALSE(same(panel("mask"), panel("zzz")));
    // "home" is no name of this painter, so it draws what the empty name draws.
    EXPECT_TRUE(same(general("home"), general("")));
    EXPECT_TRUE(same(general("Help"), general("home")));
    // Shows that a known name leaves the fallback; otherwise the equalities above would hold for a
    // painter with a single picture.
    EXPECT_FALSE(same(general("help"), general("home")));
    EXPECT_TRUE(same(adjustment(""), adjustment("sepia")));
    EXPECT_FALSE(same(adjustment("levels"), adjustment("sepia")));
    EXPECT_FALSE(same(adjustment("invert"), adjustment("black_white")));
}

TEST_F(Icons, TaskBarNamesFallBackToThreeDotsAndModifyIsTheBrushTool) {
    auto bar = [&](std::string_view n) {
        return vertices([&](ImDrawList& dl) { ui::draw_task_bar_icon(dl, ImVec2(0, 0), ImVec2(26, 26), n, kIdle); });
    };
    EXPECT_TRUE(same(bar(""), bar("more")));
    EXPECT_TRUE(same(bar("Mask"), bar("more")));
    // Both calls get the same rectangle, so the vertices must agree exactly, position for
    // position.
    EXPECT_TRUE(same(bar("modify"), tool("brush", ImVec2(0, 0), ImVec2(26, 26))));
    // Each picture is its own and stays about 12 points across around the centre (13, 13).
    const std::vector<std::string_view> names = {"transform", "modify", "invert", "adjust", "mask", "fill", "more"};
    for (size_t i = 0; i < names.size(); ++i) {
        const std::vector<ImDrawVert> v = bar(names[i]);
        ASSERT_FALSE(v.empty()) << names[i];
        // Each picture is compared with those before it, which covers all the pairs once.
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(same(v, bar(names[j]))) << names[i] << " " << names[j];
        // This one is the toolbox's own picture, so the bound on size below is not applied to it.
        if (names[i] == "modify") continue;
        for (const ImDrawVert& p : v) {
            // 8 points either side of 13 allows 5 to 21: about 6 for the picture and the rest for
            // line width and soft edges.
            EXPECT_LE(std::abs(p.pos.x - 13.f), 8.f) << names[i];
            EXPECT_LE(std::abs(p.pos.y - 13.f), 8.f) << names[i];
        }
    }
}

// Filled cells give one colour everywhere; the frame's four pixels per cell side.
TEST_F(Icons, LockTransparencyPaintsEightCellsThatMeetOnlyAtCorners) {
    const auto v = vertices([&](ImDrawList& dl) {
        ImGui::GetDrawListSharedData();
        ui::draw_layer_panel_icon(dl, ImVec2(0, 0), ImVec2(16, 16), "lock_trans", kIdle);
    });
    // An outline (ImGui's anti-aliased thick rectangle: 4 corners × 4 vertices) and
    // eight filled rectangles, each one anti-aliased quad (4 inner + 4 fringe vertices).
    const auto filled = vertices([&](ImDrawList& dl) { dl.AddRectFilled(ImVec2(2, 2), ImVec2(5, 5), kIdle); });
    const auto outline = vertices([&](ImDrawList& dl) { dl.AddRect(ImVec2(2.5f, 2.5f), ImVec2(13.5f, 13.5f), kIdle, 0.f, 0, 1.f); });
    // The counts are measured from rectangles drawn by ImGui itself, so the sum holds whatever
    // number of vertices it spends on one.
    EXPECT_EQ(v.size(), outline.size() + 8 * filled.size());
}

TEST_F(Icons, GradientMapCellsRiseInOpacityAndNeverReachOpaque) {
    ImDrawList dl(ImGui::GetDrawListSharedData());
    dl._ResetForNewFrame();
    dl.PushClipRectFullScreen();
    // The caller's alpha is 77, a value none of the cells has, so the outline can be told from the
    // cells in the list below.
    ui::draw_adjustment_icon(dl, ImVec2(0, 0), ImVec2(20, 20), "gradient_map", IM_COL32(200, 100, 50, 77));
    std::vector<int> alphas;
    for (const ImDrawVert& v : dl.VtxBuffer) {
        // The shift binds tighter than the mask, so this is the alpha byte brought down and then
        // cut to eight bits.
        const int a = int(v.col >> IM_COL32_A_SHIFT & 0xFF);
        // A run of equal alphas is kept once, and vertices with zero alpha, the faded outer rim of
        // anti-aliased shapes, are passed over. Two neighbouring cells of equal opacity would
        // merge and shorten the list. The cells climb from 40 to 206 in five steps of 33.2,
        // rounded to whole values.
        if (a && (alphas.empty() || alphas.back() != a)) alphas.push_back(a);
        if (a) {
            // Fading must change the alpha alone; a rim vertex has lost its alpha and is not
            // looked at.
            EXPECT_EQ(v.col & 0xFFFFFF, IM_COL32(200, 100, 50, 0)) << "the colour's red, green and blue";
        }
    }
    // The six cells, then the outline in the caller's own colour.
    EXPECT_EQ(alphas, (std::vector<int>{40, 73, 106, 140, 173, 206, 77}));
}

TEST_F(Icons, CaptionGlyphsKeepTheirSizeWhileTheHouseAndViewModesScale) {
    auto caption = [&](uint8_t kind, bool maximised, ImVec2 b = ImVec2(46, 24)) {
        return vertices([&](ImDrawList& dl) { ui::draw_caption_button_icon(dl, ImVec2(0, 0), b, kind, maximised, kIdle); });
    };
    // A kind outside the known ones draws the close glyph.
    EXPECT_TRUE(same(caption(2, false), caption(255, false)));
    EXPECT_TRUE(same(caption(2, false), caption(2, true)));
    EXPECT_TRUE(same(caption(0, false), caption(0, true)));
    // Kind 1 is the one glyph that depends on the maximised flag: one picture to maximise, another
    // to restore.
    EXPECT_FALSE(same(caption(1, false), caption(1, true)));
    EXPECT_FALSE(same(caption(1, false), caption(2, false)));
    // The minimise bar lies half a point below the centre.
    const auto bar = caption(0, false);
    // Starting the bounds far outside lets the first vertex set both. The soft edge widens the bar
    // equally above and below, so the middle of the extent is the middle of the bar: 12.5 in a
    // rectangle 24 high.
    float lo = 1e9f, hi = -1e9f;
    for (const ImDrawVert& v : bar) lo = std::min(lo, v.pos.y), hi = std::max(hi, v.pos.y);
    EXPECT_NEAR((lo + hi) / 2.f, 12.5f, 1e-4f);

    auto extent = [](const std::vector<ImDrawVert>& v) {
        float x0 = 1e9f, x1 = -1e9f;
        for (const ImDrawVert& p : v) x0 = std::min(x0, p.pos.x), x1 = std::max(x1, p.pos.x);
        return x1 - x0;
    };
    for (std::string_view mode : {"grid", "list", ""}) {
        const auto small = vertices([&](ImDrawList& dl) { ui::draw_view_mode_icon(dl, ImVec2(0, 0), ImVec2(16, 16), mode, kIdle); });
        const auto large = vertices([&](ImDrawList& dl) { ui::draw_view_mode_icon(dl, ImVec2(0, 0), ImVec2(32, 32), mode, kIdle); });
        // The rectangle grows by 16 points, and the picture must widen by as much. The slack of
        // 1.5 leaves room for parts that are rounded or keep their thickness.
        EXPECT_NEAR(extent(large) - extent(small), 16.f, 1.5f) << mode;
    }
    const auto list = vertices([&](ImDrawList& dl) { ui::draw_view_mode_icon(dl, ImVec2(0, 0), ImVec2(16, 16), "list", kIdle); });
    const auto other = vertices([&](ImDrawList& dl) { ui::draw_view_mode_icon(dl, ImVec2(0, 0), ImVec2(16, 16), "", kIdle); });
    // Any mode other than "grid" is expected to draw the list, and the empty name stands for those
    // here.
    EXPECT_TRUE(same(list, other));
    const auto house = vertices([&](ImDrawList& dl) { ui::draw_home_icon(dl, ImVec2(0, 0), ImVec2(20, 20), kIdle); });
    const auto big_house = vertices([&](ImDrawList& dl) { ui::draw_home_icon(dl, ImVec2(0, 0), ImVec2(40, 40), kIdle); });
    // The rectangle gains 20 points and the house 18, as it does not fill the full width.
    EXPECT_NEAR(extent(big_house) - extent(house), 18.f, 1.5f);
}

// Every name of the four painters and the window, home and view-mode icons, each in a
// 64 × 48 cell with its name under it, #B8B8B8 on the toolbox's #161616.
void paint_sheet() {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0x16 / 255.f, 0x16 / 255.f, 0x16 / 255.f, 1.f));
    ImGui::Begin("##sheet", nullptr, ImGuiWindowFlags_NoDecoration);
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    float y = 0.f;
    for (const auto& row : sheet_rows()) {
        for (size_t i = 0; i < row.size(); ++i) {
            // Ten cells of 64 points fill the width of 640. Entry 13 goes to column 3 of the
            // second line, at x = 192 and 48 points down. The icon gets the upper 36 points and
            // the label the rest.
            const ImVec2 a(float(i % 10) * 64.f, y + float(i / 10) * 48.f), b(a.x + 64.f, a.y + 36.f);
            row[i].paint(dl, a, b, kIdle);
            // An empty name would leave a blank label, so it is shown as a pair of quotes.
            const std::string label = row[i].label.empty() ? "\"\"" : row[i].label;
            const float w = ImGui::GetFont()->CalcTextSizeA(9.f, 60.f, 0.f, label.c_str()).x;
            // Centres the label in its cell but keeps it at least 2 points from the left edge: a
            // width of 40 starts at 32 - 20 = 12, and one over 60 starts at 2.
            dl.AddText(ImGui::GetFont(), 9.f, ImVec2(a.x + std::max(2.f, 32.f - w / 2.f), a.y + 35.f),
                       IM_COL32(0x6E, 0x6E, 0x6E, 255), label.c_str());
        }
        // Rounds up to whole lines, so the next table starts below a line that is not full: 71
        // names take 8 lines, 384 points.
        y += std::ceil(float(row.size()) / 10.f) * 48.f;
    }
    ImGui::End();
    ImGui::PopStyleColor();
}

TEST_F(Icons, SheetOfEveryNameMatchesTheReviewedPicture) {
    ORVANE_REQUIRE_PEER(test::tool_present("compare", "imagemagick"));
    ORVANE_REQUIRE_PEER(font_file_.empty() ? ::testing::AssertionFailure() << "no interface face (fonts-dejavu-core)"
                                           : ::testing::AssertionSuccess());
    // The pins depend on the toolkit's geometry (its anti-aliased edges take their normals
    // from the exact inverse square root, the same on every processor), the system's stb
    // glyphs of DejaVu Sans and the windowless rasteriser, whose span kernels must give the
    // same bytes on every vector target this machine has.
    paint_sheet();
    // Ends the frame and builds the draw data once; all the targets then rasterise the same
    // vertices, so a difference between their pictures comes from the kernels.
    ImGui::Render();
    std::optional<RgbaImage> first;
    test::for_each_vector_target(frame_raster::span_rows_compiled_targets(), [&](int64_t) {
        auto shot = capture_frame(*ImGui::GetDrawData(), store_, 640.f, 720.f);
        // An assert inside the lambda leaves the lambda alone, not the test, which is why the
        // picture is checked again after the loop.
        ASSERT_TRUE(shot.ok());
        // The first target's picture is the reference. The others must equal it byte for byte, so
        // comparing this one with the golden file stands for all of them.
        if (!first) first = std::move(shot).value();
        else EXPECT_TRUE(shot->rgba == first->rgba);
    });
    ImGui::NewFrame();  // TearDown ends a frame
    ASSERT_TRUE(first.has_value());
    const RgbaImage* img = &*first;
    const auto dir = test::scratch_folder("icon-sheet");
    const auto shot = dir / "icons.png";
    ASSERT_TRUE(save_captured_image(*img, shot).ok());
    const auto golden = std::filesystem::path(test::source_tree()) / "apps/editor/tests/ui/fixtures/icon_sheet.png";
    // A reviewed change of the icons is pinned again by running once with this set.
    if (std::getenv("ORVANE_WRITE_GOLDEN")) std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(std::filesystem::exists(golden));
    const std::string differing = test::differing_pixels(shot, golden);
    char* end = nullptr;
    const double count = std::strtod(differing.c_str(), &end);
    // strtod leaves end at the start when it finds no number, so an error text from the comparison
    // fails here and is printed, where it would otherwise be read as 0 differing pixels.
    ASSERT_NE(end, differing.c_str()) << differing;
    // Allows 50 of the 640 * 720 = 460,800 pixels to differ.
    EXPECT_LE(count, 50.0) << "see " << shot;
    // The folder stays on disk when the limit is passed, since the message above points to the
    // picture in it.
    if (count <= 50.0) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
