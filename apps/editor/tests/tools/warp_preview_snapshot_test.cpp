// A large warp seen while it is dragged, in windowless runs at 1600 × 1000 of a
// picture whose left half is red and right half blue, copied to a layer and warped, the
// whole mesh dragged 600 pixels to the right. At 1500 × 1001 the frame shows the copy's
// red over the blue half through the preview picture (the snapshot counts one picture) and
// nothing is recorded until Enter; at 1500 × 1000 the layer itself is re-rendered and no
// picture is made. Enter records the one "Warp" either way.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

// The number of preview pictures the snapshot's transform lists; 0 without the key.
long preview_count(const JsonValue& state) {
    const JsonValue* t = state.kind() == JsonValue::Kind::Object ? state.find("transform") : nullptr;
    if (!t || t->kind() != JsonValue::Kind::Object) return -1;
    const JsonValue* p = t->find("preview");
    return p ? long(p->as_number().as_f64()) : 0;
}

struct SizeCase {
    int height;
    long pictures;
};

class WarpPreviewSnapshot : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WarpPreviewSnapshot, TheDraggedWarpShowsInTheFrameAndEnterRecordsIt) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const SizeCase c = GetParam();
    const auto dir = test::scratch_folder("warp-preview-shots");
    const auto in = dir / "halves.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "1500x" + std::to_string(c.height), "xc:red", "-fill", "blue",
                              "-draw", "rectangle 750,0 1499," + std::to_string(c.height - 1), "PNG24:" + in.string()})
                  .exit_code,
              0);
    // Two hovered points give the view's mapping from screen points to document pixels.
    const test::SnapshotShot probe_a = test::snapshot_with_steps(in, "1600x1000", {"--hover", "700,450"});
    const test::SnapshotShot probe_b = test::snapshot_with_steps(in, "1600x1000", {"--hover", "900,450"});
    const std::array<int, 2> a = test::pointer_at(probe_a.state), b = test::pointer_at(probe_b.state);
    ASSERT_GT(b[0], a[0]);
    const double per_point = double(b[0] - a[0]) / 200.0;  // document pixels per screen point
    const auto screen = [&](double x, double y) {
        return std::array<int, 2>{int(700 + (x - a[0]) / per_point), int(450 + (y - a[1]) / per_point)};
    };
    const auto text = [](std::array<int, 2> p) { return std::to_string(p[0]) + "," + std::to_string(p[1]); };
    // From a spot away from every control point, 600 document pixels to the right.
    const std::string drag = text(screen(750, 900)) + "," + text(screen(1350, 900));
    const std::vector<std::string> warp = {"--action", "layer.new.via_copy", "--then-action", "edit.transform.warp",
                                           "--drag", drag};

    const test::SnapshotShot held = test::snapshot_with_steps(in, "1600x1000", warp);
    EXPECT_EQ(preview_count(held.state), c.pictures);
    EXPECT_EQ(test::strings_at(held.state, "undo"), Names{"Layer Via Copy"});
    const test::FramePixels frame = test::read_frame_pixels(held.picture);
    // The copy's red half now reaches past the middle; far right stays the blue below.
    const std::array<int, 2> moved = screen(1050, 500), beyond = screen(1450, 500);
    EXPECT_EQ(frame.at(uint32_t(moved[0]), uint32_t(moved[1])), 0xFF0000u);
    EXPECT_EQ(frame.at(uint32_t(beyond[0]), uint32_t(beyond[1])), 0x0000FFu);

    std::vector<std::string> committed = warp;
    committed.insert(committed.end(), {"--key", "Enter"});
    const test::SnapshotShot done = test::snapshot_with_steps(in, "1600x1000", committed);
    EXPECT_EQ(preview_count(done.state), -1);
    EXPECT_EQ(test::strings_at(done.state, "undo"), (Names{"Layer Via Copy", "Warp"}));
    const test::FramePixels after = test::read_frame_pixels(done.picture);
    EXPECT_EQ(after.at(uint32_t(moved[0]), uint32_t(moved[1])), 0xFF0000u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WarpPreviewSnapshot,
                         ::testing::Values(SizeCase{1001, 1}, SizeCase{1000, 0}),
                         [](const ::testing::TestParamInfo<SizeCase>& i) {
                             return i.param.pictures ? std::string("AboveTheLimit") : std::string("AtTheLimit");
                         });

}  // namespace
}  // namespace orvane
