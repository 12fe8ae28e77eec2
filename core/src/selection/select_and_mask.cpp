/*
 * Refines the document's selection in four stages: edge values recomputed from the layer's
 * colours, smoothing, contrast with shift, and feathering. refine_mask_edges runs them on a copy
 * of the mask and leaves the session alone; commit and preview differ in how they install its
 * result. The colour stage first finds where edges can lie, then reads a window around that band
 * and solves each band pixel against averaged colours from either side. During a preview the
 * original selection is kept in the session's SelectAndMaskBase, and it must be put back before
 * the command runs or the dialog is cancelled.
 */
#include "selection/select_and_mask.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numeric.h"
#include "base/parallel.h"
#include "model/active_raster_layer.h"
#include "ops/dialog_command_runner.h"
#include "ops/op_registry.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/dense_buffer.h"
#include "selection/edge_colors.h"
#include "selection/feather.h"
#include "selection/mask_combine.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// Used both to look up the parameter specification and to run the command, so the two always refer
// to the same operation.
constexpr const char* kSelectAndMaskId = "select.select_and_mask";

Rect document_rect(const Document& d) { return Rect{0, 0, int32_t(d.width), int32_t(d.height)}; }

CoreError too_large() { return CoreError::message("the area is too large to process"); }

// A stroke dab's pixel range [lo, hi) along one axis: centre ± radius, floored and
// ceiled, held to 0 … size.
std::pair<int64_t, int64_t> disc_span(float centre, float r, int32_t size) {
    // A negative start saturates to 0: centre 3 with radius 5 gives [0, 8). Past the far side the
    // range comes out reversed, such as [105, 100) for centre 110, radius 5 and size 100, which
    // callers must treat as empty.
    const int64_t lo = int64_t(saturate_cast<uint32_t>(double(std::floor(centre - r))));
    const int64_t hi = std::min<int64_t>(saturate_cast<uint32_t>(double(std::ceil(centre + r))), size);
    return {lo, hi};
}

// `bounds` is not yet widened by the radius, whereas the discs already have their full extent.
struct EdgeSeeds {
    Rect bounds;                 // the seeds' bounds (empty when none)
    std::vector<Rect> discs;     // the stroke dabs' pixel ranges, inside the document
};

