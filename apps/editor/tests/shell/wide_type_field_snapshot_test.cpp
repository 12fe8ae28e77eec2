// A point text wider than the view, being typed on a 1600 × 1200 picture: picking a font
// in the options bar hands the text field its keys back, and the canvas stays where it
// was. The field, wider than the canvas's window, made that window scroll to bring it
// into sight: the picture moved left beside a grey slab and the document tab left the
// window until the edit ended.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Canvas rows well below the 200 pt line typed at y 400, across the whole canvas.
constexpr uint32_t kBandX0 = 48, kBandX1 = 1100, kBandY0 = 520, kBandY1 = 860;

class WideTypeField : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("wide-type-field");
        in = dir / "photo.png";
        // Colours that change from left to right, so that a sideways move shows.
        ASSERT_EQ(test::run_tool({"convert", "-size", "1200x1600", "gradient:#d04010-#1040d0", "-rotate", "-90",
                                  "PNG24:" + in.string()})
                      .exit_code,
                  0);
        const test::SnapshotShot bar = run({});
        ASSERT_EQ(bar.run.exit_code, 0) << bar.run.err;
        size_field = test::control_point(bar.state, "size");
        family_field = test::control_point(bar.state, "family");
        ASSERT_NE(size_field, "<missing>");
        ASSERT_NE(family_field, "<missing>");
    }
    // "Hello Orvane" typed with the type tool at 300,400, then `more`.
    test::SnapshotShot run(const std::vector<std::string>& more) const {
        std::vector<std::string> args{in.string(), "--lang", "en", "--then-tool", "type", "--click", "300,400",
                                      "--type", "Hello Orvane"};
        args.insert(args.end(), more.begin(), more.end());
        return test::snapshot_run_in(dir, args);
    }

    test::ScopedEnv fonts{"ORVANE_FONT_DIR", std::string("/usr/share/fonts/truetype/dejavu")};
    std::filesystem::path dir, in;
    std::string size_field, family_field;
};

TEST_F(WideTypeField, PickingAFontLeavesTheCanvasWhereItWas) {
    const std::vector<std::string> sized = {"--click", size_field, "--type", "200", "--key", "Enter"};
    const test::SnapshotShot before = run(sized);
    ASSERT_EQ(before.run.exit_code, 0) << before.run.err;
    const test::FramePixels was = test::read_frame_pixels(before.picture);
    ASSERT_GT(was.width, kBandX1);

    std::vector<std::string> picking = sized;
    picking.insert(picking.end(), {"--click", family_field, "--type", "serif", "--key", "Enter"});
    const test::SnapshotShot after = run(picking);
    ASSERT_EQ(after.run.exit_code, 0) << after.run.err;
    EXPECT_EQ(test::text_at(after.state, "type_edit"), "Hello Orvane") << "the edit goes on";
    EXPECT_EQ(test::text_at(before.state, "type_font"), "DejaVu Sans");
    EXPECT_EQ(test::text_at(after.state, "type_font"), "DejaVu Serif");
    EXPECT_EQ(test::key_text(after.state, "document_tab_rects"), test::key_text(before.state, "document_tab_rects"))
        << "the document tab stays in its place";

    const test::FramePixels now = test::read_frame_pixels(after.picture);
    ASSERT_EQ(now.width, was.width);
    size_t moved = 0;
    for (uint32_t y = kBandY0; y < kBandY1; ++y)
        for (uint32_t x = kBandX0; x < kBandX1; ++x) moved += now.at(x, y) != was.at(x, y);
    EXPECT_EQ(moved, 0u) << "the canvas under the text moved; see " << after.picture;
}

}  // namespace
}  // namespace orvane
