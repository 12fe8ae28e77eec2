// The dock's strips and the colour body's bottom through windowless frames at 1600 × 1000
// with one picture open: every colour tab ends 8 px above its body's bottom, a line's
// spacing (4 px) above the properties strip; every tab separator is one whole column of
// #282828, in English and in Vietnamese, whose labels give fractional side margins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

constexpr uint32_t kDockFill = 0x161616, kStripFill = 0x0B0B0B, kSeparator = 0x282828;
const char* const kGroups[] = {"color group", "properties group", "layers group"};

class DockStripEdges : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::write_solid_png(picture, 400, 300, 0xC86432)); }
    test::SnapshotShot run(const std::string& lang, const std::vector<std::string>& steps = {}) {
        std::vector<std::string> args = {picture.string(), "--lang", lang, "--size", "1600x1000"};
        args.insert(args.end(), steps.begin(), steps.end());
        test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    std::filesystem::path picture = test::scratch_folder("dock-strip-edges") / "in.png";
};

// The last row above `below` in [x0, x1) that holds anything but the dock's fill.
int last_drawn_row(const test::FramePixels& p, int x0, int x1, int top, int below) {
    for (int y = below - 1; y >= top; --y)
        if (p.count(kDockFill, uint32_t(x0), uint32_t(y), uint32_t(x1), uint32_t(y + 1)) != size_t(x1 - x0)) return y;
    return -1;
}

TEST_F(DockStripEdges, EveryColourTabEndsEightPixelsAboveItsBodysBottom) {
    const test::SnapshotShot plain = run("en");
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE("colour tab " + std::to_string(tab));
        std::vector<std::string> steps;
        if (tab > 0) {
            const auto r = test::noted_rect(plain.state, "color group.tab." + std::to_string(tab));
            ASSERT_GE(r[0], 0) << plain.run.out;
            steps = {"--click", test::step_point((r[0] + r[2]) / 2, (r[1] + r[3]) / 2)};
        }
        const test::SnapshotShot shot = run("en", steps);
        const auto body = test::noted_rect(shot.state, "color.body");
        const auto strip = test::noted_rect(shot.state, "properties group.tab.0");
        ASSERT_GE(body[0], 0) << shot.run.out;
        ASSERT_GE(strip[0], 0);
        // The Color tab's marks may stand past the field's edges; its hue strip ends with it.
        const auto columns = tab == 0 ? test::noted_rect(shot.state, "color.strip") : body;
        const test::FramePixels p = test::read_frame_pixels(shot.picture);
        const int last = last_drawn_row(p, columns[0], columns[2], body[1], strip[1]);
        ASSERT_GE(last, body[1]);
        EXPECT_EQ(body[3], last + 1) << "the body's content ends on its last drawn row";
        EXPECT_EQ(strip[1] - (last + 1), 8 + 4);
    }
}

TEST_F(DockStripEdges, EveryTabSeparatorIsOneWholeColumn) {
    for (const char* lang : {"en", "vi"}) {
        const test::SnapshotShot shot = run(lang);
        const test::FramePixels p = test::read_frame_pixels(shot.picture);
        for (const char* group : kGroups) {
            int left = -1;
            for (int i = 0; i < 4; ++i) {
                const auto r = test::noted_rect(shot.state, std::string(group) + ".tab." + std::to_string(i));
                if (r[0] < 0) break;
                SCOPED_TRACE(std::string(lang) + " " + group + " tab " + std::to_string(i));
                if (left >= 0) {
                    EXPECT_EQ(r[0], left) << "tabs tile the strip";
                }
                left = r[2];
                // Around the tab's right edge exactly one column differs from the fills, and
                // it is #282828 on all 28 rows of the strip.
                int columns = 0;
                for (int x = r[2] - 3; x <= r[2] + 2; ++x) {
                    const uint32_t top = p.at(uint32_t(x), uint32_t(r[1] + 1));
                    if (top == kStripFill || top == kDockFill) continue;
                    ++columns;
                    EXPECT_EQ(x, r[2] - 1) << "the separator is the tab's last column";
                    EXPECT_EQ(p.count(kSeparator, uint32_t(x), uint32_t(r[1]), uint32_t(x + 1), uint32_t(r[1] + 28)), 28u)
                        << "column " << x << " is " << std::hex << top;
                }
                EXPECT_EQ(columns, 1);
            }
            EXPECT_GE(left, 0) << group << "\n" << shot.run.out;
        }
    }
}

}  // namespace
}  // namespace orvane