// Where the edge band can lie: the bounds of the edge seeds (values strictly between the
// thresholds, or the left/upper pixel of a pair crossing 0.5), read only around the mask's
// values above 0, and the stroke dabs' ranges.
Result<EdgeSeeds> find_edge_seeds(const MaskTiles& mask, const Rect& doc, float radius,
                                  const std::vector<RefineStrokePoint>& strokes) {
    EdgeSeeds seeds;
    // Below a radius of 0.5 no edges are looked for, and the strokes alone make the band.
    const std::optional<Rect> nonzero = radius >= 0.5f ? mask_nonzero_bounds(mask, doc) : std::nullopt;
    if (nonzero) {
        // A crossing's left or upper pixel may lie one pixel before the values above 0.
        const Rect s = grow_rect_within(*nonzero, 1, doc);
        if (!dense_buffer_floats(s, 1)) return too_large();
        const UnsetFloats a = mask_read_rect(mask, s);
        const size_t w = size_t(s.width);
        // Each row's first and last seed, then their union.
        struct RowSeeds {
            int64_t first = INT64_MAX, last = INT64_MIN;
        };
        // Each worker writes only the entries of its own rows, so no lock is needed. A row without
        // seeds keeps last < first and is skipped in the union.
        std::vector<RowSeeds> rows(size_t(s.height));
        parallel_row_chunks(s.height, 16, [&](int32_t ya, int32_t yb) {
        for (int32_t y = ya; y < yb; ++y)
            for (int32_t x = 0; x < s.width; ++x) {
                const float v = a[size_t(y) * w + size_t(x)];
                const bool on = v >= 0.5f;
                // Beyond the read area every value is at most 0: no crossing there.
                const bool right = x + 1 < s.width ? a[size_t(y) * w + size_t(x) + 1] >= 0.5f : false;
                const bool below = y + 1 < s.height ? a[size_t(y + 1) * w + size_t(x)] >= 0.5f : false;
                // A pair is compared only if its second pixel lies in the document, so a selection
                // running up to the canvas border has no edge there. In a row of 0, 0, 1 the
                // middle pixel is the seed.
                const bool seed = (kEdgeLow < v && v < kEdgeHigh) || (int64_t(s.x) + x + 1 < doc.width && right != on) ||
                                  (int64_t(s.y) + y + 1 < doc.height && below != on);
                if (!seed) continue;
                rows[size_t(y)].first = std::min<int64_t>(rows[size_t(y)].first, s.x + x);
                rows[size_t(y)].last = s.x + x;
            }
        });
        int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
        for (int32_t y = 0; y < s.height; ++y) {
            if (rows[size_t(y)].last < rows[size_t(y)].first) continue;
            x0 = std::min(x0, rows[size_t(y)].first), x1 = std::max(x1, rows[size_t(y)].last);
            y0 = std::min<int64_t>(y0, s.y + y), y1 = std::max<int64_t>(y1, s.y + y);
        }
        // The collected positions are inclusive, hence the + 1 in both sizes.
        if (x1 >= x0) seeds.bounds = Rect{int32_t(x0), int32_t(y0), int32_t(x1 - x0 + 1), int32_t(y1 - y0 + 1)};
    }
    for (const RefineStrokePoint& p : strokes) {
        // This floor and the spans must match those in band_flags, since the window is sized from
        // these rectangles.
        const float r = std::max(p.r, 0.5f);
        const auto [cx0, cx1] = disc_span(p.x, r, doc.width);
        const auto [cy0, cy1] = disc_span(p.y, r, doc.height);
        if (cx1 > cx0 && cy1 > cy0)
            seeds.discs.push_back(Rect{int32_t(cx0), int32_t(cy0), int32_t(cx1 - cx0), int32_t(cy1 - cy0)});
    }
    return seeds;
}

// The band of one window: edge seeds dilated by k, then the stroke discs.
// Seeds are looked for inside their known bounds only, whose neighbours the window holds
// (or which lie on the document's last column or row).
std::vector<uint8_t> band_flags(const std::vector<float>& a, const Rect& win, const Rect& doc, const Rect& seed_bounds,
                                float radius, const std::vector<RefineStrokePoint>& strokes) {
    const size_t w = size_t(win.width), n = w * size_t(win.height);
    // One byte per pixel rather than vector<bool>, whose packed bits could not be written from
    // several threads at once.
    std::vector<uint8_t> band(n, 0);
    if (radius >= 0.5f && !seed_bounds.empty()) {
        const int32_t sx0 = seed_bounds.x - win.x, sy0 = seed_bounds.y - win.y;
        parallel_row_chunks(seed_bounds.height, 16, [&](int32_t ya, int32_t yb) {
        for (int32_t y = sy0 + ya; y < sy0 + yb; ++y)
            for (int32_t x = sx0; x < sx0 + seed_bounds.width; ++x) {
                const size_t i = size_t(y) * w + size_t(x);
                const bool on = a[i] >= 0.5f;
                bool seed = kEdgeLow < a[i] && a[i] < kEdgeHigh;
                if (int64_t(win.x) + x + 1 < doc.width)
                    seed = seed || (x + 1 < win.width ? a[i + 1] >= 0.5f : false) != on;
                if (int64_t(win.y) + y + 1 < doc.height)
                    seed = seed || (y + 1 < win.height ? a[i + w] >= 0.5f : false) != on;
                band[i] = seed;
            }
        });
        // The same distance as `k` in refine_edge_colours, which keeps the widened band inside the
        // window. The discs are added afterwards so that they are not widened as well.
        dilate_flags_square(band, win.width, win.height, std::max(1, round_to_i32(radius)));
    }
    for (const RefineStrokePoint& p : strokes) {
        const float r = std::max(p.r, 0.5f);
        const auto [cx0, cx1] = disc_span(p.x, r, doc.width);
        const auto [cy0, cy1] = disc_span(p.y, r, doc.height);
        for (int64_t cy = cy0; cy < cy1; ++cy)
            for (int64_t cx = cx0; cx < cx1; ++cx)
                if (std::hypot(float(cx) + 0.5f - p.x, float(cy) + 0.5f - p.y) <= r)
                    band[size_t(cy - win.y) * w + size_t(cx - win.x)] = 1;
    }
    return band;
}

