// File > Revert through the drawn File menu: a changed picture goes back to its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::run_tool;
using test::scratch_folder;

// Canvas Size to 60 px wide, then the File menu's Revert row (1280 × 800 window).
const std::vector<std::string> kWidenThenRevert = {
    "--lang", "en", "--size", "1280x800", "--then-action", "image.canvas_size", "--key", "a,c", "--type", "60",
    "--key", "Enter", "--click", "77,10", "--click", "88,220"};

struct RevertCase {
    const char* file;  // the file opened, made by ImageMagick from a 40 × 30 picture
};

void PrintTo(const RevertCase& c, std::ostream* os) { *os << c.file; }

class RevertFromTheMenu : public ::testing::TestWithParam<RevertCase> {};

// A flat picture has no layered file of its own, yet the file it came from is on disk:
// Revert reads that file again into the same tab.
TEST_P(RevertFromTheMenu, TheTabHoldsTheFileAgain) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const auto dir = scratch_folder(std::string("revert-menu-") + GetParam().file);
    const auto file = dir / GetParam().file;
    run_tool({"/usr/bin/convert", "-size", "40x30", "gradient:red-blue", file.string()});
    ASSERT_TRUE(std::filesystem::exists(file));
    std::vector<std::string> args = {file.string()};
    args.insert(args.end(), kWidenThenRevert.begin(), kWidenThenRevert.end());
    const test::SnapshotShot r = test::snapshot_run_in(dir, args);
    test::expect_snapshot_keys(r, {{"width", "40"}, {"height", "30"}, {"dirty", "false"}, {"undo", "[]"},
                                   {"documents", "1"}, {"alerts", "[]"}});
}

INSTANTIATE_TEST_SUITE_P(Files, RevertFromTheMenu,
                         ::testing::Values(RevertCase{"picture.png"}, RevertCase{"photo.jpg"}, RevertCase{"scan.tif"},
                                           RevertCase{"layered.psd"}),
                         [](const ::testing::TestParamInfo<RevertCase>& info) {
                             return test::case_name(info.param.file);
                         });

TEST(RevertFromTheMenuSnapshot, ANewDocumentHasNoFileToGoBackTo) {
    const auto dir = scratch_folder("revert-menu-new");
    std::vector<std::string> args = {"--then-action", "file.new", "--key", "Enter"};
    args.insert(args.end(), kWidenThenRevert.begin(), kWidenThenRevert.end());
    const test::SnapshotShot r = test::snapshot_run_in(dir, args);
    test::expect_snapshot_keys(r, {{"width", "60"}, {"dirty", "true"}, {"documents", "1"}});
}

}  // namespace
}  // namespace orvane
