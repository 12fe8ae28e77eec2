/*
 * Runs the path and vector-mask commands of an editing session. A command validates first, builds
 * its mask, tiles or path list aside, and then hands the result to the session in one call, so an
 * early error return comes before any change. Fills, selections and vector masks take their area
 * from path_fill_mask. In a vector mask, coverage is derived from path, invert and bounds, so
 * rebuild_vector_mask_coverage has to run after any of these changes.
 */
#include "selection/path_commands.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/undo_steps.h"
#include "model/undo_steps_document.h"
#include "model/undo_steps_layers.h"
#include "model/undo_steps_pixels.h"
#include "pixels/blend/blend_mode.h"
#include "pixels/blend/fill_through_mask.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "selection/mask_combine.h"
#include "selection/mask_reads.h"
#include "selection/mask_shapes.h"
#include "selection/path_geometry.h"
#include "selection/polygon_mask.h"

namespace orvane {
namespace {

Rect canvas_of(const Document& doc) { return Rect{0, 0, int32_t(doc.width), int32_t(doc.height)}; }

// The path at the index when one of its sub-paths has an anchor.
Result<const VecPath*> usable_path(const Document& doc, size_t index) {
    // The returned pointer refers into doc.paths and is good only until that list changes. The
    // callers finish reading it, or clone the path, before they execute a step.
    if (index >= doc.paths.size()) return CoreError::message("no path");
    const VecPath& path = doc.paths[index];
    const bool any = std::any_of(path.subpaths.begin(), path.subpaths.end(),
                                 [](const SubPath& sp) { return !sp.anchors.empty(); });
    if (!any) return CoreError::message("no path");
    return &path;
}

// The foreground painted through the coverage onto the active layer (Normal, opacity 1):
// the layer's pixels stay where the coverage is empty.
Status paint_coverage(EditSession& session, const MaskTiles& coverage, const char* label) {
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    Result<const TileMap*> tiles = session.document.layer_tiles(*active);
    if (!tiles) return tiles.error();
    // The painted tiles form a separate map that replaces the layer's tiles in one step; the layer
    // itself is only read here.
    TileMap painted = fill_raster_through_mask(**tiles, coverage, session.foreground, 1.f,
                                               FillMode(BlendMode::Normal), false);
    return session.execute(std::make_unique<ReplaceLayerTiles>(*active, std::move(painted), label));
}

// The layer the vector-mask commands act on: the active one, or the owner of the
// active mask or filter-mask layer.
Result<LayerId> vector_mask_target(const EditSession& session) {
    Result<LayerId> active = session.active_layer_id();
    if (!active) return active.error();
    // The mask owner is looked up first, then the side-layer owner; a layer that neither lookup
    // claims is its own target.
    if (const std::optional<LayerId> owner = session.document.find_mask_owner(*active)) return *owner;
    if (const std::optional<LayerId> owner = session.document.side_layer_owner(*active)) return *owner;
    return *active;
}

// The distance of p from the line through a and b.
float distance_from_line(const Point2f& a, const Point2f& b, const Point2f& p) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // The cross product divided by the length of ab is the height of p over the line: for a (0,
    // 0), b (4, 0) and p (1, 3) it is 12 / 4 = 3. If a and b coincide the result is 0 wherever p
    // lies, so the pruning in outline_to_subpath also removes the tip of a spike that returns to
    // the same point.
    const float cross = dx * (p.y - a.y) - dy * (p.x - a.x);
    return std::fabs(cross) / std::max(std::sqrt(dx * dx + dy * dy), 0.000001f);
}

// One traced outline simplified into corner points; none when two points or fewer remain.
std::optional<SubPath> outline_to_subpath(const Polyline& outline, float tolerance) {
    const size_t n = outline.size();
    if (n == 0) return std::nullopt;
    // simplify_polyline works between two fixed ends, which a closed outline lacks. The ring is
    // therefore cut at point 0 and at the point farthest from it, m, and each half is simplified
    // on its own. Among equally distant points the last one wins.
    size_t m = 0;
    float far = -1.f;
    for (size_t k = 0; k < n; ++k) {
        const float dx = outline[k].x - outline[0].x, dy = outline[k].y - outline[0].y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d >= far) far = d, m = k;
    }
    const float tol = std::max(tolerance, 0.5f);
    const Polyline a = simplify_polyline(std::span(outline).first(m + 1), tol);
    Polyline tail(outline.begin() + std::ptrdiff_t(m), outline.end());
    // The second half runs from m back to the start, so the start point is appended to close the
    // ring.
    tail.push_back(outline[0]);
    const Polyline b = simplify_polyline(tail, tol);
    // Point m ends the first half and begins the second, so one copy is dropped here; the pop_back
    // further down drops the repeated start. For a square A B C D, m is C, the halves are A B C
    // and C D A, and q ends as A B C D.
    Polyline q(a.begin(), a.end() - (a.empty() ? 0 : 1));
    q.insert(q.end(), b.begin(), b.end());
    if (!q.empty()) q.pop_back();
    if (q.size() >= 4) {
        size_t j = 0;
        // The two cut points survived simplification whatever their distance, so they may lie on a
        // straight side. This pass tests each point against its neighbours, wrapping around the
        // ring. After an erase j stays, because the next point has moved into its place. The size
        // check stops the removal at three points, so the pass cannot reduce a shape below a
        // triangle.
        while (j < q.size() && q.size() >= 4) {
            const size_t count = q.size();
            const Point2f& prev = q[(j + count - 1) % count];
            const Point2f& next = q[(j + 1) % count];
            if (distance_from_line(prev, next, q[j]) < tol / 2.f)
                q.erase(q.begin() + std::ptrdiff_t(j));
            else
                ++j;
        }
    }
    if (q.size() <= 2) return std::nullopt;
    SubPath sp;
    sp.closed = true;
    // Handles equal to the anchor point make add_segment treat every side as a straight line.
    for (const Point2f& p : q) sp.anchors.push_back(Anchor{p, p, p});
    return sp;
}

}  // namespace

