/*
 * Separates text ink from its background and returns it as a coverage map, 0 for background and 1
 * for full ink, with fractional bounds. isolate_text_ink runs the steps in order: blend over white
 * and shrink, fit a plane to the border colours, threshold each pixel's distance from that plane,
 * find the main ink colour, turn residuals into coverage, then drop components off the text box,
 * crop and shrink. Each step uses the results of those before it, above all the plane and its
 * noise level. Pixels are addressed throughout by row-major index, y * width + x. The cropping,
 * resampling and measuring helpers work on plain coverage images and depend on no earlier step.
 */
#include "typeset/match_font_ink.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace orvane {

namespace {

// Longest side, in pixels, of the picture the analysis works on; smaller pictures are not
// enlarged.
constexpr double kWorkingSide = 1024.0;
// Taller ink is shrunk to this height at the end, which bounds the rows and shifts a later
// comparison has to go through.
constexpr double kMaxInkHeight = 48.0;

using Vec3 = std::array<double, 3>;

double length(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Saturating conversion of a rounded or truncated double (NaN as 0).
uint64_t saturate_u64(double v) {
    // The negation catches NaN as well as negatives. The limit below rounds to 2^64 as a double,
    // so whatever passes both tests fits the cast.
    if (!(v > 0.0)) return 0;
    if (v >= 18446744073709551615.0) return std::numeric_limits<uint64_t>::max();
    return uint64_t(v);
}

// Channel c of the background at pixel (x, y): a constant plus a slope along each axis. The result
// is not clamped to 0..255.
double plane_at(const BackgroundPlane& p, size_t c, double x, double y) {
    return p.channel[c][0] + p.channel[c][1] * x + p.channel[c][2] * y;
}

// The median as the element at index count div 2 of the sorted values (0 for none).
double median_of(std::vector<double> values) {
    // For an even count this picks the upper of the two middle values: 1, 2, 3, 4 gives 3.
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Working {
    uint64_t width = 0, height = 0;
    std::vector<double> rgb;  // three per pixel
    Vec3 at(uint64_t i) const { return {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]}; }
};

// Distance in RGB of each border pixel from the plane, in the order of `border`, so that entry k
// can be matched back to border[k].
std::vector<double> border_residuals(std::span<const double> rgb, uint64_t width, const BackgroundPlane& p,
                                     std::span<const uint64_t> border) {
    std::vector<double> r;
    r.reserve(border.size());
    for (const uint64_t i : border) {
        const double x = double(i % width), y = double(i / width);
        const Vec3 c = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};
        r.push_back(length(minus(c, {plane_at(p, 0, x, y), plane_at(p, 1, x, y), plane_at(p, 2, x, y)})));
    }
    return r;
}

}  // namespace

BorderBackground fit_border_background(std::span<const double> rgb, uint64_t width, std::span<const uint64_t> border) {
    // The first plane uses the whole border, strays included. Noise stays 0 if no pass gets as far
    // as refitting.
    BorderBackground out{fit_background_plane(rgb, width, border), 0.0};
    // Each pass measures every border pixel against the plane of the pass before it, so a
    // pixel the first pass set aside may come back once the plane has moved off the strays.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<double> residuals = border_residuals(rgb, width, out.plane, border);
        const double m = median_of(residuals);
        std::vector<uint64_t> near;
        // The floor of 8 keeps a very even border from losing pixels over tiny differences: a
        // median of 1 keeps distances up to 8, a median of 5 up to 15.
        for (size_t k = 0; k < border.size(); ++k)
            if (residuals[k] <= std::max(3.0 * m, 8.0)) near.push_back(border[k]);
        // Three points are the fewest that fix a plane; with fewer, the last plane and noise
        // stand.
        if (near.size() < 3) break;
        out.plane = fit_background_plane(rgb, width, near);
        // This is the median against the plane before the refit, over the whole border and not
        // just the pixels kept.
        out.noise = m;
    }
    return out;
}

