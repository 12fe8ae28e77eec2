// Sampling and reversing named gradients, and the stop's JSON form.
#include "model/gradient_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/records/gradient_records.h"

namespace orvane {
namespace {

const Rgb kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kWhite{1, 1, 1}, kBlack{0, 0, 0};

// `mid` goes to the first stop because a mid-point bends the segment that starts at its stop. The
// last stop starts no segment, so its own value stays at 0.5.
Gradient two_stop(Rgb a, Rgb b, float pa = 0.f, float pb = 1.f, float mid = 0.5f) {
    return gradient_from_color_stops("g", "", {GradientStop{pa, mid, 0, a}, GradientStop{pb, 0.5f, 0, b}}, 1.f, 1.f);
}

Rgb rgb_of(const Rgba& c) { return Rgb{c.r, c.g, c.b}; }

struct SampleCase {
    const char* what;
    Gradient gradient;
    float x;
    Rgb want;
    float tolerance;  // 0 outside the stops; inside, the colour spaces' round trip
};

// Positions beyond an end stop give its colour exactly; on a stop inside the stops the
// segment starting there gives that stop's colour, where stops share a position the
// last of them.
TEST(GradientSample, EndsAndTiesGiveTheStopColourExactly) {
    Gradient ties = gradient_from_color_stops(
        "ties", "", {GradientStop{0, 0.5f, 0, kRed}, GradientStop{0.5f, 0.5f, 0, kGreen},
                     GradientStop{0.5f, 0.5f, 0, kBlue}, GradientStop{1, 0.5f, 0, kWhite}},
        1, 1);
    // Both stops store black, but kind 2 takes the background and kind 1 the foreground colour.
    // Sampling passes red as foreground and green as background, so a black result would mean that
    // the kind was ignored.
    Gradient by_kind = gradient_from_color_stops(
        "kinds", "", {GradientStop{0.2f, 0.5f, 2, kBlack}, GradientStop{0.8f, 0.5f, 1, kBlack}}, 1, 1);
    const std::vector<SampleCase> cases = {
        {"before the first stop", two_stop(kRed, kBlue, 0.2f, 0.8f), 0.1f, kRed, 0},
        {"after the last stop", two_stop(kRed, kBlue, 0.2f, 0.8f), 0.9f, kBlue, 0},
        {"on the last stop", two_stop(kRed, kBlue, 0.2f, 0.8f), 0.8f, kBlue, 0},
        {"x = 1 on a last stop at 1", two_stop(kRed, kBlue), 1.f, kBlue, 0},
        {"background stop before the first", by_kind, 0.f, kGreen, 0},
        {"foreground stop after the last", by_kind, 1.f, kRed, 0},
        {"x = 0 on a first stop at 0", two_stop(kRed, kBlue), 0.f, kRed, 1e-5f},
        {"shared position: the last of the stops there", ties, 0.5f, kBlue, 1e-5f},
    };
    // The methods differ in how they mix two colours, which must not show at a stop or beyond the
    // ends. So each case has the same expected colour under all four.
    for (int method = 0; method < 4; ++method)
        for (const SampleCase& c : cases) {
            const Rgb got = rgb_of(gradient_sample(c.gradient, c.x, kRed, kGreen, method));
            if (c.tolerance == 0) {
                EXPECT_EQ(got, c.want) << c.what << ", method " << method;
            } else {
                EXPECT_NEAR(got.r, c.want.r, c.tolerance) << c.what << ", method " << method;
                EXPECT_NEAR(got.g, c.want.g, c.tolerance) << c.what << ", method " << method;
                EXPECT_NEAR(got.b, c.want.b, c.tolerance) << c.what << ", method " << method;
            }
        }
}

TEST(GradientSample, MidPointBendsThePosition) {
    // A mid-point of 0.25 puts the segment's half-way value at x = 0.25.
    for (int method = 0; method < 4; ++method) {
        const Rgba bent = gradient_sample(two_stop(kBlack, kWhite, 0, 1, 0.25f), 0.25f, kRed, kGreen, method);
        // The half-way grey depends on the method, so the bent gradient is compared with an even
        // one sampled at 0.5 rather than with a fixed number.
        const Rgba even = gradient_sample(two_stop(kBlack, kWhite), 0.5f, kRed, kGreen, method);
        EXPECT_NEAR(bent.r, even.r, 1e-6f) << method;
        // Keeps the comparison honest: two samples that both returned an end colour would be equal
        // as well.
        EXPECT_GT(bent.r, 0.05f) << method;
        EXPECT_LT(bent.r, 0.95f) << method;
    }
}

TEST(GradientSample, ForegroundToTransparentFadesTheForeground) {
    const Gradient g = builtin_basic_gradient(1);
    // Starts above the highest alpha of 1, so the first comparison passes and the later ones check
    // that alpha does not rise.
    float last = 2.f;
    for (int i = 0; i <= 10; ++i) {
        const Rgba c = gradient_sample(g, float(i) / 10.f, kRed, kGreen, 0);
        // The colour stays the pure foreground red down to alpha 0. Mixing towards black would
        // darken the half-transparent part.
        EXPECT_NEAR(c.r, 1.f, 1e-5f) << i;
        EXPECT_NEAR(c.g, 0.f, 1e-5f) << i;
        EXPECT_NEAR(c.b, 0.f, 1e-5f) << i;
        EXPECT_LE(c.a, last) << i;
        last = c.a;
    }
    EXPECT_EQ(gradient_sample(g, 0.f, kRed, kGreen, 0).a, 1.f);
    EXPECT_EQ(gradient_sample(g, 1.f, kRed, kGreen, 0).a, 0.f);
    EXPECT_GT(gradient_sample(g, 0.5f, kRed, kGreen, 0).a, 0.f);
}

TEST(GradientReverse, MirrorsStopsAndMidPoints) {
    Gradient g = two_stop(kRed, kBlue, 0, 1, 0.3f);
    // Makes the two stops differ in kind, to show that the kind travels with its stop to the other
    // end.
    g.stops[0].kind = 1;
    g.alpha_stops = {AlphaStop{0, 0.2f, 1.f}, AlphaStop{0.25f, 0.6f, 0.5f}, AlphaStop{1, 0.9f, 0.f}};
    g.smoothness = 0.4f;
    const Gradient r = gradient_reversed(g);
    // The segment from red to blue had its mid-point at 0.3. Seen from the other end that is 0.7,
    // and it now belongs to blue, which starts the segment. Red comes last and gets 0.5.
    EXPECT_EQ(r.stops[0], (GradientStop{0, 0.7f, 0, kBlue}));
    EXPECT_EQ(r.stops[1], (GradientStop{1, 0.5f, 1, kRed}));
    ASSERT_EQ(r.alpha_stops.size(), 3u);
    // The alpha segments swap places, so their mid-points 0.2 and 0.6 come back as 0.4 and 0.8 in
    // the other order, and the stop at 0.25 moves to 0.75. The 0.9 on the old last stop bent
    // nothing and is dropped.
    EXPECT_EQ(r.alpha_stops[0], (AlphaStop{0, 1.f - 0.6f, 0.f}));
    EXPECT_EQ(r.alpha_stops[1], (AlphaStop{0.75f, 1.f - 0.2f, 0.5f}));
    EXPECT_EQ(r.alpha_stops[2], (AlphaStop{1, 0.5f, 1.f}));
    EXPECT_EQ(r.smoothness, 0.4f);
    EXPECT_EQ(r.name, g.name);

    // Twice: everything back but the last stop's mid-point, which is 0.5.
    const Gradient back = gradient_reversed(r);
    for (size_t i = 0; i < g.stops.size(); ++i) {
        EXPECT_EQ(back.stops[i].color, g.stops[i].color);
        EXPECT_EQ(back.stops[i].kind, g.stops[i].kind);
        EXPECT_FLOAT_EQ(back.stops[i].pos, g.stops[i].pos);
    }
    // 1 - (1 - 0.3) may be off by a rounding step, hence the tolerant comparison for mirrored
    // values; the 0.5 of the last stop is set outright and can be compared exactly.
    EXPECT_FLOAT_EQ(back.stops[0].mid, 0.3f);
    EXPECT_EQ(back.stops[1].mid, 0.5f);
    EXPECT_FLOAT_EQ(back.alpha_stops[0].mid, 0.2f);
    EXPECT_FLOAT_EQ(back.alpha_stops[1].mid, 0.6f);
    EXPECT_EQ(back.alpha_stops[2].mid, 0.5f);
    EXPECT_FLOAT_EQ(back.alpha_stops[1].pos, 0.25f);
}

TEST(GradientRecordJson, StopKeysInOrderWithAnIntegerKind) {
    auto text = to_json_text(GradientStop{0.25f, 0.5f, 2, Rgb{1, 0, 0.5f}}, JsonStyle::Compact);
    ASSERT_TRUE(text.ok());
    // Comparing the whole text also fixes the order of the keys and the number forms: whole floats
    // keep their ".0", while kind is written as a plain 2.
    EXPECT_EQ(*text, "{\"pos\":0.25,\"mid\":0.5,\"kind\":2,\"color\":[1.0,0.0,0.5]}");
}

}  // namespace
}  // namespace orvane
