/*
 * Flattens the visible layers, works out one float per pixel in row order, softens it with
 * box_blur_twice and hands it to mask_from_values before setting the session's selection. The sky
 * path floods from sky-coloured pixels in the top rows, while the focus path ranks pixels by
 * blurred local contrast and keeps the highest. Errors return before set_selection is called, so a
 * failed run leaves the session's selection alone.
 */
#include "selection/select_sky_focus.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <deque>

#include "composite/compositor.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "selection/select_subject.h"

namespace orvane {
namespace {

Result<DenseBuffer> document_composite(const EditSession& s) {
    const Rect doc{0, 0, int32_t(s.document.width), int32_t(s.document.height)};
    // The composite and the analyses' planes: refused before anything is allocated.
    if (!dense_buffer_floats(doc, 8)) return CoreError::message("the area is too large to process");
    return composite_visible_layers(s.document, doc);
}

// Works on HSL values with hue in turns and accepts pale bright, blue and warm sunset tones. For
// (0.4, 0.6, 0.9) lightness is 0.65, saturation about 0.71 and hue 0.6, so the blue case holds.
bool sky_coloured(const Rgba& p) {
    if (!(p.a > 0.5f)) return false;
    const float mx = std::max({p.r, p.g, p.b}), mn = std::min({p.r, p.g, p.b});
    const float l = (mx + mn) / 2.f, c = mx - mn;
    float hue = 0.f, s = 0.f;
    // Greys skip this block, which would divide by a chroma near zero; with saturation 0 they can
    // pass only as bright pixels above 0.72.
    if (!(c < 1e-6f)) {
        s = l > 0.5f ? c / (2.f - mx - mn) : c / (mx + mn);
        if (p.r == mx)
            hue = (p.g - p.b) / c + (p.g < p.b ? 6.f : 0.f);
        else if (p.g == mx)
            hue = (p.b - p.r) / c + 2.f;
        else
            hue = (p.r - p.g) / c + 4.f;
        hue /= 6.f;
    }
    return (l > 0.72f && s < 0.35f) || (l > 0.25f && s > 0.12f && hue >= 0.48f && hue < 0.75f) ||
           (l > 0.45f && s > 0.2f && (hue > 0.9f || hue < 0.12f));
}

}  // namespace

Result<std::vector<float>> sky_mask(const EditSession& session) {
    const int32_t w = int32_t(session.document.width), h = int32_t(session.document.height);
    if (w <= 0 || h <= 0) return CoreError::message("empty canvas");
    auto flat = document_composite(session);
    ORVANE_TRY(flat);
    const RecycledPixels& px = flat->pixels;
    const size_t n = px.size(), sw = size_t(w);
    std::vector<uint8_t> visited(n, 0);
    std::deque<size_t> queue;
    // A height of 600 gives 30 seed rows; below 20 rows the division gives 0, so one row is
    // forced.
    const int32_t seed_rows = std::max(h / 20, 1);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < seed_rows; ++y) {
            const size_t i = size_t(y) * sw + size_t(x);
            // Marked when queued, not when taken out, so a pixel enters the queue at most once.
            if (!visited[i] && sky_coloured(px[i])) visited[i] = 1, queue.push_back(i);
        }
    if (queue.empty()) return CoreError::message("no sky found along the top of the image");
    while (!queue.empty()) {
        const size_t i = queue.front();
        queue.pop_front();
        const int32_t x = int32_t(i % sw), y = int32_t(i / sw);
        auto visit = [&](size_t j) {
            if (visited[j] || !sky_coloured(px[j])) return;
            const Rgba &a = px[i], &b = px[j];
            // Compared with the neighbour it was reached from, not with the seed, so a slow
            // gradient can be followed across the sky while a sudden step stops the flood.
            if (!(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.12f)) return;
            visited[j] = 1;
            queue.push_back(j);
        };
        if (x > 0) visit(i - 1);
        if (x + 1 < w) visit(i + 1);
        if (y > 0) visit(i - sw);
        if (y + 1 < h) visit(i + sw);
    }
    std::vector<float> grid(n);
    for (size_t i = 0; i < n; ++i) grid[i] = visited[i] ? 1.f : 0.f;
    // With radius 1, a lone unvisited pixel deep in the sky blurs to 8/9 and becomes 1 below,
    // which closes pinholes.
    grid = box_blur_twice(grid, w, h, 1);
    for (float& v : grid) v = v > 0.5f ? 1.f : 0.8f * v;
    return grid;
}

Status select_sky(EditSession& session) {
    auto sky = sky_mask(session);
    ORVANE_TRY(sky);
    return session.set_selection(
        mask_from_values(*sky, int32_t(session.document.width), int32_t(session.document.height)));
}

Status select_focus_area(EditSession& session, float range) {
    const int32_t w = int32_t(session.document.width), h = int32_t(session.document.height);
    if (w <= 2 || h <= 2) return CoreError::message("image too small");
    auto flat = document_composite(session);
    ORVANE_TRY(flat);
    const size_t sw = size_t(w), n = flat->pixels.size();
    std::vector<float> luma(n), sharp(n, 0.f);
    for (size_t i = 0; i < n; ++i) {
        const Rgba& p = flat->pixels[i];
        luma[i] = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
    }
    // The outermost pixels lack a neighbour and keep a sharpness of 0.
    for (int32_t y = 1; y + 1 < h; ++y)
        for (int32_t x = 1; x + 1 < w; ++x) {
            const size_t i = size_t(y) * sw + size_t(x);
            // Absolute Laplacian: flat areas and even ramps give about 0, edges and fine texture
            // give large values.
            sharp[i] = std::fabs(4.f * luma[i] - luma[i - 1] - luma[i + 1] - luma[i - sw] - luma[i + sw]);
        }
    // A longer side of 1200 gives a radius of 20.
    const int32_t r = std::clamp(std::max(w, h) / 60, 4, 40);
    const std::vector<float> smooth = box_blur_twice(sharp, w, h, r);
    // The value a full ascending sort (total order of floats) would put at the index.
    const float f = std::clamp(range, 0.f, 100.f) / 100.f * 0.7f + 0.1f;
    // Range 50 gives f = 0.45, so the threshold sits 55 % of the way up the sorted values.
    const size_t at = size_t(double(1.f - f) * double(n - 1));
    // A copy, because nth_element reorders it and smooth is still needed by position.
    std::vector<float> sorted = smooth;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(at), sorted.end(),
                     [](float a, float b) { return std::strong_order(a, b) < 0; });
    const float t = sorted[at];
    std::vector<float> focus(n);
    // Values equal to the threshold pass too, so ties can keep more than the requested share.
    for (size_t i = 0; i < n; ++i) focus[i] = smooth[i] >= t ? 1.f : 0.f;
    focus = box_blur_twice(focus, w, h, r / 2 + 1);
    // Stretches 0.35 … 0.65 of the blurred step to 0 … 1, narrowing the soft rim.
    for (float& v : focus) v = std::clamp((v - 0.35f) / 0.3f, 0.f, 1.f);
    std::optional<MaskTiles> mask = mask_from_values(focus, w, h);
    if (!mask) return CoreError::message("nothing is in focus");
    return session.set_selection(std::move(*mask));
}

}  // namespace orvane
