// Match Color: the transfer onto a source's statistics, the correction without a source,
// the fade in both, and the cases with nothing to match.
#include "image/match_color.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>

#include "image/apply_image.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

// One layer "Paint" over the whole w × h canvas, painted by `paint`, active.
struct OneLayer {
    // Holds an empty document only until one_layer() assigns the real session. The tests find the
    // target by id, because inserting a source layer in front of it shifts its index.
    EditSession session{Document{}};
    LayerId id;
};

template <class Paint>
OneLayer one_layer(int32_t w, int32_t h, Paint paint) {
    Document doc = test::canvas(uint32_t(w), uint32_t(h));
    Layer layer = doc.new_raster_layer("Paint");
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) layer.tiles()->write_pixel(x, y, paint(x, y));
    OneLayer out;
    out.id = layer.id;
    doc.layers.push_back(std::move(layer));
    out.session = EditSession(std::move(doc));
    out.session.active_layer = out.id;
    return out;
}

// Both dereferences need a layer that exists and has tiles, which one_layer() provides.
Rgba pixel(const OneLayer& d, int32_t x, int32_t y) { return (*d.session.document.layer_tiles(d.id))->read_pixel(x, y); }

// On the 4 by 3 canvas red runs from 0.1 to 0.7, green from 0.6 down to 0.4 and blue from 0.3 to
// 0.6, so each channel has some spread and every value stays inside 0 to 1.
Rgba varied(int32_t x, int32_t y) { return {0.1f + 0.2f * float(x), 0.6f - 0.1f * float(y), 0.3f + 0.05f * float(x * y), 1.f}; }

// Source and target are the same layer, so their statistics agree. Green still moves because
// brightness is measured with one set of weights and restored with another: pure red measures
// 0.299, and 0.2126 * 1 + 0.7152 * g = 0.299 gives g = 0.0864 / 0.7152 = 0.1208.
TEST(MatchColor, RedMatchedToItselfKeepsRedAndBlueAndRecomputesGreen) {
    OneLayer d = one_layer(3, 2, [](int32_t, int32_t) { return Rgba{1, 0, 0, 1}; });
    MatchColorParams p;
    p.source_id = d.id;
    ASSERT_TRUE(match_color(d.session, p).ok());
    const Rgba got = pixel(d, 2, 1);
    EXPECT_NEAR(got.r, 1.f, 1e-5f);
    EXPECT_NEAR(got.g, (0.299f - 0.2126f) / 0.7152f, 1e-4f);
    EXPECT_NEAR(got.g, 0.1208f, 1e-4f);
    EXPECT_NEAR(got.b, 0.f, 1e-5f);
    EXPECT_EQ(got.a, 1.f);
    EXPECT_EQ(d.session.history.undo_list().back().step->name(), "Match Color");
}

TEST(MatchColor, FadeHundredKeepsEveryColourAndNeutralizeMakesAFlatTargetGrey) {
    OneLayer d = one_layer(4, 3, varied);
    Document& doc = d.session.document;
    Layer source = test::solid_layer(doc, "Source", {0.9f, 0.2f, 0.1f, 1}, Rect{0, 0, 4, 3});
    // One differing pixel gives the source a spread; a single flat colour would have a deviation
    // of 0.
    source.tiles()->write_pixel(0, 0, {0.1f, 0.8f, 0.3f, 1});
    const LayerId source_id = source.id;
    doc.layers.insert(doc.layers.begin(), std::move(source));
    MatchColorParams p;
    p.source_id = source_id;
    // At 100 the old colour wins completely, so neither the source nor the luminance of 200 may
    // show in the result.
    p.fade = 100.f;
    p.luminance = 200.f;
    ASSERT_TRUE(match_color(d.session, p).ok());
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            const Rgba want = varied(x, y), got = pixel(d, x, y);
            EXPECT_NEAR(got.r, want.r, 1e-6f);
            EXPECT_NEAR(got.g, want.g, 1e-6f);
            EXPECT_NEAR(got.b, want.b, 1e-6f);
        }

    // Target and source are both flat, so there is no spread to scale by. EXPECT_NEAR also fails
    // on NaN, so a division by a zero deviation could not pass unnoticed.
    OneLayer flat = one_layer(3, 3, [](int32_t, int32_t) { return Rgba{0.7f, 0.4f, 0.2f, 1}; });
    Layer red = test::solid_layer(flat.session.document, "Red", {0.9f, 0.1f, 0.1f, 1}, Rect{0, 0, 3, 3});
    MatchColorParams q;
    q.source_id = red.id;
    q.neutralize = true;
    flat.session.document.layers.insert(flat.session.document.layers.begin(), std::move(red));
    ASSERT_TRUE(match_color(flat.session, q).ok());
    const Rgba grey = pixel(flat, 1, 1);
    EXPECT_NEAR(grey.r, grey.g, 1e-5f);
    EXPECT_NEAR(grey.g, grey.b, 1e-5f);
}

