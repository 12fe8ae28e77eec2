// The GIF palette quantiser and the JPEG size estimate's sampling.
#include <gtest/gtest.h>

#include <cmath>

#include "io/flat/export_prepare.h"
#include "io/flat/gif_quantize.h"
#include "io/icc/icc_writer.h"
#include "io/jpeg/jpeg_encode.h"
#include "io/raster_test_support.h"

namespace orvane {
namespace {

// Four pixels in one row: a colour, a second one, the first again, and one with alpha 0. The
// expected three entries are the two opaque colours and the transparent one, so the 9, 9, 9 under
// alpha 0 adds no colour of its own.
TEST(GifQuantize, FewColoursAreExactAndTransparencyGetsItsOwnEntry) {
    const std::vector<uint8_t> rgba = {10, 20, 30, 255, 200, 0, 0, 255, 10, 20, 30, 255, 9, 9, 9, 0};
    const QuantizedImage q = quantize_rgba_for_gif(rgba, 4, 1);
    ASSERT_TRUE(q.palette.transparent_index.has_value());
    EXPECT_EQ(q.palette.colors.size(), 3u);
    EXPECT_EQ(q.indices[0], q.indices[2]);
    EXPECT_EQ(q.palette.colors[q.indices[0]], (std::array<uint8_t, 3>{10, 20, 30}));
    EXPECT_EQ(q.palette.colors[q.indices[1]], (std::array<uint8_t, 3>{200, 0, 0}));
    EXPECT_EQ(q.indices[3], *q.palette.transparent_index);
}

TEST(GifQuantize, ManyColoursReduceToAtMost256CloseOnes) {
    // Red is x and green is 4y, so no two of the 16384 pixels share a colour and the quantiser has
    // to reduce. Green ends at 252 and blue at 159, so nothing wraps in uint8_t.
    const uint32_t w = 256, h = 64;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x), p[1] = uint8_t(y * 4), p[2] = uint8_t((x + y) / 2), p[3] = 255;
        }
    const QuantizedImage q = quantize_rgba_for_gif(rgba, w, h);
    EXPECT_LE(q.palette.colors.size(), 256u);
    EXPECT_FALSE(q.palette.transparent_index.has_value());
    double err = 0;
    for (size_t i = 0; i < size_t(w) * h; ++i)
        for (int c = 0; c < 3; ++c) err += std::abs(int(q.palette.colors[q.indices[i]][size_t(c)]) - int(rgba[i * 4 + size_t(c)]));
    // The mean absolute error per channel sample, over 256 × 64 × 3 = 49152 samples, must stay
    // under 8 levels of 255.
    EXPECT_LT(err / (double(w) * h * 3), 8.0);
    EXPECT_EQ(quantize_rgba_for_gif(rgba, w, h).indices, q.indices);  // deterministic
}

// At 2000 × 2000 the picture is taken whole; one more column switches to a sample. The sampled
// sides are multiples of 64 that follow the picture's shape: 5000 × 1000 gives 35 × 7 tiles, and
// 65535 × 100 still keeps one tile of height. The scale is the picture's area over the sample's.
TEST(JpegEstimate, SampleGeometry) {
    struct Case {
        uint32_t w, h, sw, sh;
        double scale;
    };
    const std::vector<Case> cases = {
        {2000, 2000, 2000, 2000, 1.0},
        {2001, 2000, 1024, 1024, 2001.0 * 2000.0 / (1024.0 * 1024.0)},
        {5000, 1000, 2240, 448, 5000.0 * 1000.0 / (2240.0 * 448.0)},
        {65535, 100, 25600, 64, 65535.0 * 100.0 / (25600.0 * 64.0)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgb(size_t(c.w) * c.h * 3);
        // All three channels of a pixel hold its index modulo 251, so a tile taken from the wrong
        // place shows: pixel (30, 30) of the 2001-wide picture is index 60060 and holds 71, while
        // pixel (0, 0) holds 0.
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i / 3 % 251);
        const JpegPreparedImage p = jpeg_estimate_sample(rgb, c.w, c.h, std::nullopt);
        EXPECT_EQ(p.width, c.sw) << c.w << "x" << c.h;
        EXPECT_EQ(p.height, c.sh) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(p.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(p.icc_overhead, 0u);
        if (c.w == 2001) {
            // The first tile comes from (30, 30).
            EXPECT_EQ(p.pixels[0], rgb[(30 * size_t(c.w) + 30) * 3]);
        }
        if (c.w == 65535) {  // y0 = 18, x0 = 65535 div 800 - 32 = 49
            EXPECT_EQ(p.pixels[0], rgb[(18 * size_t(c.w) + 49) * 3]);
        }
    }
    // The flag has a threshold of its own: 1.2 million pixels set it, although 4 million are still
    // taken whole above.
    EXPECT_TRUE(jpeg_estimate_sample(std::vector<uint8_t>(1500 * 800 * 3), 1500, 800, std::nullopt).large_image);
}

TEST(JpegEstimate, OverheadsAndEstimate) {
    Document doc = test::make_document(64, 48, [](uint32_t x, uint32_t y) { return Rgba{x / 64.f, y / 48.f, 0.5f, 1.f}; });
    const JpegPreparedImage plain = prepare_jpeg_export(doc);
    EXPECT_EQ(plain.icc_overhead, 0u);
    EXPECT_EQ(plain.exif_overhead, 0u);
    auto direct = encode_jpeg(plain.pixels, 64, 48, 10, 1, 3, std::nullopt, false, false);
    ASSERT_TRUE(direct.ok());
    // With no overheads and a picture this small the estimate must equal the real file's length to
    // the byte, given the same three settings.
    EXPECT_EQ(estimate_jpeg_size(plain, 10, 1, 3).value(), direct->size());

    doc.info["profile"] = "Adobe RGB (1998)";
    EXPECT_GT(prepare_jpeg_export(doc).icc_overhead, 500u);
    // A grey document embeds no profile.
    Document grey = test::make_document(8, 8, [](uint32_t, uint32_t) { return Rgba{0.5f, 0.5f, 0.5f, 1.f}; });
    // Mode and profile are both set, so a zero overhead can only come from the mode; the same
    // profile costs over 500 bytes in the colour document.
    grey.info["mode"] = "Grayscale";
    grey.info["profile"] = "Adobe RGB (1998)";
    const JpegPreparedImage g = prepare_jpeg_export(grey);
    EXPECT_TRUE(g.grey);
    EXPECT_EQ(g.icc_overhead, 0u);
}

}  // namespace
}  // namespace orvane
