// The Paths tab's button row from windowless runs: each enabled button, clicked where
// the frame drew it, runs its path command as one step on the current path; without
// paths only the new-path button works and the others are drawn grey.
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

}  // namespace
}  // namespace orvane
