// The stroke filters on 8-bit pictures: what every one keeps (alpha, clear pixels, the
// 1/255 grid, whole copied pixels), flat pictures, the settings at their edges,
// selections, tile independence and pool sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <tuple>

#include "base/numeric.h"
#include "base/parallel.h"
#include "gallery/gallery_colour.h"
#include "gallery/gallery_test_setup.h"
#include "gallery/strokes/stroke_filters.h"
#include "gallery/strokes/stroke_kernels.h"
#include "gallery/strokes/stroke_test_support.h"
#include "model/param_spec.h"
#include "ops/apply_op.h"
#include "ops/op_registry.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::flat_picture;
using testing::random_stroke_picture;

// An id without a registered spec gives an empty map instead of a failure here, so a mistyped id
// can only show up in the caller's checks on apply_op.
ParamMap defaults_of(const char* id) {
    const std::optional<OpSpec> spec = find_op_spec(id);
    return spec ? resolve_op_params(spec->params, {}) : ParamMap{};
}

OpContext canvas(int32_t w, int32_t h) { return {{0, 0, w, h}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}}; }

using Filter = std::function<std::vector<float>(const GalleryBuffer&)>;
// Binds a filter to fixed settings, so that filters with different parameter lists run in one
// loop; the name goes into the failure messages.
struct NamedFilter {
    const char* name;
    Filter run;
};

// Every recolouring filter with settings that move pixels; the buffer's rectangle is
// both W and the inset's frame.
std::vector<NamedFilter> recolouring_filters() {
    // These lambdas capture nothing and take the rectangle from the buffer they are given, so the
    // list can outlive this call.
    return {
        {"accented edges", [](const GalleryBuffer& b) { return apply_accented_edges(b, 2, 38, 5); }},
        {"accented edges even", [](const GalleryBuffer& b) { return apply_accented_edges(b, 3, 10, 4); }},
        {"angled strokes", [](const GalleryBuffer& b) { return apply_angled_strokes(b, 50, 15, 3); }},
        {"crosshatch", [](const GalleryBuffer& b) { return apply_crosshatch(b, 9, 6, 2); }},
        {"dark strokes", [](const GalleryBuffer& b) { return apply_dark_strokes(b, b.rect, 5, 6, 2); }},
        {"ink outlines", [](const GalleryBuffer& b) { return apply_ink_outlines(b, 5, nullptr, 4, 20, 10); }},
        {"glowing edges", [](const GalleryBuffer& b) { return apply_glowing_edges(b, 2, 6.f, 5); }},
    };
}

TEST(StrokeFilters, RecolouringKeepsAlphaClearPixelsAndTheGrid) {
    // The origin is neither zero nor equal in x and y, so a filter that mixes up buffer indices
    // and canvas coordinates has a chance to show.
    const Rect r{4, -6, 48, 40};
    const std::vector<float> in = random_stroke_picture(r.width, r.height, 5);
    for (const NamedFilter& f : recolouring_filters()) {
        const std::vector<float> out = f.run(GalleryBuffer{in, r});
        ASSERT_EQ(out.size(), in.size()) << f.name;
        int changed = 0;
        for (size_t i = 0; i < in.size() / 4; ++i) {
            const float a = in[4 * i + 3];
            if (!(a > 0.f)) {
                // The sum covers alpha too: a clear pixel has to come out as four zeros, whatever
                // colour its neighbours would spread into it.
                ASSERT_EQ(out[4 * i] + out[4 * i + 1] + out[4 * i + 2] + out[4 * i + 3], 0.f) << f.name;
                continue;
            }
            ASSERT_EQ(out[4 * i + 3], a) << f.name;
            for (size_t c = 0; c < 3; ++c) {
                // The grid holds for the level with alpha divided out, not for the stored float.
                // The tolerance of 2e-3 absorbs the rounding of multiplying by alpha and dividing
                // again.
                const float level = testing::straight_level(out, i, c);
                ASSERT_NEAR(level, std::round(level), 2e-3f) << f.name << " pixel " << i;
                ASSERT_GE(std::round(level), 0.f);
                ASSERT_LE(std::round(level), 255.f);
                // Counts channels, not pixels: one recoloured pixel can add 3. With 1920 pixels
                // the count can reach 5760 at most, and the check below asks for more than 100.
                changed += std::round(level) != std::round(testing::straight_level(in, i, c));
            }
        }
        EXPECT_GT(changed, 100) << f.name;
    }
}

