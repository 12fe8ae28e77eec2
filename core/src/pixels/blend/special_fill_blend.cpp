// The exact path of the special-fill modes, where a layer's fill opacity pulls the source
// toward the mode's neutral value before the 8-bit blend instead of scaling its alpha.
#include <algorithm>
#include <cstdlib>

#include "pixels/blend/exact_8bit.h"
#include "pixels/blend/pixel_rgb.h"
#include "pixels/blend/pixel_compositing.h"
#include "base/numeric.h"

namespace orvane {

namespace {

struct FillTerms {
    int64_t f8;  // the fill as an 8-bit value, 1 … 254
    int64_t c;   // the fill's steepness for Hard Mix
};

// The source pulled toward white (the neutral value of the burns) by the fill.
int64_t pull_toward_white(int64_t f8, int64_t v) {
    return floor_div(2 * f8 * (v - 255) + 130305, 510);
}

// The source pulled toward black (the neutral value of the dodges and Difference) by the fill.
int64_t pull_toward_black(int64_t f8, int64_t v) { return floor_div(2 * f8 * v + 255, 510); }

int64_t burn(int64_t db, int64_t sc) {
    if (sc == 0) return 0;
    return std::max<int64_t>(0, 255 - ((255 - db) * 255 + sc / 2) / sc);
}

int64_t dodge(int64_t db, int64_t sc) {
    if (sc == 255) return 255;
    return std::min<int64_t>(255, (255 * db + (255 - sc) / 2) / (255 - sc));
}

int64_t hard_mix(const FillTerms& f, int64_t db, int64_t sc) {
    const int64_t c = f.c;
    const int64_t v = db - floor_div((510 - 2 * sc) * c + 255, 510);
    const int64_t lo = floor_div(510 * v + 255 - c, 2 * (255 - c));
    if (lo < 129) return std::clamp<int64_t>(lo, 0, 255);
    const int64_t w = floor_div(2 * sc * c + 255, 510);
    const int64_t hi = floor_div(510 * (255 - db - w) + 255 - c, 2 * (255 - c));
    return std::clamp<int64_t>(255 - hi, 0, 255);
}

int64_t special_fill_channel(BlendMode mode, const FillTerms& f, int64_t db, int64_t sc) {
    const int64_t f8 = f.f8;
    switch (mode) {
        case BlendMode::ColorBurn:
            if (db == 255) return 255;
            return burn(db, pull_toward_white(f8, sc));
        case BlendMode::LinearBurn:
            return std::max<int64_t>(0, db + pull_toward_white(f8, sc) - 255);
        case BlendMode::ColorDodge:
            if (db == 0) return 0;
            return dodge(db, pull_toward_black(f8, sc));
        case BlendMode::LinearDodge: return std::min<int64_t>(255, db + pull_toward_black(f8, sc));
        case BlendMode::VividLight:
            if (sc < 128) {
                if (db == 255) return 255;
                return burn(db, pull_toward_white(f8, (510 * sc + 128) / 256));
            }
            if (db == 0) return 0;
            return dodge(db, pull_toward_black(f8, (510 * sc - 65153) / 254));
        case BlendMode::LinearLight:
            return std::clamp<int64_t>(db + floor_div(2 * f8 * (2 * sc - 255) - 255, 510), 0, 255);
        case BlendMode::HardMix: return hard_mix(f, db, sc);
        case BlendMode::Difference: return std::abs(db - pull_toward_black(f8, sc));
        default: return sc;
    }
}

}  // namespace

bool blend_pixel_special_fill_exact(Rgba& dst, const Rgba& src, BlendMode mode) {
    if (!is_special_fill_mode(mode)) return false;
    const float fill = src.a != src.a ? 0.f : clamp01(src.a);
    if (fill >= 1.f || fill <= 0.f || dst.a <= 0.f) return false;
    if (!is_8bit_exact(fill) || !is_8bit_exact(dst.a) || !is_8bit_exact(rgb_of(dst)) ||
        !is_8bit_exact(rgb_of(src)))
        return false;

    const int64_t f8 = value_8bit(fill);
    const int64_t ad = value_8bit(dst.a);
    const FillTerms terms{f8, (510 * f8 + 255) / 512};
    const int64_t n = (255 - f8) * ad + 255 * f8;
    const int64_t a8 = (2 * n + 255) / 510;
    const int64_t q = ((510 - 2 * ad) * f8 + 255) / 510;
    const int64_t k = (a8 + 510 * q) / (2 * a8);

    auto channel = [&](float d, float s) {
        const int64_t sc = value_8bit(s);
        const int64_t r = special_fill_channel(mode, terms, value_8bit(d), sc);
        return float(floor_div(2 * (255 * r + (sc - r) * k) + 255, 510)) / 255.f;
    };
    dst = {channel(dst.r, src.r), channel(dst.g, src.g), channel(dst.b, src.b),
           float(a8) / 255.f};
    return true;
}

}  // namespace orvane
