// Opening Photoshop files in the editor through windowless snapshot runs: the import
// warnings shown as one alert, the guides and the resolution a file brings, the export
// of what was opened beside psd-tools' composite, and the section reader's fallback.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <fstream>
#include <map>

#include "base/memory_limits.h"
#include "io/core_file_services.h"
#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "psd_test_files.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using namespace orvane::test;

// The stream is a temporary, so it is flushed and closed at the end of its own statement, before
// the path is handed to a program that opens the file.
fs::path write_psd(const fs::path& dir, const std::string& name, const TestPsd& f) {
    const Bytes bytes = psd_bytes(f);
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p;
}

// Builds an opaque square layer of one colour. Only bottom and right are set, so layers made here
// share the record's default top left corner and overlap there. Channel -1 is the transparency, 0
// to 2 are red, green and blue; rgb must hold at least three values.
TestRecord layer(std::string name, int32_t size, std::vector<uint8_t> rgb) {
    TestRecord r;
    r.name = std::move(name);
    r.bottom = size;
    r.right = size;
    const size_t n = size_t(size) * size;
    r.channels = {{-1, raw_channel(Bytes(n, 255))}, {0, raw_channel(Bytes(n, rgb[0]))},
                  {1, raw_channel(Bytes(n, rgb[1]))}, {2, raw_channel(Bytes(n, rgb[2]))}};
    return r;
}

TEST(PsdOpenSnapshot, CmykWarningsArriveInOrder) {
    const fs::path dir = scratch_folder("psd-open-cmyk");
    TestPsd f;
    f.mode = 4;
    f.channels = 4;
    // Photoshop stores CMYK inverted, 255 meaning no ink. Here only magenta, at 0, is fully inked,
    // so the plain mix gives red 255, green 0, blue 255, the pixel expected four times below.
    f.merged = raw_merged(4, 2, 2, {255, 0, 255, 255});
    const fs::path file = write_psd(dir, "inks.psd", f);
    const SnapshotShot shot = snapshot_run({"--lang", "en", file.string(), "--export", (dir / "out.png").string()});
    // Both warnings must share one alert, one line each, the conversion before the missing
    // profile; two separate alerts would fail the comparison.
    EXPECT_EQ(strings_at(shot.state, "alerts"),
              std::vector<std::string>{"a CMYK document, converted to RGB\nno usable colour profile: the inks are mixed plainly"});
    Result<DecodedImage> out = decode_image_file(dir / "out.png");
    ASSERT_TRUE(out) << shot.run.err;
    EXPECT_EQ(decoded_image_to_rgba8(*out).rgba, (std::vector<uint8_t>{255, 0, 255, 255, 255, 0, 255, 255,
                                                                             255, 0, 255, 255, 255, 0, 255, 255}));
}