TEST(StrokeFilters, ScatteringCopiesWholePixelsFromInsideTheTarget) {
    // The target sits strictly inside the buffer: columns −2 to 37 of −10 to 49, rows 27 to 59 of
    // 20 to 69. The margin holds real pixels that a wrongly clamped read would pick up.
    const Rect r{-10, 20, 60, 50};
    const Rect target{-2, 27, 40, 33};
    const std::vector<float> in = random_stroke_picture(r.width, r.height, 9);
    // Whole pixels are stored as one tuple of four exact floats, so a result that takes red from
    // one pixel and green from another is not accepted, as it would be with a set per channel.
    // Exact comparison works because these filters copy and never recompute.
    std::set<std::tuple<float, float, float, float>> inside_target;
    for (int32_t y = target.y; y < target.y + target.height; ++y)
        for (int32_t x = target.x; x < target.x + target.width; ++x) {
            // Canvas coordinates become a buffer offset: the first target pixel (−2, 27) is row 7,
            // column 8, so pixel 7 × 60 + 8 = 428 and float 1712.
            const float* p = in.data() + 4 * (size_t(y - r.y) * size_t(r.width) + size_t(x - r.x));
            inside_target.insert({p[0], p[1], p[2], p[3]});
        }
    const NamedFilter filters[] = {
        {"spatter", [&](const GalleryBuffer& b) { return apply_spatter(b, 25, 4, target); }},
        {"spatter raw", [&](const GalleryBuffer& b) { return apply_spatter(b, 12, 1, target); }},
        {"sprayed strokes", [&](const GalleryBuffer& b) { return apply_sprayed_strokes(b, 12, 25, 0, target); }},
        {"sprayed vertical", [&](const GalleryBuffer& b) { return apply_sprayed_strokes(b, 0, 3, 3, target); }},
    };
    for (const NamedFilter& f : filters) {
        const std::vector<float> out = f.run(GalleryBuffer{in, r});
        ASSERT_EQ(out.size(), in.size());
        size_t moved = 0;
        for (size_t i = 0; i < out.size(); i += 4) {
            // This runs over the whole buffer, so pixels outside the target must also take their
            // value from inside it.
            ASSERT_TRUE(inside_target.contains({out[i], out[i + 1], out[i + 2], out[i + 3]})) << f.name << " " << i / 4;
            moved += std::memcmp(&out[i], &in[i], 4 * sizeof(float)) != 0;
        }
        // The vector holds four floats per pixel, so size / 8 is half the pixels: 12000 / 8 = 1500
        // of 3000.
        EXPECT_GT(moved, out.size() / 8) << f.name;
    }
}

