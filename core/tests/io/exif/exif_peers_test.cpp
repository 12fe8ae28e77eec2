// The EXIF rebuild against exiftool: a source block written by exiftool (orientation,
// resolution, thumbnail, GPS, maker note, interoperability IFD; both byte orders) is read,
// rebuilt for export, spliced into one of our JPEGs and read back by exiftool.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "io/exif/exif_lens.h"
#include "io/exif/exif_segment.h"
#include "io/exif/exif_writer.h"
#include "io/jpeg/jpeg_encode.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using test::read_text;
using test::run_tool;
using test::succeeded;
using test::TempDir;
using test::tool_answers;
using test::ToolRun;
using test::write_bytes;

// "[Group] Tag : value" lines of `exiftool -a -G1 -s -n`, keyed "Group:Tag".
std::multimap<std::string, std::string> exiftool_tags(const std::string& text) {
    // A multimap, because -a makes exiftool list repeated tags too, and several warnings share one
    // key.
    std::multimap<std::string, std::string> tags;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and other output without a leading group are passed over.
        if (line.size() < 3 || line[0] != '[') continue;
        const size_t close = line.find(']');
        // The first " : " ends the tag name. Colons inside a value, as in "2024:01:02 03:04:05",
        // therefore stay in the value.
        const size_t colon = line.find(" : ");
        if (close == std::string::npos || colon == std::string::npos) continue;
        const std::string group = line.substr(1, close - 1);
        std::string tag = line.substr(close + 1, colon - close - 1);
        // exiftool pads the tag name with spaces to line up its columns. With the padding gone,
        // "[IFD0]  Orientation  : 6" becomes the key "IFD0:Orientation" with the value "6".
        tag.erase(0, tag.find_first_not_of(' '));
        tag.erase(tag.find_last_not_of(' ') + 1);
        tags.emplace(group + ":" + tag, line.substr(colon + 3));
    }
    return tags;
}

std::string value(const std::multimap<std::string, std::string>& tags, const std::string& key) {
    auto it = tags.find(key);
    // The marker stands in for a missing tag, so presence and absence can both be tested by
    // comparing strings, and a failure message shows which it was.
    return it == tags.end() ? "<absent>" : it->second;
}

bool has_group(const std::multimap<std::string, std::string>& tags, const std::string& group) {
    for (const auto& [key, v] : tags)
        if (key.rfind(group + ":", 0) == 0) return true;
    return false;
}

// The parameter is the byte order, "II" or "MM". It is passed to exiftool as is and is also the
// text expected back.
class ExifPeers : public ::testing::TestWithParam<const char*> {};

