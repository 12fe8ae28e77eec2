// The Brush Settings flyout through the frame it draws at 1600 × 1000: the page a fresh
// start shows, the preview strip's stroke, section clicks that open, toggle or only
// toggle, and the settings written only by a frame that shows a brush other than the one
// stored (or first shown).
#include "panels/brush_settings_panel.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/app.h"
#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "paint/brush_dynamics_record.h"
#include "support/core_document_app.h"
#include "support/frames.h"

namespace orvane {
namespace {

using Steps = std::vector<std::pair<std::string, std::string>>;

constexpr std::array<float, 2> kSize{1600.f, 1000.f};
constexpr uint32_t kCurrentRow = 0x464646;
constexpr int kRowPitch = 23;  // 22 px rows with 1 px between them

// The box of every pixel of `colour` inside [x0, x1) × [y0, y1): x0, y0, x1, y1 (x1, y1
// past the last); x1 0 when there is none.
std::array<int, 4> box_of(const test::FramePixels& p, uint32_t colour, std::array<int, 4> area) {
    std::array<int, 4> b{99999, 99999, 0, 0};
    for (int y = area[1]; y < area[3] && y < int(p.height); ++y)
        for (int x = area[0]; x < area[2] && x < int(p.width); ++x)
            if (p.at(uint32_t(x), uint32_t(y)) == colour)
                b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1), std::max(b[3], y + 1)};
    return b;
}

// The slider's grab: the columns of `area` that are `colour` down at least 8 rows (an edge
// pixel of the value's text blended onto the slider's fill may take the grab's grey too).
std::array<int, 4> grab_of(const test::FramePixels& p, uint32_t colour, std::array<int, 4> area) {
    std::array<int, 4> b{99999, 99999, 0, 0};
    for (int x = area[0]; x < area[2] && x < int(p.width); ++x) {
        if (p.count(colour, uint32_t(x), uint32_t(area[1]), uint32_t(x) + 1, uint32_t(area[3])) < 8) continue;
        const std::array<int, 4> column = box_of(p, colour, {x, area[1], x + 1, area[3]});
        b = {std::min(b[0], x), std::min(b[1], column[1]), std::max(b[2], x + 1), std::max(b[3], column[3])};
    }
    return b;
}

class BrushSettingsFrames : public ::testing::Test {
protected:
    void SetUp() override {
        made = test::core_document_app(200, 120, "en");
        ASSERT_NE(made.session, nullptr);
        opened = test::frame_after_steps(*made.app, kSize, {{"then-action", "window.brush_settings"}});
        // The flyout spans x 739 … 1299 from y 52: the current row is the band of lines
        // mostly filled with its colour in the section column (text edges may share it).
        for (int y = 40; y < 200; ++y)
            if (opened.count(kCurrentRow, 742, uint32_t(y), 930, uint32_t(y) + 1) >= 100) {
                const std::array<int, 4> line = box_of(opened, kCurrentRow, {742, y, 930, y + 1});
                if (tip_row[2] == 0) tip_row = line;
                tip_row = {std::min(tip_row[0], line[0]), tip_row[1], std::max(tip_row[2], line[2]), y + 1};
            }
    }
    App& app() { return *made.app; }
    // The steps in frames of the same size as the opening ones.
    void play(const Steps& steps) { (void)test::frame_after_steps(app(), kSize, steps); }
    // A click on section row `row` (0 "tip"), `x` px from the row's left edge.
    std::string row_point(int row, int x) const {
        return std::to_string(tip_row[0] + x) + "," + std::to_string(tip_row[1] + row * kRowPitch + 11);
    }
    test::CoreDocumentApp made;
    test::FramePixels opened;
    std::array<int, 4> tip_row{};
};