// The refined values of one window, or none when the estimates at some band pixel are
// missing and `wide` (the fallback's window) was not asked for.
Result<std::optional<std::vector<float>>> refine_window(const MaskTiles& mask, const TileMap& tiles, const Rect& win,
                                                        const Rect& doc, const Rect& seed_bounds,
                                                        const SelectAndMaskParams& p, float n_avg, bool wide) {
    if (!dense_buffer_floats(win, 4)) return too_large();
    std::vector<float> a = mask_values_in_rect(mask, win);
    auto px = read_layer_pixels(tiles, win);
    ORVANE_TRY(px);
    const std::vector<Rgba>& pix = *px;
    const std::vector<uint8_t> band = band_flags(a, win, doc, seed_bounds, p.radius, p.strokes);
    const size_t n = a.size();
    std::vector<uint8_t> fg_seed(n), bg_seed(n);
    for_buffer_pixels(n, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            // Band pixels are what is being solved for and mostly transparent ones have no
            // dependable colour, so neither serves as a sample. Of the rest, values from kEdgeHigh
            // up count as foreground and those down to kEdgeLow as background.
            const bool opaque = !band[i] && pix[i].a > 0.5f;
            fg_seed[i] = opaque && a[i] >= kEdgeHigh;
            bg_seed[i] = opaque && a[i] <= kEdgeLow;
        }
    });
    std::vector<Rgba> fg = average_seed_colors(pix, fg_seed, win.width, win.height, n_avg);
    std::vector<Rgba> bg = average_seed_colors(pix, bg_seed, win.width, win.height, n_avg);
    bool missing = false;
    // An average with alpha 0 means that no seed was in reach. One such band pixel is enough to
    // give up the narrow window.
    for (size_t i = 0; i < n && !missing; ++i) missing = band[i] && (!(fg[i].a > 0.f) || !(bg[i].a > 0.f));
    if (missing) {
        if (!wide) return std::optional<std::vector<float>>{};
        const std::vector<Rgba> fg_wide = average_seed_colors(pix, fg_seed, win.width, win.height, 3.f * n_avg);
        const std::vector<Rgba> bg_wide = average_seed_colors(pix, bg_seed, win.width, win.height, 3.f * n_avg);
        // Estimates from the normal reach are kept, and the wide ones only fill the gaps, so
        // pixels with seeds nearby keep their local colours.
        for (size_t i = 0; i < n; ++i) {
            if (!(fg[i].a > 0.f)) fg[i] = fg_wide[i];
            if (!(bg[i].a > 0.f)) bg[i] = bg_wide[i];
        }
    }
    for_buffer_pixels(n, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            if (band[i])
                if (const std::optional<float> v = alpha_from_edge_colors(fg[i], bg[i], pix[i])) a[i] = *v;
    });
    return std::optional<std::vector<float>>{std::move(a)};
}

