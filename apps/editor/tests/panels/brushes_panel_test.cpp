// The Brushes flyout: a round tip picked keeps a painting tool and takes the brush
// otherwise; the library tips' pictures keep coverage as alpha, truncated.
#include "panels/brushes_panel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/app.h"
#include "support/app_fixture.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"
#include "peer_required.h"

namespace orvane {
namespace {

// The tip is 3 × 2, so six pixels of four bytes come back and the coverage sits in each fourth
// byte. 0.999 · 255 = 254.7 must give 254 and 0.5 · 255 = 127.5 must give 127, which rounding to
// nearest would turn into 255 and 128. 1.5 and −0.2 are held to the ends of the range, and a NaN
// counts as no coverage.
TEST(BrushesPanel, TipPixelsTruncateTheCoverage) {
    const SampledBrush tip{"t", {0.999f, 1.5f, -0.2f, std::nanf(""), 0.5f}, 3, 2};
    const std::vector<uint8_t> rgba = brush_tip_pixels(tip);
    ASSERT_EQ(rgba.size(), 24u);
    const std::vector<uint8_t> alpha = {rgba[3], rgba[7], rgba[11], rgba[15], rgba[19], rgba[23]};
    EXPECT_EQ(alpha, (std::vector<uint8_t>{254, 255, 0, 0, 127, 0}));  // the sixth is missing: 0
    EXPECT_EQ(rgba[0], 0xEB);
}

TEST(BrushesPanel, APickKeepsAPaintingToolElseTakesTheBrush) {
    App app = test::windowed_app();
    app.set_active_tool("eraser");
    // The eraser paints with the picked tip, so only the size and the second brush value change;
    // the `false` passed here is read back as 0.
    pick_round_tip(app, 300.f, false);
    EXPECT_EQ(app.tools.tool, "eraser");
    EXPECT_EQ(app.tool_options.brush, (std::array<float, 2>{300.f, 0.f}));
    app.set_active_tool("move");
    // Move has no use for a tip, so the pick switches to the brush and stores the tip's index,
    // here 2.
    pick_library_tip(app, 2);
    EXPECT_EQ(app.tools.tool, "brush");
    EXPECT_EQ(app.tool_input.sampled_tip, std::optional<size_t>(2));
    // A round tip replaces a library tip: the stored index must go, or both kinds would be set at
    // once.
    pick_round_tip(app, 9.f, true);
    EXPECT_FALSE(app.tool_input.sampled_tip);
    for (const char* t : {"brush", "pencil", "clone_stamp", "sponge"}) EXPECT_TRUE(tool_keeps_picked_tip(t)) << t;
    for (const char* t : {"move", "gradient", ""}) EXPECT_FALSE(tool_keeps_picked_tip(t)) << t;
}

TEST(BrushesPanel, TheSoftThreeHundredTipWithTheEraser) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("brushes-panel");
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:white", png.string()}, {}).exit_code, 0);
    // The flyout spans x 1039 … 1299 from y 52.5; the soft 300 px tip ends the fourth row.
    const test::SnapshotShot shot =
        test::snapshot_run({png.string(), "--lang", "en", "--size", "1600x1000", "--then-tool", "eraser",
                            "--then-action", "window.brushes", "--click", "1270,262"});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(shot.state.find("tool")->as_string(), "eraser");
    const JsonValue* brush = shot.state.find("brush");
    // The kind is checked before the entries are indexed; the first is the size and the second is
    // 0 for the soft tip, as in the direct call above.
    ASSERT_TRUE(brush && brush->kind() == JsonValue::Kind::Array) << shot.run.out;
    EXPECT_EQ(brush->as_array()[0].as_number().as_f64(), 300.0);
    EXPECT_EQ(brush->as_array()[1].as_number().as_f64(), 0.0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