// The first preview stores the brush in use, so a start that never changes it still
// finds the record the flyout showed.
TEST_F(BrushSettingsFrames, AFreshStartShowsTheTipPageAndOpeningStoresTheBrush) {
    ASSERT_GT(tip_row[2], 0) << "no current section row in the frame";
    EXPECT_EQ(tip_row[2] - tip_row[0], 158);  // the section column
    EXPECT_EQ(tip_row[3] - tip_row[1], 22);
    EXPECT_EQ(app().brush_settings.section, "tip");
    EXPECT_EQ(app().tool_options.brush, (std::array<float, 2>{30.f, 1.f}));
    EXPECT_EQ(app().tools.brush_spacing, 0.15f);
    ASSERT_TRUE(app().run.settings.brush_dynamics);
    const JsonValue& stored = *app().run.settings.brush_dynamics;
    ASSERT_EQ(stored.kind(), JsonValue::Kind::Object);
    EXPECT_EQ(stored.as_object().size(), 52u);
    EXPECT_EQ(json_tree_text(stored, JsonStyle::Compact),
              json_tree_text(serialize_brush_dynamics(BrushDynamics{}), JsonStyle::Compact));
    EXPECT_EQ(app().run.settings.brush_spacing, std::optional<float>(0.15f));
    EXPECT_EQ(app().run.settings.brush_smoothing, std::optional<float>(0.f));
}

TEST_F(BrushSettingsFrames, TheStripShowsTheStrokeInBlackOnWhite) {
    const std::array<int, 4> strip = box_of(opened, 0xFFFFFF, {742, tip_row[3] + 10 * kRowPitch, 1297, 546});  // the flyout ends at 546
    ASSERT_GT(strip[2], 0);
    EXPECT_EQ(strip[3] - strip[1], 84);
    EXPECT_GE(strip[1], tip_row[3]);  // under the columns
    size_t ink = 0;
    for (int y = strip[1]; y < strip[3]; ++y)
        for (int x = strip[0]; x < strip[2]; ++x) ink += (opened.at(uint32_t(x), uint32_t(y)) & 0xFF) < 64;
    // A 30 px wide wave across the strip: thousands of dark pixels, all inside it.
    EXPECT_GT(ink, 5000u);
    EXPECT_EQ(app().brush_settings.preview_paints, 1u);
    // A frame that changes nothing paints nothing again.
    play({});
    EXPECT_EQ(app().brush_settings.preview_paints, 1u);
}

// The grab (#6E6E6E) of a slider whose frame spans `rows` below the tip row, and its
// value's text (brighter than 150) inside the slider: the text is there and no text pixel
// lies within 2 px of the grab ("30 px" and the angle's "0°" used to sit under it).
TEST_F(BrushSettingsFrames, TheGrabCoversNoDigitOfTheSlidersValue) {
    ASSERT_GT(tip_row[2], 0);
    for (const auto& [name, top, bottom] : {std::tuple{"Size", 44, 64}, std::tuple{"Angle:", 170, 190}}) {
        const std::array<int, 4> slider{tip_row[0] + 166, tip_row[1] + top, tip_row[0] + 392, tip_row[1] + bottom};
        const std::array<int, 4> grab = grab_of(opened, 0x6E6E6E, slider);
        ASSERT_GT(grab[2], 0) << name;
        EXPECT_EQ(grab[2] - grab[0], 10) << name;
        EXPECT_GT(opened.count_brighter(150, uint32_t(slider[0]), uint32_t(slider[1]), uint32_t(slider[2]),
                                        uint32_t(slider[3])),
                  8u)
            << name;
        EXPECT_EQ(opened.count_brighter(150, uint32_t(grab[0] - 2), uint32_t(slider[1]), uint32_t(grab[2] + 2),
                                        uint32_t(slider[3])),
                  0u)
            << name;
    }
}

