// The Filter Gallery's preview pane as a person sees it in a windowless run: the
// document, fitted in at 1:1 and centred in the 520 × 500 box, shows the stack's preview
// (Photocopy turns flat red white) and the plain document once the only effect's eye is
// off; the box around it keeps its dark fill. ImageMagick reads the frame's pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer_required.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// The frame's pixels at the points, as ImageMagick names them ("srgba(…)").
std::string pixels_of(const std::filesystem::path& shot, const std::vector<std::pair<int, int>>& points) {
    std::string format;
    for (const auto& [x, y] : points) format += "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}] ";
    return test::run_tool({"convert", shot.string(), "-format", format, "info:"}).out;
}

TEST(GalleryPaneSnapshot, ThePaneShowsThePreviewAndTheDocumentWithoutIt) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("gallery-pane");
    const auto in = dir / "red.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "200x100", "xc:red", "PNG24:" + in.string()}).exit_code, 0);
    const auto shot = [&](const std::string& name, std::vector<std::string> actions) {
        std::vector<std::string> args = {in.string(), "--lang", "en", "--size", "1400x900"};
        for (const std::string& a : actions) args.insert(args.end(), {"--then-action", a});
        const auto picture = dir / name;
        args.insert(args.end(), {"--snapshot", picture.string()});
        const test::ProgramRun run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        return picture;
    };
    // The window is centred in 1400 × 900; the pane's middle is (372, 444), the
    // 200 × 100 document spans (272, 394) … (472, 494), and (150, 250) is pane beyond it.
    const std::vector<std::pair<int, int>> points = {{372, 444}, {280, 400}, {465, 490}, {150, 250}};
    EXPECT_EQ(pixels_of(shot("previewed.png", {"filter.sketch.photocopy"}), points),
              "srgba(255,255,255,1) srgba(255,255,255,1) srgba(255,255,255,1) srgba(31,31,31,1) ");
    EXPECT_EQ(pixels_of(shot("original.png", {"filter.sketch.photocopy", "gallery.eye.0"}), points),
              "srgba(255,0,0,1) srgba(255,0,0,1) srgba(255,0,0,1) srgba(31,31,31,1) ");
}

}  // namespace
}  // namespace orvane
