// The two-colour sketches (Bas Relief, Photocopy, Halftone Pattern, Stamp) on 8-bit
// pictures: alpha kept and clear pixels cleared, their flat-input answers, Stamp's
// threshold table, Halftone's contrast sample, a numpy transcription of Photocopy, and
// the same bytes at every pool size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "gallery/gallery_test_setup.h"
#include "gallery/sketch/bas_relief.h"
#include "gallery/sketch/halftone_pattern.h"
#include "gallery/sketch/photocopy.h"
#include "gallery/sketch/stamp.h"
#include "ops/apply_op.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "support/peer_exact_math.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "support/tile_test_fixtures.h"
#include "support/python_peer.h"

namespace orvane {
namespace {

// Reads the rectangle into one row-major buffer with four floats a pixel, alpha last. A failed
// read is reported without stopping the test and gives an empty vector, so loops over its size do
// not run.
std::vector<float> dense(const TileMap& tiles, const Rect& r) {
    Result<std::vector<float>> b = read_tiles_to_buffer(tiles, r);
    EXPECT_TRUE(b.ok());
    return b.ok() ? std::move(b.value()) : std::vector<float>{};
}

// A flat straight colour (v, v, v) at alpha a over the rectangle, premultiplied.
std::vector<float> flat(const Rect& r, float v, float a) {
    // The colour is stored already multiplied: v 0.5 at alpha 0.5 becomes 0.25, 0.25, 0.25, 0.5.
    // The pixel count is widened to 64 bits before the multiplication.
    std::vector<float> out;
    for (int64_t i = 0; i < int64_t(r.width) * r.height; ++i) out.insert(out.end(), {v * a, v * a, v * a, a});
    return out;
}

const Rgb kRed{1.f, 0.f, 0.f}, kBlue{0.f, 0.f, 1.f};
// The two colours are foreground first, then background. With black ink on white paper a straight
// output channel is itself the position between ink and paper, 0 to 1, which lets the tests read
// levels straight from red.
const OpContext kBlackOnWhite{{0, 0, 64, 48}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
const OpContext kRedOnBlue{{0, 0, 64, 48}, kRed, kBlue};

using Routine = std::function<std::vector<float>(const GalleryBuffer&, const OpContext&)>;
// One filter call with its parameters bound in, so one loop can put every sketch through the same
// checks. The name goes into the trace, since the assertions themselves do not say which sketch
// failed.
struct SketchCase {
    const char* name;
    Routine run;
    bool on_grid;  // every colour a whole level with black and white colours
};

// W, the working rectangle, covers x 2 to 61 and y 3 to 42 of the 64 by 48 picture. Its origin is
// off zero and it leaves a border on each side, so pixels both inside and outside W go through the
// checks.
const Rect kWork{2, 3, 60, 40};
// The table is a function-local static, built on the first call, so the returned reference stays
// valid for the whole run. The lambdas capture nothing and hold no state between tests.
const std::vector<SketchCase>& sketch_cases() {
    static const std::vector<SketchCase> cases = {
        {"bas relief top left", [](const GalleryBuffer& b, const OpContext& c) {
             return apply_bas_relief(b, 10, 5, light_step(3), kWork, c); }, true},
        {"bas relief left smooth", [](const GalleryBuffer& b, const OpContext& c) {
             return apply_bas_relief(b, 4, 2, light_step(2), kWork, c); }, true},
        {"bas relief bottom", [](const GalleryBuffer& b, const OpContext& c) {
             return apply_bas_relief(b, 15, 1, light_step(0), kWork, c); }, true},
        {"photocopy", [](const GalleryBuffer& b, const OpContext& c) { return apply_photocopy(b, 3, 20.f, c); }, false},
        {"halftone circle", [](const GalleryBuffer& b, const OpContext& c) {
             return apply_halftone_pattern(b, 3, 5, 10.f, 0, kWork, c); }, false},
        {"halftone dot", [](const GalleryBuffer& b, const OpContext& c) {
             return apply_halftone_pattern(b, 3, 1, 0.f, 1, kWork, c); }, false},
        {"halftone line", [](const GalleryBuffer& b, const OpContext& c) {
             return apply_halftone_pattern(b, 3, 4, 5.f, 2, kWork, c); }, false},
        {"stamp", [](const GalleryBuffer& b, const OpContext& c) { return apply_stamp(b, 25, 14.5f, c); }, false},
        {"stamp rank only", [](const GalleryBuffer& b, const OpContext& c) { return apply_stamp(b, 40, 30.f, c); }, false},
    };
    return cases;
}

// Runs each case on one test picture and checks what holds whatever the parameters: alpha
// unchanged, clear pixels zero, grey output, levels within 0 to 1 and some variation.
TEST(SketchTwoColour, KeepAlphaClearTransparentPixelsAndPaintBetweenTheColours) {
    const Rect r{0, 0, 64, 48};
    const std::vector<float> in = dense(testing::gallery_test_picture(64, 48), r);
    for (const SketchCase& c : sketch_cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<float> out = c.run(GalleryBuffer{in, r}, kBlackOnWhite);
        ASSERT_EQ(out.size(), in.size());
        // The range starts inverted, so the first visible pixel sets both ends. A picture without
        // a visible pixel would leave lowest at 1 and highest at 0 and fail the last check instead
        // of passing unexamined.
        float lowest = 1.f, highest = 0.f;
        for (size_t i = 0; i < in.size(); i += 4) {
            const float a = in[i + 3];
            ASSERT_EQ(out[i + 3], a);
            // Clear pixels must be left here, because the level below divides by alpha.
            if (!(a > 0.f)) {
                ASSERT_EQ(out[i] + out[i + 1] + out[i + 2], 0.f) << i / 4;
                continue;
            }
            // Dividing by alpha undoes the premultiplication, so a half-transparent pixel is
            // judged by its straight colour.
            const float level = out[i] / a;
            // Black to white: the three channels stay one grey.
            ASSERT_EQ(out[i], out[i + 1]);
            ASSERT_EQ(out[i], out[i + 2]);
            lowest = std::min(lowest, level);
            highest = std::max(highest, level);
            if (c.on_grid) {
                // An on-grid level times 255 must be a whole number; the tolerance only absorbs
                // the float error of multiplying by alpha and dividing again. Cases marked false
                // may blend to fractions between levels.
                ASSERT_NEAR(level * 255.f, std::round(level * 255.f), 1e-3f) << i / 4;
            }
        }
        EXPECT_GE(lowest, 0.f);
        // The small slack is for the same division by alpha, which can land just above 1.
        EXPECT_LE(highest, 1.f + 1e-6f);
        EXPECT_LT(lowest, highest) << "the picture should not come out flat";
    }
}

// On a flat picture a blur changes nothing, so each filter falls to one end of its colour range
// and the answer can be stated exactly. Red ink and blue paper make a swap of the two colours
// visible.
TEST(SketchTwoColour, FlatInputsGiveTheirColour) {
    const Rect r{0, 0, 40, 30};
    const std::vector<float> grey = flat(r, 0.5f, 0.5f), black = flat(r, 0.f, 1.f);
    // The outputs are computed while the table is initialised, so all four filters have run before
    // the first comparison. Photocopy inks by the difference of two blurs, which is 0 here, and
    // darkness 0 scales any difference to 0. Balance 50 gives Stamp the threshold 256, above every
    // 8-bit level. Halftone scales black by its screen, which stays 0, the low end of the range.
    const struct {
        const char* name;
        std::vector<float> out;
        Rgb expected;
    } cases[] = {
        {"photocopy: paper", apply_photocopy(GalleryBuffer{grey, r}, 4, 50.f, kRedOnBlue), kBlue},
        {"photocopy darkness 0", apply_photocopy(GalleryBuffer{grey, r}, 2, 0.f, kRedOnBlue), kBlue},
        {"stamp balance 50: ink", apply_stamp(GalleryBuffer{grey, r}, 50, 5.f, kRedOnBlue), kRed},
        {"halftone on black: ink", apply_halftone_pattern(GalleryBuffer{black, r}, 3, 6, 0.f, 1, r, kRedOnBlue), kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first letter of the name picks the input to compare with, so a new case on the black
        // buffer must start with h and one on the grey buffer must not.
        const std::vector<float>& in = c.name[0] == 'h' ? black : grey;
        for (size_t i = 0; i < in.size(); i += 4) {
            const float a = in[i + 3];
            // Equality is exact and the expected colour is premultiplied: blue paper over alpha
            // 0.5 must be 0, 0, 0.5, 0.5.
            ASSERT_EQ(c.out[i], c.expected.r * a);
            ASSERT_EQ(c.out[i + 1], c.expected.g * a);
            ASSERT_EQ(c.out[i + 2], c.expected.b * a);
            ASSERT_EQ(c.out[i + 3], a);
        }
    }
}

// Grey 0.5 becomes level 128, and the line screen scales it between 2/3 and 4/3, about 85.3 to
// 170.7. Contrast 0 cuts nothing off, so those extremes are stretched to pure ink and pure paper.
TEST(SketchTwoColour, HalftoneOnFlatGreyStillShowsTheScreen) {
    const Rect r{0, 0, 40, 30};
    const std::vector<float> grey = flat(r, 0.5f, 1.f);
    const std::vector<float> out = apply_halftone_pattern(GalleryBuffer{grey, r}, 3, 3, 0.f, 2, r, kBlackOnWhite);
    float lowest = 1.f, highest = 0.f;
    for (size_t i = 0; i < out.size(); i += 4) lowest = std::min(lowest, out[i]), highest = std::max(highest, out[i]);
    // Both ends are compared exactly, because the value at a cut maps to 0 or 1 with no rounding
    // left over.
    EXPECT_EQ(lowest, 0.f);
    EXPECT_EQ(highest, 1.f);
}

// Checks the pair of cuts against a full sort. The rank j is n × contrast / 100, truncated and
// held to at most n / 2; the low cut is the j-th value from the bottom and the high cut the j-th
// from the top.
TEST(HalftonePattern, ContrastCutsAreTheRanksOfTheSortedSample) {
    struct Case {
        size_t n;
        float contrast;
    };
    // Odd and even sizes, no cut, a small one, the middle (even n: high below low), ties.
    for (const Case c : {Case{1, 5.f}, Case{2, 50.f}, Case{7, 0.f}, Case{7, 50.f}, Case{100, 5.f}, Case{100, 50.f},
                         Case{1001, 12.5f}}) {
        std::vector<float> sample(c.n);
        // Stepping by 7919 modulo 97 gives the values in scrambled order, and sizes above 97 must
        // repeat some, which makes the ties. Eighths are exact in a float, so the cuts can be
        // compared with equality.
        for (size_t i = 0; i < c.n; ++i) sample[i] = float((i * 7919) % 97) / 8.f;
        // The reference is a separate copy, sorted before the call, so the sample reaches the
        // function unsorted.
        std::vector<float> sorted = sample;
        std::sort(sorted.begin(), sorted.end());
        // For n 7 and contrast 50, 3.5 truncates to 3 and both cuts are the middle value. For n 2
        // and contrast 50, j is 1, so the low cut is sorted[1] = 7.75 and the high cut is
        // sorted[0] = 0.
        const size_t j = std::min(c.n / 2, size_t(std::trunc(double(c.n) * double(c.contrast) / 100.0)));
        const auto [lo, hi] = halftone_contrast_cuts(sample, c.contrast);
        EXPECT_EQ(lo, sorted[j]) << c.n << " " << c.contrast;
        EXPECT_EQ(hi, sorted[c.n - 1 - j]) << c.n << " " << c.contrast;
    }
}

// With no relief in the picture only the light's ramp is left, so the output can be predicted
// column by column. It must be measured from W and not from the buffer, which starts two columns
// earlier and ends eight later.
TEST(BasRelief, FlatGreyLitFromTheRightRampsAcrossW) {
    const Rect r{10, 0, 300, 4};
    const Rect work{12, 0, 290, 4};
    const std::vector<float> in = flat(r, 0.4f, 1.f);
    const std::vector<float> out = apply_bas_relief(GalleryBuffer{in, r}, 15, 1, light_step(6), work, kBlackOnWhite);
    // Only the first row is read, so the buffer index is just four times the column.
    for (int32_t x = 0; x < r.width; ++x) {
        const float level = out[4 * size_t(x)] * 255.f;
        // The ramp clamp(X − Wx, 0, R) / R × 255 with R = 289, floored.
        const double ramp = std::clamp(double(r.x + x - work.x), 0.0, 289.0) / 289.0 * 255.0;
        // Column 146 is X 156, 144 steps into W: 144 / 289 × 255 is about 127.06, floored to 127.
        // One level of difference is allowed here, while the next check still demands a whole
        // level.
        ASSERT_NEAR(level, std::floor(ramp), 1.0 + 1e-3) << x;
        ASSERT_NEAR(level, std::round(level), 1e-3f);
    }
    // Column 0 lies left of W, where the clamp holds the ramp at 0. Column 291 is X 301, the last
    // column of W, where it reaches 255.
    EXPECT_EQ(out[0], 0.f);
    EXPECT_NEAR(out[4 * 291] * 255.f, 255.f, 1.f + 1e-3f);
}

TEST(BasRelief, SmoothnessTwoFromTheLeftTakesTheSlopeAndTopLeftFlipsTheHeights) {
    const Rect r{0, 0, 64, 48};
    const std::vector<float> in = dense(testing::gallery_test_picture(64, 48), r);
    const GalleryBuffer b{in, r};
    // From the left, smoothness 1 lights the heights unturned, smoothness 2 the slope plane:
    // different pictures from one light.
    EXPECT_NE(apply_bas_relief(b, 8, 1, light_step(2), r, kBlackOnWhite),
              apply_bas_relief(b, 8, 2, light_step(2), r, kBlackOnWhite));
    // Top Left at smoothness 5 is Bottom Right's heights flipped: c = max(254 − h, 0).
    const std::vector<float> top_left = apply_bas_relief(b, 8, 5, light_step(3), r, kBlackOnWhite);
    // Step 7 is the opposite light to step 3, with every other argument the same, so the two
    // outputs can be related pixel by pixel.
    const std::vector<float> bottom_right = apply_bas_relief(b, 8, 5, light_step(7), r, kBlackOnWhite);
    for (size_t i = 0; i < in.size(); i += 4) {
        const float a = in[i + 3];
        // Clear pixels are zero in both outputs and hold no height to compare, and dividing by
        // their alpha would be invalid.
        if (!(a > 0.f)) continue;
        // Recovers the whole level from the premultiplied float; rounding removes the division
        // error before the flip is worked out.
        const float h = std::round(bottom_right[i] / a * 255.f);
        // A height of 200 must come back as 54 and a height of 0 as 254. A height of 255 would
        // give −1 and is held at 0, so the flipped picture never reaches full white.
        ASSERT_NEAR(top_left[i] / a * 255.f, std::max(254.f - h, 0.f), 1e-3f) << i / 4;
    }
}

TEST(Stamp, ThresholdOfTheBalance) {
    // The pairs are balance and threshold. Balances outside 0 to 50 act as the nearest end: −3
    // gives 0 like 0, and 900 gives 256 like 50. The last steps grow steeply, from 124 at 47 to
    // 149, 199 and 256, so neighbouring balances there need their own rows.
    const std::pair<int32_t, int32_t> table[] = {{-3, 0}, {0, 0},    {1, 0},    {2, 4},    {11, 49},  {12, 51},
                                                 {46, 119}, {47, 124}, {48, 149}, {49, 199}, {50, 256}, {900, 256}};
    for (const auto& [d, t] : table) EXPECT_EQ(stamp_threshold(d), t) << d;
}

// At balance 0 the threshold is 0, so white paper has to stay paper while solid black still has to
// print as ink.
TEST(Stamp, BalanceZeroInksOnlyTheBlack) {
    const Rect r{0, 0, 40, 30};
    std::vector<float> in = flat(r, 1.f, 1.f);
    // Paints rows 10 to 19 black across the full width. Only three of the four floats are filled,
    // so alpha stays 1.
    for (int32_t y = 10; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x) std::fill_n(in.begin() + 4 * (y * 40 + x), 3, 0.f);
    const std::vector<float> out = apply_stamp(GalleryBuffer{in, r}, 0, 10.f, kBlackOnWhite);
    // Rows far from the band are paper; the middle of the band is ink.
    EXPECT_EQ(out[4 * (2 * 40 + 5)], 1.f);
    // Row 15 is in the middle of the ten-row band and row 2 is eight rows above it, so the
    // smoothing at the band's edges does not decide either answer.
    EXPECT_EQ(out[4 * (15 * 40 + 5)], 0.f);
}

// Halftone's contrast sample takes only pixels at least the inset from the buffer's edges
// whose document position lies in W: what lies outside them never moves the cuts.
TEST(HalftonePattern, ContrastSampleIgnoresTheInsetAndPixelsOutsideW) {
    // The buffer starts at −3, −3 in the document, so buffer indices and document positions differ
    // and a mix-up of the two would shift the sample.
    const Rect r{-3, -3, 46, 36};
    const Rect work{4, 2, 30, 24};
    std::vector<float> base = dense(testing::gallery_test_picture(46, 36, -3, -3), r);
    std::vector<float> changed = base;
    for (int32_t y = 0; y < r.height; ++y)
        for (int32_t x = 0; x < r.width; ++x) {
            // W is given in document coordinates, so the buffer position is shifted by the
            // rectangle's origin before the comparison.
            const int32_t X = r.x + x, Y = r.y + y;
            // Beyond the reach of the two radius-1 means into W, so every M inside W is kept.
            const bool near_work = X >= work.x - 2 && Y >= work.y - 2 && X < work.x + work.width + 2 &&
                                   Y < work.y + work.height + 2;
            // The replaced pixels alternate between opaque white and fully clear, as far from the
            // picture as they can be. All four floats are filled alike, which keeps them valid
            // premultiplied pixels.
            if (!near_work) std::fill_n(changed.begin() + 4 * (y * r.width + x), 4, (x + y) % 2 ? 1.f : 0.f);
        }
    for (int32_t pattern : {0, 1, 2}) {
        // The 3 is the inset and 20 the contrast percentage. A cut that moved by even a little
        // would change the stretch of pixels inside W, so equality there shows that the sample
        // stayed the same.
        const std::vector<float> a =
            apply_halftone_pattern(GalleryBuffer{base, r}, 3, 2, 20.f, pattern, work, kBlackOnWhite);
        const std::vector<float> b =
            apply_halftone_pattern(GalleryBuffer{changed, r}, 3, 2, 20.f, pattern, work, kBlackOnWhite);
        for (int32_t y = 0; y < r.height; ++y)
            for (int32_t x = 0; x < r.width; ++x) {
                const int32_t X = r.x + x, Y = r.y + y;
                // Outside W the inputs themselves differ, so only positions inside it can be
                // compared.
                if (X < work.x || Y < work.y || X >= work.x + work.width || Y >= work.y + work.height) continue;
                const size_t i = 4 * (size_t(y) * size_t(r.width) + size_t(x));
                ASSERT_EQ(a[i], b[i]) << pattern << " at " << X << "," << Y;
            }
    }
    // W reaching into the inset: the inset rows still stay out of the sample.
    const Rect whole{r.x, r.y, r.width, r.height};
    std::vector<float> edged = base;
    // Whitens buffer row 0 only. The two radius-1 means carry the change down to row 2, and the
    // sample starts at row 3, so the cuts stay as they were even though W now covers the whole
    // buffer.
    for (int32_t x = 0; x < r.width; ++x) std::fill_n(edged.begin() + 4 * x, 4, 1.f);
    const std::vector<float> a = apply_halftone_pattern(GalleryBuffer{base, r}, 3, 2, 20.f, 1, whole, kBlackOnWhite);
    const std::vector<float> b = apply_halftone_pattern(GalleryBuffer{edged, r}, 3, 2, 20.f, 1, whole, kBlackOnWhite);
    // Row 18, column 20 is well away from the whitened row, so the pixel could change only through
    // the cuts.
    const size_t mid = 4 * (size_t(18) * size_t(r.width) + 20);
    EXPECT_EQ(a[mid], b[mid]);
}

// Checks the screen function on its own, without a picture. Its arguments are size, pattern and
// document position, and the tables and rings are placed relative to W.
TEST(HalftonePattern, ScreenValuesOfTheFineTablesAndTheRings) {
    // An origin of 5, 7 shows whether offsets are taken from W, and the even size puts its centre
    // exactly on the pixel 15, 17.
    const Rect work{5, 7, 20, 20};
    // Size 1: the tables' entries / 255, indices repeating with period 6 after the first two.
    EXPECT_EQ(halftone_pattern_value(1, 1, 5, 7, work), 3.f / 255.f);
    // Entries may exceed 255, so the screen value is not limited to 1; here it is about 1.02.
    EXPECT_EQ(halftone_pattern_value(1, 1, 5 + 4, 7, work), 260.f / 255.f);
    // Indices 0 and 1 stand alone, and later ones fold to 2 + (offset − 2) mod 6. Offset 10
    // becomes 4 and offset 8 becomes 2, so both calls read the same entry.
    EXPECT_EQ(halftone_pattern_value(1, 1, 5 + 10, 7 + 8, work), halftone_pattern_value(1, 1, 5 + 4, 7 + 2, work));
    // The line pattern depends on the row alone, so an X far outside W must make no difference.
    EXPECT_EQ(halftone_pattern_value(1, 2, 99, 7 + 3, work), 216.f / 255.f);
    // Offset 7 folds to 2 + 5 = 7, the last entry of the line table.
    EXPECT_EQ(halftone_pattern_value(1, 2, 99, 7 + 7, work), 66.f / 255.f);
    EXPECT_EQ(halftone_pattern_value(1, 2, 99, 7 - 1, work), 216.f / 255.f);  // −1 → index 5
    // Rings: the centre of W at distance 0 gives cos(0) × 0.5 + 0.5 for an even size.
    EXPECT_EQ(halftone_pattern_value(4, 0, 15, 17, work), 1.f);
    // Lines: the first s rows of W all take the row term of 0.
    EXPECT_EQ(halftone_pattern_value(6, 2, 0, 7, work), halftone_pattern_value(6, 2, 40, 7 + 6, work));
}

// Each filter runs through the registered operation, once with the default pool and once with a
// single thread. Equal pixels mean that the way the work is split does not reach the result.
TEST(SketchTwoColour, SameBytesAtEveryPoolSize) {
    // The engine must be set up before the operations are looked up by their id.
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(300, 280);
    const OpContext context{{0, 0, 300, 280}, kRed, kBlue};
    const std::pair<const char*, ParamMap> calls[] = {
        {"filter.sketch.bas_relief", {{"detail", 9.f}, {"smoothness", 6.f}, {"light", 5.f}}},
        {"filter.sketch.photocopy", {{"detail", 5.f}, {"darkness", 30.f}}},
        {"filter.sketch.halftone_pattern", {{"size", 3.f}, {"contrast", 7.f}, {"pattern", 0.f}}},
        {"filter.sketch.stamp", {{"light_dark", 30.f}, {"smoothness", 25.f}}},
    };
    for (const auto& [id, params] : calls) {
        SCOPED_TRACE(id);
        const ApplyOpResult all = apply_op(id, tiles, nullptr, params, context);
        // The lambda is called on the spot, so the one-thread setting lives for this call only and
        // the next filter's first run has the default pool again. The loop's bindings are captured
        // by explicit references because C++17 does not let a lambda capture structured bindings
        // directly.
        const ApplyOpResult one = [&, &id = id, &params = params] {
            ScopedPoolSize single(1);
            return apply_op(id, tiles, nullptr, params, context);
        }();
        // Both results must hold pixels before they are dereferenced on the next line.
        ASSERT_TRUE(all.ok() && one.ok());
        EXPECT_TRUE(testing::same_pixels(*all, *one));
    }
}

constexpr const char* kPython = "/usr/bin/python3";

using test::numpy_present;

// Photocopy written out in numpy from its description; with floors = 0 the planes keep
// their fractions, which must come out different.
constexpr const char* kPhotocopyInNumpy = R"PY(
import sys, numpy as np
w, h, n, d, floors = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), np.float32(float(sys.argv[6])), sys.argv[7] == '1'
F = np.array([float(v) for v in sys.argv[8:11]], dtype=np.float32)
K = np.array([float(v) for v in sys.argv[11:14]], dtype=np.float32)
buf = np.fromfile(sys.argv[1], dtype=np.float32).reshape(h, w, 4)
a = buf[:, :, 3]
def round_away(x):
    r = np.floor(x)
    return r + (x - r >= np.float32(0.5))
with np.errstate(divide='ignore', invalid='ignore'):
    lv = round_away((buf[:, :, :3] / a[:, :, None]) * np.float32(255))
rgb = np.where(a[:, :, None] > 0, lv, np.float32(0)).astype(np.float32)
def fl(p):
    return np.floor(p + np.float32(0.001)).astype(np.float32) if floors else p
def mean(p, r):
    cols = np.clip(np.arange(w)[:, None] + np.arange(-r, r + 1)[None, :], 0, w - 1)
    s = np.zeros((h, w), dtype=np.float64)
    for i in range(2 * r + 1): s = s + p[:, cols[:, i]].astype(np.float64)
    rows = (s.astype(np.float32) / np.float32(2 * r + 1)).astype(np.float32)
    out = np.zeros((h, w), dtype=np.float32)
    idx = np.clip(np.arange(h)[:, None] + np.arange(-r, r + 1)[None, :], 0, h - 1)
    for j in range(2 * r + 1): out = out + rows[idx[:, j], :]
    return out / np.float32(2 * r + 1)
Y = fl((rgb[:, :, 0] + rgb[:, :, 1] + rgb[:, :, 2]) * np.float32(0.333))
B2 = fl(mean(fl(mean(Y, n)), n))
S = fl(mean(Y, 1))
t = np.clip((B2 - S) * d / np.float32(255), np.float32(0), np.float32(1))
out = buf.copy()
for c in range(3):
    out[:, :, c] = (K[c] + t * (F[c] - K[c])) * a
np.ascontiguousarray(out).tofile(sys.argv[2])
)PY";

// Compares the filter bit for bit with a second implementation run as a separate process, then
// repeats it with the floors off to show that the comparison can tell the two apart.
TEST(Photocopy, EqualsANumpyTranscriptionWithItsFloorsAndDiffersWithout) {
    ORVANE_REQUIRE_PEER(numpy_present());
    const Rect r{-4, 9, 53, 41};
    const std::vector<float> in = dense(testing::gallery_test_picture(53, 41, -4, 9), r);
    test::TempDir dir("orvane-photocopy-peer");
    {
        // The inner scope closes the stream, so the whole file is on disk before the Python
        // process opens it.
        std::ofstream f(dir.file("in.raw"), std::ios::binary);
        // The file is bare 32-bit floats without a header; the script gets width and height as
        // arguments and reshapes to height, width, 4.
        f.write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size() * sizeof(float)));
    }
    // The six colour components all differ, so a swap of channels or of foreground and background
    // cannot cancel out.
    const OpContext context{r, {0.2f, 0.6f, 0.9f}, {1.f, 0.95f, 0.1f}};
    const auto peer = [&](uint32_t n, float d, bool floors) {
        // With -c, Python puts "-c" itself in sys.argv[0], so the input path is argument 1. The
        // script reads its arguments by position, and a change in this order needs the same change
        // there.
        std::vector<std::string> argv = {kPython, "-c", kPhotocopyInNumpy, dir.file("in.raw").string(),
                                         dir.file("out.raw").string(), std::to_string(r.width),
                                         std::to_string(r.height), std::to_string(n), std::to_string(d),
                                         floors ? "1" : "0"};
        for (float v : {context.foreground.r, context.foreground.g, context.foreground.b, context.background.r,
                        context.background.g, context.background.b}) {
            char text[32];
            // Nine significant digits are enough for a 32-bit float to come back from decimal text
            // unchanged, which a bit-for-bit comparison depends on.
            std::snprintf(text, sizeof text, "%.9g", double(v));
            argv.push_back(text);
        }
        const test::ToolRun run = test::run_tool(argv);
        // A fatal assertion cannot be used in a lambda that returns a value, so this one only
        // records the failure; the caller then checks the size of what was read.
        EXPECT_TRUE(run.started && run.exit_code == 0) << run.err;
        std::ifstream f(dir.file("out.raw"), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
        std::vector<float> out(bytes.size() / sizeof(float));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
        return out;
    };
    // Darkness sets how soon ink saturates: at 255 a difference of one level between the blurs
    // already gives full ink, while at 12.5 it takes 20.4 levels.
    for (const auto& [n, d] : {std::pair{1u, 255.f}, std::pair{3u, 40.f}, std::pair{7u, 12.5f}}) {
        const std::vector<float> ours = apply_photocopy(GalleryBuffer{in, r}, n, d, context);
        const std::vector<float> floored = peer(n, d, true);
        ASSERT_EQ(floored.size(), ours.size());
        // Comparing bytes is stricter than float equality, since it also tells 0 from −0.
        for (size_t i = 0; i < ours.size(); ++i)
            ASSERT_EQ(std::memcmp(&ours[i], &floored[i], sizeof(float)), 0)
                << "n " << n << " at " << i << ": " << ours[i] << " vs " << floored[i];
        EXPECT_NE(peer(n, d, false), ours) << "n " << n << ": the floors should show";
    }
}

// Halftone Pattern's Dot and Line screens written out in numpy from their description,
// the cosine taken in double precision and rounded to a float.
constexpr const char* kHalftoneInNumpy = R"PY(
import sys, numpy as np
w, h, bx, by = (int(v) for v in sys.argv[3:7])
Wx, Wy, Ww, Wh = (int(v) for v in sys.argv[7:11])
m, s, pattern = int(sys.argv[11]), int(sys.argv[12]), int(sys.argv[14])
k = np.float32(float(sys.argv[13]))
F = np.array([float(v) for v in sys.argv[15:18]], dtype=np.float32)
K = np.array([float(v) for v in sys.argv[18:21]], dtype=np.float32)
f32 = np.float32
buf = np.fromfile(sys.argv[1], dtype=f32).reshape(h, w, 4)
a = buf[:, :, 3]
def round_away(x):
    r = np.floor(x)
    return r + (x - r >= f32(0.5))
with np.errstate(divide='ignore', invalid='ignore'):
    lv = np.clip(round_away((buf[:, :, :3] / a[:, :, None]) * f32(255)), 0, 255)
rgb = np.where(a[:, :, None] > 0, lv, 0).astype(np.int64)
L = ((rgb.sum(axis=2) + 2) // 3).astype(f32)
def mean(p, r):
    cols = np.clip(np.arange(w)[:, None] + np.arange(-r, r + 1)[None, :], 0, w - 1)
    acc = np.zeros((h, w), dtype=np.float64)
    for i in range(2 * r + 1): acc = acc + p[:, cols[:, i]].astype(np.float64)
    rows = (acc.astype(f32) / f32(2 * r + 1)).astype(f32)
    out = np.zeros((h, w), dtype=f32)
    idx = np.clip(np.arange(h)[:, None] + np.arange(-r, r + 1)[None, :], 0, h - 1)
    for j in range(2 * r + 1): out = out + rows[idx[:, j], :]
    return out / f32(2 * r + 1)
L = mean(mean(L, 1), 1)
X = np.arange(w)[None, :].repeat(h, 0) + bx
Y = np.arange(h)[:, None].repeat(w, 1) + by
ox, oy = X - Wx, Y - Wy
l = 2 * s + 1; P = 2 * l
dots = np.array([[3, 31, 111, 220, 260, 220, 111, 71], [31, 58, 111, 205, 233, 205, 111, 85],
                 [111, 111, 143, 180, 189, 180, 143, 123], [220, 205, 180, 143, 123, 143, 180, 189],
                 [260, 233, 189, 123, 104, 123, 189, 208], [220, 205, 180, 143, 123, 143, 180, 189],
                 [111, 111, 143, 180, 189, 180, 143, 123], [71, 85, 123, 189, 208, 189, 123, 104]])
lines = np.array([0, 27, 104, 216, 255, 216, 104, 66])
def fine(o):
    return np.where((o == 0) | (o == 1), o, 2 + np.mod(o - 2, 6))
def wave(o):
    u = np.fmod(np.maximum(o - s, 0).astype(f32), f32(P))
    u = np.where(u <= f32(l), u, f32(P) - u)
    if s % 2 == 1:
        u = np.minimum(f32(l - 2), np.maximum(f32(0), u - f32(1))) / f32(l - 2)
    else:
        u = u / f32(l)
    return cos64((u * f32(np.pi)).astype(np.float64)).astype(f32)
if s == 1:
    screen = (dots[fine(oy), fine(ox)] if pattern == 1 else lines[fine(oy)]).astype(f32) / f32(255)
else:
    v = wave(oy)
    if pattern == 1: v = np.clip(v * wave(ox) + f32(0.04), f32(-1), f32(1))
    screen = f32(0.5) - f32(0.5) * v
M = L * (f32(1) + (f32(2) * screen - f32(1)) / f32(3))
inside = np.zeros((h, w), dtype=bool)
inside[m:h - m, m:w - m] = True
inside &= (X >= Wx) & (Y >= Wy) & (X < Wx + Ww) & (Y < Wy + Wh)
sample = np.sort(M[inside])
n = sample.size
if n:
    j = min(n // 2, int(np.trunc(n * float(min(max(k, 0), 50)) / 100.0)))
    lo, hi = sample[j], sample[n - 1 - j]
else:
    lo, hi = f32(0), f32(1)
c = np.clip((M - lo) / max(hi - lo, f32(0.001)), f32(0), f32(1))
out = buf.copy()
for ch in range(3):
    out[:, :, ch] = (F[ch] + c * (K[ch] - F[ch])) * a
np.ascontiguousarray(out).tofile(sys.argv[2])
)PY";

// Only the dot and line patterns are compared, as the script has no formula for rings. The buffer
// reaches beyond W on every side, so the sample limits are exercised along with the screens.
TEST(HalftonePattern, DotAndLineEqualANumpyTranscriptionBitForBit) {
    ORVANE_REQUIRE_PEER(numpy_present());
    const Rect r{-3, -3, 70, 70};
    const Rect work{1, 2, 60, 58};
    const std::vector<float> in = dense(testing::gallery_test_picture(70, 70, -3, -3), r);
    test::TempDir dir("orvane-halftone-peer");
    {
        std::ofstream f(dir.file("in.raw"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size() * sizeof(float)));
    }
    const OpContext context{r, {0.1f, 0.2f, 0.7f}, {0.95f, 0.9f, 0.3f}};
    // Size 1 reads the tables, 2 and 12 take the even branch of the wave and 5 the odd one, which
    // shortens the ramp at both ends.
    for (int32_t pattern : {1, 2})
        for (int32_t size : {1, 2, 5, 12}) {
            // Gives contrasts of 3, 6, 15 and 36, all within the script's limit of 50 and exact
            // when printed with six decimals.
            const float contrast = float(size * 3);
            const std::vector<float> ours =
                apply_halftone_pattern(GalleryBuffer{in, r}, 3, size, contrast, pattern, work, context);
            // The prefix has to come first: the script calls cos64 without defining it.
            std::vector<std::string> argv = {kPython, "-c", std::string(test::kLibmElementwisePython) + kHalftoneInNumpy, dir.file("in.raw").string(),
                                             dir.file("out.raw").string()};
            // The order matches sys.argv[3] to [12]. The 3 is the inset and must equal the one
            // given to the filter above, or the two would sample different pixels.
            for (int32_t v : {r.width, r.height, r.x, r.y, work.x, work.y, work.width, work.height, 3, size})
                argv.push_back(std::to_string(v));
            argv.push_back(std::to_string(contrast));
            argv.push_back(std::to_string(pattern));
            for (float v : {context.foreground.r, context.foreground.g, context.foreground.b, context.background.r,
                            context.background.g, context.background.b}) {
                char text[32];
                std::snprintf(text, sizeof text, "%.9g", double(v));
                argv.push_back(text);
            }
            const test::ToolRun run = test::run_tool(argv);
            ASSERT_TRUE(run.started && run.exit_code == 0) << run.err;
            std::ifstream f(dir.file("out.raw"), std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
            // Stops on a short or missing output before the copy, which reads exactly as many
            // bytes as the file delivered into a vector of our size.
            ASSERT_EQ(bytes.size(), ours.size() * sizeof(float));
            std::vector<float> peer(ours.size());
            std::memcpy(peer.data(), bytes.data(), bytes.size());
            for (size_t i = 0; i < ours.size(); ++i)
                ASSERT_EQ(std::memcmp(&ours[i], &peer[i], sizeof(float)), 0)
                    << "pattern " << pattern << " size " << size << " at " << i << ": " << ours[i] << " vs " << peer[i];
        }
}

// Checks the modulation alone: each value is scaled by 1 + (2v − 1) / 3, where v is the screen.
// For 90 that means 60 at v 0, 90 at v 0.5 and 120 at v 1.
TEST(HalftoneScreen, ModulatesEachValueByItsScreenPosition) {
    const Rect rows{5, 7, 4, 3};
    const std::vector<float> values(12, 90.f);
    const std::vector<float> out = halftone_modulated_values(values, rows, 5, 0, kWork);
    ASSERT_EQ(out.size(), values.size());
    for (size_t i = 0; i < out.size(); ++i) {
        // The values lie row by row in a rectangle four wide, so the remainder gives the column
        // and the quotient the row; index 6 is document position 7, 8.
        const float v = halftone_pattern_value(5, 0, 5 + int32_t(i % 4), 7 + int32_t(i / 4), kWork);
        EXPECT_EQ(out[i], ((2.f * v - 1.f) / 3.f + 1.f) * 90.f);
    }
    // Without values the result is empty, even though the rectangle still describes twelve pixels.
    EXPECT_TRUE(halftone_modulated_values({}, rows, 5, 0, kWork).empty());
}

}  // namespace
}  // namespace orvane
