// The colour-region fields of the options bar end to end: the magic wand, the paint bucket
// and the magic eraser each draw "Tolerance", "Anti-alias", "Contiguous" and the sampling
// box (the bucket and the eraser their "Opacity" too), and a click or a drag on them
// changes the options the three tools share, as the state snapshot shows.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

// The fill of a resting check box or number field of the bar.
constexpr uint32_t kControlFill = 0x262626, kSunken = 0x050505;

std::string centre(const std::array<int, 4>& r, int dx = 0) {
    return test::step_point((r[0] + r[2]) / 2 + dx, (r[1] + r[3]) / 2);
}

std::string region_key(const test::SnapshotShot& shot, const char* name) {
    const JsonValue* region = test::state_key(shot.state, "region");
    const JsonValue* v = region && region->kind() == JsonValue::Kind::Object ? region->find(name) : nullptr;
    return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
}

class ColourRegionFields : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("colour-region-fields");
        in = dir / "grey.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "200x100", "xc:gray", "PNG24:" + in.string()}).exit_code, 0);
    }
    test::SnapshotShot run(const char* tool, std::vector<std::string> steps = {}) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", "1280x800", "--tool", tool};
        args.insert(args.end(), steps.begin(), steps.end());
        return test::snapshot_run_in(dir, args);
    }
    std::filesystem::path dir, in;
};

TEST_F(ColourRegionFields, EachOfTheThreeToolsOffersTheSharedOptionsAndAClickChangesThem) {
    const struct {
        const char* tool;
        bool opacity;
    } cases[] = {{"magic_wand", false}, {"paint_bucket", true}, {"magic_eraser", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const auto shown = run(c.tool);
        ASSERT_EQ(shown.run.exit_code, 0) << shown.run.err;
        const test::FramePixels f = test::read_frame_pixels(shown.picture);
        std::array<std::array<int, 4>, 4> rects{};
        const char* names[] = {"region.tolerance", "region.anti_alias", "region.contiguous", "region.sample_all_layers"};
        for (size_t i = 0; i < 4; ++i) {
            rects[i] = test::noted_rect(shown.state, names[i]);
            ASSERT_GE(rects[i][0], 0) << names[i] << " is not drawn";
            // Each control in the row, left to right, its frame painted where it was noted.
            EXPECT_GE(rects[i][1], 20) << names[i];
            EXPECT_LE(rects[i][3], 52) << names[i];
            if (i > 0) {
                EXPECT_GT(rects[i][0], rects[i - 1][2]) << names[i];
            }
            const uint32_t fill = i == 0 ? kSunken : kControlFill;
            EXPECT_GT(f.count(fill, uint32_t(rects[i][0]), uint32_t(rects[i][1]), uint32_t(rects[i][2]), uint32_t(rects[i][3])),
                      20u)
                << names[i];
        }
        EXPECT_EQ(test::noted_rect(shown.state, "region.opacity")[0] >= 0, c.opacity);
        EXPECT_EQ(region_key(shown, "tolerance"), "32.0");
        EXPECT_EQ(region_key(shown, "anti_alias"), "true");
        EXPECT_EQ(region_key(shown, "contiguous"), "true");
        EXPECT_EQ(region_key(shown, "sample_all_layers"), "false");

        // The boxes' squares sit at their left ends; the tolerance follows a drag to the right.
        const auto box = [](const std::array<int, 4>& r) { return test::step_point(r[0] + 9, (r[1] + r[3]) / 2); };
        const auto r = run(c.tool, {"--click", box(rects[1]), "--click", box(rects[2]), "--click", box(rects[3]),
                                    "--drag", centre(rects[0]) + "," + centre(rects[0], 20)});
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        EXPECT_EQ(region_key(r, "anti_alias"), "false");
        EXPECT_EQ(region_key(r, "contiguous"), "false");
        EXPECT_EQ(region_key(r, "sample_all_layers"), "true");
        // A unit a pixel, less the toolkit's first step of the drag.
        const double tolerance = std::stod(region_key(r, "tolerance"));
        EXPECT_GE(tolerance, 48.0);
        EXPECT_LE(tolerance, 52.0);
    }
}

}  // namespace
}  // namespace orvane
