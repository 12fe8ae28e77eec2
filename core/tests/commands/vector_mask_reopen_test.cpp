// A saved package's vector masks come back with their coverage: start_core installs the
// rebuild the native reader calls for opened documents.
#include <gtest/gtest.h>

#include "commands/core_startup.h"
#include "io/native/native_package.h"
#include "selection/path_commands.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

// The tiles rasterised before saving serve as the reference, so the test asks for identical
// coverage after reopening, not merely a similar shape.
TEST(VectorMaskReopen, TheSavedPackageReopensWithTheSameCoverage) {
    start_core(CoreServices{});
    // Checked before anything is opened, since a missing rebuild hook would otherwise only show up
    // later as a missing or empty mask.
    ASSERT_TRUE(core_services().rebuild_vector_mask);
    Document doc;
    doc.width = 40;
    doc.height = 30;
    Layer layer = doc.new_raster_layer("Layer 1");
    layer.tiles()->write_pixel(1, 1, Rgba{1.f, 0.f, 0.f, 1.f});
    SubPath sp;
    sp.closed = true;
    // All three points of each anchor coincide, so the edges are straight and the path is a plain
    // rectangle.
    for (const Point2f& p : {Point2f{10.5f, 10.5f}, Point2f{30.5f, 10.5f}, Point2f{30.5f, 20.5f}, Point2f{10.5f, 20.5f}})
        sp.anchors.push_back(Anchor{p, p, p});
    layer.vector_mask = make_vector_mask(VecPath{"", {sp}}, false, Rect{0, 0, 40, 30});
    // Copied now because the layer is moved into the document on the next line.
    const MaskTiles expected = layer.vector_mask->coverage;
    doc.layers.push_back(std::move(layer));
    test::TempDir dir;
    ASSERT_TRUE(save_native_document(doc, dir.file("masked.orvane")).ok());
    Result<Document> opened = open_native_document(dir.file("masked.orvane"));
    ASSERT_TRUE(opened.ok());
    ASSERT_TRUE(opened->layers.at(0).vector_mask);
    const MaskTiles& cov = opened->layers[0].vector_mask->coverage;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(cov.read_value(x, y), expected.read_value(x, y)) << x << ", " << y;
    // Pixel (10, 10) spans 10 to 11 each way and the rectangle starts at 10.5, so it is covered
    // 0.5 · 0.5 = 0.25. This also rules out two equally empty masks passing the loop above.
    EXPECT_NEAR(cov.read_value(10, 10), 0.25f, 1e-6f);
}

}  // namespace
}  // namespace orvane
