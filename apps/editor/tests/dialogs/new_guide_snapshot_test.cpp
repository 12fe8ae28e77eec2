// New Guide in a windowless run: Vertical picked with the pointer and "12,5" typed into
// the focused Position field add one vertical guide at 12.5 as one step.
#include <gtest/gtest.h>

#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/dialog_run.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(NewGuideSnapshot, VerticalAtACommaPosition) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
    const auto dir = test::scratch_folder("new-guide");
    const auto in = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "200x100", "xc:gray", "PNG24:" + in.string()}).exit_code, 0);
    const test::Frame f = test::probe_frame(test::dialog_run(dir, in, {"view.new_guide"}).picture);
    ASSERT_TRUE(f.found());
    ASSERT_EQ(f.pills.size(), 2u);
    // Below "Orientation": Horizontal, then Vertical, the column level with OK.
    const std::string vertical = "click:" + test::at(f.band(0) + 23.0, f.pills[0][2] + 51.0);
    const test::DialogRun picked = test::dialog_run(dir, in, {"view.new_guide", vertical});
    EXPECT_EQ(picked.value("vertical"), "true");
    // The click took the keys from the field: a click into it gives them back.
    const test::DialogRun r = test::dialog_run(
        dir, in, {"view.new_guide", vertical, "click:" + test::at(f.band(0) + 100.0, f.pills[0][2] + 86.0), "type:12,5",
                  "key:Enter"});
    EXPECT_EQ(r.key("dialog"), "null");
    EXPECT_EQ(r.key("guide_lines"), "[[true,12.5]]");
    EXPECT_EQ(r.key("undo"), "[\"New Guide\"]");
}

}  // namespace
}  // namespace orvane
