// JPEG and TIFF Options before a save in windowless runs: the size text, the estimate
// shown in the "File Size:" row, Progressive with four scans written with the four-pass
// script, LZW as tiffinfo reads it, and Cancel writing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "case_name.h"
#include "dialogs/jpeg_size_text.h"
#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/dialog_run.h"
#include "support/test_support.h"

namespace orvane {
namespace {

struct SizeCase {
    const char* what;
    uint64_t bytes;
    const char* text;
};

class JpegSizeText : public ::testing::TestWithParam<SizeCase> {};

TEST_P(JpegSizeText, RoundsAsShown) { EXPECT_EQ(jpeg_size_text(GetParam().bytes), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Sizes, JpegSizeText,
                         ::testing::Values(SizeCase{"nothing", 0, "0 KB"}, SizeCase{"just under one", 1023, "1 KB"},
                                           SizeCase{"half to even down", 512, "0 KB"},
                                           SizeCase{"half to even up", 1536, "2 KB"},
                                           SizeCase{"just under a megabyte", 1048575, "1024 KB"},
                                           SizeCase{"a megabyte", 1048576, "1.0 MB"},
                                           SizeCase{"one and a half", 1572864, "1.5 MB"}),
                         test::NameFromWhat());

// The number of scans of a JPEG file: its start-of-scan segments, walked marker by
// marker (a profile or the entropy-coded data may hold the same two bytes).
size_t scan_count(const std::filesystem::path& jpg) {
    std::ifstream in(jpg, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto byte = [&](size_t i) { return i < b.size() ? uint8_t(b[i]) : uint8_t(0); };
    size_t n = 0, i = 2;  // past SOI
    while (i + 3 < b.size() && byte(i) == 0xFF) {
        const uint8_t marker = byte(i + 1);
        if (marker == 0xD9) break;  // EOI
        i += 2 + ((size_t(byte(i + 2)) << 8) | byte(i + 3));
        if (marker != 0xDA) continue;
        ++n;
        // The scan's data runs to the next marker that is neither a stuffed 0 nor a restart.
        while (i + 1 < b.size() && !(byte(i) == 0xFF && byte(i + 1) != 0 && (byte(i + 1) < 0xD0 || byte(i + 1) > 0xD7)))
            ++i;
    }
    return n;
}

class SaveOptionsSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
        dir = test::scratch_folder("save-options");
        in = dir / "in.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "plasma:fractal", "-seed", "7", "PNG24:" + in.string()})
                      .exit_code,
                  0);
    }
    test::DialogRun save_as(const std::filesystem::path& target, std::vector<std::string> steps) {
        steps.insert(steps.begin(), "file.save_as");
        test::DialogRun r = test::dialog_run(dir, in, steps, {"ORVANE_SAVE_PATH=" + target.string()});
        EXPECT_EQ(r.run.exit_code, 0) << r.run.err;
        return r;
    }
    std::filesystem::path dir, in;
};

TEST_F(SaveOptionsSnapshot, JpegOptionsShowTheEstimatedSize) {
    const test::DialogRun r = save_as(dir / "o.jpg", {});
    EXPECT_EQ(r.key("dialog"), "\"jpeg_options\"");
    const std::string size = r.value("file_size");
    EXPECT_TRUE(size.ends_with(" KB\"")) << size;
    EXPECT_NE(size, "\"0 KB\"");
    // A lower quality estimates a smaller file.
    const test::Frame f = test::probe_frame(r.picture);
    const auto fields = test::whole_fields(f.fields);
    ASSERT_EQ(fields.size(), 2u) << "the quality field and its slider";
    const auto& slider = fields[1];
    const test::DialogRun low = save_as(dir / "o.jpg", {"click:" + test::at(slider[0] + 2, (slider[2] + slider[3]) / 2)});
    EXPECT_EQ(low.value("quality"), "0");
    EXPECT_LT(std::stoi(low.value("file_size").substr(1)), std::stoi(size.substr(1)));
}

TEST_F(SaveOptionsSnapshot, ProgressiveWithFourScansWritesFourScans) {
    const auto jpg = dir / "o.jpg";
    const test::Frame f = test::probe_frame(save_as(jpg, {}).picture);
    const auto fields = test::whole_fields(f.fields);
    ASSERT_EQ(fields.size(), 2u);
    // Where the grid puts Progressive and its "Scans:" box, from the quality field.
    const double left = fields[0][0], top = fields[0][2];
    const std::string progressive = "click:" + test::at(left + 10, top + 126);
    const std::string scans = "click:" + test::at(left + 172, top + 126);
    const test::DialogRun chosen = save_as(jpg, {progressive, scans, "click:" + test::at(left + 172, top + 126 + 44)});
    EXPECT_EQ(chosen.value("format"), "2");
    EXPECT_EQ(chosen.value("scans"), "4");
    ASSERT_FALSE(std::filesystem::exists(jpg));
    const test::DialogRun saved =
        save_as(jpg, {progressive, scans, "click:" + test::at(left + 172, top + 126 + 44), "key:Enter"});
    EXPECT_EQ(saved.key("dialog"), "null");
    ASSERT_TRUE(std::filesystem::exists(jpg));
    // Four scans pick the encoder's four-pass progressive script: the DC scan, the low
    // and high AC bands of each component, then their refinement, ten segments in all
    // (the three-pass default writes seven).
    EXPECT_EQ(scan_count(jpg), 10u);
    const auto three = dir / "p3.jpg";
    (void)save_as(three, {progressive, "key:Enter"});
    EXPECT_EQ(scan_count(three), 7u);
}

TEST_F(SaveOptionsSnapshot, TiffWithLzwIsWhatTiffinfoReads) {
    ORVANE_REQUIRE_PEER(test::tool_present("tiffinfo", "libtiff-tools"));
    const auto tif = dir / "o.tif";
    const test::DialogRun open = save_as(tif, {});
    EXPECT_EQ(open.key("dialog"), "\"tiff_options\"");
    const test::Frame f = test::probe_frame(open.picture);
    ASSERT_TRUE(f.found());
    ASSERT_EQ(f.pills.size(), 2u);
    // The radio buttons stand one per line beside "Image Compression:", the first level
    // with OK, their labels ending left of the button column: LZW is the second.
    const test::DialogRun r =
        save_as(tif, {"click:" + test::at(f.pills[0][0] - 34.0, f.pills[0][2] + 32.0), "key:Enter"});
    EXPECT_EQ(r.key("dialog"), "null");
    const test::ToolRun info = test::run_tool({"tiffinfo", tif.string()});
    EXPECT_NE(info.out.find("LZW"), std::string::npos) << info.out;
}

TEST_F(SaveOptionsSnapshot, CancelWritesNothing) {
    for (const char* name : {"o.jpg", "o.tif"}) {
        const test::DialogRun r = save_as(dir / name, {"key:Escape"});
        EXPECT_EQ(r.key("dialog"), "null") << name;
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    }
}

}  // namespace
}  // namespace orvane
