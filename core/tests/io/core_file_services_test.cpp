/*
 * Saves a small document through export_document_default and reads it back with
 * open_document_by_extension or load_file_thumbnail, checking sizes or errors rather than pixels.
 * Both tests that touch files call install_core_file_services before anything else and work in a
 * temporary folder of their own. The last test needs neither: it hands decoded_image_to_rgba8
 * images built in memory and compares the exact bytes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include "composite/thumbnails.h"
#include "io/core_file_services.h"
#include "io/raster_export.h"
#include "model/document_open.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The sides differ, so a swap of width and height would show. Red ramps with x / 5, reaching
// exactly 1 in the last column (x = 5), and the pixels are written before the layer is moved into
// the document.
Document small_document() {
    Document doc;
    doc.name = "small";
    doc.width = 6;
    doc.height = 4;
    Layer bg = doc.new_raster_layer("Background");
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x) bg.tiles()->write_pixel(x, y, Rgba{float(x) / 5.f, 0.5f, 1.f, 1.f});
    doc.layers.push_back(std::move(bg));
    return doc;
}

TEST(CoreFileServices, DocumentsSaveAndOpenThroughTheInstalledReadersAndWriters) {
    install_core_file_services();
    const test::TempDir dir("orvane-services");
    ASSERT_TRUE(dir.ok());
    const fs::path& folder = dir.path();
    const Document doc = small_document();

    ASSERT_TRUE(export_document_default(doc, folder / "a.orvane").ok());
    Result<Document> native = open_document_by_extension(folder / "a.orvane");
    ASSERT_TRUE(native.ok()) << native.error().fmt();
    EXPECT_EQ(native->width, 6u);
    EXPECT_EQ(native->layers.size(), 1u);

    ASSERT_TRUE(export_document_default(doc, folder / "a.png").ok());
    Result<Document> png = open_document_by_extension(folder / "a.png");
    ASSERT_TRUE(png.ok()) << png.error().fmt();
    EXPECT_EQ(png->height, 4u);

    Result<ThumbnailImage> thumb = load_file_thumbnail(folder / "a.png", 64);
    ASSERT_TRUE(thumb.ok()) << thumb.error().fmt();
    EXPECT_GT(thumb->width, 0u);
    Result<ThumbnailImage> stored = load_file_thumbnail(folder / "a.orvane", 64);
    ASSERT_TRUE(stored.ok()) << stored.error().fmt();
}

TEST(CoreFileServices, FlatFilesOpenByContentAndPhotoshopFilesGoThroughTheirCodec) {
    install_core_file_services();
    const test::TempDir dir("orvane-services");
    ASSERT_TRUE(dir.ok());
    const Document doc = small_document();
    // A PNG under a JPEG name still opens, as does a TIFF without extension.
    ASSERT_TRUE(export_document_default(doc, dir.file("png.png")).ok());
    // Renaming after the save keeps the export under its true extension, so only the reader meets
    // the misleading name.
    fs::rename(dir.file("png.png"), dir.file("named.jpg"));
    ASSERT_TRUE(export_document_default(doc, dir.file("t.tif")).ok());
    fs::rename(dir.file("t.tif"), dir.file("tiff"));
    for (const char* name : {"named.jpg", "tiff"}) {
        Result<Document> opened = open_document_by_extension(dir.file(name));
        ASSERT_TRUE(opened.ok()) << name << ": " << opened.error().fmt();
        EXPECT_EQ(opened->width, 6u) << name;
    }
    // PDF is written but not read: its file is not an image the readers recognise.
    ASSERT_TRUE(export_document_default(doc, dir.file("a.pdf")).ok());
    Result<Document> pdf = open_document_by_extension(dir.file("a.pdf"));
    ASSERT_FALSE(pdf.ok());
    EXPECT_EQ(pdf.error(), CoreError::image("the image format could not be determined"));
    for (const char* name : {"a.psd", "a.psb"}) {
        const Status written = export_document_default(doc, dir.file(name));
        ASSERT_TRUE(written.ok()) << name << ": " << written.error().fmt();
        // A Photoshop file starts with the four bytes 8BPS and a big-endian 16-bit version. Index
        // 5 is the low byte of that version, 1 for PSD and 2 for PSB.
        EXPECT_EQ(test::read_bytes(dir.file(name))[5], std::string_view(name) == "a.psb" ? 2 : 1) << name;
        EXPECT_TRUE(open_document_by_extension(dir.file(name)).ok()) << name;
        // The Photoshop row reads: a file that is none fails with the readers' text.
        std::ofstream(dir.file(name)) << "not a Photoshop file at all";
        // The temporary stream was destroyed at the end of its statement, so the replacement text
        // is already in the file when it is opened.
        Result<Document> opened = open_document_by_extension(dir.file(name));
        ASSERT_FALSE(opened.ok()) << name;
        EXPECT_EQ(opened.error(), CoreError::format("PSD: not a Photoshop file"));
    }
}

TEST(CoreFileServices, DecodedLayoutsBecomeRgba8) {
    DecodedImage grey;
    grey.width = 2;
    grey.height = 1;
    grey.layout = PixelLayout::GreyAlpha16;
    // Two pixels of grey then alpha. The grey is repeated over red, green and blue, and 32768 /
    // 65535 * 255 = 127.502 rounds to 128.
    grey.u16 = {65535, 32768, 0, 65535};
    const ThumbnailImage a = decoded_image_to_rgba8(grey);
    EXPECT_EQ(a.rgba, (std::vector<uint8_t>{255, 255, 255, 128, 0, 0, 0, 255}));

    DecodedImage rgb;
    rgb.width = 1;
    rgb.height = 1;
    rgb.layout = PixelLayout::RgbF32;
    // Floats are clamped before scaling, so 1.5 gives 255 and -1 gives 0, while 0.5 * 255 = 127.5
    // rounds up to 128. A layout without alpha comes out opaque.
    rgb.f32 = {1.5f, 0.5f, -1.f};
    EXPECT_EQ(decoded_image_to_rgba8(rgb).rgba, (std::vector<uint8_t>{255, 128, 0, 255}));
}

}  // namespace
}  // namespace orvane
