// The style presets grid drawn in a frame over a texture host that records what it makes:
// 21 built-in cells and the imports, one 88 × 88 preview per name, "None" crossed in red,
// an import that does not read plain grey, and a click picking the preset's text.
#include "dialogs/style_presets_grid.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

#include "app/app.h"
#include "composite/style_preview.h"
#include "model/records/style_text.h"
#include "presets/builtin_style_presets.h"
#include "support/app_fixture.h"
#include "support/gui_context.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

constexpr ImU32 kCellFill = IM_COL32(0xC8, 0xC8, 0xC8, 255);
constexpr ImU32 kNoneCross = IM_COL32(0xDC, 0x28, 0x28, 255);

struct Cell {
    ImVec2 min, max;
};

class StyleGrid : public ::testing::Test {
protected:
    void SetUp() override {
        app_.canvas.textures = host_;
    }
    void TearDown() override {
        app_.thumbnail_textures.by_key.clear();
    }
    // One frame of the grid in a 400-point window; the cells' rectangles in order.
    std::vector<Cell> frame(ImVec2 pointer = ImVec2(-1, -1), bool down = false) {
        test::GuiContext::point(pointer, down);
        test::HostFrame host(ImVec2(400, 600), "##grid host");
        draw_style_presets_grid(app_, picked_, imports_, secondary_);
        ImDrawList* list = ImGui::GetWindowDrawList();
        host.end_window();
        std::vector<Cell> cells;
        crossed_ = false;
        for (int i = 0; i + 3 < list->VtxBuffer.Size; ++i) {
            const ImDrawVert* v = &list->VtxBuffer[i];
            if (v[0].col == kNoneCross) crossed_ = true;
            if (v[0].col == kCellFill && v[1].col == kCellFill && v[2].col == kCellFill && v[3].col == kCellFill) {
                cells.push_back({v[0].pos, v[2].pos});
                i += 3;
            }
        }
        return cells;
    }
    void click(const Cell& c) {
        const ImVec2 at((c.min.x + c.max.x) / 2, (c.min.y + c.max.y) / 2);
        frame(at);
        frame(at, true);
        frame(at);
    }
    test::GuiContext gui_{ImVec2(600, 600)};
    std::shared_ptr<test::RecordingTextureHost> host_ = std::make_shared<test::RecordingTextureHost>();
    App app_ = test::windowed_app();
    std::optional<PickedStyle> picked_;
    std::optional<std::string> secondary_;
    std::vector<std::pair<std::string, std::string>> imports_ = {
        {"Drop Shadow", R"({"inner_shadow":{"opacity":1}})"}, {"Broken", "{"}, {"Mine", R"({"stroke":{"blend":"normal","color":[1,0,0],"opacity":1,"size":2,"position":0}})"}};
    bool crossed_ = false;
};

TEST_F(StyleGrid, BuiltInsThenImportsEachOneCellAndOnePreviewPerName) {
    const std::vector<Cell> cells = frame();
    ASSERT_EQ(cells.size(), 21u + 3u);
    for (const Cell& c : cells) {
        EXPECT_EQ(c.max.x - c.min.x, 44.f);
        EXPECT_EQ(c.max.y - c.min.y, 44.f);
    }
    EXPECT_EQ(cells[1].min.x - cells[0].max.x, 4.f);
    EXPECT_TRUE(crossed_);
    // Twenty built-in previews ("None" has none) and the readable import; the import named
    // like a built-in shows the built-in's, the broken one none.
    EXPECT_EQ(host_->made.size(), 21u);
    for (const auto& [id, made] : host_->made) {
        EXPECT_EQ(made.width, 88u);
        EXPECT_EQ(made.height, 88u);
    }
    EXPECT_FALSE(host_->sampling.nearest_magnify || host_->sampling.nearest_minify);
    EXPECT_TRUE(app_.thumbnail_textures.find("style:Mine"));
    // Made on the pool, kept in grid order: the first is the drop shadow's own render.
    const auto shadow = decode_style_text(builtin_style_presets()[0].style_text);
    ASSERT_TRUE(shadow && *shadow);
    EXPECT_EQ(host_->made.begin()->second.rgba, render_style_preview_rgba8(**shadow, 88));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(app_.thumbnail_textures.find("style:Drop Shadow")), host_->made.begin()->first);
    EXPECT_FALSE(app_.thumbnail_textures.find("style:Broken"));
    // Made once: a second frame only looks them up.
    frame();
    EXPECT_EQ(host_->made.size(), 21u);
}

TEST_F(StyleGrid, AClickPicksThePresetsTextAndNoneIsMarked) {
    const std::vector<Cell> cells = frame();
    ASSERT_EQ(cells.size(), 24u);
    click(cells[10]);
    ASSERT_TRUE(picked_);
    EXPECT_EQ(picked_->style_text, "null");
    EXPECT_TRUE(picked_->none);
    click(cells[0]);
    EXPECT_EQ(picked_->style_text, builtin_style_presets()[0].style_text);
    EXPECT_FALSE(picked_->none);
    click(cells[22]);  // the import that does not read can still be picked
    EXPECT_EQ(picked_->style_text, "{");
    EXPECT_FALSE(secondary_);
}

}  // namespace
}  // namespace orvane
