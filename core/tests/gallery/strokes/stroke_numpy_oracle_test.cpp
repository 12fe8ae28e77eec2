// Crosshatch, Angled Strokes and Dark Strokes against numpy transcriptions of their
// steps, bit for bit, on seeded random 64 × 64 pictures: the defaults and two other
// settings each.
#include <string>

#include "gallery/strokes/stroke_filters.h"
#include "gallery/strokes/stroke_test_support.h"
#include "support/peer_required.h"

namespace orvane {
namespace {

using testing::numpy_present;
using testing::random_stroke_picture;
using testing::run_numpy;
using testing::same_floats;

// The straight 8-bit channels and the write-back every transcription shares.
constexpr const char* kCommon = R"PY(
import sys, numpy as np
w, h = int(sys.argv[3]), int(sys.argv[4])
buf = np.fromfile(sys.argv[1], dtype=np.float32).reshape(h, w, 4)
a = buf[:, :, 3]
def round_away(x):
    r = np.floor(x)
    return r + (x - r >= np.float32(0.5))
def channel(c):
    with np.errstate(divide='ignore', invalid='ignore'):
        lv = round_away((buf[:, :, c] / a) * np.float32(255))
    return np.where(a > 0, np.clip(lv, 0, 255), 0).astype(np.int64)
X = np.arange(w); Y = np.arange(h)
def cx(d): return np.clip(X + d, 0, w - 1)
def cy(d): return np.clip(Y + d, 0, h - 1)
def at(P, dx, dy): return P[cy(dy)][:, cx(dx)]
def write(planes, keep=None):
    out = np.zeros((h, w, 4), dtype=np.float32)
    for c in range(3):
        v = planes[c].astype(np.float32) / np.float32(255) * a
        out[:, :, c] = np.where(a > 0, v, 0)
    out[:, :, 3] = np.where(a > 0, a, 0)
    if keep is not None: out[keep] = buf[keep]
    np.ascontiguousarray(out).tofile(sys.argv[2])
)PY";

// The first four arguments belong to the shared part, so settings start at argv[5]. Each of the
// strength passes works on the integer plane of the last. k = (L − 2) // 2 is the sorted rank
// taken from a stroke: 3 for length 9, one below the middle, and 0, the minimum, for length 3.
// Length 1 would give −1, which numpy reads as the last element, so lengths start at 2. The shifts
// round down for negative sums too, which // matches but a truncating division would not.
constexpr const char* kCrosshatch = R"PY(
L, sharp, strength = int(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7])
before, after, k = L // 2, L - 1 - L // 2, (L - 2) // 2
j = np.arange(L)
cols = np.clip(X[None, :, None] + j - before, 0, w - 1)
fall_rows = np.clip(Y[:, None, None] + j - before, 0, h - 1)
rise_rows = np.clip(Y[:, None, None] + after - j, 0, h - 1)
planes = []
for c in range(3):
    P = channel(c)
    for _ in range(strength):
        D = (np.sort(P[fall_rows, cols], 2)[:, :, k] + np.sort(P[rise_rows, cols], 2)[:, :, k]) >> 1
        Q = (at(D, -1, -1) + at(D, 0, -1) + at(D, -1, 0) + D) >> 2
        n = at(Q, -1, 0) + at(Q, 1, 0) + at(Q, 0, -1) + at(Q, 0, 1)
        P = np.clip(Q + (((4 * Q - n) * sharp) >> 1), 0, 255)
    planes.append(P)
write(planes)
)PY";

// T is computed in float32 to land on the same side of each whole number as the filter. q counts
// the dark pixels among nine and weighs the rising stroke against the falling one: q = 0 gives (9
// × fall + 4) // 9 = fall. diag takes each stroke pixel and its left neighbour, 2L samples, and
// rank L − 1 is their lower median. For even lengths the strokes are not mirror images: length 8
// starts at row +3 when rising and −4 when falling.
constexpr const char* kAngledStrokes = R"PY(
bal, L, k = float(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7])
T = 3 * int(np.floor(np.float32(2.55) * np.float32(bal) - np.float32(1)))
C = [channel(c) for c in range(3)]
S = C[0] + C[1] + C[2]
q = sum((at(S, dx, dy) <= T).astype(np.int64) for dy in (-1, 0, 1) for dx in (-1, 0, 1))
M = L // 2
j = np.arange(L)
def diag(P, s, t):
    rows = np.clip(Y[:, None, None] + s + j * t, 0, h - 1)
    cc = X[None, :, None] + j - M
    both = np.concatenate([P[rows, np.clip(cc, 0, w - 1)], P[rows, np.clip(cc - 1, 0, w - 1)]], 2)
    return np.sort(both, 2)[:, :, L - 1]
