// The export a snapshot run begins while its picture is saved: the file it writes, and the
// errors it reports, must be those of exporting at the end, and nothing may be written
// before finish().
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "commands/core_startup.h"
#include "scripted/snapshot_export.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// A file that cannot be opened reads as empty, so two missing files would compare equal; the test
// using this also checks that the file exists.
std::vector<char> file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Colours vary with x and y, and pixels whose x + y is a multiple of 9 are half transparent, such
// as 4,5. The exports thus have gradients and alpha to handle, not one flat colour.
Document picture(uint32_t w, uint32_t h) {
    start_core(CoreServices{});  // the format table the exports write through
    Document doc;
    doc.name = "picture";
    doc.width = w;
    doc.height = h;
    doc.bit_depth = 8;
    Layer layer = doc.new_raster_layer("Background");
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            layer.tiles()->write_pixel(int32_t(x), int32_t(y),
                                       Rgba{float(x % 50) / 49.f, float(y % 30) / 29.f, 0.4f, (x + y) % 9 ? 1.f : 0.5f});
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    return doc;
}

TEST(SnapshotExport, WritesTheFileOfAnExportAtTheEndAndOnlyWhenFinished) {
    const auto dir = test::scratch_folder("snapshot-export");
    const Document doc = picture(300, 70);
    for (const char* name : {"out.jpg", "out.png", "out.tif", "out.orvane"}) {
        SCOPED_TRACE(name);
        const auto early = dir / (std::string("early-") + name), late = dir / (std::string("late-") + name);
        SnapshotExport begun(doc, early);
        // Constructing the export must leave no file behind, even if work has already begun; the
        // file appears only through finish().
        EXPECT_FALSE(std::filesystem::exists(early));
        EXPECT_EQ(begun.finish(), "");
        EXPECT_EQ(export_document_for_snapshot(doc, late), "");
        // For the .orvane file only success and existence are checked, not equal bytes.
        if (std::string(name) != "out.orvane") {
            EXPECT_EQ(file_bytes(early), file_bytes(late));
        }
        EXPECT_TRUE(std::filesystem::exists(early));
    }
}

TEST(SnapshotExport, AnExportNeverFinishedWritesNothing) {
    const auto dir = test::scratch_folder("snapshot-export-dropped");
    // The export is destroyed at the end of the inner block, so the checks below also cover
    // anything its destructor might write.
    const Document doc = picture(64, 64);
    { SnapshotExport dropped(doc, dir / "out.jpg"); }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.jpg"));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(SnapshotExport, FailuresReadAsThoseOfAnExportAtTheEnd) {
    const auto dir = test::scratch_folder("snapshot-export-fails");
    const Document doc = picture(40, 30);
    for (const std::filesystem::path& path :
         {dir / "missing" / "out.jpg", dir / "missing" / "out.png", dir / "out.unknown", dir / "missing" / "out.pdf"}) {
        SCOPED_TRACE(path.string());
        // The direct export supplies the expected message. It must not be empty, or two exports
        // that both succeeded would pass as matching failures.
        const std::string expected = export_document_for_snapshot(doc, path);
        ASSERT_NE(expected, "");
        SnapshotExport begun(doc, path);
        EXPECT_EQ(begun.finish(), expected);
    }
    // Neither route may create the missing folder or leave a partial file behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
}  // namespace orvane
