/*
 * Checks cropping a document to a four-cornered area that is straightened into an upright canvas.
 * The output size comes from the quad's side lengths; layers, masks and smart object quads are
 * taken to that size by one map, and the crop that follows shares a single undo step with the
 * resampling. Corners run clockwise from the top left, and the first becomes the new origin. One
 * test compares the pixels with ImageMagick through files in a temporary folder.
 */
#include "image/perspective_crop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "canvas_document_fixture.h"
#include "model/smart_object.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using testing::canvas_document;
using testing::tiles_of;
using testing::undo_names;

// A smooth opaque picture on the 8-bit grid: slow waves in red and green, a ramp in blue.
TileMap smooth_picture(int32_t w, int32_t h) {
    TileMap m;
    // Multiples of 1/255 pass through write_ppm unchanged, so the peer tool starts from the same
    // picture as the crop and the comparison carries no export rounding.
    auto q = [](float v) { return std::round(v * 255.f) / 255.f; };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            m.write_pixel(x, y,
                          Rgba{q(0.5f + 0.4f * std::sin(float(x) / 23.f)), q(0.5f + 0.4f * std::cos(float(y) / 17.f)),
                               q(float(x + y) / float(w + h)), 1.f});
    return m;
}

QuadPoints quad_of(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    return QuadPoints{MeshPoint{x0, y0}, MeshPoint{x1, y1}, MeshPoint{x2, y2}, MeshPoint{x3, y3}};
}

// In the first quad both slanted sides are hypot(10, 50) = 50.99 long, which rounds to a height of
// 51. The second has sides of 0.4, which round to 0 and are raised to 1.
TEST(PerspectiveCrop, OutputSizeIsTheMeanOfOppositeSidesAndAtLeastOnePixel) {
    const auto size = perspective_crop_size(quad_of(0, 0, 100, 0, 90, 50, 10, 50));
    EXPECT_EQ(size.width, 90u);                             // (100 + 80) / 2
    EXPECT_EQ(size.height, uint32_t(std::round(std::hypot(10.f, 50.f))));  // both sides 50.99
    const auto tiny = perspective_crop_size(quad_of(0, 0, 0.4f, 0, 0.4f, 0.4f, 0, 0.4f));
    EXPECT_EQ(tiny.width, 1u);
    EXPECT_EQ(tiny.height, 1u);
}

TEST(PerspectiveCrop, TheCanvasRectangleKeepsPixelsAndSizeAsOneStep) {
    EditSession s(canvas_document(40, 30, {smooth_picture(40, 30)}));
    // A copy and not a reference, because the crop and the undo both change the session's layer.
    const TileMap before = tiles_of(s, 0);
    ASSERT_TRUE(perspective_crop(s, quad_of(0, 0, 40, 0, 40, 30, 0, 30)).ok());
    EXPECT_EQ(s.document.width, 40u);
    EXPECT_EQ(s.document.height, 30u);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Perspective Crop"});
    // The outer two pixels on each side are left out, since resampling there may mix in the empty
    // area beyond the canvas.
    for (int32_t y = 2; y < 28; ++y)
        for (int32_t x = 2; x < 38; ++x) ASSERT_NEAR(tiles_of(s, 0).read_pixel(x, y).g, before.read_pixel(x, y).g, 1e-5f);
    ASSERT_TRUE(s.undo().ok());
    EXPECT_TRUE(testing::same_pixels(tiles_of(s, 0), before));
}

// An area smaller than a pixel is still a proper quadrilateral, so it is not refused with the
// collinear ones.
TEST(PerspectiveCrop, ATinyQuadGivesOnePixel) {
    EditSession s(canvas_document(40, 30, {smooth_picture(40, 30)}));
    ASSERT_TRUE(perspective_crop(s, quad_of(5, 5, 5.4f, 5, 5.4f, 5.4f, 5, 5.4f)).ok());
    EXPECT_EQ(s.document.width, 1u);
    EXPECT_EQ(s.document.height, 1u);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Perspective Crop"});
}

