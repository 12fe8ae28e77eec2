// Lens Correction's Auto Correction page drawn in a 1280 × 800 windowless run: its combos,
// the profile list and the focal row stay inside the page's visible width, before a lens
// is picked and once the picked lens's rows make the page scroll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/snapshot_shot.h"
#include "support/snapshot_state.h"
#include "support/test_support.h"

namespace orvane {
namespace {

TEST(LensPageFrame, TheRowsStayInsideThePageWhetherItScrollsOrNot) {
    const auto dir = test::scratch_folder("lens-page-frame");
    const auto picture = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "600x400", "gradient:red-blue", "PNG24:" + picture.string()}).exit_code,
              0);
    const std::vector<std::string> open = {picture.string(), "--lang", "en", "--size", "1280x800", "--then-action",
                                           "filter.lens_correction"};
    const test::SnapshotShot first = test::snapshot_run_in(dir, open);
    ASSERT_EQ(first.run.exit_code, 0) << first.run.err;
    const std::array<int, 4> list = test::noted_rect(first.state, "lens.profiles");
    ASSERT_GT(list[2], list[0]);

    // A click on the list's first row picks a lens, whose focal row makes the page scroll.
    std::vector<std::string> pick = open;
    pick.insert(pick.end(), {"--click", std::to_string(list[0] + 40) + "," + std::to_string(list[1] + 9)});
    const test::SnapshotShot picked = test::snapshot_run_in(dir, pick);
    ASSERT_EQ(picked.run.exit_code, 0) << picked.run.err;
    const JsonValue* values = picked.state.find("dialog_values");
    ASSERT_TRUE(values);
    EXPECT_GT(test::number_at(*values, "profile_lens"), 0.0);
    EXPECT_NE(test::noted_rect(picked.state, "lens.aperture")[0], -1);

    for (const test::SnapshotShot* shot : {&first, &picked}) {
        const int right = test::noted_rect(shot->state, "lens.page")[2];
        ASSERT_GT(right, 0);
        for (const char* name : {"lens.camera_make", "lens.profiles", "lens.aperture"}) {
            const std::array<int, 4> r = test::noted_rect(shot->state, name);
            if (r[0] == -1) continue;  // the focal row shows once a lens is picked
            EXPECT_LE(r[2], right) << name << (shot == &first ? " before" : " after") << " a lens is picked";
        }
    }
}

}  // namespace
}  // namespace orvane
