/*
 * Checks how quick export names its files and scales JPEG quality, on fixed cases passed straight
 * to the rules.
 */
#include "settings/quick_export_rules.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Just the last extension is replaced, a leading dot is not taken for one, characters such as : *
// ? are dropped, and format 7 falls back to the last, GIF.
TEST(QuickExportRules, NamesTakeTheStemAndTheFormatsExtension) {
    struct Case {
        const char* document;
        uint64_t format;
        const char* file;
    };
    const Case cases[] = {
        {"photo.final.psd", 0, "photo.final.png"}, {"Untitled-1", 1, "Untitled-1.jpg"},
        {"a:b*c?.orvane", 2, "abc.gif"},           {"x<y>|\"z\\/.png", 7, "xyz.gif"},
        {".hidden", 0, ".hidden.png"},             {"Ảnh.tif", 1, "Ảnh.jpg"},
    };
    for (const Case& c : cases) EXPECT_EQ(quick_export_file_name(c.document, c.format), c.file) << c.document;
    EXPECT_EQ(quick_export_assets_folder("photo.psd"), "photo-assets");
}

TEST(QuickExportRules, JpegQualityOnTheEncodersScale) {
    EXPECT_EQ(quick_export_jpeg_quality(90), 11);
    EXPECT_EQ(quick_export_jpeg_quality(0), 0);
    EXPECT_EQ(quick_export_jpeg_quality(100), 12);
    EXPECT_EQ(quick_export_jpeg_quality(1), 0);
    EXPECT_EQ(quick_export_jpeg_quality(5), 1);
    // Quality is value × 12 / 100, rounded: 90 gives 10.8, so 11. Nothing caps it here: 255 gives
    // 30.6, so 31.
    EXPECT_EQ(quick_export_jpeg_quality(255), 31);
}

}  // namespace
}  // namespace orvane