TEST(PsdOpenSnapshot, TreeWarningsGuidesAndResolution) {
    const fs::path dir = scratch_folder("psd-open-tree");
    TestPsd f;
    std::vector<TestRecord> records;
    TestRecord divider;
    divider.name = "</Layer group>";
    // Records run from the bottom layer up, so a group starts with its hidden divider (type 3) and
    // ends with the folder record that carries its name. Odd and Ranges therefore lie inside
    // Styled.
    divider.blocks = section_block(3);
    records.push_back(divider);
    records.push_back(layer("Odd", 2, {10, 20, 30}));
    // Blend keys are case sensitive: the known one is "norm", so the capital makes this key
    // unknown.
    records.back().blend_key = "Norm";
    records.back().blocks = tagged_block("clrL", Bytes{0, 1});
    records.push_back(layer("Ranges", 2, {40, 50, 60}));
    // Each eight bytes are a source range and a destination range: first the composite grey, then
    // one pair per channel. Grey is left at its full range, while red and green both start at 9,
    // so two channels are restricted and the warning has to say that only Red was kept.
    records.back().ranges = {0, 0, 255, 255, 0, 0, 255, 255, 9, 9, 255, 255, 0, 0, 255, 255, 9, 9, 255, 255, 0, 0, 255, 255};
    TestRecord folder;
    folder.name = "Styled";
    folder.blocks = section_block(1);
    // Added to the section block rather than assigned, since the record needs both: the one makes
    // it a folder, the other gives it effects to drop.
    put_bytes(folder.blocks, tagged_block("lfx2", Bytes(4, 0)));
    records.push_back(folder);
    records.push_back(divider);  // never closed
    // No folder record follows, so the second divider's group is still open when the records end,
    // and this layer falls to the root.
    records.push_back(layer("Loose", 2, {70, 80, 90}));
    f.layers = records;
    Bytes res;
    // The resolution is a 16.16 fixed-point number, so 300 goes into the upper half. The twelve
    // zero bytes fill up the 16-byte resource, whose vertical resolution stays 0; the check at the
    // end reads only the horizontal one.
    put_u32(res, 300u << 16);
    put_bytes(res, Bytes(12, 0));
    f.resources = resource_block(1005, res);
    // Twelve header bytes come before the guide count. A guide is then a position in 1/32 pixel,
    // 48 / 32 = 1.5, and a direction byte, 0 for vertical.
    Bytes guides(12, 0);
    put_u32(guides, 1);
    put_u32(guides, 48);  // 1.5 px
    put_u8(guides, 0);
    put_bytes(f.resources, resource_block(1032, guides));
    const fs::path file = write_psd(dir, "tree.psd", f);
    const fs::path png = dir / "out.png";
    const SnapshotShot shot = snapshot_run({"--lang", "en", file.string(), "--export", png.string()});
    EXPECT_EQ(strings_at(shot.state, "alerts"),
              std::vector<std::string>{"layer 'Odd' has an unknown blend mode\n"
                                       "the adjustment 'clrL' of layer 'Odd' is not supported; it has no effect\n"
                                       "layer 'Ranges' blends on several channels; only Red was kept\n"
                                       "the effects of group 'Styled' were dropped\n"
                                       "unterminated group; its layers were placed at the root"});
    const JsonValue* lines = shot.state.find("guide_lines");
    ASSERT_NE(lines, nullptr) << shot.run.out;
    EXPECT_EQ(lines->as_array().size(), 1u);
    // Must stay behind the null check: if the key were absent, find would return npos and substr
    // would throw.
    const std::string listed = shot.run.out.substr(shot.run.out.find("\"guide_lines\""), 40);
    EXPECT_NE(listed.find("1.5"), std::string::npos) << listed;
    // Placed after the alert and guide checks, so those run even where identify is not installed.
    ORVANE_REQUIRE_PEER(tool_present("identify", "imagemagick"));
    const ToolRun density = run_tool({"identify", "-units", "PixelsPerInch", "-format", "%x", png.string()});
    // PNG keeps whole pixels per metre: 300 per inch becomes 11811, which reads back as 299.9994,
    // hence the rounding.
    EXPECT_EQ(std::lround(std::atof(density.out.c_str())), 300) << density.out;
}

TEST(PsdOpenSnapshot, AnUnknownBlendModeIsWarnedOfInVietnamese) {
    const fs::path dir = scratch_folder("psd-open-blend-vi");
    TestPsd f;
    std::vector<TestRecord> records = {layer("Odd", 2, {10, 20, 30})};
    records.back().blend_key = "Norm";
    f.layers = records;
    const fs::path file = write_psd(dir, "odd.psd", f);
    const SnapshotShot shot = snapshot_run({"--lang", "vi", file.string()});
    EXPECT_EQ(strings_at(shot.state, "alerts"),
              std::vector<std::string>{"lớp 'Odd' có chế độ hòa trộn không xác định"});
}

TEST(PsdOpenSnapshot, ExportEqualsPsdToolsComposite) {
    const char* python = "/usr/bin/python3";
    ORVANE_REQUIRE_PEER(tool_answers({python, "-c", "import psd_tools"}, "python3-psd-tools"));
    const fs::path dir = scratch_folder("psd-open-composite");
    TestPsd f;
    f.width = 6;
    f.height = 6;
    // The squares of 6, 4 and 3 pixels give areas with one, two and three layers in a single
    // picture. In red, Screen turns 200 into 204.3, and opacity 150 of 255 brings that to about
    // 202.5; Multiply by 128 / 255 then leaves about 101.7.
    std::vector<TestRecord> records{layer("Back", 6, {200, 100, 50}), layer("Screen", 4, {20, 90, 200})};
    records[1].blend_key = "scrn";
    records[1].opacity = 150;
    records.push_back(layer("Multiply", 3, {128, 255, 64}));
    // The trailing space belongs to the key, as blend keys are four bytes long.
    records.back().blend_key = "mul ";
    f.layers = records;
    f.merged = raw_merged(3, 6, 6, {0, 0, 0});  // psd-tools needs one, and composes the layers
    const fs::path file = write_psd(dir, "blend.psd", f);
    const fs::path ours = dir / "ours.png";
    const fs::path theirs = dir / "theirs.png";
    const SnapshotShot shot = snapshot_run({"--lang", "en", file.string(), "--export", ours.string()});
    // With force=True psd-tools composes the layers instead of returning the stored merged image,
    // which is black here and would not match.
    const ToolRun composed = run_tool({python, "-c",
                                       "import sys\nfrom psd_tools import PSDImage\n"
                                       "PSDImage.open(sys.argv[1]).composite(force=True).convert('RGB').save(sys.argv[2])",
                                       file.string(), theirs.string()});
    ASSERT_EQ(composed.exit_code, 0) << composed.err;
    Result<DecodedImage> a = decode_image_file(ours);
    Result<DecodedImage> b = decode_image_file(theirs);
    ASSERT_TRUE(a && b) << shot.run.err;
    const std::vector<uint8_t> pa = decoded_image_to_rgba8(*a).rgba;
    const std::vector<uint8_t> pb = decoded_image_to_rgba8(*b).rgba;
    ASSERT_EQ(pa.size(), pb.size());
    int worst = 0;
    for (size_t i = 0; i < pa.size(); ++i) worst = std::max(worst, std::abs(int(pa[i]) - int(pb[i])));
    // One level is allowed because the two programs may round fractional blend results
    // differently.
    EXPECT_LE(worst, 1);
}