namespace {

// Otsu's threshold over a 256-bin histogram of the distances scaled by their largest.
double otsu_threshold(const std::vector<double>& distance) {
    double largest = 0.0;
    for (const double d : distance)
        if (!std::isnan(d)) largest = std::max(largest, d);
    // No distance above 0 means nothing differs from the background; returning here also avoids
    // dividing by 0 below.
    if (!(largest > 0.0)) return 0.0;
    std::array<double, 256> count{};
    for (const double d : distance) {
        if (std::isnan(d)) continue;
        // The largest distance falls in bin 255.
        count[std::min<uint64_t>(saturate_u64(std::trunc(d / largest * 255.0)), 255)] += 1.0;
    }
    double n = 0.0, s = 0.0;
    for (size_t i = 0; i < 256; ++i) {
        n += count[i];
        s += double(i) * count[i];
    }
    // w0 and s0 are the count and the index sum of bins 0 to k; the upper class is what remains of
    // n and s. Both classes must be non-empty before their means are divided out.
    double w0 = 0.0, s0 = 0.0, best_value = 0.0;
    size_t best = 0;
    for (size_t k = 0; k < 256; ++k) {
        w0 += count[k];
        s0 += double(k) * count[k];
        if (w0 == 0.0) continue;
        if (n - w0 == 0.0) break;
        const double diff = s0 / w0 - (s - s0) / (n - w0);
        // Between-class variance without its constant factor 1 / n², which does not change which
        // bin wins. On a tie the lower bin is kept.
        const double value = w0 * (n - w0) * diff * diff;
        if (value > best_value) {
            best_value = value;
            best = k;
        }
    }
    // The upper edge of the chosen bin, so its own pixels count as background: bin 50 with a
    // largest distance of 100 gives 51 / 255 * 100 = 20. If all distances share one bin, `best`
    // stays 0 and the result is largest / 255.
    return largest * double(best + 1) / 255.0;
}

// Packs a residual into 12 bits, 4 per channel, in steps of 32. A difference of 0 gives 8 and one
// of -200 gives trunc(56 / 32) = 1, so (-200, -200, -200) becomes 273. Clamping is needed because
// the plane can run outside 0..255.
uint32_t ink_key(const Vec3& d) {
    const auto q = [](double v) -> uint32_t {
        const double t = std::trunc(0.03125 * (256.0 + v));
        return std::isnan(t) ? 0u : uint32_t(std::clamp(t, 0.0, 15.0));
    };
    return q(d[0]) * 256 + q(d[1]) * 16 + q(d[2]);
}

// The maxima are inclusive: a single pixel has min equal to max.
struct Component {
    uint64_t min_x, min_y, max_x, max_y;
    std::vector<uint64_t> pixels;
};

// 8-connected components of the pixels with coverage ≥ 0.5, in index order, each filled
// from an explicit stack.
std::vector<Component> ink_components(const CoverageImage& c) {
    std::vector<Component> out;
    std::vector<uint8_t> seen(c.values.size(), 0);
    std::vector<uint64_t> stack;
    for (uint64_t start = 0; start < c.values.size(); ++start) {
        if (seen[start] || !(c.values[start] >= 0.5f)) continue;
        Component comp{start % c.width, start / c.width, start % c.width, start / c.width, {}};
        // Marked when pushed, not when popped; otherwise a pixel with several inked neighbours
        // would be stacked and listed more than once.
        seen[start] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const uint64_t i = stack.back();
            stack.pop_back();
            comp.pixels.push_back(i);
            const uint64_t x = i % c.width, y = i / c.width;
            comp.min_x = std::min(comp.min_x, x);
            comp.max_x = std::max(comp.max_x, x);
            comp.min_y = std::min(comp.min_y, y);
            comp.max_y = std::max(comp.max_y, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Left and top neighbours are ruled out here because the coordinates are
                    // unsigned; the right and bottom edges are caught by the size test below.
                    if ((dx == 0 && dy == 0) || (dx < 0 && x == 0) || (dy < 0 && y == 0)) continue;
                    // The cast of -1 wraps to 2^64 - 1, and adding that to x gives x - 1.
                    const uint64_t nx = x + uint64_t(int64_t(dx)), ny = y + uint64_t(int64_t(dy));
                    if (nx >= c.width || ny >= c.height) continue;
                    const uint64_t j = ny * c.width + nx;
                    if (!seen[j] && c.values[j] >= 0.5f) {
                        seen[j] = 1;
                        stack.push_back(j);
                    }
                }
        }
        out.push_back(std::move(comp));
    }
    return out;
}

