// The flyouts' shared pieces in a toolkit frame of their own, clicked with the toolkit's
// pointer: the Brushes rows (a tip the library no longer holds is an empty cell that can
// still be picked, pictures made once per key), the comps and presets row (flags only in
// the click's frame, Delete inert while nothing is selected, a long name kept whole) and
// the Measurement Log's buttons (Record only with a ruler line, Clear on an empty log).
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "layers/brush_library.h"
#include "panels/brush_tip_cells.h"
#include "panels/measurement_log_panel.h"
#include "panels/named_list_rows.h"
#include "support/app_fixture.h"
#include "support/gui_context.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

// The host window's content starts at (8, 8); cells are 38 wide and 2 apart.
constexpr float kFirstCell = 8.f, kCellStep = 40.f, kCellMiddle = 19.f;

class FlyoutPieces : public ::testing::Test {
protected:
    void SetUp() override { library_ = brush_library_snapshot(); }
    void TearDown() override {
        pictures_.by_key.clear();
        replace_brush_library(library_);
    }
    void frame(const std::function<void()>& body) {
        test::HostFrame host(ImVec2(400, 400), "##pieces host");
        body();
    }
    // The pointer comes over (x, y), goes down and up there: one frame each.
    void click(float x, float y, const std::function<void()>& body) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(x, y);
        frame(body);
        io.MouseDown[0] = true;
        frame(body);
        io.MouseDown[0] = false;
        frame(body);
    }
    test::GuiContext gui_{ImVec2(400, 400)};  // first, so that it outlives the pictures
    std::vector<SampledBrush> library_;
    ThumbnailTextures pictures_;
    std::shared_ptr<test::RecordingTextureHost> host_ = std::make_shared<test::RecordingTextureHost>();
};

TEST_F(FlyoutPieces, ATipTheLibraryNoLongerHoldsIsAnEmptyCellThatCanBePicked) {
    replace_brush_library({SampledBrush{"Dot", {0.5f, 1.f, 1.f, 0.f}, 2, 2}});
    const std::vector<size_t> tips = {0, 7};
    const std::vector<std::string> names = {"Dot"};
    std::optional<size_t> picked;
    const auto row = [&] { draw_brush_tip_list(tips, std::nullopt, TipPictures{pictures_, host_}, names, picked); };
    click(kFirstCell + kCellStep + kCellMiddle, kFirstCell + kCellMiddle, row);
    EXPECT_EQ(picked, std::optional<size_t>(7));
    ASSERT_EQ(host_->made.size(), 2u);
    const auto dot = reinterpret_cast<uintptr_t>(pictures_.find("tip:0:Dot"));
    const auto gone = reinterpret_cast<uintptr_t>(pictures_.find("tip:7:"));
    ASSERT_NE(dot, 0u);
    ASSERT_NE(gone, 0u);
    EXPECT_EQ(host_->made.at(dot).width, 2u);
    EXPECT_EQ(host_->made.at(dot).rgba[3], 127);  // coverage 0.5, truncated
    EXPECT_EQ(host_->made.at(gone).width, 1u);
    EXPECT_EQ(host_->made.at(gone).rgba, std::vector<uint8_t>(4, 0));

    // Pictures are made once per key; a tip renamed at the same index gets its own.
    picked.reset();
    click(kFirstCell + kCellMiddle, kFirstCell + kCellMiddle, row);
    EXPECT_EQ(picked, std::optional<size_t>(0));
    EXPECT_EQ(host_->made.size(), 2u);
    replace_brush_library({SampledBrush{"Ring", {1.f}, 1, 1}});
    const std::vector<std::string> renamed = {"Ring"};
    frame([&] { draw_brush_tip_list(tips, 0, TipPictures{pictures_, host_}, renamed, picked); });
    EXPECT_EQ(host_->made.size(), 3u);
    EXPECT_NE(pictures_.find("tip:0:Ring"), nullptr);
}

TEST_F(FlyoutPieces, ARoundTipReportsItsSizeAndKind) {
    const std::vector<float> sizes = {1, 9, 2.5f};
    std::optional<RoundTipPick> picked;
    const auto row = [&] { draw_default_tip_choices(sizes, 30.f, 1.f, false, picked); };
    click(kFirstCell + 2 * kCellStep + kCellMiddle, kFirstCell + kCellMiddle, row);
    EXPECT_EQ(picked, (std::optional<RoundTipPick>{RoundTipPick{2.5f, false}}));
    // A press between two cells picks nothing.
    picked.reset();
    click(kFirstCell + kCellStep - 1.f, kFirstCell + kCellMiddle, row);
    EXPECT_FALSE(picked);
}

