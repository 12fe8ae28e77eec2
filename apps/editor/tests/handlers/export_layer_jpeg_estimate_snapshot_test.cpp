// Export As of one layer to a JPEG path, in windowless runs: the JPEG Options dialog
// estimates the file of the layer rendered alone, the picture the export writes, not
// that of the whole document under it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/native/native_package.h"
#include "model/document.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using test::key_text;

// A 64 × 48 document: a busy background under "Sky", opaque over the left half only;
// without the background when `background` is false.
Document sky_document(bool background) {
    Document doc;
    doc.name = "Scene";
    doc.width = 64;
    doc.height = 48;
    if (background) {
        Layer busy = doc.new_raster_layer("Background");
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u);
                busy.tiles()->write_pixel(x, y, Rgba{float(h % 256) / 255.f, float((h >> 8) % 256) / 255.f,
                                                     float((h >> 16) % 256) / 255.f, 1.f});
            }
        doc.layers.push_back(std::move(busy));
    }
    Layer sky = doc.new_raster_layer("Sky");
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 32; ++x) sky.tiles()->write_pixel(x, y, Rgba{0.2f, 0.4f, 0.9f, 1.f});
    doc.layers.push_back(std::move(sky));
    return doc;
}

// The JPEG Options dialog's values after `command` on the package of `doc`.
test::SnapshotShot options_after(const std::filesystem::path& dir, const char* name, const Document& doc,
                                 const char* command) {
    const auto package = dir / (std::string(name) + ".orvane");
    EXPECT_TRUE(save_native_document(doc, package).ok());
    test::SnapshotShot shot = test::snapshot_saving_to(dir, (dir / "out.jpg").string(),
                                                       {package.string(), "--lang", "en", "--then-action", command});
    EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(key_text(shot.state, "dialog"), "\"jpeg_options\"") << shot.run.out;
    return shot;
}

std::string file_size(const test::SnapshotShot& shot) {
    const JsonValue* values = test::state_key(shot.state, "dialog_values");
    const JsonValue* size = values && values->kind() == JsonValue::Kind::Object ? values->find("file_size") : nullptr;
    return size && size->kind() == JsonValue::Kind::String ? size->as_string() : "<none>";
}

TEST(ExportLayerJpegEstimate, TheEstimateIsOfTheLayerAlone) {
    const auto dir = test::scratch_folder("export-layer-jpeg");
    const test::SnapshotShot layer = options_after(dir, "scene", sky_document(true), "layer.export_as");
    ASSERT_EQ(key_text(layer.state, "active"), "\"Sky\"") << layer.run.out;
    const test::SnapshotShot alone = options_after(dir, "sky", sky_document(false), "file.export.as");
    const test::SnapshotShot whole = options_after(dir, "scene", sky_document(true), "file.export.as");
    EXPECT_EQ(file_size(layer), file_size(alone));
    EXPECT_NE(file_size(layer), file_size(whole)) << "the busy background weighs more";
    EXPECT_FALSE(std::filesystem::exists(dir / "out.jpg")) << "nothing is written before OK";
}

}  // namespace
}  // namespace orvane