TEST(StrokeFilters, FlatPictures) {
    const Rect r{0, 0, 30, 26};
    const Rgb8i colour{200, 90, 30};
    const std::vector<float> in = flat_picture(r.width, r.height, 200.f / 255.f, 90.f / 255.f, 30.f / 255.f, 1.f);
    const GalleryBuffer buffer{in, r};
    const Rect work{3, 4, 20, 15};
    // Reads levels without dividing by alpha, which is right only because this picture is opaque.
    const auto levels = [](const std::vector<float>& px, size_t i) {
        return Rgb8i{int32_t(std::lround(px[4 * i] * 255.f)), int32_t(std::lround(px[4 * i + 1] * 255.f)),
                     int32_t(std::lround(px[4 * i + 2] * 255.f))};
    };
    // On one flat colour, averaging strokes and moving pixels must give the colour back, and edge
    // finders have no step to show, hence black. Accented Edges finds no local range, so its value
    // stays 200 even at brightness 50, but the colour still passes through the integer value
    // replacement, which the expected entry repeats.
    const struct {
        const char* name;
        std::vector<float> out;
        Rgb8i expected;
    } cases[] = {
        {"angled strokes", apply_angled_strokes(buffer, 50, 15, 3), colour},
        {"crosshatch", apply_crosshatch(buffer, 9, 20, 3), colour},
        {"spatter", apply_spatter(buffer, 25, 4, r), colour},
        {"sprayed strokes", apply_sprayed_strokes(buffer, 20, 25, 2, r), colour},
        {"accented edges", apply_accented_edges(buffer, 2, 50, 5), replace_hsv_value(colour, 200)},
        {"glowing edges", apply_glowing_edges(buffer, 2, 20.f, 5), {0, 0, 0}},
        {"ink outlines", apply_ink_outlines(buffer, 5, nullptr, 4, 20, 10), {0, 0, 0}},
    };
    for (const auto& c : cases)
        for (size_t i = 0; i < buffer.pixel_count(); ++i) {
            ASSERT_EQ(levels(c.out, i), c.expected) << c.name << " pixel " << i;
            ASSERT_EQ(c.out[4 * i + 3], 1.f);
        }
    // Dark Strokes turns W black and leaves the rest as it was.
    const std::vector<float> dark = apply_dark_strokes(buffer, work, 5, 6, 2);
    // By the steps of the numpy transcription, the 300 pixels of W share the value 200. The black
    // and white counts, about 88 and 29 pixels, are both passed at that level, so the range runs
    // from 200 to 200. An empty range maps to 0, which makes W black.
    for (int32_t y = 0; y < r.height; ++y)
        for (int32_t x = 0; x < r.width; ++x) {
            const size_t i = size_t(y) * size_t(r.width) + size_t(x);
            const bool in_work = x >= work.x && x < work.x + work.width && y >= work.y && y < work.y + work.height;
            if (in_work)
                ASSERT_EQ(levels(dark, i), (Rgb8i{0, 0, 0})) << x << "," << y;
            else
                ASSERT_EQ(std::memcmp(&dark[4 * i], &in[4 * i], 4 * sizeof(float)), 0) << x << "," << y;
        }
}

// Value levels of a result whose pixels are all opaque.
std::vector<int32_t> channel_levels(const std::vector<float>& px, size_t c) {
    std::vector<int32_t> out(px.size() / 4);
    // Alpha is a divisor here, and lround of the NaN from 0 / 0 has no defined result, so a
    // picture with clear pixels must not be passed in.
    for (size_t i = 0; i < out.size(); ++i) out[i] = int32_t(std::lround(px[4 * i + c] / px[4 * i + 3] * 255.f));
    return out;
}

TEST(StrokeFilterEdges, AccentedEdgesBrightness25KeepsTheSmoothedValue) {
    const Rect r{0, 0, 40, 30};
    std::vector<float> in = random_stroke_picture(r.width, r.height, 3);
    // Brightness 25 leaves the range out: the width no longer matters, and without
    // smoothing each colour keeps its value.
    const std::vector<float> narrow = apply_accented_edges(GalleryBuffer{in, r}, 1, 25, 4);
    // Widths 1 and 14 would differ wherever there is an edge if any share of the local range were
    // still added.
    const std::vector<float> wide = apply_accented_edges(GalleryBuffer{in, r}, 14, 25, 4);
    EXPECT_TRUE(testing::same_floats(narrow, wide));
    // Smoothness 1 turns the smoothing off, so the result can be predicted from the pixel alone.
    const std::vector<float> plain = apply_accented_edges(GalleryBuffer{in, r}, 6, 25, 1);
    for (size_t i = 0; i < in.size() / 4; ++i) {
        if (!(in[4 * i + 3] > 0.f)) continue;
        Rgb8i c{};
        for (size_t k = 0; k < 3; ++k) c[k] = int32_t(std::round(testing::straight_level(in, i, k)));
        // The expected colour is not simply c: eight-bit hue and saturation lose a little on the
        // way. By the integer steps of the numpy test, (200, 90, 30) has saturation 217 and hue 15
        // and returns as (200, 90, 29) for the same value 200.
        const Rgb8i expected = replace_hsv_value(c, uint32_t(std::max({c[0], c[1], c[2]})));
        for (size_t k = 0; k < 3; ++k)
            ASSERT_EQ(std::lround(testing::straight_level(plain, i, k)), expected[k]) << "pixel " << i;
    }
}