// Stage one: the band's values recomputed from the layer's colours. Only the band's
// bounds and the averaging reach around them are read (three times the reach when some
// band pixel has no seed nearby); the result is cut to the document.
Result<MaskTiles> refine_edge_colours(const MaskTiles& mask, const TileMap& tiles, const Rect& doc,
                                      const SelectAndMaskParams& p) {
    auto seeds = find_edge_seeds(mask, doc, p.radius, p.strokes);
    ORVANE_TRY(seeds);
    const int32_t k = std::max(1, round_to_i32(p.radius));
    Rect band = seeds->bounds.empty() ? Rect{} : grow_rect_within(seeds->bounds, k, doc);
    for (const Rect& d : seeds->discs) band = band.empty() ? d : Rect::bounding(band, d);
    const auto keep = [](float v) { return v; };
    // Without a band the colours are not read at all, but the mask is still cut to the document.
    if (band.empty()) return map_mask_in_rect(mask, doc, keep);

    // The largest of the radius and the dabs' radii, NaN passed over.
    float largest = std::isnan(p.radius) ? 0.f : p.radius;
    for (const RefineStrokePoint& s : p.strokes)
        if (!std::isnan(s.r)) largest = std::max(largest, s.r);
    // A radius of 10 gives 14, so the window extends 14 pixels beyond the band, or 42 in the wide
    // pass. With no radius and dabs of radius 1 it is 6, then 18.
    const float n_avg = std::max(largest, 2.f) + 4.f;
    const int64_t reach = std::max(1, round_to_i32(n_avg)), wide_reach = std::max(1, round_to_i32(3.f * n_avg));
    const Rect win = grow_rect_within(band, reach, doc);
    auto values = refine_window(mask, tiles, win, doc, seeds->bounds, p, n_avg, false);
    ORVANE_TRY(values);
    Rect at = win;
    // An empty inner optional is not an error but a request for the larger window. The second call
    // passes `wide`, so it returns values or an error and the dereference below holds.
    if (!*values) {
        at = grow_rect_within(band, std::max(reach, wide_reach), doc);
        values = refine_window(mask, tiles, at, doc, seeds->bounds, p, n_avg, true);
        ORVANE_TRY(values);
    }
    return map_mask_in_rect(mask_with_rect_from_buffer(mask, at, **values), doc, keep);
}

// Stretches about 0.5 by `k` after moving by `t`, within 0 … 1; 0 and 1 stay as they are,
// so a shifted edge never reaches the untouched background or interior.
float stretch_value(float v, float k, float t) {
    if (v == 0.f || v == 1.f) return v;
    // With k = 5.5 and t = 0.1, a value of 0.4 becomes (0.4 - 0.5 + 0.1) × 5.5 + 0.5 = 0.5. With k
    // = 1 and t = 0 values stay as they are.
    return std::clamp((v - 0.5f + t) * k + 0.5f, 0.f, 1.f);
}

}  // namespace

// Builds keys such as "k3_x" for the fourth point; a missing key reads as 0.
float read_indexed_param(const ParamMap& params, size_t index, const char* name) {
    const auto it = params.find("k" + std::to_string(index) + "_" + name);
    return it == params.end() ? 0.f : it->second;
}

std::vector<RefineStrokePoint> stroke_points_from_params(const ParamMap& params, size_t first, size_t end) {
    std::vector<RefineStrokePoint> out;
    if (end <= first) return out;
    out.reserve(end - first);
    for (size_t i = first; i < end; ++i)
        out.push_back({read_indexed_param(params, i, "x"), read_indexed_param(params, i, "y"),
                       read_indexed_param(params, i, "r")});
    return out;
}

SelectAndMaskParams select_and_mask_params(const ParamMap& given) {
    SelectAndMaskParams p;
    if (const std::optional<OpSpec> spec = find_op_spec(kSelectAndMaskId)) {
        const ParamMap resolved = resolve_op_params(spec->params, given);
        auto value = [&](const char* key) {
            const auto it = resolved.find(key);
            return it == resolved.end() ? 0.f : it->second;
        };
        p.radius = value("radius"), p.smooth = value("smooth"), p.feather = value("feather");
        p.contrast = value("contrast"), p.shift = value("shift");
    }
    // The stroke count and points come from `given`, not from the resolved parameters. A negative
    // or NaN count fails the c > 0 test and gives no points, and the cap bounds the list whatever
    // number is passed.
    const auto count = given.find("strokes");
    const float c = count == given.end() ? 0.f : count->second;
    const size_t points = std::min<size_t>(c > 0.f ? saturate_cast<size_t>(double(c)) : 0, kMaxRefineStrokePoints);
    p.strokes = stroke_points_from_params(given, 0, points);
    return p;
}