TEST(BrushTipCells, DotDiametersAndSizeLabels) {
    const struct {
        float size;
        float diameter;
        const char* label;
    } cases[] = {
        {1.f, 7.2f, "1"},       {9.f, 14.630f, "9"},     {2.5f, 9.784f, "2.5"},
        {300.f, 30.348f, "300"}, {1e6f, 38.f, "1e+06"},  // at most the cell
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(round_tip_dot_diameter(c.size, 38.f), c.diameter, 1e-3f) << c.size;
        EXPECT_EQ(round_tip_size_text(c.size), c.label);
    }
    EXPECT_EQ(brush_tip_key(12, "Chalk 23"), "tip:12:Chalk 23");
}

TEST_F(FlyoutPieces, TheRowsFlagsAreTrueOnlyInTheClicksFrameAndDeleteNeedsASelection) {
    // The name field is 150 wide, then "+" and "Delete" 6 apart.
    std::string name = "Comp";
    bool create = false, remove = false;
    int creates = 0, removes = 0;
    bool selected = false;
    const auto row = [&] {
        layer_comps_menu(name, selected, create, remove);
        creates += create;
        removes += remove;
    };
    frame(row);
    const ImVec2 plus(8.f + 150.f + 6.f + 8.f, 8.f + 10.f), del(plus.x + 40.f, plus.y);
    click(plus.x, plus.y, row);
    EXPECT_TRUE(create);  // the release is the click's frame
    frame(row);
    EXPECT_EQ(creates, 1);
    EXPECT_FALSE(create);  // and the next frame writes it false
    click(del.x, del.y, row);
    EXPECT_EQ(removes, 0);  // nothing selected: Delete is inert
    selected = true;
    click(del.x, del.y, row);
    frame(row);
    EXPECT_EQ(removes, 1);
    EXPECT_FALSE(remove);

    // The presets' row over a name longer than the old field's buffer, with a two-byte
    // letter across its end: a typed letter is added to the whole name.
    std::string long_name = std::string(254, 'a') + "\xC3\xA2" + std::string(60, 'b');
    const std::string before = long_name;  // 316 bytes
    const auto presets = [&] { tool_presets_menu(long_name, false, create, remove); };
    click(20.f, 18.f, presets);
    ImGui::GetIO().AddInputCharacter('z');
    frame(presets);
    frame(presets);
    EXPECT_EQ(long_name.size(), before.size() + 1);
    EXPECT_NE(long_name.find("\xC3\xA2" + std::string(60, 'b')), std::string::npos);
    EXPECT_NE(long_name.find('z'), std::string::npos);
}

TEST_F(FlyoutPieces, RecordNeedsARulerLineAndClearEmptiesAnyLog) {
    App app = test::windowed_app();
    const auto buttons = [&] { draw_measurement_log_buttons(app); };
    // "Record Measurements" starts the row; "Clear" follows it.
    frame(buttons);
    click(40.f, 18.f, buttons);  // no document
    EXPECT_TRUE(app.input.pending_commands.empty());
    auto made = new_document_view("doc", 40, 30, {0, 0, 0, 0}, 72.f);
    app.add_document(std::move(std::get<DocView>(made)));
    click(40.f, 18.f, buttons);  // no ruler line
    EXPECT_TRUE(app.input.pending_commands.empty());
    app.active_view()->measure = std::array<ViewPoint, 2>{ViewPoint{0, 0}, ViewPoint{10, 0}};
    click(40.f, 18.f, buttons);
    EXPECT_EQ(app.input.pending_commands, std::vector<std::string>{"ruler.record"});

    const float clear_x = 8.f + ImGui::CalcTextSize("Record Measurements").x + 2 * ImGui::GetStyle().FramePadding.x +
                          ImGui::GetStyle().ItemSpacing.x + 10.f;
    click(clear_x, 18.f, buttons);  // already empty: stays so, with no message
    EXPECT_TRUE(app.tool_input.measurements.empty());
    EXPECT_TRUE(app.messages.alerts.empty());
    EXPECT_TRUE(app.messages.status.empty());
    app.tool_input.measurements = {"a", "b"};
    click(clear_x, 18.f, buttons);
    EXPECT_TRUE(app.tool_input.measurements.empty());
}

}  // namespace
}  // namespace orvane
