/*
 * Scores font families by rendering the text in each and measuring how far the rendering's ink
 * overlaps the target's. rank_candidate_fonts drives the rest: it picks families, has
 * render_candidate_coverage draw each with and without kerning, passes the crops to
 * candidate_variant_score and keeps the better score. A crop takes two renderings, a probe that
 * measures the ink and one at the size worked out from it. Both sides are measured with
 * trimmed_ink_bounds, so their boxes are comparable. No state outlives a call except what the
 * registry holds.
 */
#include "typeset/match_font_candidates.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "base/text/unicode_alnum.h"
#include "base/utf8.h"
#include "model/text_meta_new.h"
#include "typeset/face_lookup.h"
#include "typeset/type_render.h"

namespace orvane {

namespace {

constexpr size_t kMostMatches = 8;
constexpr float kProbeSize = 100.f;

double round_half_away(double v) { return std::round(v); }
// The limits sit just inside the int64 range (about 9.22e18), because casting an out-of-range
// double is undefined. NaN becomes 0.
int64_t saturate_i64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return int64_t(v);
}

// Only the alpha byte is read back, scaled to 0..1, so the white text colour has no effect on the
// result.
std::optional<CoverageImage> coverage_at(FontRegistry& registry, const std::string& text, const std::string& family,
                                         float size, bool kerning) {
    Result<TextMeta> m = text_meta_new(text, family, size, Rgb{1.f, 1.f, 1.f}, 0.f, 0.f);
    if (!m) return std::nullopt;
    m->antialias = 4;
    Result<TypeBitmap> b = kerning ? render_text_meta(registry, *m) : render_text_meta_unkerned(registry, *m);
    if (!b) return std::nullopt;
    CoverageImage c{b->width, b->height, std::vector<float>(size_t(b->width) * b->height)};
    for (size_t i = 0; i < c.values.size(); ++i) c.values[i] = float(b->rgba[i * 4 + 3]) / 255.f;
    return c;
}

// Outside the image there is no ink, so interpolation at an edge fades to 0 and callers need no
// bounds checks.
float sample(const CoverageImage& c, int64_t x, int64_t y) {
    if (x < 0 || y < 0 || uint64_t(x) >= c.width || uint64_t(y) >= c.height) return 0.f;
    return c.values[uint64_t(y) * c.width + uint64_t(x)];
}

// The bit pattern of a rendering, by which repeats of one face are known.
std::pair<uint64_t, std::vector<uint32_t>> rendering_key(const CoverageImage& c) {
    // Comparing bits as integers gives the set an exact ordering. The width is part of the key
    // because 2x6 and 3x4 images can hold the same twelve values.
    std::vector<uint32_t> bits(c.values.size());
    std::memcpy(bits.data(), c.values.data(), bits.size() * sizeof(uint32_t));
    return {c.width, std::move(bits)};
}

}  // namespace

std::string keep_alphanumeric_chars_ocr(std::string_view text) {
    std::string out;
    for (std::string_view rest = text; !rest.empty();) {
        char32_t c = 0;
        const size_t n = decode_utf8_lossy(rest, c);
        if (is_unicode_alphanumeric(c)) out.append(rest.substr(0, n));
        rest.remove_prefix(n);
    }
    return out;
}

