// Gallery filters beside numpy transcriptions of their routines, written apart from the
// C++ code: each script makes seeded random 64 x 64 RGBA fixtures, runs the filter
// through orvane-core with the defaults and two other settings, and asks for the dump
// to equal its own result bit for bit (Halftone Pattern also inside rectangle selections).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/python_peer.h"
#include "support/driver_program.h"

namespace orvane {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

using test::numpy_and_pil;

class GalleryOracle : public ::testing::TestWithParam<const char*> {};

TEST_P(GalleryOracle, DumpEqualsTheTranscriptionBitForBit) {
    ORVANE_REQUIRE_PEER(numpy_and_pil());
    test::TempDir dir("orvane-gallery-oracle");
    ASSERT_TRUE(dir.ok());
    const std::filesystem::path script =
        std::filesystem::path(ORVANE_GALLERY_ORACLES_DIR) / (std::string(GetParam()) + "_oracle.py");
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    test::ToolOptions o;
    o.merge_err = true;
    const test::ToolRun r = test::run_tool({kPython, "-B", script.string(), test::core_driver_program(), dir.path().string()}, o);
    ASSERT_TRUE(r.started);
    // 77: the driver answered that the filter has no implementation in this build.
    if (r.exit_code == 77) GTEST_SKIP() << r.out;
    EXPECT_EQ(r.exit_code, 0) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Filters, GalleryOracle,
                         ::testing::Values("crosshatch", "dark_strokes", "palette_knife", "angled_strokes", "cutout",
                                           "halftone", "speckle", "diffuse_glow", "film_grain", "note_paper",
                                           "de_interlace", "patchwork", "dry_brush", "spatter", "sponge",
                                           "ink_outlines", "neon_glow", "bas_relief", "craquelure",
                                           "paint_daubs", "stamp", "sprayed_strokes", "sprinkles"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace orvane
