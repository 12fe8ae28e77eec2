/*
 * Fills a masked area of the active raster layer with pixels synthesised from its surroundings.
 * Both entry points, one for the selection and one for a painted path, reduce their input to a
 * mask and hand it to content_aware_fill_mask. That reads a work rectangle around the mask into a
 * dense buffer, has the holes inpainted, mixes the result into a copy of the layer's tiles and
 * executes one undo step. The document is changed only by that last call, so a failure before it
 * leaves the layer as it was.
 */
#include "paint/content_aware_fill.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "base/numeric.h"
#include "model/active_raster_layer.h"
#include "model/undo_steps_pixels.h"
#include "paint/patchmatch_inpaint.h"
#include "paint/sampling_source.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/tile_region_ops.h"
#include "selection/mask_combine.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// Pixels at or below this mask value are no holes, and mix_filled_pixels leaves them exactly as
// they were.
constexpr float kHoleThreshold = 0.01f;
constexpr int64_t kMinMargin = 48;

Rect document_rect(const Document& doc) { return Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}; }

// The bounds grown by max(48, their width, their height) on every side, inside the
// document.
Rect work_rect_around(const Rect& bounds, const Rect& doc) {
    // Computed in 64 bits so that the grown edges cannot overflow before they are clipped. Bounds
    // at x = 30, 100 wide and 20 high, in a document 400 wide give m = 100 and columns 0 to 230.
    const int64_t m = std::max<int64_t>({kMinMargin, bounds.width, bounds.height});
    const int64_t x0 = std::max<int64_t>(doc.x, int64_t(bounds.x) - m);
    const int64_t y0 = std::max<int64_t>(doc.y, int64_t(bounds.y) - m);
    const int64_t x1 = std::min<int64_t>(doc.right(), bounds.right() + m);
    const int64_t y1 = std::min<int64_t>(doc.bottom(), bounds.bottom() + m);
    return Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

// Level 0 of the inpainting over `work`: the source's straight pixels (transparent where
// it has no tile) and a hole wherever the mask is above the threshold.
InpaintLevel read_work_rect(const TileMap& source, const std::vector<float>& mask_values, const Rect& work) {
    InpaintLevel level;
    level.width = work.width;
    level.height = work.height;
    level.pixels.assign(size_t(work.width) * size_t(work.height), Rgba{});
    level.holes.resize(level.pixels.size());
    // mask_values must cover `work` row by row, because the same index serves the mask, the holes
    // and the pixels.
    for (size_t i = 0; i < mask_values.size(); ++i) level.holes[i] = mask_values[i] > kHoleThreshold ? 1 : 0;
    for (const TileCoord& c : tile_coords_of_rect(work)) {
        const float* tile = source.tile(c.tx, c.ty);
        if (!tile) continue;
        const Rect o = tile_overlap(c, work);
        for (int64_t y = o.y; y < o.bottom(); ++y) {
            const float* src = tile + (size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(o.x))) * 4;
            Rgba* dst = level.pixels.data() + size_t(y - work.y) * size_t(work.width) + size_t(o.x - work.x);
            for (int32_t k = 0; k < o.width; ++k) dst[k] = Rgba{src[4 * k], src[4 * k + 1], src[4 * k + 2], src[4 * k + 3]};
        }
    }
    return level;
}

// The layer with every hole pixel moved from its old value o toward the synthesised f
// by t = min(mask value, 1): o + (f − o) · t.
TileMap mix_filled_pixels(const TileMap& layer, const InpaintLevel& level, const std::vector<float>& mask_values,
                          const std::vector<Rgba>& filled, const Rect& work) {
    TileMap out = layer;
    for (const TileCoord& c : tile_coords_of_rect(work)) {
        const Rect o = tile_overlap(c, work);
        bool any_hole = false;
        for (int64_t y = o.y; y < o.bottom() && !any_hole; ++y) {
            const uint8_t* row = level.holes.data() + size_t(y - work.y) * size_t(work.width) + size_t(o.x - work.x);
            any_hole = std::find(row, row + o.width, uint8_t(1)) != row + o.width;
        }
        // tile_mut is called only for tiles with a hole; the others stay as they were copied.
        if (!any_hole) continue;
        // The old values come from the layer itself, even when the synthesis sampled a flattened
        // picture. A missing tile counts as zeros.
        const float* old_tile = layer.tile(c.tx, c.ty);
        float* tile = out.tile_mut(c.tx, c.ty);
        for (int64_t y = o.y; y < o.bottom(); ++y)
            for (int64_t x = o.x; x < o.right(); ++x) {
                const size_t i = size_t(y - work.y) * size_t(work.width) + size_t(x - work.x);
                if (!level.holes[i]) continue;
                const size_t e = (size_t(in_tile(int32_t(y))) * kTileSize + size_t(in_tile(int32_t(x)))) * 4;
                // A soft mask edge gives a partial mix: old 0.2, synthesised 0.8 and mask 0.5
                // store 0.5.
                const float t = std::min(mask_values[i], 1.f);
                const float f[4] = {filled[i].r, filled[i].g, filled[i].b, filled[i].a};
                for (size_t k = 0; k < 4; ++k) {
                    const float old = old_tile ? old_tile[e + k] : 0.f;
                    tile[e + k] = old + (f[k] - old) * t;
                }
            }
    }
    out.prune_empty_tiles();
    return out;
}