// Pixels fall short either through their own alpha of 0.5 or through a selection of 0.5. With or
// without a source the call then fails and leaves the history empty.
TEST(MatchColor, NothingToMatchWhenNoPixelIsOpaqueEnough) {
    struct Case {
        bool with_source;
        bool by_selection;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        OneLayer d = one_layer(2, 2, [&](int32_t, int32_t) {
            return Rgba{0.5f, 0.2f, 0.1f, c.by_selection ? 1.f : 0.5f};
        });
        if (c.by_selection) {
            MaskTiles selection;
            for (int32_t y = 0; y < 2; ++y)
                for (int32_t x = 0; x < 2; ++x) selection.write_value(x, y, 0.5f);
            d.session.document.selection = selection;
        }
        MatchColorParams p;
        // Index 0 is the painted layer itself, the only one in the document. Left unset, the
        // correction without a source is used.
        if (c.with_source) p.source = 0;
        const Status st = match_color(d.session, p);
        ASSERT_FALSE(st.ok());
        EXPECT_EQ(st.error().text(), "nothing to match");
        EXPECT_TRUE(d.session.history.undo_list().empty());
    }
}

TEST(MatchColor, WithoutSourceNeutralFactorsKeepTheColoursAndFadeMixesBack) {
    OneLayer d = one_layer(4, 3, varied);
    ASSERT_TRUE(match_color(d.session, MatchColorParams{}).ok());
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            const Rgba want = varied(x, y), got = pixel(d, x, y);
            // The looser tolerance allows for rounding on the way through the correction. The full
            // fade below brings the old value back and is held to 1e-6.
            EXPECT_NEAR(got.r, want.r, 2e-3f);
            EXPECT_NEAR(got.g, want.g, 2e-3f);
            EXPECT_NEAR(got.b, want.b, 2e-3f);
        }
    // Neutralize off: a full fade brings the old colours back whatever the factors are.
    OneLayer e = one_layer(4, 3, varied);
    MatchColorParams p;
    p.luminance = 180.f;
    p.intensity = 30.f;
    p.fade = 100.f;
    ASSERT_TRUE(match_color(e.session, p).ok());
    EXPECT_NEAR(pixel(e, 3, 2).g, varied(3, 2).g, 1e-6f);
    // At fade 0 the same factors do change it.
    OneLayer f = one_layer(4, 3, varied);
    // Gives the check above its meaning: if these factors changed nothing, a full fade would pass
    // without doing any work.
    p.fade = 0.f;
    ASSERT_TRUE(match_color(f.session, p).ok());
    EXPECT_GT(std::fabs(pixel(f, 3, 2).r - varied(3, 2).r), 0.01f);
}

TEST(MatchColor, WithoutSourceNeutralizeTurnsAFlatColourGrey) {
    OneLayer d = one_layer(3, 3, [](int32_t, int32_t) { return Rgba{0.7f, 0.45f, 0.3f, 1}; });
    MatchColorParams p;
    p.neutralize = true;
    ASSERT_TRUE(match_color(d.session, p).ok());
    const Rgba got = pixel(d, 0, 0);
    // Only equality between the channels is checked, so the test does not fix which grey comes
    // out.
    EXPECT_NEAR(got.r, got.g, 0.005f);
    EXPECT_NEAR(got.g, got.b, 0.005f);
}

