// Chalk & Charcoal and Conté Crayon: the level curve, the histogram quantile, the mid-grey
// mix, alpha and the 1/255 grid, Conté's texture across tiles and the same bytes on one
// thread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/parallel.h"
#include "gallery/gallery_test_setup.h"
#include "gallery/sketch/chalk_charcoal.h"
#include "gallery/sketch/conte_crayon.h"
#include "gallery/sketch/two_colour_mix.h"
#include "ops/apply_op.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

// Checks two filters at two depths. The small helpers and the apply_ routines are called directly
// on a dense buffer against known numbers or invariants, while the last test goes through apply_op
// by filter id, so tiles and the thread pool take part. These colours serve the direct calls,
// where black, white and mid-grey keep a pixel's channels equal.
const OpContext kBlackOnWhite{{0, 0, 64, 48}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};

TEST(ChalkCharcoal, LevelCurveAndQuantile) {
    // The expected levels lie on straight pieces between 0, 6, 12 and 20: 1.5 is a quarter of the
    // way from 49 to 99, so 61.5, and 9 is halfway from 99 to 140, so 119.5.
    const std::pair<float, float> curve[] = {{0, 49}, {1.5f, 61.5f}, {3, 74}, {6, 99}, {9, 119.5f}, {12, 140}, {20, 206}};
    for (const auto& [area, level] : curve) EXPECT_FLOAT_EQ(chalk_charcoal_level(area), level) << area;
    std::array<uint64_t, 256> bins{};
    bins[10] = 4;
    bins[20] = 4;
    // The second argument is a count of pixels, not a fraction. Bin b spans b - 0.5 to b + 0.5, so
    // a count of 0 gives the lower edge of bin 10. A count of 6 uses up the four pixels there and
    // half of bin 20: 19.5 + 2/4 = 20.
    EXPECT_DOUBLE_EQ(histogram_quantile(bins, 0.0), 9.5);   // the first non-empty bin
    EXPECT_DOUBLE_EQ(histogram_quantile(bins, 2.0), 10.0);  // halfway through bin 10
    EXPECT_DOUBLE_EQ(histogram_quantile(bins, 6.0), 20.0);
    EXPECT_DOUBLE_EQ(histogram_quantile(bins, 9.0), 255.0);  // beyond every pixel
}

TEST(ChalkCharcoal, MixWithNoWeightIsMidGrey) {
    const std::array<float, 3> grey = two_colour_mix({0.2f, 0.9f, 0.4f}, {1.f, 0.f, 0.3f}, 0.f, 0.f);
    for (float c : grey) EXPECT_EQ(c, 128.f / 255.f);
    const std::array<float, 3> fg = two_colour_mix({0.2f, 0.9f, 0.4f}, {1.f, 0.f, 0.2f}, 0.7f, 1.f);
    // Nothing of the first colour or of the grey may remain; the 0.2 channel is 51 on the byte
    // grid, as 0.2 * 255 = 51.
    EXPECT_EQ(fg, (std::array<float, 3>{1.f, 0.f, 51.f / 255.f}));
}

TEST(ChalkConte, KeepAlphaClearTransparentPixelsAndStayOnTheGrid) {
    const Rect r{0, 0, 64, 48};
    Result<std::vector<float>> read = read_tiles_to_buffer(testing::gallery_test_picture(64, 48), r);
    ASSERT_TRUE(read.ok());
    const std::vector<float>& in = read.value();
    const GalleryTextureState texture = prepare_gallery_texture({{"texture", 1.f}, {"relief", 8.f}, {"scaling", 100.f}});
    const std::vector<float> outs[] = {
        apply_chalk_charcoal(GalleryBuffer{in, r}, 6.f, 6.f, 1.f, kBlackOnWhite),
        apply_chalk_charcoal(GalleryBuffer{in, r}, 20.f, 0.f, 5.f, kBlackOnWhite),
        apply_conte_crayon(GalleryBuffer{in, r}, texture, 11.f, 7.f, kBlackOnWhite),
        apply_conte_crayon(GalleryBuffer{in, r}, texture, 1.f, 1.f, kBlackOnWhite),
    };
    for (const std::vector<float>& out : outs) {
        int grey = 0, other = 0;
        for (size_t i = 0; i < in.size(); i += 4) {
            const float a = in[i + 3];
            ASSERT_EQ(out[i + 3], a);
            if (!(a > 0.f)) {
                ASSERT_EQ(out[i] + out[i + 1] + out[i + 2], 0.f);
                continue;
            }
            // Colour is premultiplied, so only the value divided by alpha can be a whole level;
            // the clear pixels skipped above would divide by zero.
            const float level = out[i] / a * 255.f;
            ASSERT_NEAR(level, std::round(level), 1e-3f);
            ASSERT_EQ(out[i], out[i + 1]);
            (std::round(level) == 128.f ? grey : other) += 1;
        }
        // A result of nothing but mid-grey would pass every check above, so some visible pixel
        // must differ from 128.
        EXPECT_GT(other, 0);
    }
}

TEST(ChalkConte, ConteJoinsAcrossTilesAndBothKeepTheirBytesOnOneThread) {
    testing::ensure_gallery_engine();
    const TileMap small = testing::gallery_test_picture(512, 512), large = testing::gallery_test_picture(1024, 1024);
    const ParamMap conte{{"fg_level", 9.f}, {"bg_level", 6.f}, {"texture", 2.f}, {"relief", 6.f}, {"scaling", 140.f}};
    const ApplyOpResult a = apply_op("filter.sketch.conte_crayon", small, nullptr, conte, {{0, 0, 512, 512}, {}, {1.f, 1.f, 1.f}});
    const ApplyOpResult b = apply_op("filter.sketch.conte_crayon", large, nullptr, conte, {{0, 0, 1024, 1024}, {}, {1.f, 1.f, 1.f}});
    ASSERT_TRUE(a.ok() && b.ok());
    // The last two rows and columns of the small picture are left out, since their neighbours
    // beyond 511 exist in the large one only.
    for (int32_t y = 0; y < 510; ++y)
        for (int32_t x = 0; x < 510; ++x) {
            const Rgba p = a->read_pixel(x, y), q = b->read_pixel(x, y);
            // Comparing bytes is stricter than comparing floats, which would take 0 and -0 as
            // equal.
            ASSERT_EQ(std::memcmp(&p, &q, sizeof p), 0) << x << "," << y;
        }
    const std::pair<const char*, ParamMap> calls[] = {
        {"filter.sketch.conte_crayon", conte},
        {"filter.sketch.chalk_charcoal", {{"charcoal", 7.f}, {"chalk", 9.f}, {"pressure", 2.f}}},
    };
    for (const auto& [id, params] : calls) {
        const ApplyOpResult all = apply_op(id, small, nullptr, params, {{0, 0, 512, 512}, {0.5f, 0.f, 0.f}, {0.f, 1.f, 1.f}});
        // C++17 does not let a lambda capture structured bindings by name, hence the references
        // with initialisers. The pool of one lasts only until the lambda returns.
        const ApplyOpResult one = [&, &id = id, &params = params] {
            ScopedPoolSize single(1);
            return apply_op(id, small, nullptr, params, {{0, 0, 512, 512}, {0.5f, 0.f, 0.f}, {0.f, 1.f, 1.f}});
        }();
        ASSERT_TRUE(all.ok() && one.ok());
        EXPECT_TRUE(testing::same_pixels(*all, *one)) << id;
    }
}

}  // namespace
}  // namespace orvane