TEST(PsdOpenSnapshot, HugeClaimsFailWithinLittleMemory) {
    const fs::path dir = scratch_folder("psd-open-huge");
    // 2 MB of a merged image that claims 300000 × 300000 pixels.
    TestPsd merged;
    // A plain PSD ends at 30000 pixels a side, so both files have to be PSB for their sizes to be
    // valid.
    merged.psb = true;
    merged.width = 300000;
    merged.height = 300000;
    merged.merged = Bytes(2u << 20, 0);
    const fs::path flat = write_psd(dir, "claims.psd", merged);
    // Sixteen layers of 2^30 pixels each, their channels empty.
    TestPsd layered;
    layered.psb = true;
    layered.width = 32768;
    layered.height = 32768;
    std::vector<TestRecord> records(16);
    for (TestRecord& r : records) {
        r.bottom = 32768;
        r.right = 32768;
        // Two zero bytes are the code for raw compression with no pixel data after it.
        r.channels = {{0, Bytes{0, 0}}};
    }
    layered.layers = records;
    const fs::path layers = write_psd(dir, "layers.psd", layered);
    // prlimit counts bytes: 4000000 KiB are 4096000000. Half of that, 2048000000, is the most that
    // may_use can be.
    const uint64_t address_space = uint64_t(4000000) * 1024;
    const std::string limit = "prlimit --as=" + std::to_string(address_space);
    // The section reader's refusal: each canvas and its tiles, five times its bytes.
    const uint64_t may_use = std::min(usable_memory_bytes(), address_space) / 2;
    // Twenty is five times the four bytes of a pixel. The claims come to 1.8 × 10^12 and about 2.1
    // × 10^10 bytes, both far above may_use. The cast comes first because 300000 × 300000
    // overflows a 32-bit int.
    const std::map<fs::path, uint64_t> needs = {{flat, uint64_t(300000) * 300000 * 20},
                                                {layers, uint64_t(32768) * 32768 * 20}};
    for (const fs::path& file : {flat, layers}) {
        const ProgramRun run = run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"},
                                           {"--lang", "en", file.string(), "--snapshot", (dir / "s.png").string()}, limit);
        // A refused file is an alert and not a failed run, so the program must still end with 0
        // and print its state.
        EXPECT_EQ(run.exit_code, 0) << run.err;
        Result<JsonValue> state = parse_json<JsonValue>(run.out);
        ASSERT_TRUE(state) << run.out;
        EXPECT_EQ(strings_at(*state, "alerts"),
                  std::vector<std::string>{file.string() + "\nThe file could not be read: PSD: " +
                                           document_memory_refusal(needs.at(file), may_use)});
    }
}

TEST(PsdOpenSnapshot, SectionReaderFallbackNamesTheFirstReadersReason) {
    const fs::path dir = scratch_folder("psd-open-fallback");
    TestPsd f;
    // Mode 7 is multichannel, which is absent from the supported modes listed in the expected
    // reason.
    f.mode = 7;
    f.channels = 1;
    f.layers = std::vector<TestRecord>{layer("Only", 2, {1, 2, 3})};
    const fs::path file = write_psd(dir, "multi.psd", f);
    const SnapshotShot shot = snapshot_run({"--lang", "en", file.string()});
    // The alert speaks of lost layer masks, not of an unreadable file, and carries the refusal in
    // brackets.
    EXPECT_EQ(strings_at(shot.state, "alerts"),
              std::vector<std::string>{"layer masks were not imported (invalid file format: PSD: only RGB, grey, CMYK, "
                                       "Lab, Indexed and Bitmap documents are supported)"});
}

}  // namespace
}  // namespace orvane
