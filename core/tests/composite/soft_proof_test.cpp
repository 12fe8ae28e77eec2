/*
 * Checks the per-pixel proof functions against tables of worked colours: the press simulation, the
 * two colour-blindness simulations and the gamut warning. The simulations are called directly and
 * also through the mode switch, which must give the same result. The last test covers mode values
 * that must return the colour untouched.
 */
#include "composite/soft_proof.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

void expect_near(const Rgb& got, const Rgb& want, float tol, const char* what) {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
}

// Values worked out by hand from the press model (K, ink limit, dot gain, reflectances).
TEST(SoftProof, PressSimulation) {
    // The figures below follow K = 0.9 × (1 − largest channel) and a dot gain of v + 0.24 × v × (1
    // − v). For black the inks would total 0.9 + 3 = 3.9; cutting C, M and Y to 0.7 brings that to
    // 3.0, and 0.7 gains 0.24 × 0.21 = 0.0504. Solid red and green have inks of 0 or 1 only, which
    // the gain leaves alone.
    struct Case {
        const char* what;
        Rgb in, out;
    };
    for (const Case& c : std::vector<Case>{
             {"white is the paper", {1, 1, 1}, {0.96f, 0.96f, 0.94f}},
             // K 0.9, C = M = Y = 1 cut to 0.7 by the ink limit, gained to 0.7504, K to 0.9216.
             {"black", {0, 0, 0}, {0.035356f, 0.007959f, 0.f}},
             {"red", {1, 0, 0}, {0.9024f, 0.0576f, 0.f}},
             {"green", {0, 1, 0}, {0.048f, 0.5952f, 0.f}},
             // K 0.45 → 0.5094; C = M = Y = 1/11 → 0.110744.
             {"grey 0.5", {0.5f, 0.5f, 0.5f}, {0.453040f, 0.438925f, 0.422033f}},
         }) {
        expect_near(simulate_cmyk_proof_pixel(c.in), c.out, 2e-5f, c.what);
        expect_near(apply_proof_mode_pixel(ProofMode::WorkingCmyk, false, c.in), c.out, 2e-5f, c.what);
    }
    expect_near(apply_proof_mode_pixel(ProofMode::WorkingCmykPaper, false, {1, 1, 1}),
                {0.9432f, 0.934f, 0.8884f}, 2e-5f, "white on paper colour");
    // Out-of-range input is clamped into the model's results.
    const Rgb wild = simulate_cmyk_proof_pixel({2.f, -1.f, 0.5f});
    // Only the range is checked here; a NaN would fail too, as it compares false with both bounds.
    for (float v : {wild.r, wild.g, wild.b}) {
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
    }
}

TEST(SoftProof, ColourBlindness) {
    struct Case {
        const char* what;
        bool protanopia;
        Rgb in, out;
    };
    // L becomes both red and green and S becomes blue, each encoded with the sRGB curve: 0.11238
    // gives 0.3693. Greys must come back unchanged, and 0.02 lies on the curve's straight part
    // near black.
    for (const Case& c : std::vector<Case>{
             // Protanopia red: L = 0.11238, S = 0.00401 in linear light.
             {"protanopia red", true, {1, 0, 0}, {0.369343f, 0.369343f, 0.050847f}},
             // Deuteranopia red: L = 0.29275, S = -0.02234 clamped to 0.
             {"deuteranopia red", false, {1, 0, 0}, {0.577346f, 0.577346f, 0.f}},
             {"deuteranopia green", false, {0, 1, 0}, {0.858228f, 0.858228f, 0.161441f}},
             {"protanopia dark grey", true, {0.02f, 0.02f, 0.02f}, {0.02f, 0.02f, 0.02f}},
             {"deuteranopia grey", false, {0.6f, 0.6f, 0.6f}, {0.6f, 0.6f, 0.6f}},
         }) {
        const Rgb got = simulate_dichromat_pixel(c.in, c.protanopia);
        expect_near(got, c.out, 2e-4f, c.what);
        // Exact, because both channels come from the same L.
        EXPECT_EQ(got.r, got.g) << c.what;
        const ProofMode mode = c.protanopia ? ProofMode::Protanopia : ProofMode::Deuteranopia;
        EXPECT_EQ(apply_proof_mode_pixel(mode, false, c.in), got) << c.what;
    }
}

TEST(SoftProof, GamutWarningOnChosenPixels) {
    const Rgb grey{0.5f, 0.5f, 0.5f};
    struct Case {
        const char* what;
        ProofMode mode;
        Rgb in;
        bool flagged;
    };
    // The warning weighs the colour's loss in the press simulation, whatever the mode: green loses
    // 1 − 0.5952 = 0.4048 and is flagged even with no proof, while red passes under deuteranopia
    // although that mode takes its red from 1 to 0.577.
    for (const Case& c : std::vector<Case>{
             {"red prints within 0.0976", ProofMode::WorkingCmyk, {1, 0, 0}, false},
             {"green loses 0.4048", ProofMode::WorkingCmyk, {0, 1, 0}, true},
             {"blue", ProofMode::WorkingCmyk, {0, 0, 1}, true},
             {"green under protanopia", ProofMode::Protanopia, {0, 1, 0}, true},
             {"red under deuteranopia", ProofMode::Deuteranopia, {1, 0, 0}, false},
             {"green with no proof", ProofMode::None, {0, 1, 0}, true},
             // White moves by 0.06: not flagged.
             {"white on paper", ProofMode::WorkingCmykPaper, {1, 1, 1}, false},
         }) {
        const Rgb with = apply_proof_mode_pixel(c.mode, true, c.in);
        const Rgb without = apply_proof_mode_pixel(c.mode, false, c.in);
        // A flagged pixel becomes exactly this grey, not the grey's own proof colour; an unflagged
        // one must equal the result with the warning off.
        if (c.flagged)
            EXPECT_EQ(with, grey) << c.what;
        else
            EXPECT_EQ(with, without) << c.what;
    }
}

TEST(SoftProof, OtherModesLeaveTheColour) {
    const Rgb c{0.3f, 0.6f, 0.9f};
    // The cast to int makes a failure print the number, as a uint8_t would be streamed as a
    // character.
    for (uint8_t m : {0, 2, 3, 7, 255}) EXPECT_EQ(apply_proof_mode_pixel(ProofMode(m), false, c), c) << int(m);
}

}  // namespace
}  // namespace orvane
