/*
 * Lines up a series of images by brightness and stacks them as layers of a new document.
 * merge_documents_with_masks flattens the inputs, asks find_panorama_offset how far each is
 * shifted against the one before, adds the shifts up and moves everything so that the union starts
 * at (0, 0). An offset comes from a wide search on coarse luma grids, then a narrow one at full
 * size around the winner. Because placements are chained, the order of the documents matters and
 * an error in one shift carries into all later ones.
 */
#include "image/panorama_assembly.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/parallel.h"
#include "composite/flatten_documents.h"
#include "image/auto_blend_layers.h"
#include "pixels/blur/blur_dense_buffer.h"

namespace orvane {
namespace {

struct Candidate {
    double cost = std::numeric_limits<double>::infinity();
    int32_t dx = 0, dy = 0;
    bool found = false;
};

// The cost of placing `cur` at (dx, dy) over `prev`, sampling every `stride`-th overlap
// row and column; none when the overlap is below the limits.
std::optional<double> placement_cost(const LumaGrid& prev, const LumaGrid& cur, int32_t dx, int32_t dy,
                                     int32_t stride) {
    // The overlap in prev's coordinates. Two grids 160 wide with dx = 120 share columns 120 to
    // 159, and these 40 pass the limit of 160 / 6 = 26.
    const int32_t x0 = std::max(dx, 0), x1 = std::min(prev.width, dx + cur.width);
    const int32_t y0 = std::max(dy, 0), y1 = std::min(prev.height, dy + cur.height);
    if (x1 - x0 < std::min(cur.width, prev.width) / 6 || y1 - y0 < std::min(cur.height, prev.height) / 3)
        return std::nullopt;
    // For very small grids the limits above round down to 0 and let an empty overlap through; this
    // keeps n above 0 for the division.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    double sum = 0.0;
    uint64_t n = 0;
    for (int32_t y = y0; y < y1; y += stride) {
        const float* p = prev.values.data() + size_t(y) * size_t(prev.width);
        // Offset by -dx so that one index serves both rows: c[x] is cur's column x - dx.
        const float* c = cur.values.data() + size_t(y - dy) * size_t(cur.width) - dx;
        for (int32_t x = x0; x < x1; x += stride) sum += std::fabs(double(p[x]) - double(c[x]));
        // Rounded up to match the loop: 10 columns at stride 4 visit 0, 4 and 8, which is 3.
        n += uint64_t((x1 - x0 + stride - 1) / stride);
    }
    const double dn = double(n);
    // The mean absolute difference, raised for few samples: 100 of them give a factor of about
    // 1.18, 10000 about 1.02. Between equally good matches the larger overlap wins.
    return (1.0 + 2.0 / (std::sqrt(dn) + 1.0)) * sum / dn;
}

// The cheapest candidate over dy in [dy0, dy1] and dx in [dx0, dx1]: rows of dy run on the
// pool, and the rows' winners are folded in dy order, so a strictly smaller cost wins and
// the first found keeps ties exactly as one nested loop would.
Candidate search(const LumaGrid& prev, const LumaGrid& cur, int32_t dy0, int32_t dy1, int32_t dx0, int32_t dx1,
                 int32_t stride, Candidate start) {
    // Also keeps a negative row count from turning into a huge size_t.
    if (dy1 < dy0 || dx1 < dx0) return start;
    auto rows = parallel_collect(size_t(dy1 - dy0 + 1), [&](size_t k) {
        Candidate best;
        const int32_t dy = dy0 + int32_t(k);
        for (int32_t dx = dx0; dx <= dx1; ++dx)
            if (const auto cost = placement_cost(prev, cur, dx, dy, stride); cost && *cost < best.cost)
                best = Candidate{*cost, dx, dy, true};
        return best;
    });
    for (const Candidate& c : rows)
        if (c.found && c.cost < start.cost) start = c;
    return start;
}

}  // namespace

LumaGrid sample_luma_grid(const TileMap& tiles, const Rect& rect, float step) {
    LumaGrid g;
    if (rect.empty() || !(step > 0.f)) return g;
    // Rounding up still keeps samples inside the rectangle: width 1000 at step 6.25 gives 160
    // columns, the last read at 993.
    g.width = int32_t(std::ceil(double(rect.width) / step));
    g.height = int32_t(std::ceil(double(rect.height) / step));
    g.values.assign(size_t(g.width) * size_t(g.height), 0.f);
    parallel_row_chunks(g.height, 16, [&](int32_t j0, int32_t j1) {
        for (int32_t j = j0; j < j1; ++j) {
            const int32_t y = rect.y + int32_t(float(j) * step);
            for (int32_t i = 0; i < g.width; ++i) {
                const Rgba p = tiles.read_pixel(rect.x + int32_t(float(i) * step), y);
                g.values[size_t(j) * size_t(g.width) + size_t(i)] = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
            }
        }
    });
    return g;
}

PanoramaOffset find_panorama_offset(const TileMap& previous, int32_t wp, int32_t hp, const TileMap& current,
                                    int32_t wc, int32_t hc) {
    // Shrinks the longest side to about 160 cells. Images no larger than that keep V = 1, and the
    // coarse search is then already exact to the pixel.
    const float V = std::max(1.f, float(std::max({wp, hp, wc, hc})) / 160.f);
    const LumaGrid gp = sample_luma_grid(previous, Rect{0, 0, wp, hp}, V);
    const LumaGrid gc = sample_luma_grid(current, Rect{0, 0, wc, hc}, V);
    // Vertically `cur` may stick out by a third of its height, horizontally by all but a sixth of
    // its width. Two 160 × 90 grids are tried with dy from -30 to 30 and dx from -134 to 134.
    const Candidate coarse = search(gp, gc, -gc.height / 3, gp.height - gc.height + gc.height / 3,
                                    gc.width / 6 - gc.width, gp.width - gc.width / 6, 1, Candidate{});
    if (!coarse.found) return {};
    PanoramaOffset out{int32_t(float(coarse.dx) * V), int32_t(float(coarse.dy) * V)};
    if (V > 1.f) {
        const LumaGrid fp = sample_luma_grid(previous, Rect{0, 0, wp, hp}, 1.f);
        const LumaGrid fc = sample_luma_grid(current, Rect{0, 0, wc, hc}, 1.f);
        const int32_t stride = std::max(1, std::max(wp, hp) / 400);
        // A coarse cell spans V pixels, so the true offset can lie about that far from the scaled
        // one. V = 6.25 searches 8 pixels each way.
        const int32_t reach = int32_t(std::ceil(V)) + 1;
        // The infinite cost lets any scored placement win, since costs from the coarse grid are
        // not comparable here. If none has enough overlap, the coarse offset stands.
        Candidate start{std::numeric_limits<double>::infinity(), out.dx, out.dy, true};
        const Candidate fine =
            search(fp, fc, out.dy - reach, out.dy + reach, out.dx - reach, out.dx + reach, stride, start);
        out = PanoramaOffset{fine.dx, fine.dy};
    }
    return out;
}

Result<Document> merge_documents_with_masks(const std::vector<const Document*>& documents, bool blend) {
    if (documents.size() < 2) return CoreError::message("choose two or more images");
    for (const Document* d : documents)
        if (!dense_buffer_floats(Rect{0, 0, int32_t(d->width), int32_t(d->height)}, 8))
            return CoreError::message("the area is too large to process");
    const std::vector<TileMap> flat = flatten_documents_to_tile_maps(documents);
    std::vector<Rect> placed(documents.size());
    for (size_t i = 0; i < documents.size(); ++i) {
        const int32_t w = int32_t(documents[i]->width), h = int32_t(documents[i]->height);
        placed[i] = Rect{0, 0, w, h};
        if (i == 0) continue;
        const Document& prev = *documents[i - 1];
        const PanoramaOffset o =
            find_panorama_offset(flat[i - 1], int32_t(prev.width), int32_t(prev.height), flat[i], w, h);
        // Each offset is relative to the previous image: shifts of 800 and then 750 put the third
        // image at 1550.
        placed[i].x = placed[i - 1].x + o.dx;
        placed[i].y = placed[i - 1].y + o.dy;
    }
    // The bounds start inverted so that the first non-empty rectangle sets all four. If there is
    // none, x1 stays below x0 and the canvas becomes empty.
    int64_t x0 = std::numeric_limits<int64_t>::max(), y0 = x0, x1 = std::numeric_limits<int64_t>::min(), y1 = x1;
    for (const Rect& r : placed) {
        if (r.empty()) continue;
        x0 = std::min<int64_t>(x0, r.x), y0 = std::min<int64_t>(y0, r.y);
        x1 = std::max(x1, r.right()), y1 = std::max(y1, r.bottom());
    }
    if (x1 < x0) x0 = y0 = x1 = y1 = 0;
    // Capped before narrowing, so a union too wide for 32 bits cannot wrap round to a small or
    // negative size ahead of the size check.
    const Rect canvas{0, 0, int32_t(std::min<int64_t>(x1 - x0, INT32_MAX)), int32_t(std::min<int64_t>(y1 - y0, INT32_MAX))};
    if (!dense_buffer_floats(canvas, 4)) return CoreError::message("the area is too large to process");
    // With a leftmost edge at -200, the first image moves from 0 to 200.
    for (Rect& r : placed) r.x = int32_t(r.x - x0), r.y = int32_t(r.y - y0);

    Document out;
    out.name = "Untitled_Panorama1";
    out.width = uint32_t(canvas.width);
    out.height = uint32_t(canvas.height);
    out.bit_depth = documents.front()->bit_depth;
    // Either way there is one entry per document, as the loop below indexes masks by document.
    const std::vector<std::optional<TileMap>> masks =
        blend ? panorama_blend_masks(placed) : std::vector<std::optional<TileMap>>(placed.size());
    for (size_t i = 0; i < documents.size(); ++i) {
        Layer layer = out.new_raster_layer(documents[i]->name);
        layer.content = flat[i].shifted(placed[i].x, placed[i].y);
        if (masks[i]) {
            Layer mask_layer = out.new_raster_layer("Layer Mask");
            // The masks were built from the final placements, so unlike the layer's pixels they
            // are not shifted here.
            mask_layer.content = *masks[i];
            layer.mask = LayerMask(std::move(mask_layer), 0.f);
        }
        out.layers.push_back(std::move(layer));
    }
    return out;
}

}  // namespace orvane