TEST(StrokeFilterEdges, AccentedEdgesWidthOneSeesThePixelAndTheOneBefore) {
    // A vertical step from grey 50 to grey 200 at column 10: with width 1 only column 10
    // sees both sides (its window is columns 9 … 10).
    const Rect r{0, 0, 20, 6};
    std::vector<float> in(4 * size_t(r.width) * size_t(r.height));
    // The remainder by the width is the column, so the step stands in the same place on each row.
    for (size_t i = 0; i < in.size() / 4; ++i) {
        const float v = (i % size_t(r.width)) < 10 ? 50.f / 255.f : 200.f / 255.f;
        in[4 * i] = in[4 * i + 1] = in[4 * i + 2] = v;
        in[4 * i + 3] = 1.f;
    }
    // At column 10 the window holds 50 and 200, a range of 150. Brightness 50 adds (50 − 25) / 4 ×
    // 150 = 937.5 to 200, far past 255. Columns 9 and 11 see a single grey and must stay as they
    // are.
    const std::vector<int32_t> brighter = channel_levels(apply_accented_edges(GalleryBuffer{in, r}, 1, 50, 1), 0);
    const std::vector<int32_t> mild = channel_levels(apply_accented_edges(GalleryBuffer{in, r}, 1, 27, 1), 0);
    for (int32_t x = 0; x < r.width; ++x) {
        const int32_t base = x < 10 ? 50 : 200;
        EXPECT_EQ(brighter[size_t(x)], x == 10 ? 255 : base) << x;
        // (27 − 25) / 4 × 150 = 75 still saturates.
        EXPECT_EQ(mild[size_t(x)], x == 10 ? 255 : base) << x;
    }
    // Below 25 the range is subtracted: (24 − 25) / 4 × 150 = −37.5, taken as −38, so column 10
    // falls from 200 to 162.
    const std::vector<int32_t> dim = channel_levels(apply_accented_edges(GalleryBuffer{in, r}, 1, 24, 1), 0);
    for (int32_t x = 0; x < r.width; ++x) EXPECT_EQ(dim[size_t(x)], x == 10 ? 200 - 38 : (x < 10 ? 50 : 200)) << x;
}

TEST(StrokeFilterEdges, AngledStrokesDarkThresholdAtBalance0And100) {
    const Rect r{0, 0, 36, 30};
    // Length and sharpness stay fixed, so two runs on one picture can differ only through the
    // balance, that is, through which pixels count as dark.
    const auto run = [&](const std::vector<float>& in, double balance) {
        return apply_angled_strokes(GalleryBuffer{in, r}, balance, 9, 2);
    };
    // Channel sums up to 762 are dark at balance 100 (all dark, as for any larger
    // balance); a sum of 763 is not.
    std::vector<float> below = random_stroke_picture(r.width, r.height, 17);
    // Caps each colour channel at level 254, which limits the sum to 3 × 254 = 762. The cap is
    // scaled by the pixel's own alpha, because colour is stored multiplied by it: for i = 9 the
    // alpha index is 9 − 1 + 3 = 11.
    for (size_t i = 0; i < below.size(); ++i)
        if (i % 4 != 3) below[i] = std::min(below[i], 254.f / 255.f * below[i - i % 4 + 3]);
    EXPECT_TRUE(testing::same_floats(run(below, 100), run(below, 1000)));
    std::vector<float> above = below;
    // Every third visible pixel gets the levels 255, 255, 253, whose sum 763 is one above the
    // threshold. It is dark at balance 1000 but not at 100, so the two runs must part.
    for (size_t i = 0; i < above.size(); i += 4)
        if ((i / 4) % 3 == 0 && above[i + 3] > 0.f) {
            above[i] = above[i + 1] = above[i + 3];
            above[i + 2] = 253.f / 255.f * above[i + 3];
        }
    EXPECT_FALSE(testing::same_floats(run(above, 100), run(above, 1000)));
    // At balance 0 (T = −3) not even black is dark; at 0.5 (T = 0) black is.
    std::vector<float> with_black = below;
    // Blackens every fifth pixel but leaves its alpha alone. By T = 3 × floor(2.55 × balance − 1),
    // balance 0.5 gives floor(0.275) = 0, which admits a sum of 0, while balance 0 gives −3.
    // Balance −1000 serves as the reference in which nothing is dark.
    for (size_t i = 0; i < with_black.size(); i += 4)
        if ((i / 4) % 5 == 0) with_black[i] = with_black[i + 1] = with_black[i + 2] = 0.f;
    EXPECT_TRUE(testing::same_floats(run(with_black, 0), run(with_black, -1000)));
    EXPECT_FALSE(testing::same_floats(run(with_black, 0.5), run(with_black, -1000)));
}