std::optional<CoverageImage> render_candidate_coverage(FontRegistry& registry, const std::string& text,
                                                       const std::string& family, double ink_height, bool kerning) {
    // Written as a negation so that a NaN height is refused too.
    if (!(ink_height >= 4.0)) return std::nullopt;
    const std::optional<CoverageImage> probe = coverage_at(registry, text, family, kProbeSize, kerning);
    const std::optional<InkBounds> pb = probe ? trimmed_ink_bounds(*probe) : std::nullopt;
    if (!pb) return std::nullopt;
    // Ink height is taken to grow in proportion to font size: if the probe's ink is 80 pixels high
    // at size 100 and 40 are wanted, the fitted size is 50.
    const float fitted = float(ink_height / (pb->bottom - pb->top)) * kProbeSize;
    const std::optional<CoverageImage> c = coverage_at(registry, text, family, fitted, kerning);
    const std::optional<InkBounds> b = c ? trimmed_ink_bounds(*c) : std::nullopt;
    if (!b) return std::nullopt;
    const double w = b->right - b->left;
    if (w < 1.0 || w > 20000.0) return std::nullopt;
    // Clamped at 0 while still signed: a left edge of 1.2 gives 1 - 3 = -2, which would become a
    // huge unsigned offset. The far edges are clamped to the bitmap instead, as crop_coverage does
    // no checking.
    const uint64_t x0 = uint64_t(std::max<int64_t>(saturate_i64(std::floor(b->left)) - 3, 0));
    const uint64_t y0 = uint64_t(std::max<int64_t>(saturate_i64(std::floor(b->top)) - 3, 0));
    const uint64_t x1 = std::min<uint64_t>(uint64_t(std::max<int64_t>(saturate_i64(std::ceil(b->right)) + 3, 0)), c->width);
    const uint64_t y1 = std::min<uint64_t>(uint64_t(std::max<int64_t>(saturate_i64(std::ceil(b->bottom)) + 3, 0)), c->height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return crop_coverage(*c, x0, y0, x1 - x0, y1 - y0);
}

std::optional<double> candidate_variant_score(const CoverageImage& candidate, const InkTarget& target) {
    const std::optional<InkBounds> cb = trimmed_ink_bounds(candidate);
    if (!cb) return std::nullopt;
    const InkBounds& t = target.bounds;
    const double th = t.bottom - t.top, tw = t.right - t.left;
    // Shift range and band width follow the target's ink height: at 40 pixels a band is 64 columns
    // wide and may move 6 columns either way.
    const int64_t pad = std::max<int64_t>(saturate_i64(round_half_away(0.15 * th)), 1);
    const int64_t band = std::max<int64_t>(saturate_i64(round_half_away(1.6 * th)), 4);
    // Candidate pixels per target pixel on each axis. Trimmed bounds have positive height and
    // width, so neither division is by zero.
    const double sy = (cb->bottom - cb->top) / th, sx = (cb->right - cb->left) / tw;
    const CoverageImage& T = target.coverage;
    const int64_t kw = int64_t(T.width) + 2 * pad, kh = int64_t(T.height);
    // The candidate resampled onto the target's grid, with `pad` extra columns on both sides so
    // that a shifted band still reads real samples.
    std::vector<float> K(size_t(kw * kh));
    for (int64_t j = 0; j < kh; ++j)
        for (int64_t i = 0; i < kw; ++i) {
            // Maps pixel centres so that the two ink boxes coincide. With t.top 3, cb->top 5 and
            // sy 2, row 3 lands at 0.5 * 2 + 5 - 0.5 = 5.5, halfway between candidate rows 5 and
            // 6.
            const double src_y = (double(j) + 0.5 - t.top) * sy + cb->top - 0.5;
            const double src_x = (double(i - pad) + 0.5 - t.left) * sx + cb->left - 0.5;
            const double fx0 = std::floor(src_x), fy0 = std::floor(src_y);
            const int64_t x0 = saturate_i64(fx0), y0 = saturate_i64(fy0);
            const float fx = float(src_x - fx0), fy = float(src_y - fy0);
            const float top = (1.f - fx) * sample(candidate, x0, y0) + fx * sample(candidate, x0 + 1, y0);
            const float bottom = (1.f - fx) * sample(candidate, x0, y0 + 1) + fx * sample(candidate, x0 + 1, y0 + 1);
            K[size_t(j * kw + i)] = top * (1.f - fy) + bottom * fy;
        }
    double total_max = 0.0, total_min = 0.0;
    for (int64_t b = 0; b < int64_t(T.width); b += band) {
        const int64_t end = std::min<int64_t>(b + band, int64_t(T.width));
        // Starting below 0 makes the first shift count even when nothing overlaps. From 0, a band
        // with no common ink would add nothing to total_max and so would not lower the score.
        double best = -1.0, best_max = 0.0, best_min = 0.0;
        for (int64_t s = -pad; s <= pad; ++s) {
            double smax = 0.0, smin = 0.0;
            for (int64_t y = 0; y < kh; ++y)
                for (int64_t x = b; x < end; ++x) {
                    const double tv = T.values[size_t(y) * T.width + size_t(x)];
                    // s + pad runs from 0 to 2 * pad, so the index stays within row y of K.
                    const double kv = K[size_t(y * kw + x + s + pad)];
                    smax += std::max(tv, kv);
                    smin += std::min(tv, kv);
                }
            const double r = smax > 0.0 ? smin / smax : 0.0;
            if (r > best) {
                best = r;
                best_max = smax;
                best_min = smin;
            }
        }
        // Sums are pooled rather than ratios averaged, so a band with much ink weighs more than a
        // nearly blank one.
        total_max += best_max;
        total_min += best_min;
    }
    if (!(total_max > 0.0)) return std::nullopt;
    // The factor equals the square of the smaller stretch over the larger: sx 1.1 against sy 1.0
    // gives 1 / 1.21, about 0.83, and swapping the axes gives the same.
    return std::exp(-2.0 * std::fabs(std::log(sx / sy))) * (total_min / total_max);
}

std::vector<FontMatch> rank_candidate_fonts(FontRegistry& registry, const std::string& text, const InkTarget& target,
                                            const std::vector<std::string>& families) {
    const std::string letters = keep_alphanumeric_chars_ocr(text);
    std::vector<std::string> candidates;
    for (const std::string& f : families)
        if (font_covers_text(registry, f, letters)) candidates.push_back(f);
    // When no family covers the letters, all are tried rather than returning nothing.
    if (candidates.empty()) candidates = families;
    const double ink_height = target.bounds.bottom - target.bounds.top;
    std::set<std::pair<uint64_t, std::vector<uint32_t>>> seen;
    std::vector<FontMatch> matches;
    for (const std::string& family : candidates) {
        const std::optional<CoverageImage> a = render_candidate_coverage(registry, text, family, ink_height, true);
        // Of families with identical kerned renderings, the first in the list stays. A family
        // whose kerned rendering fails is skipped without trying the unkerned one.
        if (!a || !seen.insert(rendering_key(*a)).second) continue;
        const std::optional<CoverageImage> b = render_candidate_coverage(registry, text, family, ink_height, false);
        std::optional<double> score = candidate_variant_score(*a, target);
        const std::optional<double> second = b ? candidate_variant_score(*b, target) : std::nullopt;
        if (!score) score = second;
        else if (second && *second > *score) score = second;
        if (score) matches.push_back({family, *score});
    }
    // Highest first over the total order of doubles; equal scores keep the family order.
    std::stable_sort(matches.begin(), matches.end(), [](const FontMatch& x, const FontMatch& y) {
        const auto key = [](double v) {
            int64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            // For a negative value the shifts yield a mask of 63 ones, which flips all bits but
            // the sign, so -2 sorts below -1. Integer keys also give NaN a fixed place, which a
            // plain comparison of doubles would not.
            return bits ^ int64_t(uint64_t(bits >> 63) >> 1);
        };
        return key(x.score) > key(y.score);
    });
    if (matches.size() > kMostMatches) matches.resize(kMostMatches);
    return matches;
}

}  // namespace orvane