// In the second quad the steps from (10, 20) to (60, 50) and on to (110, 80) are both (50, 30), so
// three corners are in line although the fourth gives the shape an area. Checking the area alone
// would let it through. The refusal must come without a history entry.
TEST(PerspectiveCrop, CollinearCornersChangeNothing) {
    // All four on a line; three on a line (the fourth off it); two in one place.
    for (const QuadPoints& q : {quad_of(0, 0, 10, 10, 20, 20, 30, 30), quad_of(10, 20, 60, 50, 110, 80, 10, 80),
                                quad_of(5, 5, 30, 5, 30, 5, 5, 25)}) {
        EditSession s(canvas_document(40, 30, {smooth_picture(40, 30)}));
        const TileMap before = tiles_of(s, 0);
        const Status st = perspective_crop(s, q);
        ASSERT_FALSE(st.ok());
        EXPECT_EQ(st.error().text(), "the corners must form a quadrilateral");
        EXPECT_EQ(s.history.undo_count(), 0u);
        EXPECT_EQ(s.document.width, 40u);
        EXPECT_TRUE(testing::same_pixels(tiles_of(s, 0), before));
    }
}

TEST(PerspectiveCrop, AFailingCropTakesTheResamplingBack) {
    // The output is wider than a crop may be: the resampling is recorded, then the crop
    // refuses, and the document and its history must be as they were.
    TileMap strip;
    strip.write_pixel(3, 3, Rgba{1, 0, 0, 1});
    EditSession s(canvas_document(40000, 10, {strip}));
    // Both long sides measure 35000, so the quad is valid but its output exceeds the 30000 limit.
    const Status st = perspective_crop(s, quad_of(0, 0, 35000, 0, 35000, 10, 0, 10));
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().text(), "size must be 1..30000 px");
    EXPECT_EQ(s.history.undo_count(), 0u);
    // Rolling back with a plain undo would leave the resampling waiting to be redone, so the redo
    // count must be 0 too.
    EXPECT_EQ(s.history.redo_count(), 0u);
    EXPECT_EQ(s.document.width, 40000u);
    EXPECT_TRUE(testing::same_pixels(tiles_of(s, 0), strip));
}

TEST(PerspectiveCrop, MasksFollowTheirLayerAndSmartQuadsEndWherePixelsEnd) {
    const TileMap picture = smooth_picture(60, 40);
    Document doc = canvas_document(60, 40, {picture});
    Layer mask_layer = doc.new_raster_layer("mask");
    mask_layer.content = picture;
    // The mask, its layer and the smart layer all start with the same pixels, so they stay equal
    // after the crop only if the same map is applied to each.
    doc.layers[0].mask = LayerMask(std::move(mask_layer), 1.f);
    Layer smart_layer = doc.new_raster_layer("smart");
    smart_layer.content = picture;
    Document inner;
    inner.width = 60;
    inner.height = 40;
    auto smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(inner)));
    const QuadPoints quad = quad_of(6, 4, 55, 9, 50, 36, 10, 33);
    // With the smart quad placed exactly on the crop corners, it must end on the corners of the
    // output rectangle, whatever the perspective in between.
    for (size_t k = 0; k < 4; ++k) smart->quad[k] = Point2f{quad[k].x, quad[k].y};
    smart_layer.smart = std::move(smart);
    doc.layers.push_back(std::move(smart_layer));
    EditSession s(std::move(doc));

    ASSERT_TRUE(perspective_crop(s, quad).ok());
    const auto size = perspective_crop_size(quad);
    const TileMap& layer = tiles_of(s, 0);
    const TileMap& mask = *s.document.layers[0].mask->layer->tiles();
    EXPECT_TRUE(testing::same_pixels(layer, mask));
    EXPECT_TRUE(testing::same_pixels(layer, tiles_of(s, 1)));
    const Quad& q = s.document.layers[1].smart->quad;
    const float corners[4][2] = {
        {0, 0}, {float(size.width), 0}, {float(size.width), float(size.height)}, {0, float(size.height)}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(q[k].x, corners[k][0], 1e-3f) << k;
        EXPECT_NEAR(q[k].y, corners[k][1], 1e-3f) << k;
    }
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Perspective Crop"});
}