Status stroke_path(EditSession& session, size_t index, float width) {
    Result<const VecPath*> path = usable_path(session.document, index);
    if (!path) return path.error();
    return paint_coverage(session, stroke_path_mask(**path, width, canvas_of(session.document)), "Stroke Path");
}

Status fill_path(EditSession& session, size_t index) {
    Result<const VecPath*> path = usable_path(session.document, index);
    if (!path) return path.error();
    return paint_coverage(session, path_fill_mask(**path, canvas_of(session.document)), "Fill Path");
}

Status path_to_selection(EditSession& session, size_t index) {
    Result<const VecPath*> path = usable_path(session.document, index);
    if (!path) return path.error();
    MaskTiles coverage = path_fill_mask(**path, canvas_of(session.document));
    // Refusing an empty coverage here keeps the current selection, instead of replacing it with a
    // mask that selects nothing.
    if (coverage.empty()) return CoreError::message("the path encloses no area");
    return session.set_selection(std::move(coverage));
}

Status selection_to_work_path(EditSession& session, float tolerance) {
    Document& doc = session.document;
    if (!doc.selection) return CoreError::message("nothing selected");
    std::vector<SubPath> subpaths;
    for (const Polyline& outline : trace_mask_outlines(*doc.selection, canvas_of(doc)))
        if (std::optional<SubPath> sp = outline_to_subpath(outline, tolerance)) subpaths.push_back(std::move(*sp));
    if (subpaths.empty()) return CoreError::message("selection is empty");
    // The step receives a complete new list, so the edit is made on a copy and doc.paths stays as
    // it is if the step fails.
    std::vector<VecPath> paths = doc.paths;
    // Only the first path with exactly this name is reused; it keeps its position and loses its
    // former sub-paths.
    const auto work = std::find_if(paths.begin(), paths.end(), [](const VecPath& p) { return p.name == "Work Path"; });
    if (work != paths.end())
        work->subpaths = std::move(subpaths);
    else
        paths.insert(paths.begin(), VecPath{"Work Path", std::move(subpaths)});
    // Reselect brings back the traced selection, once the step has happened.
    std::optional<MaskTiles> traced = doc.selection;
    // The selection had to be copied beforehand, since the step removes it. On failure the macro
    // returns here, so previous_selection keeps its old value.
    ORVANE_TRY(session.execute(std::make_unique<WorkPathStep>(std::move(paths), std::nullopt)));
    session.previous_selection = std::move(traced);
    return {};
}

Status set_document_paths(EditSession& session, std::vector<VecPath> paths, const std::string& label) {
    if (named_point_lists_equal(paths, session.document.paths)) return {};
    return session.execute(std::make_unique<PathsStep>(label, std::move(paths)));
}

VectorMask make_vector_mask(VecPath path, bool invert, const Rect& canvas) {
    VectorMask mask;
    mask.path = std::move(path);
    mask.invert = invert;
    mask.bounds = canvas;
    // The rebuild reads path, invert and bounds, so it comes after all three are set.
    rebuild_vector_mask_coverage(mask);
    return mask;
}

void rebuild_vector_mask_coverage(VectorMask& mask) {
    mask.coverage = path_fill_mask(mask.path, mask.bounds);
    // With ones as the current mask, Subtract gives 1 − coverage inside the bounds: an edge pixel
    // covered 0.25 becomes 0.75.
    if (mask.invert) mask.coverage = combine_masks(mask_from_rect(mask.bounds), mask.coverage, SelectionMode::Subtract);
}

