// The Paths tab's button row from windowless runs: each enabled button, clicked where
// the frame drew it, runs its path command as one step on the current path; without
// paths only the new-path button works and the others are drawn grey; the icons' strokes
// lie where their shapes put them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/native/native_package.h"
#include "model/document.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

class PathsTabButtons : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratch_folder("paths-tab-buttons");
        // 64 × 48, one transparent layer, a closed rectangle "Path 1" from (8, 8) to (56, 40).
        Document doc;
        doc.name = "paths";
        doc.width = 64;
        doc.height = 48;
        doc.layers.push_back(doc.new_raster_layer("Layer 1"));
        SubPath sub;
        for (const Point2f p : {Point2f{8, 8}, Point2f{56, 8}, Point2f{56, 40}, Point2f{8, 40}})
            sub.anchors.push_back(Anchor{p, p, p});
        sub.closed = true;
        doc.paths.push_back(VecPath{"Path 1", {std::move(sub)}});
        with_path = dir / "with-path.orvane";
        ASSERT_TRUE(save_native_document(doc, with_path).ok());
        doc.paths.clear();
        without_path = dir / "without-path.orvane";
        ASSERT_TRUE(save_native_document(doc, without_path).ok());
    }
    // The Paths tab shown, then the steps.
    test::SnapshotShot shown(const std::filesystem::path& in, std::vector<std::string> steps = {}) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--then-action", "window.paths"};
        args.insert(args.end(), steps.begin(), steps.end());
        test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    std::filesystem::path dir, with_path, without_path;
};

TEST_F(PathsTabButtons, EachButtonRunsItsCommandOnTheCurrentPath) {
    const test::SnapshotShot first = shown(with_path);
    struct Case {
        const char* button;
        Names undo;
        Names paths;
    };
    const Case cases[] = {
        {"path.fill", {"Fill Path"}, {"Path 1"}},
        {"path.stroke", {"Stroke Path"}, {"Path 1"}},
        {"path.selection", {"Select"}, {"Path 1"}},
        {"path.mask", {"Add Vector Mask"}, {"Path 1"}},
        {"path.new", {"New Path"}, {"Path 1", "Path 2"}},
        {"path.delete", {"Delete Path"}, {}},
        // Needs a selection: drawn, but a click does nothing.
        {"path.from_selection", {}, {"Path 1"}},
    };
    for (const Case& c : cases) {
        const std::string at = test::control_point(first.state, c.button);
        ASSERT_NE(at, "<missing>") << c.button;
        const test::SnapshotShot shot = shown(with_path, {"--click", at});
        EXPECT_EQ(test::strings_at(shot.state, "undo"), c.undo) << c.button;
        EXPECT_EQ(test::strings_at(shot.state, "paths"), c.paths) << c.button;
        EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{}) << c.button;
    }
}

TEST_F(PathsTabButtons, WithoutPathsOnlyNewWorksAndTheOthersAreGrey) {
    const test::SnapshotShot first = shown(without_path);
    for (const char* button : {"path.fill", "path.stroke", "path.selection", "path.mask", "path.delete"}) {
        const test::SnapshotShot shot = shown(without_path, {"--click", test::control_point(first.state, button)});
        EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{}) << button;
        EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{}) << button;
    }
    const test::SnapshotShot added = shown(without_path, {"--click", test::control_point(first.state, "path.new")});
    EXPECT_EQ(test::strings_at(added.state, "paths"), Names{"Path 1"});

    // The fill button's disc: grey without paths, light with one.
    const auto centre = test::control_centre(first.state, "path.fill");
    ASSERT_TRUE(centre);
    EXPECT_EQ(test::read_frame_pixels(first.picture).at(uint32_t((*centre)[0]), uint32_t((*centre)[1])), 0x464646u);
    const test::SnapshotShot with = shown(with_path);
    const auto lit = test::control_centre(with.state, "path.fill");
    ASSERT_TRUE(lit);
    EXPECT_EQ(test::read_frame_pixels(with.picture).at(uint32_t((*lit)[0]), uint32_t((*lit)[1])), 0xB8B8B8u);
}

TEST_F(PathsTabButtons, TheIconsStrokesRunThroughTheirShapesPoints) {
    const test::SnapshotShot shot = shown(with_path);
    const test::FramePixels p = test::read_frame_pixels(shot.picture);
    const auto grey = [&](int x, int y) { return int(p.at(uint32_t(x), uint32_t(y)) & 0xFF); };
    // The mask button's square, 13 × 13 round the centre: its 1.2-px sides cover the columns
    // and rows 7 px out whole.
    const auto save = test::control_centre(shot.state, "path.mask");
    ASSERT_TRUE(save);
    const int sx = (*save)[0], sy = (*save)[1];
    EXPECT_EQ(p.at(uint32_t(sx - 7), uint32_t(sy)), 0xB8B8B8u);
    EXPECT_EQ(p.at(uint32_t(sx + 6), uint32_t(sy)), 0xB8B8B8u);
    EXPECT_EQ(p.at(uint32_t(sx), uint32_t(sy - 7)), 0xB8B8B8u);
    EXPECT_EQ(p.at(uint32_t(sx), uint32_t(sy + 6)), 0xB8B8B8u);
    // The stroke button's circle of radius 6 crosses the centre row at a pixel boundary, so
    // the columns 7 px left and 6 px right of the centre take a good share of its 1.2-px
    // stroke (a circle half a point smaller leaves them nearly dark).
    const auto ring = test::control_centre(shot.state, "path.stroke");
    ASSERT_TRUE(ring);
    const int rx = (*ring)[0], ry = (*ring)[1];
    EXPECT_GT(grey(rx - 7, ry), 0x50);
    EXPECT_GT(grey(rx + 6, ry), 0x50);
    // The load button's six dashes lie symmetric about the centre (a pixel corner).
    const auto load = test::control_centre(shot.state, "path.selection");
    ASSERT_TRUE(load);
    const int lx = (*load)[0], ly = (*load)[1];
    int inked = 0;
    for (int dy = -9; dy < 9; ++dy)
        for (int dx = -9; dx < 9; ++dx) {
            EXPECT_NEAR(grey(lx + dx, ly + dy), grey(lx - 1 - dx, ly - 1 - dy), 3) << dx << "," << dy;
            inked += grey(lx + dx, ly + dy) > 0x40;
        }
    EXPECT_GT(inked, 20);
}

}  // namespace
}  // namespace orvane