TEST(StrokeFilterEdges, InkOutlineStrokes) {
    constexpr int32_t w = 23, h = 19;
    std::vector<int32_t> value(size_t(w) * size_t(h));
    uint32_t s = 7;
    // Advancing s inside the call gives each entry a new input, so the noise repeats exactly from
    // run to run.
    for (int32_t& v : value) v = int32_t(mix32(s += 0x9E3779B1u) % 256);
    // Length 1: both strokes are the pixel and the one before it; the lower median is
    // their minimum.
    const std::vector<int32_t> one = ink_outline_strokes(value, w, h, 1);
    // Column 0 has no pixel before it; the index is clamped to the pixel itself, and the minimum
    // is then its own value.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            ASSERT_EQ(one[size_t(y * w + x)], std::min(value[size_t(y * w + x)], value[size_t(y * w + std::max(x - 1, 0))]));
    // Values up to 105 are dark (the falling stroke alone), from 106 bright (the rising).
    std::vector<int32_t> dark(value.size()), bright(value.size());
    // Folds the noise into the two sides of the limit: 0 to 105 for one picture and 106 to 255 for
    // the other, so each picture uses a single stroke direction throughout.
    for (size_t i = 0; i < value.size(); ++i) {
        dark[i] = value[i] % 106;
        bright[i] = 106 + value[i] % 150;
    }
    std::vector<int32_t> scratch;
    const std::vector<int32_t> d = ink_outline_strokes(dark, w, h, 7), b = ink_outline_strokes(bright, w, h, 7);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // For length 7 the pair −3, 1 starts three rows above the pixel and steps down, the
            // falling stroke; 3, −1 starts three rows below and steps up. Swapping the pairs would
            // test the wrong direction for each brightness.
            ASSERT_EQ(d[size_t(y * w + x)], stroke_lower_median(dark, w, h, x, y, 7, -3, 1, scratch));
            ASSERT_EQ(b[size_t(y * w + x)], stroke_lower_median(bright, w, h, x, y, 7, 3, -1, scratch));
        }
}

TEST(StrokeFilterEdges, InkOutlinesWithASelectionMissingTheInsetIsBlack) {
    const Rect r{10, 10, 40, 30};
    const std::vector<float> in = random_stroke_picture(r.width, r.height, 29);
    // Selects just the four leftmost columns, 10 to 13, over the full height, so the mask is not
    // empty and yet no selected pixel is left to count.
    MaskTiles outside_inset;
    for (int32_t y = r.y; y < r.y + r.height; ++y)
        for (int32_t x = r.x; x < r.x + 4; ++x) outside_inset.write_value(x, y, 1.f);
    // The mask decides which pixels are counted, not which are written: the black result fills the
    // whole buffer, selected or not. Keeping unselected pixels is left to apply_op, as the
    // selection test below shows.
    const std::vector<float> out = apply_ink_outlines(GalleryBuffer{in, r}, 5, &outside_inset, 4, 20, 10);
    for (size_t i = 0; i < out.size(); i += 4) {
        ASSERT_EQ(out[i] + out[i + 1] + out[i + 2], 0.f) << i / 4;
        // Black here means zero colour at the old alpha; the pixels do not turn clear.
        ASSERT_EQ(out[i + 3], in[i + 3] > 0.f ? in[i + 3] : 0.f);
    }
}

