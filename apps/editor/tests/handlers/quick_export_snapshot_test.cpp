// Quick Export to the assets folder, picked in the drawn Export Preferences: the file goes
// beside the document's file on disk, a flat picture's as well as a layered one's.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "case_name.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

struct AssetsCase {
    const char* file;    // the document opened, made by ImageMagick
    const char* folder;  // the assets folder beside it
    const char* output;  // the file written there
};

void PrintTo(const AssetsCase& c, std::ostream* os) { *os << c.file; }

class QuickExportAssets : public ::testing::TestWithParam<AssetsCase> {};

TEST_P(QuickExportAssets, TheFileGoesBesideTheDocumentsFile) {
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/convert", "imagemagick"));
    const AssetsCase& c = GetParam();
    const auto dir = test::scratch_folder(std::string("quick-export-assets-") + c.file);
    const auto file = dir / c.file;
    test::run_tool({"/usr/bin/convert", "-size", "40x30", "gradient:red-blue", file.string()});
    ASSERT_TRUE(std::filesystem::exists(file));
    // Export Preferences: "Export files to an assets folder next to the current document", OK.
    const test::SnapshotShot r = test::snapshot_run_in(
        dir, {file.string(), "--lang", "en", "--size", "1280x800", "--then-action", "file.export.preferences", "--click",
              "387,471", "--click", "853,355", "--then-action", "file.export.quick_png"},
        {"-u ORVANE_EXPORT_DIR"});
    const auto written = dir / c.folder / c.output;
    test::expect_snapshot_keys(r, {{"dialog", "null"}, {"alerts", "[]"}, {"status", "\"Exported " + written.string() + "\""}});
    const test::ToolRun id = test::run_tool({"/usr/bin/identify", "-format", "%m %wx%h", written.string()});
    EXPECT_EQ(id.out, "PNG 40x30") << id.err;
}

INSTANTIATE_TEST_SUITE_P(Documents, QuickExportAssets,
                         ::testing::Values(AssetsCase{"beach.png", "beach-assets", "beach.png"},
                                           AssetsCase{"street.jpg", "street-assets", "street.png"},
                                           AssetsCase{"poster.psd", "poster-assets", "poster.png"}),
                         [](const ::testing::TestParamInfo<AssetsCase>& info) {
                             return test::case_name(info.param.file);
                         });

}  // namespace
}  // namespace orvane