// One pass of the box filter along rows: `lines` lines of `old_len` values, `stride`
// apart by line and `step` apart within it, into `new_len` values a line.
void box_filter(const float* src, size_t lines, size_t old_len, size_t new_len, size_t line_stride, size_t step,
                float* dst, size_t dst_line_stride, size_t dst_step) {
    // Source values per output value. Going from 5 to 2 gives 2.5, so the first output takes
    // weights 0.4, 0.4 and 0.2. Weights add up to 1, which keeps a flat area at its level.
    const double f = double(old_len) / double(new_len);
    for (size_t i = 0; i < new_len; ++i) {
        const double lo = double(i) * f, hi = double(i + 1) * f;
        const size_t first = size_t(std::trunc(lo));
        // The cap guards against rounding carrying the last span past the end of the line.
        const size_t last = std::min<size_t>(size_t(std::ceil(hi)), old_len);
        for (size_t line = 0; line < lines; ++line) {
            float sum = 0.f;
            for (size_t k = first; k < last; ++k) {
                const double overlap = std::min(double(k + 1), hi) - std::max(double(k), lo);
                if (overlap <= 0.0) continue;
                const float weight = float(overlap / f);
                sum = sum + weight * src[line * line_stride + k * step];
            }
            dst[line * dst_line_stride + i * dst_step] = sum;
        }
    }
}

}  // namespace

