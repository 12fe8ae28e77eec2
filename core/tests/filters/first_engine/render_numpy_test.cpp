// Fibers against numpy written from its scales, seven octaves of hashed value noise and
// contrast: every channel of every pixel agrees bit for bit, seeds and clamps included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/first_engine/first_engine_test_support.h"

namespace orvane {
namespace {

constexpr const char* kFibersPeer = R"(
def fibers(variance, strength, seed, fg, bg):
    V = max(F(1), F(variance)); S = max(F(1), F(strength)); sd = F(seed)
    k = (0 if not sd > 0 else (2**32 - 1 if sd >= 2**32 else int(sd))) ^ 0xF1B3
    ax = F(powf(F(S * F(.25)), F(.2)) * powf(F(F(16) / V), F(1.7)) * F(.07))
    ay = F(powf(F(F(4) / S), F(.4)) * powf(F(F(16) / V), F(1.8)))
    q = F(F(2) * powf(F(V * F(.0625)), F(.35)))
    yy, xx = np.mgrid[0:H, 0:W]; X = xx.astype(F); Y = yy.astype(F)
    total = np.zeros((H, W), F); a = F(.5); f = F(1 / 128); s = (k * 0xCB1AB31F) % 2**32
    t = lambda v: ((F(3) - F(2) * v) * v * v).astype(F)
    for _ in range(7):
        fx = ((X / ax).astype(F) * f).astype(F); fy = (f * (Y / ay).astype(F)).astype(F)
        i = np.floor(fx).astype(np.int64); j = np.floor(fy).astype(np.int64)
        tx = t((fx - i.astype(F)).astype(F)); ty = t((fy - j.astype(F)).astype(F))
        n = lambda A, B: u(A, B, s)
        value = ((n(i + 1, j + 1) * tx + (F(1) - tx) * n(i, j + 1)) * ty + (F(1) - ty) * (n(i + 1, j) * tx + n(i, j) * (F(1) - tx))).astype(F)
        total = (total + value * a).astype(F)
        a = F(a * F(.5)); f = F(f * F(2)); s = (s + 0xBEEADBF1) % 2**32
    v = np.clip((total / F(.99)).astype(F), F(0), F(1)); v = np.clip(((v - F(.5)) * q + F(.5)).astype(F), F(0), F(1))
    return np.stack([(F(fg[c]) + v * F(F(bg[c]) - F(fg[c]))).astype(F) for c in range(3)] + [np.ones((H, W), F)], -1)
)";

TEST(RenderNumpyTest, FibersAgreeBitForBit) {
    // The layer's own pixels do not matter: the texture replaces them, transparent ones too.
    const auto p = testing::peer_picture(80, 90, 2);
    struct Case {
        float variance, strength, seed;
    };
    const std::vector<Case> table = {{16, 4, 0}, {16, 4, 1}, {1, 64, 999}, {64, 1, 37}, {7, 13, 5}, {0, 0, -3}};
    std::vector<ParamMap> cases;
    std::string calls = "result = np.stack([";
    for (const Case& c : table) {
        cases.push_back({{"variance", c.variance}, {"strength", c.strength}, {"seed", c.seed}});
        calls += "fibers(" + std::to_string(c.variance) + ", " + std::to_string(c.strength) + ", " + std::to_string(c.seed) +
                 ", (0.8, 0.3, 0.1), (1.0, 1.0, 1.0)), ";
    }
    cases.push_back({});  // an empty map: variance and strength act as 1, the seed key is 0xF1B3
    calls += "fibers(0, 0, 0, (0.8, 0.3, 0.1), (1.0, 1.0, 1.0)), ";
    calls += "])\n";
    EXPECT_EQ(testing::peer_differences("filter.render.fibers", p, cases, std::string(kFibersPeer) + calls,
                                        testing::document(80, 90)),
              0u);
}

}  // namespace
}  // namespace orvane
