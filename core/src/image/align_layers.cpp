/*
 * Moves layers by whole-pixel offsets: to a common edge or centre, to even spacing, or to where
 * their brightness best matches a reference layer. The multi-layer commands first collect tile
 * replacements in a list and execute them together as one compound step, so an error along the way
 * leaves the document unchanged and a single undo reverts the lot. An empty list ends the command
 * without an undo step. Aligning a single target takes another path, through the free transform.
 */
#include "image/align_layers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>

#include "image/layer_transform.h"
#include "layers/layer_tree_commands.h"
#include "model/edit_session.h"
#include "model/undo_steps.h"
#include "model/undo_steps_pixels.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "selection/mask_reads.h"

namespace orvane {
namespace {

// As the largest float it fails the strict comparison in best_shift, so a shift without enough
// overlap is never chosen.
constexpr float kNoScore = std::numeric_limits<float>::max();

struct BoundsEntry {
    LayerId id;
    Rect bounds;
};

// The targets that have content, in tree order.
std::vector<BoundsEntry> target_bounds_in_tree_order(const EditSession& session) {
    const std::vector<LayerId> targets = session.target_layer_ids();
    // The set serves the lookup during the tree walk; the walk, not the order of the targets,
    // decides the order of the result.
    const std::unordered_set<LayerId> wanted(targets.begin(), targets.end());
    std::vector<BoundsEntry> entries;
    for (const Layer* layer : tree_walk(session.document)) {
        if (!wanted.count(layer->id)) continue;
        // Targets with no bounds or empty ones are dropped here, so the counts taken by the
        // callers cover layers with content only.
        if (const std::optional<Rect> b = session.document.layer_bounds(layer->id); b && !b->empty())
            entries.push_back({layer->id, *b});
    }
    return entries;
}

// Without a selection the result is empty, and each caller then chooses its own reference.
std::optional<Rect> selection_bounds(const Document& doc) {
    if (!doc.selection) return std::nullopt;
    return mask_nonzero_bounds(*doc.selection, Rect{0, 0, int32_t(doc.width), int32_t(doc.height)});
}

// Any other word, known or not, reads as vertical.
bool is_horizontal(std::string_view keyword) { return keyword == "left" || keyword == "right" || keyword == "hcenter"; }

// Converting an out-of-range double to an integer is undefined, hence the clamp. NaN would pass
// through the clamp, so it is turned into 0 first.
int32_t saturate(double v) {
    if (std::isnan(v)) return 0;
    return int32_t(std::clamp<double>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Mean absolute difference of the overlapping valid cells of a and b shifted by (dx, dy),
// every k-th row and column; kNoScore below `min_overlap` cells.
float shift_score(const std::vector<float>& a, const std::vector<float>& b, int64_t cols, int64_t rows, int64_t dx,
                  int64_t dy, int64_t k, double min_overlap) {
    double sum = 0.0;
    int64_t count = 0;
    for (int64_t y = 0; y < rows; y += k) {
        // Cell (x, y) of a is compared with (x - dx, y - dy) of b, so the shift is the distance b
        // has to move to lie on a.
        const int64_t by = y - dy;
        if (by < 0 || by >= rows) continue;
        for (int64_t x = 0; x < cols; x += k) {
            const int64_t bx = x - dx;
            if (bx < 0 || bx >= cols) continue;
            const float va = a[size_t(y * cols + x)], vb = b[size_t(by * cols + bx)];
            // NaN marks a cell without usable content; counting it would turn the whole sum into
            // NaN.
            if (std::isnan(va) || std::isnan(vb)) continue;
            sum += std::fabs(double(va) - double(vb));
            ++count;
        }
    }
    // The test for zero matters when min_overlap is itself 0, as an empty overlap would then reach
    // the division.
    if (double(count) < min_overlap || count == 0) return kNoScore;
    return float(sum / double(count));
}

// Counted in cells of the grid being searched, which are canvas pixels only when the step is 1.
struct Shift {
    int64_t dx = 0, dy = 0;
};

// Tries every shift in a square of 2 × radius + 1 cells per side around the centre. On equal
// scores the first one found stays, and if no shift scores at all the centre is returned.
Shift best_shift(const std::vector<float>& a, const std::vector<float>& b, int64_t cols, int64_t rows, Shift centre,
                 int64_t radius, int64_t stride) {
    // Asks for a quarter of the sampled cells: a 256 × 256 grid with stride 2 has 16384 samples,
    // so 4096 must overlap.
    const double min_overlap = double((cols * rows) / (stride * stride)) * 0.25;
    Shift best = centre;
    float best_score = kNoScore;
    for (int64_t dy = centre.dy - radius; dy <= centre.dy + radius; ++dy)
        for (int64_t dx = centre.dx - radius; dx <= centre.dx + radius; ++dx) {
            const float score = shift_score(a, b, cols, rows, dx, dy, stride, min_overlap);
            if (score < best_score) {
                best_score = score;
                best = {dx, dy};
            }
        }
    return best;
}

}  // namespace

// Gives the offset that brings b to the named edge or centre of r; the other axis stays 0. The
// 64-bit sums cannot overflow on 32-bit rectangles. Halves are cut to integers: for hcenter, b at
// 10 with width 5 and r at 0 with width 100 give 50 - 10 - 2 = 38.
Result<std::pair<int32_t, int32_t>> align_offset(std::string_view keyword, const Rect& b, const Rect& r) {
    const int64_t bx = b.x, by = b.y, bw = b.width, bh = b.height;
    const int64_t rx = r.x, ry = r.y, rw = r.width, rh = r.height;
    int64_t dx = 0, dy = 0;
    if (keyword == "left") dx = rx - bx;
    else if (keyword == "right") dx = rx + rw - bx - bw;
    else if (keyword == "hcenter") dx = (rx + rw / 2) - bx - bw / 2;
    else if (keyword == "top") dy = ry - by;
    else if (keyword == "bottom") dy = ry + rh - by - bh;
    else if (keyword == "vcenter") dy = (ry + rh / 2) - by - bh / 2;
    else return CoreError::message("bad align " + std::string(keyword));
    return std::pair{saturate(double(dx)), saturate(double(dy))};
}

// Appends the replacement steps for a layer, its descendants and their linked masks, without
// touching the document. A zero offset adds nothing, which is how callers recognise that there is
// no work.
Status shift_layers_for_align(const EditSession& session, LayerId id, int32_t dx, int32_t dy,
                              std::vector<UndoCommandPtr>& steps) {
    if (dx == 0 && dy == 0) return {};
    const Layer* layer = session.document.find_layer(id);
    if (!layer) return CoreError::layer_not_found(id);
    if (const TileMap* tiles = layer->tiles())
        steps.push_back(std::make_unique<ReplaceLayerTiles>(id, tiles->shifted(dx, dy), "Align"));
    // A group moves by moving its children, each of which brings along its own linked mask through
    // the recursion.
    if (const LayerChildren* kids = layer->children())
        for (const Layer& child : *kids) ORVANE_TRY(shift_layers_for_align(session, child.id, dx, dy, steps));
    // An unlinked mask stays where it is. The mask's pixels belong to a layer with its own id, so
    // they need a separate step.
    if (layer->mask && layer->mask->linked && layer->mask->layer)
        if (const TileMap* mask_tiles = layer->mask->layer->tiles())
            steps.push_back(
                std::make_unique<ReplaceLayerTiles>(layer->mask->layer->id, mask_tiles->shifted(dx, dy), "Align"));
    return {};
}

Status align_layers(EditSession& session, std::string_view keyword) {
    // A single target would be its own reference and never move, so it is aligned to the selection
    // or the canvas instead.
    if (session.target_layer_ids().size() <= 1) return align_active_layer_to_selection(session, keyword);
    const std::vector<BoundsEntry> entries = target_bounds_in_tree_order(session);
    std::optional<Rect> reference = selection_bounds(session.document);
    // Without a selection the reference is the rectangle around all entries, so at least the layer
    // on the requested edge stays put.
    if (!reference)
        for (const BoundsEntry& e : entries) reference = reference ? Rect::bounding(*reference, e.bounds) : e.bounds;
    std::vector<UndoCommandPtr> steps;
    // If there are neither a selection nor entries, the reference is still empty, but then this
    // loop does not run and nothing dereferences it.
    for (const BoundsEntry& e : entries) {
        Result<std::pair<int32_t, int32_t>> offset = align_offset(keyword, e.bounds, *reference);
        if (!offset.ok()) return std::move(offset).error();
        ORVANE_TRY(shift_layers_for_align(session, e.id, offset->first, offset->second, steps));
    }
    if (steps.empty()) return {};
    return session.execute(std::make_unique<CompoundStep>("Align", std::move(steps)));
}

Status align_active_layer_to_selection(EditSession& session, std::string_view keyword) {
    const std::optional<Rect> bounds = joint_content_bounds(session);
    if (!bounds) return CoreError::message("layer is empty");
    const Document& doc = session.document;
    // The canvas stands in when there is no selection to align to.
    const Rect reference = selection_bounds(doc).value_or(Rect{0, 0, int32_t(doc.width), int32_t(doc.height)});
    Result<std::pair<int32_t, int32_t>> offset = align_offset(keyword, *bounds, reference);
    if (!offset.ok()) return std::move(offset).error();
    // Only the keyword's axis can be non-zero, so a layer already in place returns before the
    // transform is run.
    if ((is_horizontal(keyword) ? offset->first : offset->second) == 0) return {};
    return free_transform_numeric(session, 1.f, 1.f, 0.f, float(offset->first), float(offset->second));
}

// Returns the coordinate by which layers are ordered and spaced. Centres keep their half pixel,
// unlike in align_offset, and the last return serves "bottom" as well as any word not tested
// above.
float distribute_key(std::string_view keyword, const Rect& b) {
    const float x = float(b.x), y = float(b.y), w = float(b.width), h = float(b.height);
    if (keyword == "left") return x;
    if (keyword == "right") return x + w;
    if (keyword == "hcenter") return x + w * 0.5f;
    if (keyword == "top") return y;
    if (keyword == "vcenter") return y + h * 0.5f;
    return y + h;
}

// Follows the two paths of align_layers: a single target must be unlocked and have content, while
// for several it is enough that one has content.
bool can_align_layers(const EditSession& session) {
    if (session.target_layer_ids().size() <= 1)
        return move_targets_unlocked(session) && joint_content_exists(session);
    return !target_bounds_in_tree_order(session).empty();
}

bool can_distribute_layers(const EditSession& session) { return target_bounds_in_tree_order(session).size() >= 3; }

Status distribute_layers(EditSession& session, std::string_view keyword) {
    std::vector<BoundsEntry> entries = target_bounds_in_tree_order(session);
    if (entries.size() < 3) return CoreError::message("select three or more layers to distribute");
    // The stable sort keeps layers with equal keys in tree order, so the result is repeatable.
    std::stable_sort(entries.begin(), entries.end(), [&](const BoundsEntry& a, const BoundsEntry& b) {
        return distribute_key(keyword, a.bounds) < distribute_key(keyword, b.bounds);
    });
    const float first = distribute_key(keyword, entries.front().bounds);
    const float last = distribute_key(keyword, entries.back().bounds);
    const float spacing = (last - first) / float(entries.size() - 1);
    const bool horizontal = is_horizontal(keyword);
    std::vector<UndoCommandPtr> steps;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Keys 0, 10 and 100 give a spacing of 50, so the middle layer moves by 50 + 0 - 10 = 40
        // while the two outer ones get 0.
        const int32_t offset = round_offset(float(i) * spacing + first - distribute_key(keyword, entries[i].bounds));
        ORVANE_TRY(shift_layers_for_align(session, entries[i].id, horizontal ? offset : 0, horizontal ? 0 : offset,
                                          steps));
    }
    if (steps.empty()) return {};
    return session.execute(std::make_unique<CompoundStep>("Distribute", std::move(steps)));
}

// Samples one pixel per cell into a brightness grid, without averaging. Cells stay NaN where no
// tile exists or alpha is at most 0.5, which makes shift_score skip them.
std::vector<float> alignment_thumbnail(int32_t x0, int32_t y0, const TileMap& tiles, float step, int32_t cols,
                                       int32_t rows) {
    if (cols <= 0 || rows <= 0) return {};
    std::vector<float> grid(size_t(cols) * size_t(rows), std::numeric_limits<float>::quiet_NaN());
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t py = saturate(double(y0) + std::trunc(double(float(r) * step)));
        for (int32_t c = 0; c < cols; ++c) {
            const int32_t px = saturate(double(x0) + std::trunc(double(float(c) * step)));
            // Tiles are 256 pixels wide. The shift and the mask also agree for negative positions:
            // -1 gives tile -1, pixel 255.
            const float* tile = tiles.tile(px >> 8, py >> 8);
            if (!tile) continue;
            const float* p = tile + (size_t(py & 255) * 256 + size_t(px & 255)) * 4;
            if (p[3] > 0.5f) grid[size_t(r) * size_t(cols) + size_t(c)] = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
        }
    }
    return grid;
}

// The first collected layer stays still as the reference, and every other one is matched against
// it alone. A search on a small grid finds the rough shift, then one on full-resolution grids
// refines it.
Status auto_align_layers(EditSession& session) {
    const std::vector<LayerId> targets = session.target_layer_ids();
    const std::vector<LayerId> layers = collect_selected_pixel_layers(
        tree_walk(session.document), std::unordered_set<LayerId>(targets.begin(), targets.end()));
    if (layers.size() < 2) return CoreError::message("select two or more layers to align");
    const Document& doc = session.document;
    const int64_t W = doc.width, H = doc.height;
    // Keeps the longer side of the grid to about 256 cells: a 4000 × 3000 canvas gets a step of
    // 15.625 and 256 × 192 cells, hence a radius of 42 and a stride of 2.
    const float step = std::max(1.f, float(std::max(W, H)) * 0.00390625f);
    const int64_t cols = saturate(std::ceil(double(float(W) / step)));
    const int64_t rows = saturate(std::ceil(double(float(H) / step)));
    int64_t radius = std::max(cols, rows) / 6;
    // Small grids still search four cells each way; 12 cells would otherwise give only 2.
    if (radius < 5) radius = 4;
    const int64_t stride = std::max<int64_t>(1, std::max(cols, rows) / 128);
    // One coarse cell spans this many pixels, so the fine search can recover what the coarse grid
    // could not resolve.
    const int64_t fine_radius = int64_t(std::ceil(step));
    const int64_t fine_stride = std::max<int64_t>(1, std::max(W, H) / 512);

    // The full-resolution grids of the fine search are one float per canvas pixel.
    if (step > 1.f && !dense_buffer_floats(Rect{0, 0, int32_t(W), int32_t(H)}, 2))
        return CoreError::message("the area is too large to process");

    auto tiles_of = [&](LayerId id) -> Result<const TileMap*> { return doc.layer_tiles(id); };
    Result<const TileMap*> reference = tiles_of(layers.front());
    if (!reference.ok()) return std::move(reference).error();
    const std::vector<float> a = alignment_thumbnail(0, 0, **reference, step, int32_t(cols), int32_t(rows));
    std::vector<float> a_full;
    std::vector<UndoCommandPtr> steps;
    for (size_t i = 1; i < layers.size(); ++i) {
        Result<const TileMap*> tiles = tiles_of(layers[i]);
        if (!tiles.ok()) return std::move(tiles).error();
        const std::vector<float> b = alignment_thumbnail(0, 0, **tiles, step, int32_t(cols), int32_t(rows));
        const Shift coarse = best_shift(a, b, cols, rows, {}, radius, stride);
        // Converts cells to canvas pixels, cutting off the fraction; 3 cells at a step of 15.625
        // become 46.
        Shift shift{saturate(std::trunc(double(float(coarse.dx) * step))),
                    saturate(std::trunc(double(float(coarse.dy) * step)))};
        // With a step of 1 the first grid already has full resolution, so its result is final.
        if (step > 1.f) {
            // The reference's full grid is built when first needed and kept for the remaining
            // layers.
            if (a_full.empty()) a_full = alignment_thumbnail(0, 0, **reference, 1.f, int32_t(W), int32_t(H));
            const std::vector<float> b_full = alignment_thumbnail(0, 0, **tiles, 1.f, int32_t(W), int32_t(H));
            shift = best_shift(a_full, b_full, W, H, shift, fine_radius, fine_stride);
        }
        // A layer already in place adds no step.
        if (shift.dx == 0 && shift.dy == 0) continue;
        steps.push_back(std::make_unique<ReplaceLayerTiles>(
            layers[i], (*tiles)->shifted(saturate(double(shift.dx)), saturate(double(shift.dy))), "Auto-Align Layers"));
    }
    if (steps.empty()) return {};
    return session.execute(std::make_unique<CompoundStep>("Auto-Align Layers", std::move(steps)));
}

}  // namespace orvane