// The t interval of p + Δ·t (one axis) that lies within [lo, hi]; empty as lo > hi.
std::pair<double, double> axis_interval(double p, double delta, double lo, double hi) {
    // Without movement on this axis the point is inside for every t or for none, and the division
    // below would be by zero.
    if (delta == 0.0) return p >= lo && p <= hi ? std::pair{-1e300, 1e300} : std::pair{1.0, 0.0};
    double a = (lo - p) / delta, b = (hi - p) / delta;
    // A negative delta meets `hi` first. For p = 10, delta = −20 and the range 0 … 5 the quotients
    // are 0.5 and 0.25, returned as 0.25 … 0.5.
    if (a > b) std::swap(a, b);
    return {a, b};
}

// Tests the disc's bounding box, rounded outward like the loop limits in paint_disc_mask. A disc
// near a corner can pass without covering a pixel.
bool disc_reaches(const Point2f& c, float r, const Rect& clip) {
    return std::floor(c.x - r) < double(clip.right()) && std::ceil(c.x + r) >= double(clip.x) &&
           std::floor(c.y - r) < double(clip.bottom()) && std::ceil(c.y + r) >= double(clip.y);
}

bool finite(const Point2f& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// Size 10 gives radius 12; sizes below 1 and NaN both give 3, so the radius is never under 3 and
// the step in stroke_disc_centres stays positive.
float stroke_disc_radius(float size) { return (std::isnan(size) ? 1.f : std::max(size, 1.f)) + 2.f; }

// Turns the path into disc centres at most a quarter radius apart, leaving out discs that cannot
// reach `clip`. The first point of a run is placed by itself, and each segment then adds its steps
// after the start up to and including its end, so joints are not doubled.
std::vector<Point2f> stroke_disc_centres(std::span<const Point2f> points, float radius, const Rect& clip) {
    std::vector<Point2f> centres;
    const float step = std::max(0.25f * radius, 0.5f);
    // The reach of a disc centre, a pixel of slack on every side.
    const double lo_x = double(clip.x) - radius - 1, hi_x = double(clip.right()) + radius + 1;
    const double lo_y = double(clip.y) - radius - 1, hi_y = double(clip.bottom()) + radius + 1;
    std::optional<Point2f> previous;
    for (const Point2f& p : points) {
        if (!finite(p)) {
            // A non-finite point breaks the path: the next finite one starts a new run, with no
            // segment drawn across the gap.
            previous.reset();
            continue;
        }
        if (!previous) {
            if (disc_reaches(p, radius, clip)) centres.push_back(p);
            previous = p;
            continue;
        }
        const Point2f from = *previous;
        previous = p;
        const float dx = p.x - from.x, dy = p.y - from.y;
        // Rounding up keeps the spacing within `step`: at radius 12 the step is 3, so a segment of
        // length 10 takes 4 steps of 2.5. A repeated point gives 0 and adds nothing.
        const int32_t n = to_i32(std::ceil(std::hypot(dx, dy) / step));
        if (n <= 0) continue;
        // Only the steps whose disc can touch the clip are visited: a segment far outside
        // the document costs nothing, however long it is.
        const auto [ax, bx] = axis_interval(from.x, dx, lo_x, hi_x);
        const auto [ay, by] = axis_interval(from.y, dy, lo_y, hi_y);
        const double t0 = std::max(ax, ay), t1 = std::min(bx, by);
        if (t0 > t1 || t1 < 0.0 || t0 > 1.0) continue;
        // The range is widened by one step at both ends against rounding, and disc_reaches makes
        // the final choice. With n = 100 and t from 0.25 to 0.5, steps 24 to 51 are tried. Step 0
        // is left out because the previous point already stands for it.
        const int64_t first = std::max<int64_t>(1, int64_t(std::floor(std::max(t0, 0.0) * n)) - 1);
        const int64_t last = std::min<int64_t>(n, int64_t(std::ceil(std::min(t1, 1.0) * n)) + 1);
        for (int64_t i = first; i <= last; ++i) {
            const float t = float(i) / float(n);
            const Point2f c{from.x + dx * t, from.y + dy * t};
            if (disc_reaches(c, radius, clip)) centres.push_back(c);
        }
    }
    return centres;
}

void paint_disc_mask(float radius, const Rect& clip, MaskTiles& mask, float cx, float cy) {
    const int64_t y0 = std::max<int64_t>(clip.y, int64_t(std::floor(double(cy) - radius)));
    const int64_t y1 = std::min<int64_t>(clip.bottom() - 1, int64_t(std::ceil(double(cy) + radius)));
    const int64_t x0 = std::max<int64_t>(clip.x, int64_t(std::floor(double(cx) - radius)));
    const int64_t x1 = std::min<int64_t>(clip.right() - 1, int64_t(std::ceil(double(cx) + radius)));
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) {
            const float ddx = float(x) + 0.5f - cx, ddy = float(y) + 0.5f - cy;
            // Measured from the pixel centre, coverage falls from 1 to 0 over one pixel around the
            // radius: at radius 3, distances 2.5, 3 and 3.5 give 1, 0.5 and 0.
            const float coverage = std::clamp(radius - std::sqrt(ddx * ddx + ddy * ddy) + 0.5f, 0.f, 1.f);
            // Overlapping discs keep the larger coverage, so their order does not matter and soft
            // edges do not add up along the path.
            if (coverage > mask.read_value(int32_t(x), int32_t(y))) mask.write_value(int32_t(x), int32_t(y), coverage);
        }
}

