#include <gtest/gtest.h>

#include <filesystem>

#include "io/core_file_services.h"
#include "io/raster_export.h"
#include "model/document_open.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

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

TEST(CoreFileServices, DecodedLayoutsBecomeRgba8) {
    DecodedImage grey;
    grey.width = 2;
    grey.height = 1;
    grey.layout = PixelLayout::GreyAlpha16;
    grey.u16 = {65535, 32768, 0, 65535};
    const ThumbnailImage a = decoded_image_to_rgba8(grey);
    EXPECT_EQ(a.rgba, (std::vector<uint8_t>{255, 255, 255, 128, 0, 0, 0, 255}));

    DecodedImage rgb;
    rgb.width = 1;
    rgb.height = 1;
    rgb.layout = PixelLayout::RgbF32;
    rgb.f32 = {1.5f, 0.5f, -1.f};
    EXPECT_EQ(decoded_image_to_rgba8(rgb).rgba, (std::vector<uint8_t>{255, 128, 0, 255}));
}

}  // namespace
}  // namespace orvane