TEST_P(ExifPeers, RebuiltBlockReadsBackInExiftool) {
    const std::string order = GetParam();
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    ORVANE_REQUIRE_PEER(tool_answers({"exiftool", "-ver"}, "libimage-exiftool-perl"));
    ORVANE_REQUIRE_PEER(tool_answers({"convert", "-version"}, "imagemagick"));

    const std::string src = dir.file("src.jpg"), thumb = dir.file("thumb.jpg"), note = dir.file("note.bin");
    // The source is 8x8 while the export below is 16x12, so dimensions copied over from the source
    // would show up as wrong.
    ASSERT_TRUE(succeeded(run_tool({"convert", "-size", "8x8", "xc:red", src}), "convert"));
    ASSERT_TRUE(succeeded(run_tool({"convert", "-size", "4x4", "xc:blue", thumb}), "convert"));
    // Bytes in no known maker's format, which exiftool lists as MakerNoteUnknownText. The test
    // looks for that tag before and after the rebuild.
    write_bytes(note, Bytes{'O', 'p', 'a', 'q', 'u', 'e', ' ', 'n', 'o', 't', 'e', ' ', '4', '2'});
    // The "#" sets the orientation by its raw number, and "<=" takes a tag's value from a file.
    // Orientation 6 means a rotated picture, so the reset to 1 in the export is a visible change.
    ASSERT_TRUE(succeeded(
        run_tool({"exiftool", "-q", "-overwrite_original", "-ExifByteOrder=" + order, "-Orientation#=6",
                  "-XResolution=300", "-YResolution=300", "-ResolutionUnit=inches", "-Make=TestCam",
                  "-Model=Model X", "-Software=orvane test", "-Artist=A. Person", "-ExposureTime=1/125",
                  "-FNumber=2.8", "-FocalLength=35", "-ISO=200", "-DateTimeOriginal=2024:01:02 03:04:05",
                  "-LensModel=Test Lens 35mm", "-GPSLatitude=48.8566", "-GPSLatitudeRef=N",
                  "-GPSLongitude=2.3522", "-GPSLongitudeRef=E", "-GPSAltitude=35", "-ThumbnailImage<=" + thumb,
                  "-MakerNotes<=" + note, "-InteropIndex=R98", src}),
        "exiftool writing the source tags"));

    // The source as exiftool sees it: everything the rebuild must handle is there.
    const ToolRun src_list = run_tool({"exiftool", "-a", "-G1", "-s", "-n", src});
    ASSERT_TRUE(succeeded(src_list, "exiftool listing the source"));
    const auto before = exiftool_tags(src_list.out);
    // These are ASSERTs because the later checks that something was dropped would prove nothing if
    // the source had never held it.
    ASSERT_EQ(value(before, "IFD0:Orientation"), "6");
    ASSERT_EQ(value(before, "File:ExifByteOrder"), order);
    ASSERT_TRUE(has_group(before, "IFD1"));
    ASSERT_TRUE(has_group(before, "InteropIFD"));
    ASSERT_TRUE(has_group(before, "GPS"));
    ASSERT_NE(value(before, "ExifIFD:MakerNoteUnknownText"), "<absent>");

    // With -b exiftool prints the block as raw bytes, beginning at the TIFF header with no JPEG
    // segment prefix in front.
    const ToolRun block_run = run_tool({"exiftool", "-b", "-EXIF", src});
    ASSERT_TRUE(succeeded(block_run, "exiftool extracting the EXIF block"));
    const Bytes block(block_run.out.begin(), block_run.out.end());
    // Eight bytes is the size of a TIFF header. The check also makes it valid to take the first
    // two bytes on the next line.
    ASSERT_GE(block.size(), 8u);
    ASSERT_EQ(std::string(block.begin(), block.begin() + 2), order);

    // The lens fields are read from the source block, before the rebuild.
    auto lens = parse_exif_for_lens_profile(block);
    ASSERT_TRUE(lens.has_value());
    EXPECT_EQ(lens->make, "TestCam");
    EXPECT_EQ(lens->model, "Model X");
    EXPECT_EQ(lens->lens_model, "Test Lens 35mm");
    EXPECT_EQ(lens->focal_length, 35.0f);
    EXPECT_EQ(lens->f_number, 2.8f);

    const uint32_t width = 16, height = 12;
    auto rebuilt = rewrite_exif_for_export(block, width, height, true);
    ASSERT_TRUE(rebuilt.has_value());
    // Three bytes per pixel, all of the same grey. The picture content does not matter here beyond
    // being a valid JPEG to carry the block.
    const Bytes pixels(size_t(width) * height * 3, 200);
    auto jpeg = encode_jpeg(pixels, width, height, 10, 0, 0, std::nullopt, false, false);
    ASSERT_TRUE(jpeg.ok());
    const std::string out = dir.file("out.jpg");
    write_bytes(out, insert_exif_segment(*jpeg, *rebuilt));

    // exiftool's structure check: the only complaints allowed are the resolution and
    // YCbCr tags of IFD0, which the export drops on purpose (JFIF carries the density).
    const ToolRun validated = run_tool({"exiftool", "-a", "-G1", "-s", "-validate", "-warning", "-error", out});
    ASSERT_TRUE(succeeded(validated, "exiftool validating the export"));
    // Each complaint is a tag of its own in this listing. ExifTool:Validate is just the summary
    // line, so it is skipped, and any other value must begin with the one permitted message.
    for (const auto& [key, v] : exiftool_tags(validated.out)) {
        if (key == "ExifTool:Validate") continue;
        EXPECT_EQ(v.rfind("Missing required JPEG IFD0 tag", 0), 0u) << key << ": " << v;
    }

    const ToolRun out_list = run_tool({"exiftool", "-a", "-G1", "-s", "-n", out});
    ASSERT_TRUE(succeeded(out_list, "exiftool listing the export"));
    const auto after = exiftool_tags(out_list.out);
    // An ordinary listing, without -validate, must report no warning and no error at all.
    EXPECT_EQ(value(after, "ExifTool:Warning"), "<absent>") << out_list.out;
    EXPECT_EQ(value(after, "ExifTool:Error"), "<absent>") << out_list.out;
    EXPECT_EQ(value(after, "File:ExifByteOrder"), order);
    EXPECT_EQ(value(after, "File:ImageWidth"), "16");
    EXPECT_EQ(value(after, "File:ImageHeight"), "12");

    // Rebuilt fields.
    EXPECT_EQ(value(after, "IFD0:Orientation"), "1");
    EXPECT_EQ(value(after, "ExifIFD:ColorSpace"), "1");
    EXPECT_EQ(value(after, "ExifIFD:ExifImageWidth"), "16");
    EXPECT_EQ(value(after, "ExifIFD:ExifImageHeight"), "12");
    // Dropped: storage and resolution tags, thumbnail IFD, maker note, interoperability IFD.
    for (const char* gone : {"IFD0:XResolution", "IFD0:YResolution", "IFD0:ResolutionUnit", "IFD0:YCbCrPositioning",
                             "ExifIFD:MakerNoteUnknownText"})
        EXPECT_EQ(value(after, gone), "<absent>") << gone;
    // The whole directories must be gone, not merely the thumbnail or the index tag inside them.
    EXPECT_FALSE(has_group(after, "IFD1"));
    EXPECT_FALSE(has_group(after, "InteropIFD"));

    // Everything else of IFD0, the Exif IFD and the GPS IFD is carried over unchanged.
    const std::set<std::string> changed = {"IFD0:Orientation", "IFD0:XResolution", "IFD0:YResolution",
                                           "IFD0:ResolutionUnit", "IFD0:YCbCrPositioning", "ExifIFD:ColorSpace",
                                           "ExifIFD:MakerNoteUnknownText", "ExifIFD:ExifImageWidth",
                                           "ExifIFD:ExifImageHeight"};
    // Counts the tags compared, so that the loop cannot pass by having filtered everything out.
    size_t carried = 0;
    for (const auto& [key, v] : before) {
        if (key.rfind("IFD0:", 0) != 0 && key.rfind("ExifIFD:", 0) != 0 && key.rfind("GPS:", 0) != 0) continue;
        // Tags that the rebuild rewrites or drops have their own checks above.
        if (changed.count(key)) continue;
        EXPECT_EQ(value(after, key), v) << key;
        ++carried;
    }
    EXPECT_GE(carried, 15u);
    // Named one by one because the loop above compares just what the source listing holds. A tag
    // that exiftool had failed to write into the source would go unnoticed there but fails here.
    for (const char* kept : {"IFD0:Make", "IFD0:Software", "IFD0:Artist", "ExifIFD:ExposureTime", "ExifIFD:ISO",
                             "ExifIFD:DateTimeOriginal", "ExifIFD:LensModel", "GPS:GPSLatitude", "GPS:GPSLongitudeRef",
                             "GPS:GPSAltitude"})
        EXPECT_NE(value(after, kept), "<absent>") << kept;
    // And nothing new appears in those directories.
    for (const auto& [key, v] : after) {
        // The same three directories as before, now walked from the export back to the source.
        // Presence is enough, since the values have already been compared.
        if (key.rfind("IFD0:", 0) != 0 && key.rfind("ExifIFD:", 0) != 0 && key.rfind("GPS:", 0) != 0) continue;
        if (changed.count(key)) continue;
        EXPECT_NE(value(before, key), "<absent>") << key;
    }

    // The export still decodes in ImageMagick.
    const ToolRun decoded = run_tool({"convert", out, "-format", "%w %h", "info:"});
    // A second, independent reader confirms that splicing in the segment left the JPEG stream
    // intact.
    ASSERT_TRUE(succeeded(decoded, "convert reading the export"));
    EXPECT_EQ(decoded.out, "16 12");
}

// Each test name ends in its byte order, so a failure shows at once which of the two broke.
INSTANTIATE_TEST_SUITE_P(ByteOrders, ExifPeers, ::testing::Values("II", "MM"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace orvane
