// The canvas draws a document in cells of 1024 pixels (and bands of rows), and exports
// and flattens composite it in bands of 256 rows; an inner shadow crossing a cell's or a
// band's edge is drawn there as in the whole picture, without a notch or a cut.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "io/native/native_package.h"
#include "model/document.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 1400, kHeight = 700;
constexpr uint32_t kPaper = 0xF0F0F0;

// Grey paper under a white block (900 … 1199) × (top … 499) with an inner shadow: the
// block crosses the cell edge at x = 1024.
std::filesystem::path write_block_document(const std::filesystem::path& dir, int32_t top = 200) {
    Document doc;
    doc.name = "block";
    doc.width = kWidth;
    doc.height = kHeight;
    Layer paper = doc.new_raster_layer("Paper");
    Layer block = doc.new_raster_layer("Block");
    const float grey = float(0xF0) / 255.f;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            paper.tiles()->write_pixel(x, y, Rgba{grey, grey, grey, 1.f});
            if (x >= 900 && x < 1200 && y >= top && y < 500) block.tiles()->write_pixel(x, y, Rgba{1.f, 1.f, 1.f, 1.f});
        }
    block.style.emplace();
    block.style->inner_shadow.emplace();
    doc.layers.push_back(std::move(paper));
    doc.layers.push_back(std::move(block));
    const auto path = dir / "block.orvane";
    EXPECT_TRUE(save_native_document(doc, path).ok());
    return path;
}

TEST(InteriorEffectsFrame, AnInnerShadowAcrossACellEdgeHasNoNotch) {
    const auto dir = test::scratch_folder("interior-effects-frame");
    const auto in = write_block_document(dir);
    const test::SnapshotShot shot = test::snapshot_run({in.string(), "--lang", "en", "--size", "1600x1000"});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    const double zoom = test::number_at(shot.state, "zoom");
    ASSERT_GT(zoom, 0.5) << shot.run.out;
    const test::FramePixels frame = test::read_frame_pixels(shot.picture);
    // The document's left and top edges: the first paper pixels of a row and a column
    // through the paper left of the block.
    auto first_paper = [&](bool along_row, uint32_t at) -> int64_t {
        for (uint32_t i = 0; i < (along_row ? frame.width : frame.height); ++i)
            if ((along_row ? frame.at(i, at) : frame.at(at, i)) == kPaper) return i;
        return -1;
    };
    const int64_t x0 = first_paper(true, frame.height / 2 + 40);
    ASSERT_GE(x0, 0);
    const int64_t y0 = first_paper(false, uint32_t(x0 + 20));
    ASSERT_GE(y0, 0);
    auto screen_x = [&](double doc_x) { return uint32_t(std::lround(double(x0) + doc_x * zoom)); };
    // A row through the shadow's band along the block's top edge, from well inside its
    // left edge to well inside its right edge: every pixel the same dark grey.
    const uint32_t row = uint32_t(std::lround(double(y0) + 202.5 * zoom));
    const uint32_t band = frame.at(screen_x(1100), row);
    EXPECT_LT(band & 0xFF, 0xC0u) << std::hex << band;
    size_t off_band = 0;
    for (uint32_t x = screen_x(960); x <= screen_x(1140); ++x) off_band += frame.at(x, row) != band;
    EXPECT_EQ(off_band, 0u);
}

TEST(InteriorEffectsFrame, AnExportedInnerShadowFadesOnAcrossARowBand) {
    const auto dir = test::scratch_folder("interior-effects-export");
    // The block's top edge 6 rows above the band edge at y = 256.
    const auto in = write_block_document(dir, 250);
    const auto out = dir / "out.png";
    const test::SnapshotShot shot =
        test::snapshot_run({in.string(), "--lang", "en", "--then-action", "layer.flatten", "--export", out.string()});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "undo"), std::vector<std::string>{"Flatten Image"});
    const auto picture = decode_image_file(out);
    ASSERT_TRUE(picture.ok());
    ASSERT_EQ(picture->width, uint32_t(kWidth));
    ASSERT_TRUE(picture->layout == PixelLayout::Rgba8 || picture->layout == PixelLayout::Rgb8);
    const size_t channels = picture->layout == PixelLayout::Rgba8 ? 4 : 3;
    // Down a column through the block: the shadow lightens row by row, through the band
    // edge, to white.
    std::vector<uint32_t> reds;
    for (size_t y = 250; y < 262; ++y) reds.push_back(picture->u8[(y * size_t(kWidth) + 1000) * channels]);
    for (size_t i = 1; i < reds.size(); ++i)
        EXPECT_TRUE(reds[i] > reds[i - 1] || reds[i] == 0xFF) << "row " << 250 + i << ": " << reds[i];
    EXPECT_LT(reds[6], 0xF0u) << "row 256";
    EXPECT_EQ(reds.back(), 0xFFu);
}

}  // namespace
}  // namespace orvane
