// Camera-raw photos in an automation run open as File > Open opens them: each one a
// document of one smart-object layer over the developed picture (8-bit), not a plain
// 16-bit picture. Photomerge over two DNG files, in a windowless run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "camera_raw_dng_fixture.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::key_text;

void write_dng(const std::filesystem::path& path, uint32_t step) {
    test::DngMosaic mosaic;
    mosaic.width = 64;
    mosaic.height = 48;
    mosaic.value = [black = mosaic.black_level, step](uint32_t x, uint32_t) { return uint16_t(black + x * step); };
    const std::vector<uint8_t> bytes = test::make_bayer_dng(mosaic);
    test::write_text(path, std::string(bytes.begin(), bytes.end()));
}

TEST(AutomationCameraRaw, PhotomergeOpensEachRawPhotoAsFileOpenDoes) {
    const auto dir = test::scratch_folder("automation-raw");
    const auto a = dir / "IMG_1.DNG", b = dir / "IMG_2.dng";
    write_dng(a, 60);
    write_dng(b, 40);
    // The photo opened by File > Open, for comparison.
    const test::SnapshotShot opened = test::snapshot_run_in(dir, {a.string(), "--lang", "en"});
    ASSERT_EQ(opened.run.exit_code, 0) << opened.run.err;
    ASSERT_EQ(key_text(opened.state, "alerts"), "[]") << opened.run.out;
    const std::string depth = key_text(opened.state, "bit_depth");
    EXPECT_EQ(depth, "8");

    const test::SnapshotShot merged = test::snapshot_run_in(
        dir, {"--lang", "en", "--then-action", "file.automate.photomerge", "--key", "Enter"},
        {"ORVANE_OPEN_PATH=" + a.string() + ";" + b.string()});
    ASSERT_EQ(merged.run.exit_code, 0) << merged.run.err;
    EXPECT_EQ(key_text(merged.state, "alerts"), "[]") << merged.run.out;
    EXPECT_EQ(key_text(merged.state, "document"), "\"Untitled_Panorama1\"");
    EXPECT_EQ(key_text(merged.state, "layers"), "2");
    EXPECT_EQ(key_text(merged.state, "bit_depth"), depth) << "the panorama takes the depth of the first photo as opened";
}

}  // namespace
}  // namespace orvane
