/*
 * Checks the arithmetic between pixels and JPEG coefficients in both directions, one stage at a
 * time and without any file bytes. Going forward, pixels are weighted into a colour component, cut
 * into 8 × 8 blocks, transformed and quantised; going back, coefficients are dequantised,
 * transformed into sample planes and turned into RGB rows. Samples are centred on zero before the
 * forward transform, and the inverse adds the 128 back. Expected values are either worked out by
 * hand or follow from feeding one stage's result to its counterpart. Planes are built directly in
 * the layout the decoder uses, so the later stages run without a parser.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "io/jpeg/jpeg_component.h"
#include "io/jpeg/jpeg_fdct.h"
#include "io/jpeg/jpeg_idct.h"
#include "io/jpeg/jpeg_quant.h"
#include "io/jpeg/jpeg_reconstruct.h"

namespace orvane {
namespace {

// Builds an 8 × 8 table in row order. Rows that are not listed keep the fill value, which lets a
// table whose lower half is constant be written as its first rows. Nothing stops a ninth row or
// column, so a longer list would write outside its place.
std::array<uint8_t, 64> rows_of(std::initializer_list<std::initializer_list<int>> rows, int fill) {
    std::array<uint8_t, 64> t;
    t.fill(uint8_t(fill));
    size_t r = 0;
    for (auto row : rows) {
        size_t c = 0;
        for (int v : row) t[r * 8 + c++] = uint8_t(v);
        ++r;
    }
    return t;
}

TEST(JpegDctTest, BasisTableRows) {
    // Row u holds the samples of frequency u, scaled so that the rows are orthonormal. Row 0 is
    // √(1/8) throughout, and row 1 is ½·cos((2x + 1)π / 16), so x = 0 gives 0.980785 / 2 =
    // 0.490393.
    const auto& c = idct_basis_table();
    for (float v : c[0]) EXPECT_NEAR(v, 0.353553f, 1e-6f);
    EXPECT_NEAR(c[1][0], 0.490393f, 1e-6f);
    EXPECT_NEAR(c[1][1], 0.415735f, 1e-6f);
    EXPECT_NEAR(c[1][2], 0.277785f, 1e-6f);
    EXPECT_NEAR(c[1][3], 0.097545f, 1e-6f);
}

TEST(JpegDctTest, DcOnlyBlocks) {
    struct Case {
        int32_t dc;
        uint8_t sample;
    };
    // A block with DC alone is flat at 128 + DC / 8: 8 gives 129 and −1024 gives 0. The value 1 <<
    // 30 must end at 255 by clamping, not wrap round on the way.
    for (const Case c : {Case{0, 128}, Case{-1024, 0}, Case{1016, 255}, Case{8, 129}, Case{-8, 127}, Case{1 << 30, 255}}) {
        int32_t block[64] = {};
        block[0] = c.dc;
        // The stride of 10 leaves two columns that do not belong to the block. They are set to 7
        // beforehand and must still be 7 afterwards, which shows that the transform writes just
        // its 8 samples per line.
        uint8_t out[8 * 10];
        std::fill(std::begin(out), std::end(out), 7);
        idct_block_8x8(block, out, 10);
        for (size_t y = 0; y < 8; ++y)
            for (size_t x = 0; x < 10; ++x) EXPECT_EQ(out[y * 10 + x], x < 8 ? c.sample : 7) << c.dc;
    }
}

TEST(JpegDctTest, ForwardThenInverseTransformGivesTheSamplesBack) {
    // The fixed seed gives the same 50 blocks on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    JpegQuantTables unit;
    unit.divisor.fill(1);
    // With divisor 1, a dead zone of 1 drops magnitudes below 0.5, which would round to 0 anyway.
    // What is lost is then the rounding of the coefficients and of the samples, and the tolerance
    // of 2 is meant for that.
    unit.dead_zone.fill(1);
    for (int trial = 0; trial < 50; ++trial) {
        std::array<float, 64> samples;
        std::array<uint8_t, 64> original;
        for (size_t i = 0; i < 64; ++i) {
            original[i] = uint8_t(rng() % 256);
            samples[i] = float(original[i]) - 128.f;
        }
        std::array<int16_t, 64> coef;
        fdct_quantize_block(samples, unit, coef);
        int32_t deq[64];
        const std::array<uint16_t, 64> ones = [] {
            std::array<uint16_t, 64> o;
            o.fill(1);
            return o;
        }();
        dequantize_block(coef.data(), ones.data(), deq);
        uint8_t back[64];
        idct_block_8x8(deq, back, 8);
        for (size_t i = 0; i < 64; ++i) EXPECT_NEAR(int(back[i]), int(original[i]), 2) << i;
    }
}

TEST(JpegDctTest, QuantisationUsesTheUncappedTableForTheDeadZone) {
    // Luma quality 0 entry 63 is 93, capped to 12 as divisor: |F| = 40 lies in the dead zone
    // (93 / 2 > 40) although 40 / 12 would round to 3.
    const JpegQuantTables t = jpeg_quant_tables(0, false, false);
    ASSERT_EQ(t.divisor[63], 12);
    ASSERT_EQ(t.dead_zone[63], 93);
    // Build samples whose only coefficient is F[63] = A via the inverse basis.
    const auto& m = jpeg_fdct_matrix();
    // The two amplitudes sit on either side of 93 / 2 = 46.5. 40 falls inside the dead zone and
    // becomes 0; 47 falls outside and is divided by the capped 12, so 47 / 12 = 3.9 rounds to 4.
    for (float a : {40.f, 47.f}) {
        std::array<float, 64> x;
        // The rows of the matrix are orthonormal, so the product of row 7 with itself has no share
        // in any other coefficient. Scaling it by a makes F[63] equal to a.
        for (size_t i = 0; i < 8; ++i)
            for (size_t j = 0; j < 8; ++j) x[i * 8 + j] = a * m[7][i] * m[7][j];
        std::array<int16_t, 64> out;
        fdct_quantize_block(x, t, out);
        EXPECT_EQ(out[63], a == 40.f ? 0 : 4) << a;
    }
    // DC clamps at −1024 … 1023 and AC at ±1023 with the finest table.
    const JpegQuantTables fine = jpeg_quant_tables(12, false, false);
    std::array<float, 64> bright;
    bright.fill(127.f);
    std::array<int16_t, 64> out;
    fdct_quantize_block(bright, fine, out);
    // A flat block has DC = 8 × its value: 8 × 127 = 1016, which fits the range and passes
    // unchanged through a divisor of 1.
    EXPECT_EQ(out[0], 1016);
    std::array<float, 64> stripes;
    for (size_t i = 0; i < 64; ++i) stripes[i] = (i % 8) < 4 ? 127.f : -128.f;
    fdct_quantize_block(stripes, fine, out);
    EXPECT_LE(out[1], 1023);
    EXPECT_GE(out[1], -1023);
}

TEST(JpegQuantTest, TellingRowsCapsAndStructure) {
    EXPECT_EQ(jpeg_quant_tables(0, false, false).dead_zone,
              rows_of({{32, 33, 51, 81, 93, 93, 93, 93}, {33, 36, 48, 78, 93, 93, 93, 93},
                       {51, 48, 63, 93, 93, 93, 93, 93}, {81, 78, 93, 93, 93, 93, 93, 93}}, 93));
    EXPECT_EQ(jpeg_quant_tables(7, false, false).dead_zone,
              rows_of({{10, 7, 7, 10, 15, 18, 20, 26}, {7, 8, 8, 10, 13, 16, 20, 26}, {7, 8, 8, 10, 16, 23, 31, 41},
                       {10, 10, 10, 18, 22, 32, 41, 60}, {15, 13, 16, 22, 34, 44, 58, 67},
                       {18, 16, 23, 32, 44, 58, 67, 67}, {20, 20, 31, 41, 58, 67, 67, 67},
                       {26, 26, 41, 60, 67, 67, 67, 67}}, 0));
    EXPECT_EQ(jpeg_quant_tables(12, true, false).dead_zone,
              rows_of({{1, 1, 1, 1, 2, 3, 3, 3}, {1, 1, 1, 2, 3, 3, 3, 3}, {1, 1, 1, 3, 3, 3, 3, 3},
                       {1, 2, 3, 3, 3, 3, 3, 3}, {2, 3, 3, 3, 3, 3, 3, 3}}, 3));
    EXPECT_EQ(jpeg_quant_tables(7, true, false).dead_zone,
              rows_of({{11, 12, 21, 39, 57, 67, 67, 67}, {12, 19, 26, 45, 67, 67, 67, 67},
                       {21, 26, 38, 67, 67, 67, 67, 67}, {39, 45, 67, 67, 67, 67, 67, 67}}, 67));
    EXPECT_EQ(jpeg_quant_tables(3, true, true).dead_zone,
              rows_of({{20, 22, 29, 45, 64, 83, 90, 90}, {22, 25, 29, 45, 63, 83, 90, 90},
                       {29, 29, 38, 51, 78, 90, 90, 90}, {45, 45, 51, 62, 90, 90, 90, 90},
                       {64, 63, 78, 90, 90, 90, 90, 90}, {83, 83, 90, 90, 90, 90, 90, 90}}, 90));
    // The large set starts at quality 3; below it the standard set is used.
    EXPECT_EQ(jpeg_quant_tables(2, false, true).dead_zone, jpeg_quant_tables(2, false, false).dead_zone);
    EXPECT_NE(jpeg_quant_tables(3, false, true).dead_zone, jpeg_quant_tables(3, false, false).dead_zone);
    // Qualities above 12 act as 12.
    EXPECT_EQ(jpeg_quant_tables(200, true, false).divisor, jpeg_quant_tables(12, true, false).divisor);

    // Upper limits for the luma divisors. The low frequencies have 255 and are hardly touched,
    // while the limit falls to 12 towards the high ones. At quality 0, entry 63 is min(93, 12) =
    // 12, and the dead zone keeps the 93.
    const std::array<uint8_t, 64> luma_cap =
        rows_of({{255, 255, 255, 255, 66, 39, 34, 17}, {255, 255, 255, 47, 28, 23, 12, 12},
                 {255, 255, 47, 28, 23, 12, 12, 12}, {255, 47, 28, 23, 12, 12, 12, 12},
                 {66, 28, 23, 12, 12, 12, 12, 12}, {39, 23, 12, 12, 12, 12, 12, 12},
                 {34, 12, 12, 12, 12, 12, 12, 12}, {17, 12, 12, 12, 12, 12, 12, 12}}, 0);
    for (bool large : {false, true})
        for (bool chroma : {false, true}) {
            for (int q = 0; q <= 12; ++q) {
                const JpegQuantTables t = jpeg_quant_tables(q, chroma, large);
                for (size_t i = 0; i < 64; ++i) {
                    // A divisor may be smaller than its dead-zone entry through capping but not
                    // larger, and it must not reach 0 because coefficients are divided by it.
                    EXPECT_LE(t.divisor[i], t.dead_zone[i]);
                    EXPECT_GE(t.divisor[i], 1);
                    if (!chroma) {
                        EXPECT_EQ(t.divisor[i], std::min(t.dead_zone[i], luma_cap[i]));
                    }
                    // The given chroma table of quality 7 has 57 at (0, 4) but 67 at (4, 0).
                    const bool given_asymmetric = chroma && q == 7 && !large;
                    if (!given_asymmetric) {
                        // Compares each entry with its mirror across the diagonal: index 4, which
                        // is (0, 4), has its partner at (4 % 8) × 8 + 0 = 32, which is (4, 0).
                        EXPECT_EQ(t.dead_zone[i], t.dead_zone[(i % 8) * 8 + i / 8]) << q << " " << i;
                    }
                }
            }
            // Step sizes do not fall steadily as quality rises: in each of the four sets, every
            // entry of quality 7 is coarser than the same entry of quality 6. Code that assumes a
            // monotone scale would break here.
            const JpegQuantTables q6 = jpeg_quant_tables(6, chroma, large), q7 = jpeg_quant_tables(7, chroma, large);
            for (size_t i = 0; i < 64; ++i) EXPECT_GT(q7.dead_zone[i], q6.dead_zone[i]) << chroma << large << i;
        }
}

// A component with a zeroed sample plane of 8 × blocks_per_line by 8 × block_rows samples. The
// quantisation fields and coefficients keep their defaults, so a test that needs them must set
// them itself.
JpegDecodeComponent plane(uint32_t blocks_per_line, uint32_t block_rows) {
    JpegDecodeComponent c;
    c.blocks_per_line = blocks_per_line;
    c.block_rows = block_rows;
    c.samples.assign(size_t(blocks_per_line) * 64 * block_rows, 0);
    return c;
}

TEST(JpegColourTest, KnownColours) {
    struct Case {
        uint8_t y, cb, cr, r, g, b;
    };
    // Neutral chroma of 128 gives grey. In the third case Cr is 127 above neutral: red is 128 +
    // 1.402 × 127 = 306, clamped to 255, green is 128 − 0.714 × 127 = 37.3, and blue does not
    // depend on Cr.
    for (const Case c : {Case{0, 128, 128, 0, 0, 0}, Case{255, 128, 128, 255, 255, 255}, Case{128, 128, 255, 255, 37, 128}}) {
        JpegDecodeComponent y = plane(1, 1), cb = plane(1, 1), cr = plane(1, 1);
        std::fill(y.samples.begin(), y.samples.end(), c.y);
        std::fill(cb.samples.begin(), cb.samples.end(), c.cb);
        std::fill(cr.samples.begin(), cr.samples.end(), c.cr);
        uint8_t out[3];
        ycbcr_row_to_rgb(0, y, cb, cr, JpegFrameGeometry{1, 1, 1, 1}, out);
        EXPECT_EQ(out[0], c.r);
        EXPECT_EQ(out[1], c.g);
        EXPECT_EQ(out[2], c.b);
    }
}

TEST(JpegColourTest, ChromaIsRepeatedAcrossAndDownToTheLastUsedSample) {
    // 5 × 5 image, luma 2 × 2: chroma planes of 3 × 3 used samples; luma plane 16 wide.
    const JpegFrameGeometry frame{5, 5, 2, 2};
    JpegDecodeComponent y = plane(2, 2), cb = plane(1, 1), cr = plane(1, 1);
    std::fill(y.samples.begin(), y.samples.end(), 128);
    // The whole 8 × 8 block is filled, also beyond the 3 × 3 samples in use, and no two samples
    // are alike. Reading a wrong column or line therefore changes the blue value.
    for (size_t line = 0; line < 8; ++line)
        for (size_t x = 0; x < 8; ++x) {
            cb.samples[line * 8 + x] = uint8_t(100 + 10 * x + line);  // distinct per column and line
            cr.samples[line * 8 + x] = 128;
        }
    for (uint32_t row = 0; row < 5; ++row) {
        uint8_t out[15];
        ycbcr_row_to_rgb(row, y, cb, cr, frame, out);
        for (uint32_t x = 0; x < 5; ++x) {
            // Pixels 0 … 4 take chroma columns 0, 0, 1, 1, 2. For row 4, x = 4 the sample is 100 +
            // 20 + 2 = 122, so blue is 128 + 1.772 × (−6) = 117.4, rounded to 117.
            const int cbv = 100 + 10 * int(x / 2) + int(std::min(row / 2, 2u));
            const float b = 128.f + 1.772f * float(cbv - 128);
            EXPECT_EQ(out[3 * x + 2], uint8_t(std::clamp(std::floor(b + 0.5f), 0.f, 255.f))) << row << "," << x;
        }
    }
}

TEST(JpegReconstructTest, ProgressivePlanesBecomeSamplesAndUnboundComponentsFail) {
    std::vector<JpegDecodeComponent> comps(3);
    for (JpegDecodeComponent& c : comps) {
        c = plane(3, 2);
        c.coefficients.assign(c.samples.size(), 0);
        c.quant.fill(2);
        c.quant_bound = true;
    }
    // Block (1, 2) of component 0 gets DC 4 → dequantised 8 → samples 129.
    comps[0].coefficients[(1 * 3 + 2) * 64] = 4;
    ASSERT_TRUE(reconstruct_progressive_planes(comps));
    const size_t stride = comps[0].stride();
    EXPECT_EQ(comps[0].samples[8 * stride + 16], 129);
    EXPECT_EQ(comps[0].samples[15 * stride + 23], 129);
    EXPECT_EQ(comps[0].samples[15 * stride + 15], 128);
    EXPECT_EQ(comps[1].samples[0], 128);
    for (const JpegDecodeComponent& c : comps) EXPECT_TRUE(c.coefficients.empty());

    // The successful call released the coefficients, so they are filled again before the second
    // one. A component without a bound table makes the call fail, yet its coefficients are
    // released all the same.
    for (JpegDecodeComponent& c : comps) c.coefficients.assign(c.samples.size(), 0);
    comps[2].quant_bound = false;
    EXPECT_FALSE(reconstruct_progressive_planes(comps));
    EXPECT_TRUE(comps[2].coefficients.empty());
}

TEST(JpegComponentTest, BlockSamplingRepeatsEdgesAndRoundsBelowQuality9) {
    // 17 × 3 image: pixel (x, y) has R = G = B = 10x + y + 0.3-ish luma after weights.
    const uint32_t w = 17, h = 3;
    std::vector<uint8_t> px(size_t(w) * h * 3);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 3];
            p[0] = uint8_t(10 * x + y);
            p[1] = uint8_t(10 * x);
            p[2] = 3;
        }
    JpegEncodeSource src{px, w, h, 0, false, 16, 2, 1};
    const JpegColourWeights luma = {0.299f, 0.587f, 0.114f, 0.f};
    std::array<float, 64> b;
    // Block column 2 lies beyond the 17-pixel plane except its first column: every sample
    // repeats column 16, and lines 3 … 7 repeat line 2.
    next_component_block(src, luma, 1, 2, 0, b);
    const float last = std::round(0.299f * 162.f + 0.587f * 160.f + 0.114f * 3.f);
    EXPECT_EQ(b[7 * 8 + 7], last - 128.f);
    EXPECT_EQ(b[0], b[7]);
    EXPECT_EQ(b[2 * 8 + 3], b[7 * 8 + 3]);
    EXPECT_EQ(b[0], std::floor(b[0]));  // rounded to integers below quality 9
    src.raw_quality = 9;
    next_component_block(src, luma, 1, 2, 0, b);
    EXPECT_NE(b[0], std::floor(b[0]));
    // Chroma of a 17-wide image: 9 samples across, 2 blocks wide, padded grid of 2 MCUs.
    src.raw_quality = 0;
    const JpegComponent cb = build_jpeg_component(src, {-0.168736f, -0.331264f, 0.5f, 128.f}, 2, 1, 2);
    EXPECT_EQ(cb.blocks_wide, 2u);
    EXPECT_EQ(cb.blocks_high, 1u);
    EXPECT_EQ(cb.blocks_per_row, 2u);
    EXPECT_EQ(cb.sampling, 1u);
    const JpegComponent y = build_jpeg_component(src, luma, 1, 0, 1);
    // Luma needs 3 blocks for 17 pixels, but two MCUs of 2 blocks make 4 per row. The 3 lines need
    // one block row, which the MCU height pads to two: 4 × 2 = 8 blocks in all.
    EXPECT_EQ(y.blocks_per_row, 4u);
    EXPECT_EQ(y.blocks.size(), 8u);
    EXPECT_EQ(y.blocks_wide, 3u);
}

}  // namespace
}  // namespace orvane