// Binary 8-bit RGB portable pixmaps, the plainest exchange with the peer.
void write_ppm(const std::filesystem::path& path, const TileMap& m, int32_t w, int32_t h) {
    // Binary mode keeps the platform from translating pixel bytes that happen to equal a newline.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const Rgba p = m.read_pixel(x, y);
            // Values must already lie within 0 to 1, because the conversion to unsigned char wraps
            // instead of clamping.
            const unsigned char rgb[3] = {(unsigned char)std::lround(p.r * 255.f), (unsigned char)std::lround(p.g * 255.f),
                                          (unsigned char)std::lround(p.b * 255.f)};
            out.write(reinterpret_cast<const char*>(rgb), 3);
        }
}

// Returns an empty vector if the header is not P6 with a maximum of 255 or if pixel bytes run
// short. Callers set w and h beforehand, since extraction leaves them untouched once the stream
// has failed.
std::vector<unsigned char> read_ppm(const std::filesystem::path& path, int32_t& w, int32_t& h) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> w >> h >> maxval;
    // Takes the single whitespace byte that ends the header, which >> leaves behind. Skipping all
    // whitespace instead would swallow leading pixel bytes with such values.
    in.get();
    std::vector<unsigned char> rgb(size_t(w) * size_t(h) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
    return magic == "P6" && maxval == 255 && in ? rgb : std::vector<unsigned char>{};
}

TEST(PerspectiveCrop, AKeystonedQuadMatchesAnIndependentDistortInside) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const int32_t w = 200, h = 150;
    const TileMap picture = smooth_picture(w, h);
    EditSession s(canvas_document(uint32_t(w), uint32_t(h), {picture}));
    const QuadPoints quad = quad_of(20, 10, 185, 28, 170, 140, 28, 122);
    // The top and bottom sides of about 166 and 143 give a width of 155; the left and right sides
    // of about 112 and 113 give a height of 113.
    const auto size = perspective_crop_size(quad);
    ASSERT_TRUE(perspective_crop(s, quad).ok());
    ASSERT_EQ(s.document.width, size.width);

    test::TempDir dir("perspective-crop");
    ASSERT_TRUE(dir.ok());
    write_ppm(dir.file("in.ppm"), picture, w, h);
    std::ostringstream points;
    const float W = float(size.width), H = float(size.height);
    // The targets are the outer edges 0 and W, not the last pixel's index W - 1; otherwise the
    // peer's picture would be scaled slightly differently.
    const float to[4][2] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
    for (size_t k = 0; k < 4; ++k) points << quad[k].x << "," << quad[k].y << " " << to[k][0] << "," << to[k][1] << " ";
    // Fixes the peer's output to the same size and origin as the crop, so both can be compared
    // pixel by pixel.
    const std::string viewport = std::to_string(size.width) + "x" + std::to_string(size.height) + "+0+0";
    const test::ToolRun run = test::run_tool({"convert", dir.file("in.ppm").string(), "-virtual-pixel", "black",
                                              "-define", "distort:viewport=" + viewport, "-distort", "Perspective",
                                              points.str(), "+repage", "-depth", "8", dir.file("out.ppm").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    int32_t pw = 0, ph = 0;
    const std::vector<unsigned char> peer = read_ppm(dir.file("out.ppm"), pw, ph);
    ASSERT_EQ(pw, int32_t(size.width));
    ASSERT_EQ(ph, int32_t(size.height));

    // The interior: away from the edges, where the two treat the outside differently.
    double total = 0.0;
    size_t count = 0;
    const TileMap& ours = tiles_of(s, 0);
    for (int32_t y = 4; y < ph - 4; ++y)
        for (int32_t x = 4; x < pw - 4; ++x) {
            const Rgba p = ours.read_pixel(x, y);
            // Rows are packed without padding at 3 bytes a pixel: at width 155, pixel (4, 4)
            // starts at (4 * 155 + 4) * 3 = 1872.
            const unsigned char* q = &peer[(size_t(y) * size_t(pw) + size_t(x)) * 3];
            total += std::fabs(p.r * 255.0 - q[0]) + std::fabs(p.g * 255.0 - q[1]) + std::fabs(p.b * 255.0 - q[2]);
            count += 3;
        }
    ASSERT_GT(count, 0u);
    // Averaged over all compared channels, the two may differ by at most 2 of 255 levels, which
    // leaves room for different resampling filters.
    EXPECT_LE(total / double(count), 2.0);
}

}  // namespace
}  // namespace orvane