Result<std::optional<MaskTiles>> refine_mask_edges(const EditSession& session, const SelectAndMaskParams& p) {
    const Document& doc = session.document;
    if (!doc.selection) return CoreError::message("nothing selected");
    const Rect canvas = document_rect(doc);
    // Working on a copy means that a failure in a later stage leaves the selection untouched.
    MaskTiles m = *doc.selection;
    // A raster layer is required only for this stage, so smoothing, contrast, shift and feather
    // also work without one.
    if (p.radius >= 0.5f || !p.strokes.empty()) {
        auto id = active_raster_layer_id(session);
        ORVANE_TRY(id);
        auto tiles = doc.layer_tiles(*id);
        ORVANE_TRY(tiles);
        auto refined = refine_edge_colours(m, **tiles, canvas, p);
        ORVANE_TRY(refined);
        m = std::move(*refined);
    }
    if (p.smooth > 0.f) {
        auto smoothed = feather_mask(m, p.smooth * 0.5f);
        ORVANE_TRY(smoothed);
        // Blurring rounds off the outline and the steeper slope then firms it up again: 0.375 and
        // below become 0, 0.625 and above become 1, and 0.6 becomes 0.9.
        m = map_mask_in_rect(*smoothed, canvas, [](float v) { return std::clamp((v - 0.5f) * 4.f + 0.5f, 0.f, 1.f); });
    }
    // Contrast 0 … 100 maps to a factor of 1 … 10 and shift -100 … 100 to an offset of -0.5 … 0.5;
    // contrast 50 gives 5.5 and shift 20 gives 0.1.
    const float k = std::clamp(p.contrast, 0.f, 100.f) / 100.f * 9.f + 1.f;
    const float t = std::clamp(p.shift, -100.f, 100.f) / 100.f * 0.5f;
    m = map_mask_in_rect(m, canvas, [k, t](float v) { return stretch_value(v, k, t); });
    // Feathering comes last because the contrast stretch would steepen the soft edge it makes.
    if (p.feather > 0.f) {
        auto feathered = apply_tool_feather(m, p.feather);
        ORVANE_TRY(feathered);
        m = std::move(*feathered);
    }
    // A mask with nothing left is returned as none, so the result is no selection rather than an
    // empty one.
    if (m.empty()) return std::optional<MaskTiles>{};
    return std::optional<MaskTiles>{std::move(m)};
}

Status commit_select_and_mask(EditSession& session, const SelectAndMaskParams& params) {
    auto refined = refine_mask_edges(session, params);
    ORVANE_TRY(refined);
    return session.set_selection(std::move(*refined), std::string("Select and Mask"));
}

Status preview_select_and_mask(EditSession& session, const ParamMap& params) {
    std::optional<SelectAndMaskBase>& base = session.tool_state<SelectAndMaskBase>();
    // Only the first preview stores the base. Every later one starts from it again, so moving a
    // slider does not refine an already refined mask, and if refining fails the original selection
    // is what remains.
    if (!base) base = SelectAndMaskBase{session.document.selection};
    session.document.selection = base->selection;
    auto refined = refine_mask_edges(session, select_and_mask_params(params));
    ORVANE_TRY(refined);
    session.document.selection = std::move(*refined);
    return {};
}

Status apply_select_and_mask_command(EditSession& session, bool commit, const ParamMap& params) {
    std::optional<SelectAndMaskBase>& base = session.tool_state<SelectAndMaskBase>();
    if (base) {
        // Without this the command would refine the previewed mask a second time. The reset is
        // needed because moving from the base leaves the optional engaged, and the next dialog
        // would take it for its own starting selection.
        session.document.selection = std::move(base->selection);
        base.reset();
    }
    // Cancelling ends here, with the original selection back in place.
    if (!commit) return {};
    return run_dialog_command(session, kSelectAndMaskId, params);
}

}  // namespace orvane
