// Camera Raw against numpy written from its steps: every look with its amount, white balance
// and exposure in linear light, the tone curve, texture and clarity from the box-blurred
// luminance (one running mean across, one down, over the padded rectangle), contrast, dehaze,
// HSL saturation and vibrance, and the vignette about the document's centre. Every channel of
// every pixel agrees bit for bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/first_engine/first_engine_test_support.h"

namespace orvane {
namespace {

// develop divides colour by alpha first, taking 0 where alpha is 0, and multiplies it back at the
// end. Looks work on the encoded values; only the gains and exposure are applied between decode
// and encode. The tone steps change the luminance alone, and lp / L then scales all three
// channels, which is why L has a floor of 0.0001. box divides by 2r + 1 even where its window is
// cut off, so values near the outer border come out too low; the 24 pixels of padding exceed the
// largest radius, 18, and the crop removes that border.
constexpr const char* kDevelopPeer = R"(
def hue_channel(p, q, t):
    t = np.where(t < 0, t + F(1), np.where(t > 1, t - F(1), t)).astype(F)
    return np.where(t < F(1) / F(6), p + (q - p) * F(6) * t,
           np.where(t < F(0.5), q, np.where(t < F(2) / F(3), p + (q - p) * (F(2) / F(3) - t) * F(6), p))).astype(F)
def hsl_to_rgb(hh, s, l):
    q = np.where(l < F(0.5), l * (F(1) + s), l + s - l * s).astype(F); p = (F(2) * l - q).astype(F)
    rgb = [hue_channel(p, q, (hh + F(1) / F(3)).astype(F)), hue_channel(p, q, hh), hue_channel(p, q, (hh - F(1) / F(3)).astype(F))]
    return [np.where(s <= 0, l, c).astype(F) for c in rgb]
def develop(x, P, bw, bh, planes=None, origin=(0, 0)):
    fr = lambda k, d=0: F(F(P.get(k, d)) / F(100))
    T, t = fr('temperature'), fr('tint')
    gains = [F(1) + T / F(4), F(1) - F(0.2) * t, F(1) - T / F(4)]
    g = exp2f(F(P.get('exposure', 0)))
    Hl, S, K, Wh, C, Z, V, G = (fr(k) for k in ('highlights', 'shadows', 'blacks', 'whites', 'contrast', 'saturation', 'vibrance', 'vignette'))
    look = max(int(P.get('profile', 0)), 0); A = min(fr('profile_amount', 100), F(2))
    cx = F(bw) * F(0.5); cy = F(bh) * F(0.5)
    rho = max(np.sqrt(F(bw / 2) ** 2 + F(bh / 2) ** 2).astype(F), F(1))
    a = x[..., 3]
    c = [np.where(a > 0, x[..., k] / np.where(a > 0, a, F(1)), F(0)).astype(F) for k in range(3)]
    luma = lambda r, g_, b: (F(0.299) * r + F(0.587) * g_ + F(0.114) * b).astype(F)
    if 1 <= look <= 8 and A > 0:
        r, gg, b = c; L = luma(r, gg, b); looked = []
        for k, v in enumerate(c):
            if look == 1: o = ((v - F(.5)) * F(.85) + F(.5) - L) * F(.85) + L
            elif look == 2: o = ((v - F(.5)) * F(1.12) + F(.5) - L) * F(1.3) + L
            elif look == 3: o = (F(1) + F(.35) * np.minimum(F(1), F(1.5) * np.maximum(F(0), np.maximum(gg, b) - r))) * ((v - F(.5)) * F(1.06) + F(.5) - L) + L
            elif look == 4:
                q = ((v - F(.5)) * F(.94) + F(.5) - L) * F(.92) + L
                o = q * F(1.02) + F(.005) if k == 0 else q * F(1.005) if k == 1 else q * F(.985)
            elif look == 5: o = (L - F(.5)) * F(1.05) + F(.5)
            elif look == 6: o = (L - F(.5)) * F(1.35) + F(.5)
            elif look == 7:
                q = ((v - L) * F(.75) + L) * F(.88) + F(.07)
                o = q * F(1.03) if k == 0 else q if k == 1 else q * F(.92)
            else: o = ((v - F(.5)) * F(.92) + F(.5)) * F(.92) + F(.08)
            looked.append(o.astype(F))
        c = [np.clip(v + (o - v) * A, F(0), F(1)).astype(F) for v, o in zip(c, looked)]
    decode = lambda v: np.where(v <= F(0.04045), v / F(12.92), powf(((v + F(0.055)) / F(1.055)).astype(F), F(2.4))).astype(F)
    encode = lambda v: np.where(v <= F(0.0031308), v * F(12.92), F(1.055) * powf(v, F(0.41666666)) - F(0.055)).astype(F)
    c = [encode(np.maximum(decode(v) * gains[k] * g, F(0)).astype(F)) for k, v in enumerate(c)]
    L = np.maximum(luma(*c), F(0.0001))
    step = lambda w: (lambda s: ((F(3) - F(2) * s) * s * s).astype(F))(np.clip(w, F(0), F(1)).astype(F))
    lp = (L + Hl * F(.35) * step((L - F(.45)) / F(.55)) * (L if Hl < 0 else F(1) - L)).astype(F)
    lp = (lp + S * F(.35) * step((F(.55) - L) / F(.55)) * (F(1) - L if S > 0 else L)).astype(F)
    lp = (lp + K * F(.25) * (F(1) - L) * (F(1) - L) * (F(1) - L)).astype(F)
    lp = (lp + Wh * F(.25) * L * L * L).astype(F)
    Xt, Yc, Dh = fr('texture'), fr('clarity'), fr('dehaze')
    if Xt != 0: lp = (lp + (planes['lum'] - planes['fine']) * Xt * F(.8)).astype(F)
    if Yc != 0: lp = (lp + (planes['lum'] - planes['coarse']) * (F(1) - np.abs(F(2) * L - F(1))) * Yc * F(.6)).astype(F)
    tone = (np.maximum(lp, F(0)) / L).astype(F)
    c = [(v * tone).astype(F) for v in c]
    if C != 0: c = [np.clip((v - F(.5)) * (F(1) + F(.6) * C) + F(.5), F(0), F(1)).astype(F) for v in c]
    if Dh != 0:
        haze = (np.clip((planes['coarse'] * F(.9)).astype(F), F(0), F(.95)) * Dh * F(.5)).astype(F)
        m = np.maximum(F(1) - haze, F(.05)).astype(F)
        c = [np.clip(((v - haze) / m).astype(F), F(0), F(1)).astype(F) for v in c]
    r, gg, b = c
    M = np.maximum(np.maximum(r, gg), b); N = np.minimum(np.minimum(r, gg), b); l = ((M + N) / F(2)).astype(F)
    span = (M - N).astype(F); flat = span < F(0.000001); sp = np.where(flat, F(1), span)
    sat = np.where(flat, F(0), span / np.where(l > F(.5), F(2) - M - N, M + N + flat)).astype(F)
    hue = np.where(r == M, ((gg - b) / sp + np.where(gg < b, F(6), F(0))) / F(6),
          np.where(gg == M, ((b - r) / sp + F(2)) / F(6), ((r - gg) / sp + F(4)) / F(6))).astype(F)
    hue = np.where(flat, F(0), hue)
    sig = (sat * (F(1) + Z)).astype(F)
    sig = np.clip(sig + np.maximum(sig, F(.15)) * (F(1) - np.clip(sig, F(0), F(1))) * V * F(.8), F(0), F(1)).astype(F)
    c = hsl_to_rgb(hue, sig, l)
    if G != 0:
        yy, xx = np.mgrid[0:a.shape[0], 0:a.shape[1]]
        dx = ((xx + origin[0]).astype(F) - cx).astype(F); dy = ((yy + origin[1]).astype(F) - cy).astype(F)
        q = (np.sqrt(dx * dx + dy * dy) / rho).astype(F); f = (q * q * G * F(.8) + F(1)).astype(F)
        c = [np.clip(v * f, F(0), F(1)).astype(F) for v in c]
    out = np.stack([np.clip(v, F(0), F(1)) * a for v in c] + [a], -1).astype(F)
    return np.where((a > 0)[..., None], out, F(0)).astype(F)
def box(plane, r):
    div = 2.0 * r + 1.0
    def across(p):  # a running sum in double along each row, always divided by 2r + 1
        h, w = p.shape; out = np.zeros((h, w), F); s = np.zeros(h)
        for i in range(0, min(r, w - 1) + 1): s = s + p[:, i].astype(np.float64)
        for i in range(w):
            out[:, i] = (s / div).astype(F)
            if i + r + 1 < w: s = s + p[:, i + r + 1].astype(np.float64)
            if i - r >= 0: s = s - p[:, i - r].astype(np.float64)
        return out
    return across(across(plane).T.copy()).T.copy()
def develop_padded(x, P, bw, bh, M=24):
    b = np.pad(x, ((M, M), (M, M), (0, 0)), mode='edge'); a = b[..., 3]
    st = [np.where(a > 0, b[..., k] / np.where(a > 0, a, F(1)), F(0)).astype(F) for k in range(3)]
    lum = (F(0.299) * st[0] + F(0.587) * st[1] + F(0.114) * st[2]).astype(F)
    planes = dict(lum=lum, fine=box(lum, 2), coarse=box(lum, 18))
    return develop(b, P, bw, bh, planes, (-M, -M))[M:-M, M:-M]
)";

// The vignette shows why develop_padded passes the origin (-24, -24): it gives padded pixels their
// document coordinates again. For 60 by 45 the centre is (30, 22.5) and rho is 37.5, so pixel (0,
// 0) has q = 1 and, with vignette -70, a factor of 1 - 0.7 * 0.8 = 0.44. Without the origin the
// centre would shift by the padding.
TEST(CameraRawNumpyTest, LooksToneLocalContrastColourAndVignetteAgreeBitForBit) {
    const auto p = testing::peer_picture(60, 45, 8);
    // The rows use looks 1 to 8 and also 9, which lies outside that range and so applies none. An
    // amount of 200 goes twice as far as the look itself before the clip to 0 to 1. In the row
    // with temperature 40, tint -30 and exposure 0.65, the linear gains are 1.1, 1.06 and 0.9,
    // times about 1.57. Dehaze 70 over a coarse luminance of 0.5 gives haze 0.45 * 0.7 * 0.5 =
    // 0.1575, which takes a value of 0.5 down to about 0.407. The signs vary because highlights
    // and shadows pick a different multiplier for positive and negative settings.
    const std::vector<ParamMap> table = {
        {},
        {{"profile", 5.f}},
        {{"profile", 1.f}, {"profile_amount", 150.f}, {"temperature", 40.f}, {"tint", -30.f}, {"exposure", 0.65f}},
        {{"profile", 2.f}, {"highlights", -60.f}, {"shadows", 70.f}, {"whites", 30.f}, {"blacks", -40.f}},
        {{"profile", 3.f}, {"contrast", 45.f}, {"saturation", -30.f}, {"vibrance", 80.f}},
        {{"profile", 4.f}, {"highlights", 50.f}, {"shadows", -50.f}, {"vignette", -70.f}, {"exposure", -1.2f}},
        {{"profile", 6.f}, {"profile_amount", 200.f}, {"vignette", 60.f}},
        {{"profile", 7.f}, {"vibrance", -50.f}, {"saturation", 40.f}, {"temperature", -80.f}},
        {{"profile", 8.f}, {"profile_amount", 30.f}, {"contrast", -70.f}, {"tint", 90.f}},
        {{"profile", 9.f}, {"profile_amount", 0.f}, {"exposure", 5.f}, {"whites", 100.f}, {"blacks", 100.f}},
        {{"texture", 60.f}},
        {{"clarity", -80.f}, {"profile", 2.f}},
        {{"dehaze", 70.f}, {"vignette", 30.f}},
        {{"texture", -100.f}, {"clarity", 100.f}, {"dehaze", -100.f}, {"exposure", 1.f}},
    };
    // The engine is handed resolved maps: every key, the amount's default 100.
    const char* keys[] = {"temperature", "tint",    "exposure", "contrast", "highlights", "shadows",    "whites",  "blacks",
                          "texture",     "clarity", "dehaze",   "vibrance", "saturation", "vignette", "profile", "profile_amount"};
    std::vector<ParamMap> cases;
    std::string calls = "result = np.stack([";
    for (const ParamMap& row : table) {
        ParamMap m;
        // Defaults go in before the row's own values; the other way round they would overwrite the
        // settings under test. The key is compared as std::string because comparing two char
        // pointers would compare addresses, not text.
        for (const char* k : keys) m[k] = std::string(k) == "profile_amount" ? 100.f : 0.f;
        for (const auto& [k, v] : row) m[k] = v;
        std::string dict = "{";
        // np.float32 brings the printed decimal back to the value the engine holds: 0.65f is
        // written as 0.650000, which Python reads as a double that differs from 0.65f until it is
        // rounded.
        for (const auto& [k, v] : m) dict += "'" + std::string(k) + "': float(np.float32(" + std::to_string(v) + ")), ";
        cases.push_back(m);
        // develop_padded is used for all rows, even those without texture, clarity or dehaze; the
        // planes are then computed but not read. W and H become bw and bh, from which the vignette
        // takes its centre and radius.
        calls += "unpm(develop_padded(pm(x0), " + dict + "}, W, H)), ";
    }
    cases.push_back({});  // an empty map: the amount reads 0 too, so no look
    // develop can be called here without padding or planes only because texture, clarity and
    // dehaze are absent and read as 0; a nonzero one would index planes, which is None. The amount
    // has to be given as 0.0, since develop falls back to 100 when the key is missing.
    calls += "unpm(develop(pm(x0), {'profile_amount': 0.0}, W, H)), ";
    calls += "])\n";
    // Cases and calls are matched by position, so a new row needs both, in the same order. The
    // definitions come before the calls in the script because Python runs it from the top. The
    // document has the picture's own size, 60 by 45, which the vignette's geometry depends on.
    EXPECT_EQ(testing::peer_differences("filter.camera_raw", p, cases, std::string(kDevelopPeer) + calls,
                                        testing::document(60, 45)),
              0u);
}

}  // namespace
}  // namespace orvane
