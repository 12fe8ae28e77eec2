// Oil Paint's strokes against numpy written from the stroke walk. On black of varying alpha
// the luminance, and so the structure tensor, is zero everywhere, which makes the
// orientation field the one direction of ½ atan2(0, 0) + π/2 whatever smoothing it gets:
// every stroke is then known, and the weights, the walk both ways with its direction turn,
// the bilinear samples, the margin and the edge clamp are checked bit for bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/first_engine/first_engine_test_support.h"

namespace orvane {
namespace {

constexpr const char* kStrokePeer = R"(
import math, ctypes
# The C library's own single-precision cosine and sine, as the filter calls them.
libm = ctypes.CDLL('libm.so.6')
for name in ('cosf', 'sinf'):
    getattr(libm, name).restype = ctypes.c_float; getattr(libm, name).argtypes = [ctypes.c_float]
def strokes(x, cleanliness, stylization):
    c = F(min(max(F(cleanliness), F(0)), F(10)) + F(2))
    length = int(math.ceil(F(F(2.5) * c))); s = F(min(max(F(stylization), F(.1)), F(10)) + F(.5))
    M = length + int(math.ceil(F(F(3) * s))) + 4
    b = np.pad(x, ((M, M), (M, M), (0, 0)), mode='edge'); h, w, _ = b.shape
    weights = [F(math.exp(float(F(-F(i * i) / F(F(2) * c * c))))) for i in range(length + 1)]
    theta = F(F(F(.5) * F(0)) + F(F(np.pi) / F(2))); ex, ey = F(libm.cosf(theta)), F(libm.sinf(theta))
    yy, xx = np.mgrid[0:h, 0:w]
    acc = (weights[0] * b).astype(F); total = weights[0]
    for sense in (F(1), F(-1)):
        px = (xx.astype(F) + F(.5)).astype(F); py = (yy.astype(F) + F(.5)).astype(F)
        dx, dy = F(ex * sense), F(ey * sense)
        for i in range(1, length + 1):
            px = (px + dx).astype(F); py = (py + dy).astype(F)
            acc = (acc + weights[i] * bilinear(b, px, py)).astype(F); total = F(total + weights[i])
            dx, dy = (ex, ey) if F(F(dx * ex) + F(dy * ey)) >= 0 else (F(-ex), F(-ey))
    return (acc / total).astype(F)[M:-M, M:-M]
)";

TEST(OilPaintNumpyTest, StrokesAlongAKnownFieldAgreeBitForBit) {
    testing::PeerPicture p;
    p.width = 50;
    p.height = 38;
    p.straight.assign(size_t(p.width) * size_t(p.height) * 4, 0.f);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            const int32_t a = (y / 6 + x / 9) % 5 == 0 ? 0 : (x * 37 + y * 11 + (x * y) % 7 * 20) % 256;
            p.straight[(size_t(y) * size_t(p.width) + size_t(x)) * 4 + 3] = float(a) / 255.f;
            if (a > 0) p.tiles.write_pixel(x, y, Rgba{0.f, 0.f, 0.f, float(a) / 255.f});
        }
    struct Case {
        float stylization, cleanliness, shine;
    };
    // Shine lights by luminance differences, which are zero here.
    const std::vector<Case> table = {{4, 5, 1}, {0.1f, 0, 0}, {10, 10, 10}, {2, 3.3f, 0}};
    std::vector<ParamMap> cases;
    std::string calls = "result = np.stack([";
    for (const Case& c : table) {
        cases.push_back({{"stylization", c.stylization}, {"cleanliness", c.cleanliness}, {"shine", c.shine}});
        calls += "unpm(strokes(pm(x0), " + std::to_string(c.cleanliness) + ", " + std::to_string(c.stylization) + ")), ";
    }
    cases.push_back({});  // an empty map: cleanliness 0 and stylization 0.1
    calls += "unpm(strokes(pm(x0), 0, 0)), ";
    calls += "])\n";
    EXPECT_EQ(testing::peer_differences("filter.stylize.oil_paint", p, cases, std::string(kStrokePeer) + calls,
                                        testing::document(p.width, p.height)),
              0u);
}

}  // namespace
}  // namespace orvane