TEST(StrokeFilterEdges, GlowingEdgesSaturatesA255StepAtBrightness2) {
    const Rect r{0, 0, 12, 4};
    std::vector<float> in(4 * size_t(r.width) * size_t(r.height));
    for (size_t i = 0; i < in.size() / 4; ++i) {
        in[4 * i] = (i % size_t(r.width)) < 6 ? 0.f : 1.f;
        in[4 * i + 3] = 1.f;
    }
    // The expected levels fit step × brightness / 2. The red step at column 6 is 255, so
    // brightness 2 gives 255, 1.99 gives 253.7, rounded to 254, and 0 gives nothing. Column 5
    // stays 0 because the window looks back, not ahead.
    const std::vector<int32_t> full = channel_levels(apply_glowing_edges(GalleryBuffer{in, r}, 1, 2.f, 1), 0);
    const std::vector<int32_t> almost = channel_levels(apply_glowing_edges(GalleryBuffer{in, r}, 1, 1.99f, 1), 0);
    const std::vector<int32_t> none = channel_levels(apply_glowing_edges(GalleryBuffer{in, r}, 1, 0.f, 1), 0);
    for (int32_t x = 0; x < r.width; ++x) {
        EXPECT_EQ(full[size_t(x)], x == 6 ? 255 : 0) << x;
        EXPECT_EQ(almost[size_t(x)], x == 6 ? 254 : 0) << x;
        EXPECT_EQ(none[size_t(x)], 0);
    }
}

// A picture whose pixels name their position: red the column, green the row.
std::vector<float> position_picture(int32_t w, int32_t h) {
    // The vector starts at zero, so blue stays 0. Width and height may not exceed 256, or a
    // position would need a level above 255 and the colour would leave the 0 to 1 range.
    std::vector<float> px(4 * size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            float* p = px.data() + 4 * (size_t(y) * size_t(w) + size_t(x));
            p[0] = float(x) / 255.f;
            p[1] = float(y) / 255.f;
            p[3] = 1.f;
        }
    return px;
}

TEST(StrokeFilterEdges, SpatterRadius0AndTheEvenWindowsShift) {
    const Rect r{0, 0, 160, 160};
    const std::vector<float> in = position_picture(r.width, r.height);
    // Radius 0 must return the same floats with smoothing off and also with an even window, whose
    // shift would otherwise move the picture.
    EXPECT_TRUE(testing::same_floats(apply_spatter(GalleryBuffer{in, r}, 0, 1, r), in));
    EXPECT_TRUE(testing::same_floats(apply_spatter(GalleryBuffer{in, r}, 0, 6, r), in));
    // The mean step of the interior: −A / (2m) = −25.4 / 4 for radius 20 and smoothness
    // 2, none for an odd window.
    const auto mean_step = [&](uint32_t smoothness) {
        const std::vector<float> out = apply_spatter(GalleryBuffer{in, r}, 20, smoothness, r);
        double sx = 0.0, sy = 0.0;
        int n = 0;
        // Averages over 80 × 80 pixels kept 40 away from each side, as sources clamped at the
        // border would pull the mean inwards.
        for (int32_t y = 40; y < 120; ++y)
            for (int32_t x = 40; x < 120; ++x) {
                const float* p = out.data() + 4 * (size_t(y) * size_t(r.width) + size_t(x));
                // The output colour names the pixel it was copied from, so source minus own
                // position is the step: red level 93 at column 100 is a step of −7.
                sx += std::lround(p[0] * 255.f) - x;
                sy += std::lround(p[1] * 255.f) - y;
                ++n;
            }
        return std::pair{sx / n, sy / n};
    };
    const auto [ex, ey] = mean_step(2);
    EXPECT_NEAR(ex, -6.35, 0.75);
    EXPECT_NEAR(ey, -6.35, 0.75);
    // An odd window is centred, so the shift seen with smoothness 2 must vanish; the tolerance
    // covers the randomness left in a mean of 6400 steps.
    const auto [ox, oy] = mean_step(3);
    EXPECT_NEAR(ox, 0.0, 0.75);
    EXPECT_NEAR(oy, 0.0, 0.75);
}