// Least-squares fit per channel: the loop gathers the sums of the normal equations, which are then
// solved by Cramer's rule. The 3x3 matrix depends only on pixel positions, so one determinant
// serves all three channels.
BackgroundPlane fit_background_plane(std::span<const double> rgb, uint64_t width, std::span<const uint64_t> pixels) {
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    std::array<double, 3> sv{}, sxv{}, syv{};
    for (const uint64_t i : pixels) {
        const double x = double(i % width), y = double(i / width);
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
        for (size_t c = 0; c < 3; ++c) {
            const double v = rgb[i * 3 + c];
            sv[c] += v;
            sxv[c] += x * v;
            syv[c] += y * v;
        }
    }
    const auto det3 = [](double a, double b, double c, double d, double e, double f, double g, double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double det = det3(n, sx, sy, sx, sxx, sxy, sy, sxy, syy);
    BackgroundPlane p;
    for (size_t c = 0; c < 3; ++c) {
        // The determinant vanishes for fewer than three pixels or for pixels all on one line. The
        // plane is then flat at the mean colour, or white when there are no pixels.
        if (std::fabs(det) < 1e-9) {
            p.channel[c] = {n > 0 ? sv[c] / n : 255.0, 0.0, 0.0};
            continue;
        }
        // Each coefficient replaces its own column of the matrix with the channel's sums sv, sxv
        // and syv.
        p.channel[c][0] = det3(sv[c], sx, sy, sxv[c], sxx, sxy, syv[c], sxy, syy) / det;
        p.channel[c][1] = det3(n, sv[c], sy, sx, sxv[c], sxy, sy, syv[c], syy) / det;
        p.channel[c][2] = det3(n, sx, sv[c], sx, sxx, sxv[c], sy, sxy, syv[c]) / det;
    }
    return p;
}

// The rectangle must lie within the image; nothing is checked here, so callers clamp first.
CoverageImage crop_coverage(const CoverageImage& image, uint64_t x, uint64_t y, uint64_t width, uint64_t height) {
    CoverageImage out{width, height, std::vector<float>(width * height)};
    for (uint64_t r = 0; r < height; ++r)
        std::copy_n(image.values.begin() + std::ptrdiff_t((y + r) * image.width + x), width,
                    out.values.begin() + std::ptrdiff_t(r * width));
    return out;
}

// Cuts 0.3% of the total ink off each side, so a few faint specks cannot stretch the box. Column
// sums 0, 0, 10, 10 have a total of 20 and a trim of 0.06, giving left 2.006 and right 3.994.
std::optional<InkBounds> trimmed_ink_bounds(const CoverageImage& image) {
    if (image.height == 0 || image.width == 0) return std::nullopt;
    std::vector<double> rows(image.height, 0.0), cols(image.width, 0.0);
    for (uint64_t y = 0; y < image.height; ++y)
        for (uint64_t x = 0; x < image.width; ++x) {
            const double v = image.values[y * image.width + x];
            rows[y] += v;
            cols[x] += v;
        }
    double total = 0.0;
    for (const double r : rows) total += r;
    if (!(total > 0.0)) return std::nullopt;
    const double t = 0.003 * total;
    // The fractional place where the trimmed mass is used up, walking forwards or back.
    const auto from_start = [t](const std::vector<double>& sums) {
        double r = t;
        for (size_t i = 0; i < sums.size(); ++i) {
            if (r <= sums[i] && sums[i] > 0.0) return double(i) + r / sums[i];
            r -= sums[i];
        }
        return double(sums.size());
    };
    const auto from_end = [t](const std::vector<double>& sums) {
        double r = t;
        for (size_t i = sums.size(); i-- > 0;) {
            if (r <= sums[i] && sums[i] > 0.0) return double(i + 1) - r / sums[i];
            r -= sums[i];
        }
        return 0.0;
    };
    const InkBounds b{from_start(rows), from_end(rows), from_start(cols), from_end(cols)};
    if (!(b.top < b.bottom) || !(b.left < b.right)) return std::nullopt;
    return b;
}

// Averages areas in two passes, width first and then height. An empty source or target size
// returns zeros before any division by a length.
CoverageImage resample_area(const CoverageImage& image, uint64_t new_width, uint64_t new_height) {
    CoverageImage out{new_width, new_height, std::vector<float>(new_width * new_height, 0.f)};
    if (new_width == 0 || new_height == 0 || image.width == 0 || image.height == 0) return out;
    std::vector<float> rows(new_width * image.height, 0.f);
    box_filter(image.values.data(), image.height, image.width, new_width, image.width, 1, rows.data(), new_width, 1);
    // The same filter turned on its side: each column is a line, neighbouring columns lie 1 apart
    // and steps down a column are new_width apart.
    box_filter(rows.data(), new_width, image.height, new_height, 1, new_width, out.values.data(), 1, new_width);
    return out;
}

std::optional<InkTarget> isolate_text_ink(std::span<const uint8_t> rgba, uint64_t width, uint64_t height,
                                          std::optional<TextBox> box) {
    // Dividing the buffer size avoids the overflow that width * height * 4 could hit.
    if (width == 0 || height == 0 || rgba.size() / 4 / width < height) return std::nullopt;
    // Capped at 1 so a picture is only ever shrunk: 4096x2048 gets 0.25 and becomes 1024x512.
    const double s2 = std::min(kWorkingSide / double(std::max(width, height)), 1.0);
    const uint64_t rw = saturate_u64(std::round(double(width) * s2)), rh = saturate_u64(std::round(double(height) * s2));
    // Long thin pictures can fail here: 4000x10 scales by 0.256 to a height of 3.
    if (rw < 4 || rh < 4) return std::nullopt;

    // The picture over white, scaled to the working size one channel at a time.
    Working w{rw, rh, std::vector<double>(rw * rh * 3)};
    const auto over_white = [&](uint64_t i, size_t c) {
        const double a = rgba[i * 4 + 3] / 255.0;
        return rgba[i * 4 + c] * a + 255.0 * (1.0 - a);
    };
    for (size_t c = 0; c < 3; ++c) {
        // Without scaling the values are copied directly as doubles, skipping the rounding to
        // float.
        if (s2 >= 1.0) {
            for (uint64_t i = 0; i < width * height; ++i) w.rgb[i * 3 + c] = over_white(i, c);
            continue;
        }
        CoverageImage channel{width, height, std::vector<float>(width * height)};
        for (uint64_t i = 0; i < width * height; ++i) channel.values[i] = float(over_white(i, c));
        const CoverageImage scaled = resample_area(channel, rw, rh);
        for (uint64_t i = 0; i < rw * rh; ++i) w.rgb[i * 3 + c] = double(scaled.values[i]);
    }

    // A sixteenth of the shorter side, from 1 to 4 pixels: a side of 40 gives 2. The frame is
    // taken as mostly background; ink reaching into it is left to the fit to set aside.
    const uint64_t band = std::clamp<uint64_t>(std::min(rw, rh) / 16, 1, 4);
    std::vector<uint64_t> border;
    for (uint64_t i = 0; i < rw * rh; ++i) {
        const uint64_t x = i % rw, y = i / rw;
        if (x < band || x >= rw - band || y < band || y >= rh - band) border.push_back(i);
    }
    const auto [plane, noise] = fit_border_background(w.rgb, w.width, border);

    std::vector<Vec3> residual(rw * rh);
    std::vector<double> distance(rw * rh);
    for (uint64_t i = 0; i < rw * rh; ++i) {
        const double x = double(i % rw), y = double(i / rw);
        // Subtracting the local background means a gradient behind the text does not read as ink.
        residual[i] = minus(w.at(i), {plane_at(plane, 0, x, y), plane_at(plane, 1, x, y), plane_at(plane, 2, x, y)});
        distance[i] = length(residual[i]);
    }
    // Otsu's method splits even pure noise in two, so the border's noise sets a floor: noise 2
    // requires a distance above 12.
    const double threshold = std::max(otsu_threshold(distance), 3.0 * noise + 6.0);

    std::optional<TextBox> scaled_box;
    // The box comes in source pixels and has to follow the picture to the working size.
    if (box) scaled_box = TextBox{box->x * s2, box->y * s2, box->width * s2, box->height * s2};
    std::vector<uint64_t> ink;
    for (uint64_t i = 0; i < rw * rh; ++i)
        if (distance[i] > threshold) ink.push_back(i);
    if (scaled_box) {
        std::vector<uint64_t> inside;
        for (const uint64_t i : ink) {
            const double cx = double(i % rw) + 0.5, cy = double(i / rw) + 0.5;
            if (cx >= scaled_box->x && cx <= scaled_box->x + scaled_box->width && cy >= scaled_box->y &&
                cy <= scaled_box->y + scaled_box->height)
                inside.push_back(i);
        }
        // A box holding no ink is ignored here rather than ending the search.
        if (!inside.empty()) ink = std::move(inside);
    }
    if (ink.empty()) return std::nullopt;

    // The ink colour: the mean residual of the commonest coarse key, re-centred once.
    std::map<uint32_t, uint64_t> keys;
    for (const uint64_t i : ink) ++keys[ink_key(residual[i])];
    uint32_t dominant = 0;
    uint64_t most = 0;
    for (const auto& [key, count] : keys)
        if (count > most) {  // the map walks keys upwards: the smaller key wins a tie
            most = count;
            dominant = key;
        }
    // Returns the count with the mean because an empty selection divides 0 by 0. The first call
    // cannot be empty, since the dominant key was counted from this same ink.
    const auto mean_of = [&](auto&& take) {
        Vec3 sum{0, 0, 0};
        double n = 0;
        for (const uint64_t i : ink)
            if (take(i)) {
                for (size_t c = 0; c < 3; ++c) sum[c] += residual[i][c];
                n += 1;
            }
        return std::pair{Vec3{sum[0] / n, sum[1] / n, sum[2] / n}, n};
    };
    Vec3 m = mean_of([&](uint64_t i) { return ink_key(residual[i]) == dominant; }).first;
    // A fifth of the ink's contrast, at least 24: contrast 200 gives 40. Averaging within this
    // radius brings back ink that a coarse key boundary had split off.
    const double radius = std::max(0.2 * length(m), 24.0);
    const Vec3 first = m;
    if (const auto [recentred, n] = mean_of([&](uint64_t i) { return length(minus(residual[i], first)) <= radius; });
        n >= 1)
        m = recentred;
    const double m2 = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
    // A zero ink vector has no direction to project on, and m2 and mm are divisors below.
    if (!(m2 > 0.0)) return std::nullopt;
    const double mm = std::sqrt(m2);

    CoverageImage coverage{rw, rh, std::vector<float>(rw * rh)};
    // Share of the contrast put down to noise at each end of the scale. The cap of 0.35 keeps the
    // divisor 1 - 2 * d0 at 0.3 or more.
    double d0 = std::min(2.5 * noise / mm, 0.35);
    if (std::isnan(d0)) d0 = 0.35;
    for (uint64_t i = 0; i < rw * rh; ++i) {
        const Vec3& d = residual[i];
        // Position on the line from background (0) to ink colour (1). An antialiased edge pixel
        // blends the two, so this is roughly its ink fraction.
        const double t = (d[0] * m[0] + d[1] * m[1] + d[2] * m[2]) / m2;
        // With noise 4 and contrast 100, d0 is 0.1: t = 0.1 gives 0, 0.5 stays 0.5 and 0.9 already
        // gives 1 before the cap.
        const double along = std::max((t - d0) / (1.0 - 2.0 * d0), 0.0);
        const double p = length(minus(d, {t * m[0], t * m[1], t * m[2]}));
        // Fades out colours that lie off that line. With the same numbers, full weight holds up to
        // a distance of 25 and reaches 0 at 50.
        const double across = std::max(1.0 - (p - (2.5 * noise + 0.15 * mm)) / (0.25 * mm), 0.0);
        coverage.values[i] = float(std::min(along, 1.0) * std::min(across, 1.0));
    }

    std::vector<Component> components = ink_components(coverage);
    if (components.empty()) return std::nullopt;
    std::vector<bool> counts(components.size(), true);
    if (scaled_box) {
        bool any = false;
        for (size_t k = 0; k < components.size(); ++k) {
            const Component& c = components[k];
            // Any overlap with the box keeps the whole component, so a letter cut by the box edge
            // stays complete. The + 1 turns an inclusive maximum into the pixel's far edge.
            counts[k] = scaled_box->x + scaled_box->width > double(c.min_x) && scaled_box->x < double(c.max_x + 1) &&
                        scaled_box->y + scaled_box->height > double(c.min_y) && scaled_box->y < double(c.max_y + 1);
            any = any || counts[k];
        }
        // If the box touches no component, all of them count. The bounds below therefore start
        // from at least one component.
        if (!any) std::fill(counts.begin(), counts.end(), true);
    }
    uint64_t x0 = UINT64_MAX, y0 = UINT64_MAX, x1 = 0, y1 = 0;
    for (size_t k = 0; k < components.size(); ++k) {
        const Component& c = components[k];
        if (!counts[k]) {
            // Cleared because a rejected component may still lie inside the final crop.
            for (const uint64_t i : c.pixels) coverage.values[i] = 0.f;
            continue;
        }
        x0 = std::min(x0, c.min_x);
        y0 = std::min(y0, c.min_y);
        x1 = std::max(x1, c.max_x);
        y1 = std::max(y1, c.max_y);
    }
    // A 3-pixel margin around the ink.
    x0 = x0 >= 3 ? x0 - 3 : 0;
    y0 = y0 >= 3 ? y0 - 3 : 0;
    // x1 is the last inked column, so 4 is the 3-pixel margin plus 1 for an exclusive end.
    x1 = std::min(x1 + 4, rw);
    y1 = std::min(y1 + 4, rh);
    InkTarget target;
    target.coverage = crop_coverage(coverage, x0, y0, x1 - x0, y1 - y0);
    if (const std::optional<InkBounds> b = trimmed_ink_bounds(target.coverage); b && b->bottom - b->top > kMaxInkHeight) {
        const double k = kMaxInkHeight / (b->bottom - b->top);
        // Both sides use one factor to keep the letters' proportions: ink 96 high halves the width
        // too. The minimum of 1 keeps the image from vanishing.
        target.coverage = resample_area(target.coverage, std::max<uint64_t>(saturate_u64(std::round(double(target.coverage.width) * k)), 1),
                                        std::max<uint64_t>(saturate_u64(std::round(double(target.coverage.height) * k)), 1));
    }
    // Measured again because shrinking moved the ink; the bounds are in pixels of the final
    // coverage, not of the source picture.
    const std::optional<InkBounds> bounds = trimmed_ink_bounds(target.coverage);
    if (!bounds) return std::nullopt;
    target.bounds = *bounds;
    return target;
}

}  // namespace orvane