void refresh_vector_masks(Document& doc) {
    const Rect canvas = canvas_of(doc);
    // The lambda receives itself as `self` to recurse into nested children. It writes the masks in
    // place and records no undo step.
    auto walk = [&](auto& self, LayerChildren& list) -> void {
        for (Layer& layer : list) {
            if (layer.vector_mask) {
                // The new canvas must be stored before the rebuild, which clips the coverage to
                // the mask's bounds.
                layer.vector_mask->bounds = canvas;
                rebuild_vector_mask_coverage(*layer.vector_mask);
            }
            if (LayerChildren* children = layer.children()) self(self, *children);
        }
    };
    walk(walk, doc.layers);
}

Status add_vector_mask(EditSession& session, std::string_view keyword, size_t index) {
    Result<LayerId> target = vector_mask_target(session);
    if (!target) return target.error();
    const Layer* layer = session.document.find_layer(*target);
    if (!layer) return CoreError::layer_not_found(*target);
    if (layer->vector_mask) return CoreError::message("the layer already has a vector mask");
    VecPath path;
    bool invert = false;
    if (keyword == "current_path") {
        Result<const VecPath*> found = usable_path(session.document, index);
        if (!found) return found.error();
        // The mask gets its own copy, so later edits of the document's path list do not reach it.
        path = (*found)->clone();
    } else if (keyword != "hide_all") {
        // The path stays empty for both other cases and `index` is ignored. Inverting an empty
        // path covers the whole canvas and so reveals everything; without the inversion nothing is
        // covered.
        invert = true;
    }
    VectorMask mask = make_vector_mask(std::move(path), invert, canvas_of(session.document));
    return session.execute(std::make_unique<VectorMaskStep>("Add Vector Mask", *target, std::move(mask)));
}

Status delete_vector_mask(EditSession& session) {
    Result<LayerId> target = vector_mask_target(session);
    if (!target) return target.error();
    const Layer* layer = session.document.find_layer(*target);
    if (!layer || !layer->vector_mask) return CoreError::message("the layer has no vector mask");
    return session.execute(std::make_unique<VectorMaskStep>("Delete Vector Mask", *target, std::nullopt));
}

Status rasterize_vector_mask(EditSession& session) {
    Result<LayerId> target = vector_mask_target(session);
    if (!target) return target.error();
    Document& doc = session.document;
    const Layer* layer = doc.find_layer(*target);
    if (!layer || !layer->vector_mask) return CoreError::message("the layer has no vector mask");
    const Rect canvas = canvas_of(doc);
    // The size check has to precede the allocation of one four-float pixel per canvas position.
    if (!dense_buffer_floats(canvas, 4)) return CoreError::message("the area is too large to process");
    const MaskTiles& coverage = layer->vector_mask->coverage;
    const LayerMask* old = layer->mask ? &*layer->mask : nullptr;
    const TileMap* old_tiles = old && old->layer ? old->layer->tiles() : nullptr;
    std::vector<Rgba> grey(size_t(canvas.width) * size_t(canvas.height));
    for (int32_t y = 0; y < canvas.height; ++y)
        for (int32_t x = 0; x < canvas.width; ++x) {
            float c = coverage.read_value(x, y);
            if (old) {
                const Rgba p = old_tiles ? old_tiles->read_pixel(x, y) : Rgba{};
                const float luma = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
                // The old mask's value blends its default with the pixel's luma by alpha. With
                // default 1, a grey pixel of 0.2 and alpha 0.5 it is 0.5 + 0.1 = 0.6, so a
                // coverage of 0.5 becomes 0.3.
                c *= std::clamp(old->default_value * (1.f - p.a) + luma * p.a, 0.f, 1.f);
            }
            // Alpha 1 makes the luma alone decide when this mask is read back by the formula
            // above, without a share of the default value.
            grey[size_t(y) * size_t(canvas.width) + size_t(x)] = Rgba{c, c, c, 1.f};
        }
    Layer mask_layer = doc.new_raster_layer("Layer Mask");
    *mask_layer.tiles() = TileMap::from_pixel_rows(canvas, grey);
    // Both changes travel in one compound step, so undo restores the old layer mask and the vector
    // mask together. The reads through `layer`, `old` and `coverage` are finished by now; they
    // point into the document that the step changes.
    std::vector<UndoCommandPtr> steps;
    steps.push_back(std::make_unique<SetMask>("Rasterize Vector Mask", *target, LayerMask(std::move(mask_layer), 0.f)));
    steps.push_back(std::make_unique<VectorMaskStep>("Rasterize Vector Mask", *target, std::nullopt));
    return session.execute(std::make_unique<CompoundStep>("Rasterize Vector Mask", std::move(steps)));
}

}  // namespace orvane