TEST(StrokeFilterEdges, SprayedStrokePoints) {
    using P = std::vector<std::array<int64_t, 2>>;
    // Even length 0 leaves six points. The vectors are compared in order, so a change in the
    // sequence of points fails as well as a change in the set.
    EXPECT_EQ(sprayed_stroke_points(0, 1), (P{{-1, 0}, {-1, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(sprayed_stroke_points(0, 0), (P{{-1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, -1}, {2, -1}}));
    // A direction outside the known ones falls back to the points of direction 0.
    EXPECT_EQ(sprayed_stroke_points(0, 9), sprayed_stroke_points(0, 0));
    // Fits 2 × (length + 3): 6 points for length 0 and 46 for length 20.
    EXPECT_EQ(sprayed_stroke_points(20, 3).size(), 46u);
}

// Through the engine: a rectangle selection changes nothing inside it for Crosshatch, and
// Ink Outlines counts only selected pixels while unselected ones keep their bytes.
TEST(StrokeFilterSelections, InsideAndOutsideARectangle) {
    // Comes before the first apply_op, which looks filters up by id.
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(96, 80);
    MaskTiles rect;
    for (int32_t y = 20; y < 60; ++y)
        for (int32_t x = 30; x < 90; ++x) rect.write_value(x, y, 1.f);
    const OpContext ctx = canvas(96, 80);
    ApplyOpResult whole = apply_op("filter.brush_strokes.crosshatch", tiles, nullptr, {{"length", 12.f}}, ctx);
    ApplyOpResult part = apply_op("filter.brush_strokes.crosshatch", tiles, &rect, {{"length", 12.f}}, ctx);
    ASSERT_TRUE(whole.ok() && part.ok());
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 96; ++x) {
            const bool selected = x >= 30 && x < 90 && y >= 20 && y < 60;
            const Rgba p = part->read_pixel(x, y);
            if (!selected) {
                const Rgba q = tiles.read_pixel(x, y);
                // Unselected pixels are compared as bytes, since they must skip the filter and the
                // blend altogether.
                ASSERT_EQ(std::memcmp(&p, &q, sizeof p), 0) << x << "," << y;
                continue;
            }
            // Inside, the blend at full coverage may move a float by its last bit, never a level.
            const Rgba q = whole->read_pixel(x, y);
            ASSERT_EQ(std::tuple(to_byte(p.r), to_byte(p.g), to_byte(p.b), to_byte(p.a)),
                      std::tuple(to_byte(q.r), to_byte(q.g), to_byte(q.b), to_byte(q.a)))
                << x << "," << y;
        }

    // The selected half is dark, the rest bright: the levels come from the dark pixels.
    TileMap halves;
    // Inside the selection the value runs from level 0 to 59, outside it is 0.9, about level 230.
    // Green is half the value, so the pixels are coloured rather than grey.
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 96; ++x) {
            const float v = (x < 30 || x >= 90 || y < 20 || y >= 60) ? 0.9f : float((x * 7 + y * 3) % 60) / 255.f;
            halves.write_pixel(x, y, Rgba{v, v * 0.5f, v, 1.f});
        }
    const ParamMap ink{{"length", 4.f}, {"dark", 20.f}, {"light", 10.f}};
    // Same picture and settings, counted two ways: only the 2400 dark selected pixels here, and
    // the 5280 bright ones as well in the next call. The level range therefore differs, and so
    // must the pixels inside the rectangle.
    ApplyOpResult chosen = apply_op("filter.brush_strokes.ink_outlines", halves, &rect, ink, ctx);
    ApplyOpResult all = apply_op("filter.brush_strokes.ink_outlines", halves, nullptr, ink, ctx);
    ASSERT_TRUE(chosen.ok() && all.ok());
    int differ = 0;
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 96; ++x) {
            const bool selected = x >= 30 && x < 90 && y >= 20 && y < 60;
            const Rgba p = chosen->read_pixel(x, y);
            if (!selected) {
                const Rgba q = halves.read_pixel(x, y);
                ASSERT_EQ(std::memcmp(&p, &q, sizeof p), 0) << x << "," << y;
            } else {
                const Rgba q = all->read_pixel(x, y);
                differ += std::memcmp(&p, &q, sizeof p) != 0;
            }
        }
    EXPECT_GT(differ, 1000);
}

// The same picture on a larger canvas: beyond the reach from the right and bottom edges
// every pixel is the same.
TEST(StrokeFilterTiles, ScatteringDoesNotDependOnTheCanvas) {
    testing::ensure_gallery_engine();
    // The comparison relies on both pictures having the same pixels wherever they overlap.
    const TileMap small = testing::gallery_test_picture(512, 512);
    const TileMap large = testing::gallery_test_picture(1024, 1024);
    const struct {
        const char* id;
        ParamMap params;
        int32_t reach;
    } cases[] = {{"filter.brush_strokes.spatter", {{"radius", 10.f}, {"smoothness", 5.f}}, 28},
                 {"filter.brush_strokes.spatter", {{"radius", 25.f}, {"smoothness", 2.f}}, 111},
                 {"filter.brush_strokes.sprayed_strokes", {{"length", 12.f}, {"radius", 7.f}}, 200},
                 {"filter.brush_strokes.sprayed_strokes", {{"length", 20.f}, {"radius", 25.f}, {"direction", 1.f}}, 200}};
    for (const auto& c : cases) {
        ApplyOpResult a = apply_op(c.id, small, nullptr, c.params, canvas(512, 512));
        ApplyOpResult b = apply_op(c.id, large, nullptr, c.params, canvas(1024, 1024));
        ASSERT_TRUE(a.ok() && b.ok());
        // Only the right and bottom borders lie in different places on the two canvases, so only
        // they need a margin. A reach of 28 leaves columns and rows 0 to 483 to compare, and 111
        // leaves 0 to 400.
        const int32_t edge = 512 - c.reach;
        int moved = 0;
        for (int32_t y = 0; y < edge; ++y)
            for (int32_t x = 0; x < edge; ++x) {
                const Rgba p = a->read_pixel(x, y), q = b->read_pixel(x, y);
                ASSERT_EQ(std::memcmp(&p, &q, sizeof p), 0) << c.id << " " << x << "," << y;
                const Rgba o = small.read_pixel(x, y);
                moved += std::memcmp(&p, &o, sizeof p) != 0;
            }
        // At least a quarter of the compared pixels must have moved, or the equality above would
        // prove nothing: for edge 484 that is more than 58564.
        EXPECT_GT(moved, edge * edge / 4) << c.id;
    }
}

TEST(StrokeFilterDeterminism, SameBytesOnOneThreadAndOnAll) {
    testing::ensure_gallery_engine();
    const TileMap tiles = testing::gallery_test_picture(300, 270);
    const char* ids[] = {"filter.brush_strokes.accented_edges", "filter.brush_strokes.angled_strokes",
                         "filter.brush_strokes.crosshatch",     "filter.brush_strokes.dark_strokes",
                         "filter.brush_strokes.ink_outlines",   "filter.stylize.glowing_edges",
                         "filter.brush_strokes.spatter",        "filter.brush_strokes.sprayed_strokes"};
    for (const char* id : ids) {
        // Defaults are resolved once and shared, so the two runs can differ only in the pool size.
        const ParamMap defaults = defaults_of(id);
        ApplyOpResult all = apply_op(id, tiles, nullptr, defaults, canvas(300, 270));
        ApplyOpResult one = [&] {
            ScopedPoolSize single(1);
            return apply_op(id, tiles, nullptr, defaults, canvas(300, 270));
        }();
        ASSERT_TRUE(all.ok() && one.ok()) << id;
        EXPECT_TRUE(testing::same_pixels(*all, *one)) << id;
        // Rules out two equal results that are both just the input.
        EXPECT_FALSE(testing::same_pixels(*all, tiles)) << id;
    }
}

}  // namespace
}  // namespace orvane
