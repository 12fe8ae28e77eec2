/*
 * Two passes over the segments turn them into a small pixel buffer. The first finds the box they
 * reach, cut to the clip rectangle; the second blends each line, in list order, into a float
 * buffer the size of that box. The premultiplied result is then divided by its alpha and rounded
 * to bytes. Nothing is kept between calls.
 */
#include "tools/ant_picture.h"

#include <algorithm>
#include <cmath>

namespace orvane {

std::optional<AntPicture> draw_ant_picture(const std::vector<OverlaySegment>& segments, float scale, int x0, int y0,
                                           int x1, int y1) {
    // The box the lines reach, with their width and antialiasing, cut to the clip.
    float lo_x = INFINITY, lo_y = INFINITY, hi_x = -INFINITY, hi_y = -INFINITY;
    for (const OverlaySegment& s : segments) {
        const float ax = (s.a.x + 0.5f) * scale, ay = (s.a.y + 0.5f) * scale, bx = (s.b.x + 0.5f) * scale,
                    by = (s.b.y + 0.5f) * scale;
        lo_x = std::min({lo_x, ax, bx}), hi_x = std::max({hi_x, ax, bx});
        lo_y = std::min({lo_y, ay, by}), hi_y = std::max({hi_y, ay, by});
    }
    // With no segments the bounds stay infinite and inverted, so the call ends here before an
    // infinity is cast to int.
    if (!(lo_x <= hi_x) || !(lo_y <= hi_y)) return std::nullopt;
    // Wider than the half + 1 margin each line gets below, so this box cuts no line short: at
    // scale 2 it is 3 pixels against 2.5.
    const float reach = scale * 0.5f + 2.f;
    const int bx0 = std::max(x0, int(std::max(std::floor(lo_x - reach), -1e9f)));
    const int by0 = std::max(y0, int(std::max(std::floor(lo_y - reach), -1e9f)));
    const int bx1 = std::min(x1, int(std::min(std::ceil(hi_x + reach), 1e9f)));
    const int by1 = std::min(y1, int(std::min(std::ceil(hi_y + reach), 1e9f)));
    // Lines wholly outside the clip give an empty or inverted box; w and h are positive past this
    // point.
    if (bx1 <= bx0 || by1 <= by0) return std::nullopt;
    const int w = bx1 - bx0, h = by1 - by0;
    // Premultiplied colour and alpha, each line laid over what is there.
    std::vector<float> acc(size_t(w) * size_t(h) * 4, 0.f);
    bool drawn = false;
    for (const OverlaySegment& s : segments) {
        // The toolkit's lines run half a point past the points given, through pixel centres.
        const float ax = (s.a.x + 0.5f) * scale, ay = (s.a.y + 0.5f) * scale, bx = (s.b.x + 0.5f) * scale,
                    by = (s.b.y + 0.5f) * scale;
        const float dx = bx - ax, dy = by - ay;
        const float len = std::sqrt(dx * dx + dy * dy);
        // A zero length would divide by zero below. The negated comparison also catches NaN, and
        // isfinite catches infinity.
        if (!(len > 1e-4f) || !std::isfinite(len)) continue;
        const float ux = dx / len, uy = dy / len;
        // Red is the lowest byte and alpha the highest: 0x80FF0000 is blue at about half opacity.
        const float r = float(s.color & 0xFF) / 255.f, g = float((s.color >> 8) & 0xFF) / 255.f,
                    b = float((s.color >> 16) & 0xFF) / 255.f, a = float((s.color >> 24) & 0xFF) / 255.f;
        // A line is a point wide: `scale` pixels, and a pixel of antialiasing.
        const float half = scale * 0.5f + 0.5f;
        const int px0 = std::max(bx0, int(std::floor(std::min(ax, bx) - half - 1.f)));
        const int px1 = std::min(bx1, int(std::ceil(std::max(ax, bx) + half + 1.f)));
        const int py0 = std::max(by0, int(std::floor(std::min(ay, by) - half - 1.f)));
        const int py1 = std::min(by1, int(std::ceil(std::max(ay, by) + half + 1.f)));
        for (int y = py0; y < py1; ++y)
            for (int x = px0; x < px1; ++x) {
                const float qx = float(x) + 0.5f - ax, qy = float(y) + 0.5f - ay;
                const float along = qx * ux + qy * uy;
                // At scale 2 half is 1.5, so a pixel centre 0.5 from the line gets full cover, one
                // at 1 gets half and one at 1.5 gets none.
                const float across = std::fabs(qx * uy - qy * ux);
                // Across the line its width and a pixel's fall-off; along it the ends are
                // cut at the pixel's half.
                const float cover = std::clamp(half - across, 0.f, 1.f) *
                                    std::clamp(std::min(along, len - along) + 0.5f, 0.f, 1.f) * a;
                if (cover <= 0.f) continue;
                float* p = acc.data() + (size_t(y - by0) * size_t(w) + size_t(x - bx0)) * 4;
                const float keep = 1.f - cover;
                p[0] = r * cover + p[0] * keep;
                p[1] = g * cover + p[1] * keep;
                p[2] = b * cover + p[2] * keep;
                p[3] = cover + p[3] * keep;
                drawn = true;
            }
    }
    if (!drawn) return std::nullopt;
    AntPicture picture{bx0, by0, w, h, std::vector<uint8_t>(acc.size())};
    const auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (size_t i = 0; i < acc.size(); i += 4) {
        const float alpha = acc[i + 3];
        picture.rgba[i + 3] = byte(alpha);
        // Bytes of an untouched pixel stay zero, and the division below never sees a zero alpha.
        if (alpha <= 0.f) continue;
        // Undoes the premultiplication: red 0.25 at alpha 0.5 becomes 0.5, stored as 128.
        for (int c = 0; c < 3; ++c) picture.rgba[i + size_t(c)] = byte(acc[i + size_t(c)] / alpha);
    }
    return picture;
}

}  // namespace orvane