TEST_F(BrushSettingsFrames, TheTextureLabelTurnsItOnAndOpensItNoiseOnlyToggles) {
    play({{"click", row_point(3, 80)}});
    EXPECT_TRUE(app().tools.dynamics.texture);
    EXPECT_EQ(app().brush_settings.section, "texture");
    // The frame that changed the brush stored it: the record's 52 keys, reading back as
    // the panel's dynamics.
    ASSERT_TRUE(app().run.settings.brush_dynamics);
    const JsonValue& stored = *app().run.settings.brush_dynamics;
    ASSERT_EQ(stored.kind(), JsonValue::Kind::Object);
    EXPECT_EQ(stored.as_object().size(), 52u);
    const Result<BrushDynamics> back = deserialize_brush_dynamics(stored);
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(back.value().texture);
    EXPECT_EQ(app().run.settings.brush_spacing, std::optional<float>(0.15f));
    EXPECT_EQ(app().run.settings.brush_smoothing, std::optional<float>(0.f));

    play({{"click", row_point(7, 80)}});
    EXPECT_TRUE(app().tools.dynamics.noise);
    EXPECT_EQ(app().brush_settings.section, "texture");
    // The Texture box itself switches it off and keeps its page.
    play({{"click", row_point(3, 10)}});
    EXPECT_FALSE(app().tools.dynamics.texture);
    EXPECT_EQ(app().brush_settings.section, "texture");
}

// A brush changed outside the flyout (as a picked preset sets its angle and roundness) is
// stored by the next frame the flyout draws, so the next start reads it back.
TEST_F(BrushSettingsFrames, ABrushChangedElsewhereIsStoredByTheNextFrameThatShowsIt) {
    app().run.settings.brush_dynamics.reset();  // the opening frame's record
    app().tools.dynamics.angle = 30.f;
    app().tools.dynamics.roundness = 0.5f;
    play({});
    ASSERT_TRUE(app().run.settings.brush_dynamics);
    const Result<BrushDynamics> back = deserialize_brush_dynamics(*app().run.settings.brush_dynamics);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value().angle, 30.f);
    EXPECT_EQ(back.value().roundness, 0.5f);
    // A frame showing the stored brush stores nothing again.
    app().run.settings.brush_dynamics.reset();
    play({});
    EXPECT_FALSE(app().run.settings.brush_dynamics);
}

TEST_F(BrushSettingsFrames, SmoothingTicksToATenth) {
    play({{"click", row_point(10, 80)}});
    EXPECT_EQ(app().tools.brush_smoothing, 0.1f);
    EXPECT_EQ(app().run.settings.brush_smoothing, std::optional<float>(0.1f));
    play({{"click", row_point(10, 10)}});
    EXPECT_EQ(app().tools.brush_smoothing, 0.f);
    EXPECT_EQ(app().brush_settings.section, "tip");
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The Spacing box of the Brush Tip Shape page, 180 px right of and 295 px below the top
// left corner of the current section row: cleared gives 0, ticked again 25 %.
TEST_F(BrushSettingsFrames, ReTickedSpacingStartsAtAQuarter) {
    const std::string box = std::to_string(tip_row[0] + 180) + "," + std::to_string(tip_row[1] + 295);
    play({{"click", box}});
    EXPECT_EQ(app().tools.brush_spacing, 0.f);
    play({{"click", box}});
    EXPECT_EQ(app().tools.brush_spacing, 0.25f);
    EXPECT_EQ(app().run.settings.brush_spacing, std::optional<float>(0.25f));
}

TEST_F(BrushSettingsFrames, ASectionsCheckBoxIsOutlinedOnWholePixels) {
    ASSERT_GT(tip_row[2], 0);
    // Row 1 ("Shape Dynamics", off): its 11-point box centred 10 points in, so its left edge
    // lies at 4.5 and its 1-point rim fills column 4 alone; the column inside stays clear.
    const uint32_t mid = uint32_t(tip_row[1] + kRowPitch + 11), left = uint32_t(tip_row[0]);
    const uint32_t ground = opened.at(left + 30, uint32_t(tip_row[1] + kRowPitch + 1));
    EXPECT_EQ(opened.at(left + 4, mid), 0x6E6E6Eu) << std::hex << opened.at(left + 4, mid);
    EXPECT_EQ(opened.at(left + 5, mid), ground) << std::hex << opened.at(left + 5, mid);
    EXPECT_EQ(opened.at(left + 3, mid), ground) << std::hex << opened.at(left + 3, mid);
    EXPECT_EQ(opened.at(left + 15, mid), 0x6E6E6Eu) << std::hex << opened.at(left + 15, mid);
    EXPECT_EQ(opened.at(left + 14, mid), ground) << std::hex << opened.at(left + 14, mid);
}

}  // namespace
}  // namespace orvane