planes = []
for P in C:
    rise = diag(P, (L - 1) // 2, -1); fall = diag(P, -M, 1)
    v = (rise * q + np.where(q <= 8, fall, 0) * (9 - q) + 4) // 9
    e = v + (((4 * v - at(v, -1, 0) - at(v, 1, 0) - at(v, 0, -1) - at(v, 0, 1)) * k + 1) >> 2)
    planes.append(np.clip(e, 0, 255))
write(planes)
)PY";

// Dark Strokes, with the value replacement written out in integer HSV steps.
constexpr const char* kDarkStrokes = R"PY(
bal, black, white, m = int(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7]), int(sys.argv[8])
inside = np.zeros((h, w), dtype=bool); inside[m:h - m, m:w - m] = True
N = int(inside.sum())
C = [channel(c) for c in range(3)]
Yl = (C[0] + C[1] + C[2]) // 3
H = 255
if bal <= 9 and N > 0:
    cum = np.cumsum(np.bincount(Yl[inside], minlength=256))
    H = max(1, int(np.argmax(cum > N * bal // 10)))
mask = (Yl < H).astype(np.int64)
n = sum(at(mask, dx, dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1))
A = (255 * n + 8) // 9
j = np.arange(30)
band_rows = np.clip(Y[:, None, None] + 7 - j // 2, 0, h - 1)
band_cols = np.clip(X[None, :, None] - 8 + j // 2 + j % 2, 0, w - 1)
st = []
for P in C:
    lo_diag = np.min(np.stack([at(P, k, k) for k in range(-2, 3)]), 0)
    d = np.sort(P[band_rows, band_cols], 2)[:, :, 15]
    st.append(np.where(inside, (A * lo_diag + (255 - A) * d + 127) // 255, 0))
V = np.maximum(np.maximum(st[0], st[1]), st[2])
hist = np.bincount(V[inside], minlength=256)
cum = np.cumsum(hist); down = np.cumsum(hist[::-1])
t_lo, t_hi = black * N * 25 / 510, white * N * 25 / 510
lo = int(np.argmax(cum > t_lo)) if (cum > t_lo).any() else 0
hi = 255 - int(np.argmax(down > t_hi)) if (down > t_hi).any() else 255
if lo < hi:
    num = 510 * (V - lo) + (hi - lo); den = 2 * (hi - lo)
    t = np.sign(num) * (np.abs(num) // den)
    t = np.where(t < 1, 0, np.where(t > 254, 255, t))
else:
    t = np.zeros_like(V)
def tdiv(p, q): return np.sign(p) * (np.abs(p) // q)
r, g, b = st
mx = np.maximum(np.maximum(r, g), b); mn = np.minimum(np.minimum(r, g), b)
dd = np.maximum(mx - mn, 1)
s = (255 * (mx - mn) + mx // 2) // np.maximum(mx, 1)
hue = np.where(r == mx, tdiv(43 * (g - b), dd), np.where(g == mx, tdiv(43 * (b - r), dd) + 85, tdiv(43 * (r - g), dd) + 170)) & 0xFF
sec = hue // 43; f = (hue % 43) * 6
p = ((255 - s) * t) >> 8; qq = (t * (65535 - f * s)) >> 16; tt = (t * (65535 - (255 - f) * s)) >> 16
opts = [(t, tt, p), (qq, t, p), (p, t, tt), (p, qq, t), (tt, p, t), (t, p, qq)]
col = [np.choose(sec, [o[c] for o in opts]) for c in range(3)]
col = [np.where(mx == mn, t, cc) for cc in col]
write(col, keep=~inside)
)PY";

// Length 50 reaches 25 pixels back, so on 64 columns many strokes run over the border and the
// clamping is compared too.
constexpr int32_t kSide = 64;

TEST(StrokeFiltersNumpy, CrosshatchEqualsItsTranscription) {
    ORVANE_REQUIRE_PEER(numpy_present());
    const std::vector<float> in = random_stroke_picture(kSide, kSide, 11);
    // The script is told only the width and height, so equality also shows that the origin of the
    // rectangle has no influence.
    const Rect r{-3, 9, kSide, kSide};
    // Length 3 takes the minimum of each stroke, without sharpening but over three passes; length
    // 4 is even, so its stroke reaches 2 pixels back and 1 ahead.
    const struct {
        uint32_t length;
        int32_t sharpness;
        uint32_t strength;
    } cases[] = {{9, 6, 1}, {3, 0, 3}, {50, 20, 2}, {4, 1, 1}};
    for (const auto& c : cases) {
        const std::vector<float> ours = apply_crosshatch(GalleryBuffer{in, r}, c.length, c.sharpness, c.strength);
        // The order of these strings is the order in which the script reads argv[3] onwards; width
        // and height come first.
        const std::vector<float> peer =
            run_numpy(std::string(kCommon) + kCrosshatch, in,
                      {std::to_string(kSide), std::to_string(kSide), std::to_string(c.length),
                       std::to_string(c.sharpness), std::to_string(c.strength)});
        EXPECT_TRUE(same_floats(ours, peer)) << "length " << c.length << " sharpness " << c.sharpness;
    }
}

TEST(StrokeFiltersNumpy, AngledStrokesEqualsItsTranscription) {
    ORVANE_REQUIRE_PEER(numpy_present());
    const std::vector<float> in = random_stroke_picture(kSide, kSide, 23);
    const Rect r{0, 0, kSide, kSide};
    // Balance 100 gives T = 762 and balance 0 gives −3, where no pixel is dark. 37.5 falls
    // between: 95.625 − 1 = 94.625, floored to 94, so T = 282.
    const struct {
        double balance;
        uint32_t length;
        int32_t sharpness;
    } cases[] = {{50, 15, 3}, {100, 3, 0}, {0, 50, 10}, {37.5, 8, 7}};
    for (const auto& c : cases) {
        const std::vector<float> ours = apply_angled_strokes(GalleryBuffer{in, r}, c.balance, c.length, c.sharpness);
        // std::to_string writes six decimals, enough to hand over 37.5 exactly; a balance such as
        // 1 / 3 would reach the script rounded.
        const std::vector<float> peer =
            run_numpy(std::string(kCommon) + kAngledStrokes, in,
                      {std::to_string(kSide), std::to_string(kSide), std::to_string(c.balance),
                       std::to_string(c.length), std::to_string(c.sharpness)});
        EXPECT_TRUE(same_floats(ours, peer)) << "balance " << c.balance << " length " << c.length;
    }
}

TEST(StrokeFiltersNumpy, DarkStrokesEqualsItsTranscription) {
    ORVANE_REQUIRE_PEER(numpy_present());
    const std::vector<float> in = random_stroke_picture(kSide, kSide, 37);
    const Rect r{5, -2, kSide, kSide};
    constexpr int32_t kMargin = 9;
    // W is the buffer less 9 pixels on each side, 46 × 46 = 2116 pixels. The script rebuilds it
    // from the margin alone, so W has to stay centred.
    const Rect work{r.x + kMargin, r.y + kMargin, kSide - 2 * kMargin, kSide - 2 * kMargin};
    // Balance 10 skips the histogram and keeps the limit at 255, while balance 0 puts it at the
    // darkest level present, but never below 1. Black 6 sets a count of 6 × 2116 × 25 / 510 =
    // 622.4, and the first level whose running total exceeds it becomes 0. Black and white 0
    // stretch from the lowest to the highest level in use.
    const struct {
        uint32_t balance, black, white;
    } cases[] = {{5, 6, 2}, {10, 0, 0}, {0, 10, 10}, {3, 1, 8}};
    for (const auto& c : cases) {
        const std::vector<float> ours = apply_dark_strokes(GalleryBuffer{in, r}, work, c.balance, c.black, c.white);
        const std::vector<float> peer =
            run_numpy(std::string(kCommon) + kDarkStrokes, in,
                      {std::to_string(kSide), std::to_string(kSide), std::to_string(c.balance),
                       std::to_string(c.black), std::to_string(c.white), std::to_string(kMargin)});
        EXPECT_TRUE(same_floats(ours, peer)) << "balance " << c.balance << " black " << c.black << " white " << c.white;
    }
}

}  // namespace
}  // namespace orvane