// The inputs are logarithms, so 3 and -20 lie far outside what ordinary colours give. Comparisons
// with NaN are false, so NaN fails as well. The upper limit allows 1e-6 for rounding, the lower
// one nothing.
TEST(MatchColor, OutOfGamutResultsStayWithinRange) {
    for (const float l : {-20.f, -2.f, 0.f, 1.f, 3.f})
        for (const float m : {-20.f, -1.f, 0.5f, 2.f})
            for (const float s : {-20.f, 0.f, 2.5f}) {
                const Rgb c = log_lms_to_rgb(l, m, s);
                for (const float v : {c.r, c.g, c.b}) {
                    EXPECT_GE(v, 0.f);
                    EXPECT_LE(v, 1.f + 1e-6f);
                }
            }
    // Strong intensity on saturated colours pushes them out of gamut; they come back in.
    OneLayer d = one_layer(2, 1, [](int32_t x, int32_t) { return x ? Rgba{0, 0, 1, 1} : Rgba{1, 1, 0, 1}; });
    MatchColorParams p;
    p.intensity = 200.f;
    p.luminance = 200.f;
    ASSERT_TRUE(match_color(d.session, p).ok());
    for (int32_t x = 0; x < 2; ++x) {
        const Rgba c = pixel(d, x, 0);
        for (const float v : {c.r, c.g, c.b}) {
            EXPECT_GE(v, 0.f);
            EXPECT_LE(v, 1.f + 1e-6f);
        }
    }
}

// The first channel holds 1 and 3: the mean is 2, the squared distances are 1 and 1, and dividing
// by the count of 2 gives a deviation of 1. Dividing by the count less one would give 1.414.
TEST(MatchColor, StatsArePopulation) {
    const ChannelStats s = channel_stats({{1, 2, 3}, {3, 2, 1}});
    EXPECT_FLOAT_EQ(s.mean[0], 2.f);
    EXPECT_FLOAT_EQ(s.deviation[0], 1.f);
    EXPECT_FLOAT_EQ(s.deviation[1], 0.f);
    // An empty list must give 0, not the NaN of dividing zero by a zero count.
    EXPECT_EQ(channel_stats({}).mean[2], 0.f);
}

// Floating-point sums depend on the order of addition, so partial sums split by thread count would
// differ in their last bits. Exact equality between 1 and 8 threads requires a split that does not
// follow the pool size.
TEST(MatchColor, SameBytesAtEveryPoolSizeAsApplyImage) {
    auto run = [](size_t threads) {
        // The cap lasts while this object lives. It ends when the lambda returns, so the first
        // run's limit of 1 does not hold back the second.
        tbb::global_control pool(tbb::global_control::max_allowed_parallelism, threads);
        auto colour = [](int32_t x, int32_t y) {
            return Rgba{float(x % 97) / 97.f, float(y % 89) / 89.f, float((x * y) % 83) / 83.f, 1.f};
        };
        OneLayer d = one_layer(600, 520, colour);
        Layer other = test::solid_layer(d.session.document, "Other", {0.8f, 0.3f, 0.1f, 1}, Rect{0, 0, 300, 520});
        const LayerId other_id = other.id;
        d.session.document.layers.insert(d.session.document.layers.begin(), std::move(other));
        MatchColorParams p;
        p.source_id = other_id;
        EXPECT_TRUE(match_color(d.session, p).ok());
        // The three edits build on each other, so a difference in an early one is carried into the
        // pixels compared at the end.
        MatchColorParams own;
        own.luminance = 130.f;
        own.neutralize = true;
        EXPECT_TRUE(match_color(d.session, own).ok());
        ApplyImageParams a;
        a.source_id = other_id;
        a.blend = 13;
        EXPECT_TRUE(apply_image(d.session, a).ok());
        return d;
    };
    const OneLayer a = run(1), b = run(8);
    for (int32_t y = 0; y < 520; y += 3)
        for (int32_t x = 0; x < 600; x += 3) ASSERT_EQ(pixel(a, x, y), pixel(b, x, y)) << x << ", " << y;
}

}  // namespace
}  // namespace orvane