Status content_aware_fill_mask(EditSession& session, const MaskTiles& mask, const std::string& label,
                               int32_t sampling_mode) {
    Result<LayerId> layer = active_raster_layer_id(session);
    ORVANE_TRY(layer);
    const Rect doc = document_rect(session.document);
    const std::optional<Rect> bounds = mask_nonzero_bounds(mask, doc);
    if (!bounds) return CoreError::message("selection is empty");
    const Rect work = work_rect_around(*bounds, doc);
    // Checked before the dense mask, pixel and hole buffers are built, since their size grows with
    // the area of `work`.
    if (!dense_buffer_floats(work, kInpaintFloatsPerPixel)) return CoreError::message("the area is too large to process");

    Result<const TileMap*> own = session.document.layer_tiles(*layer);
    ORVANE_TRY(own);
    std::optional<TileMap> flattened;
    // Mode 0 samples the layer's own tiles, any other mode a flattened picture, which `flattened`
    // must keep alive while `source` refers to it. The result goes to the active layer in every
    // mode.
    if (sampling_mode != 0) flattened = sample_source_tiles(session.document, *layer, sampling_mode == 1, false);
    const TileMap& source = flattened ? *flattened : **own;

    const std::vector<float> mask_values = mask_values_in_rect(mask, work);
    const InpaintLevel level = read_work_rect(source, mask_values, work);
    const size_t holes = size_t(std::count(level.holes.begin(), level.holes.end(), uint8_t(1)));
    // Inpainting needs at least one pixel of `work` that is no hole. This happens when the mask
    // fills the whole document, as there is then no margin to add.
    if (holes == level.holes.size()) return CoreError::message("the selection covers everything; nothing to sample");
    // Without a hole nothing changes, yet the step is recorded as asked.
    const std::vector<Rgba> filled = holes == 0 ? level.pixels : patchmatch_inpaint(level);

    TileMap tiles = mix_filled_pixels(**own, level, mask_values, filled, work);
    return session.execute(std::make_unique<ReplaceLayerTiles>(*layer, std::move(tiles), label));
}

Status fill_selection_content_aware(EditSession& session) {
    if (!session.document.selection) return CoreError::message("select the area to fill first");
    const MaskTiles selection = *session.document.selection;
    return content_aware_fill_mask(session, selection, "Content-Aware Fill", 0);
}

Status fill_stroke_content_aware(EditSession& session, std::span<const Point2f> points, float size,
                                 const std::string& label, int32_t sampling_mode) {
    const float radius = stroke_disc_radius(size);
    const Rect doc = document_rect(session.document);
    MaskTiles stroke;
    for (const Point2f& c : stroke_disc_centres(points, radius, doc)) paint_disc_mask(radius, doc, stroke, c.x, c.y);
    // An existing selection limits the stroke, so painting outside it fills nothing there.
    if (session.document.selection) stroke = combine_masks(stroke, *session.document.selection, SelectionMode::Intersect);
    // An empty stroke mask, as from a path wholly off the canvas, is a success without an undo
    // step, where content_aware_fill_mask would report an empty selection.
    if (stroke.empty()) return {};
    return content_aware_fill_mask(session, stroke, label, sampling_mode);
}

}  // namespace orvane
