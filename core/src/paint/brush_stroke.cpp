/*
 * Turns pointer samples into evenly spaced dabs and keeps what is needed to undo them. A stroke is
 * checked and set up once, then takes samples one by one; each is smoothed, joined to the previous
 * point and cut into steps, with the leftover distance carried to the next sample. The first time
 * a tile is asked for, its start state is remembered, either as a shared tile or as rows saved
 * band by band. Finishing consumes the stroke and turns those snapshots into its undo record.
 */
#include "paint/brush_stroke.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/numeric.h"
#include "paint/brush_stamp.h"
#include "paint/ring_jitter.h"
#include "paint/sampling_source.h"

namespace orvane {
namespace {

// Floors instead of truncating, so -0.5 lands in pixel -1 and not 0; values beyond the int32 range
// saturate.
int32_t floor_i32(float v) { return saturate_cast<int32_t>(std::floor(double(v))); }

std::array<float, 3> rgb_at(const TileMap& tiles, float x, float y) {
    const Rgba p = tiles.read_pixel(floor_i32(x), floor_i32(y));
    return {p.r, p.g, p.b};
}

// The order of the tests is the precedence: reload wins over clean, and a carried mixer colour
// counts only when neither is set. Clean keeps the foreground's RGB but starts with alpha 0.
std::array<float, 4> starting_paint_color(const BrushParams& p) {
    const auto& fg = p.foreground;
    if (p.mixer_reload) return {fg[0], fg[1], fg[2], 1.f};
    if (p.mixer_clean) return {fg[0], fg[1], fg[2], 0.f};
    if (p.mixer_color) return *p.mixer_color;
    return {fg[0], fg[1], fg[2], 1.f};
}

}  // namespace

// Spacing is a fraction of the diameter: size 20 at spacing 0.25 gives a step of 5 pixels. The
// floors on pressure, diameter, spacing and step keep the result at 0.5 or more, so the dab loop
// advances. Smudge is capped at 1.5 pixels however large the brush is.
float brush_step_length(const BrushParams& params, float q) {
    float d = params.size;
    if (params.size_pressure) d *= std::max(0.05f, q);
    d = std::max(d, 1.f);
    float step = std::max(std::max(params.spacing, 0.01f) * d, 0.5f);
    if (params.kind == BrushToolKind::Smudge) step = std::min(step, 1.5f);
    return step;
}

// Empty rects are skipped, so the (0, 0, 0, 0) of a dab that missed the canvas cannot stretch the
// box to the canvas corner.
Rect unite_dab_rects(const Rect& a, const Rect& b) {
    if (b.empty()) return a;
    if (a.empty()) return b;
    return Rect::bounding(a, b);
}

// Must run before the stroke first writes to the tile, because the first call fixes the start
// state and later calls return it unchanged. A result with neither bands nor tile means the layer
// had no tile there. The reference stays valid as more tiles are added, since std::map does not
// move its nodes.
StartTile& remember_start_tile(std::map<TileCoord, StartTile>& snapshots, const TileMap& layer, int32_t tx,
                               int32_t ty, bool in_place) {
    // Looked up first: every dab asks again, and taking the tile's reference costs more.
    const TileCoord at{tx, ty};
    const auto it = snapshots.lower_bound(at);
    if (it != snapshots.end() && it->first == at) return it->second;
    StartTile start;
    start.tile = layer.shared_tile(tx, ty);
    // Held by the layer and here alone: nothing else sees the tile change.
    if (in_place && start.tile && start.tile.use_count() == 2) {
        // Letting go of the reference leaves the layer as sole holder, so old rows are kept in the
        // bands instead of a second whole tile.
        start.tile.reset();
        start.bands = std::make_shared<TileRowBands>();
    }
    return snapshots.emplace_hint(it, at, std::move(start))->second;
}

// Reads a pixel as it was before the stroke, whatever has been painted since. A tile without a
// snapshot is still untouched, so the layer itself has the answer.
Rgba stroke_start_pixel(const BrushStroke& stroke, const TileMap& layer, int32_t x, int32_t y) {
    const auto it = stroke.snapshots.find(TileCoord{tile_of(x), tile_of(y)});
    if (it == stroke.snapshots.end()) return layer.read_pixel(x, y);
    const StartTile& start = it->second;
    if (!start.bands) {
        if (!start.tile) return {};
        const float* p = start.tile->floats() + (size_t(in_tile(y)) * kTileSize + in_tile(x)) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    }
    // A band not kept yet has not been written.
    if (const float* row = start.bands->row(in_tile(y))) {
        const float* p = row + size_t(in_tile(x)) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    }
    return layer.read_pixel(x, y);
}

// Tries 72 offsets, 24 angles at each of three distances, and picks the one whose 16 ring colours
// differ least from the ring around the target. For size 20 the radius is 10, so candidates lie
// 25, 35 and 50 pixels away. If none qualifies, the offset is 2.5 radii to the right.
std::array<float, 2> search_spot_heal_offset(const TileMap& source, float x, float y, float size) {
    const float r = std::max(0.5f * size, 2.f);
    const std::array<std::array<float, 2>, 16> ring = healing_ring_points(r);
    std::array<std::array<float, 3>, 16> target{};
    for (size_t k = 0; k < 16; ++k) target[k] = rgb_at(source, x + ring[k][0], y + ring[k][1]);

    float best_cost = std::numeric_limits<float>::infinity();
    std::array<float, 2> best{2.5f * r, 0.f};
    for (const float U : {2.5f, 3.5f, 5.0f}) {
        for (int i = 0; i < 24; ++i) {
            const float t = float(i) / 24.f * 2.f * std::numbers::pi_v<float>;
            const float dx = std::cos(t) * r * U, dy = std::sin(t) * r * U;
            const int32_t px = floor_i32(x + dx), py = floor_i32(y + dy);
            if (!source.has_tile(tile_of(px), tile_of(py)) || !(source.read_pixel(px, py).a > 0.f)) continue;
            float cost = 0.f;
            for (size_t k = 0; k < 16; ++k) {
                const auto c = rgb_at(source, x + dx + ring[k][0], y + dy + ring[k][1]);
                for (size_t ch = 0; ch < 3; ++ch) {
                    const float d = target[k][ch] - c[ch];
                    cost += d * d;
                }
            }
            // A small charge for distance (0.005, 0.007 or 0.01) lets the nearer of two equally
            // good matches win.
            cost += 0.002f * U;
            if (cost < best_cost) {
                best_cost = cost;
                best = {dx, dy};
            }
        }
    }
    return best;
}

Result<BrushStroke> BrushStroke::begin(Document& doc, LayerId layer, BrushParams params, const StrokeSample& first,
                                       std::shared_ptr<const TileMap> history_source) {
    auto stroke = prepare(doc, layer, std::move(params), first, std::move(history_source));
    ORVANE_TRY(stroke);
    auto placed = stroke->add_point(doc, first);
    ORVANE_TRY(placed);
    return std::move(*stroke);
}

Result<BrushStroke> BrushStroke::prepare(Document& doc, LayerId layer, BrushParams params, const StrokeSample& first,
                                         std::shared_ptr<const TileMap> history_source) {
    const Layer* target = doc.find_layer(layer);
    if (!target) return CoreError::layer_not_found(layer);
    if (target->props.locked || target->props.lock_pixels) return locked_layer_error(*target);
    if (!target->tiles()) return CoreError::is_group(layer);
    if (!brush_kind_is_built(params.kind))
        return CoreError::message("unknown brush tool kind " + std::to_string(uint32_t(params.kind)));

    // Only kinds that do not write in place take the start and source maps; for the others both
    // stay empty.
    BrushStroke s;
    s.layer_id = layer;
    s.writes_in_place = brush_kind_is_pixel_local(params.kind);
    if (!s.writes_in_place) {
        s.start_tiles = *target->tiles();
        if (params.sample_mode == 0)
            s.source_tiles = s.start_tiles;
        else
            s.source_tiles = sample_source_tiles(doc, layer, params.sample_mode == 1, params.ignore_adjustments);
    }
    // Runs after the source tiles are set, because the search reads them. From here on the stroke
    // is an ordinary healing stroke with a fixed offset.
    if (params.kind == BrushToolKind::SpotHealing) {
        params.source_offset = search_spot_heal_offset(s.source_tiles, first.x, first.y, params.size);
        params.kind = BrushToolKind::Healing;
    }
    s.label = brush_tool_label(params.kind);
    s.canvas_rect = Rect{0, 0, saturate_cast<int32_t>(double(doc.width)), saturate_cast<int32_t>(double(doc.height))};
    s.selection = doc.selection;
    s.paint_color = starting_paint_color(params);
    s.history_source = std::move(history_source);
    s.params = std::move(params);
    return s;
}

Result<Rect> BrushStroke::add_point(Document& doc, const StrokeSample& sample) {
    // This call's dabs are stamped together when it returns.
    DabBatch batch(*this, doc);
    // 1. The pointer position, smoothed or trailing at the lazy distance.
    std::array<float, 2> n{sample.x, sample.y};
    if (smoothed_point) {
        const auto s = *smoothed_point;
        const float lazy = params.lazy_distance;
        if (lazy > 0.f) {
            const float dist = std::hypot(n[0] - s[0], n[1] - s[1]);
            // Inside the lazy distance the smoothed point stays put. Beyond it, the point is
            // pulled along until it trails by exactly that distance: with 10 set and the pointer
            // 25 away, it moves 15.
            if (lazy >= dist) return Rect{};
            n = {n[0] - lazy * (n[0] - s[0]) / dist, n[1] - lazy * (n[1] - s[1]) / dist};
        } else {
            const float k = std::clamp(params.smoothing, 0.f, 0.95f);
            // Smoothing 0.8 covers a fifth of the remaining gap per sample; the 0.95 cap keeps the
            // point moving.
            if (k > 0.f) n = {s[0] + (1.f - k) * (n[0] - s[0]), s[1] + (1.f - k) * (n[1] - s[1])};
        }
    }
    smoothed_point = n;
    // 2. Zero, negative and NaN pressures count as full pressure.
    const float q = sample.pressure > 0.f ? std::min(sample.pressure, 1.f) : 1.f;

    // 3. The first sample places its dab where it lands.
    if (!last_point) {
        first_point = n;
        auto r = place_dab(doc, n[0], n[1], q);
        ORVANE_TRY(r);
        last_point = n;
        dirty_rect = unite_dab_rects(dirty_rect, *r);
        return *r;
    }

    // 4. The step along the path.
    const float step = brush_step_length(params, q);

    // 5. No move: a dab only when the brush builds up.
    const std::array<float, 2> v{n[0] - (*last_point)[0], n[1] - (*last_point)[1]};
    if (v[0] == 0.f && v[1] == 0.f) {
        if (!params.dynamics.build_up) return Rect{};
        auto r = place_dab(doc, n[0], n[1], q);
        ORVANE_TRY(r);
        dirty_rect = unite_dab_rects(dirty_rect, *r);
        return *r;
    }

    // 6–8. Dabs every step from where the last move left off.
    const float len = std::hypot(v[0], v[1]);
    step_vector = {step * v[0] / len, step * v[1] / len};
    if (!initial_direction) initial_direction = std::atan2(v[1], v[0]);
    Rect call;
    float t = next_dab_distance;
    const auto from = *last_point;
    // With step 5, length 12 and a first distance of 5, dabs fall at 5 and 10, and t ends at 15.
    // The 3 left over puts the next dab 3 pixels into the following segment, so spacing stays even
    // across samples.
    while (t <= len) {
        auto r = place_dab(doc, from[0] + v[0] * t / len, from[1] + v[1] * t / len, q);
        ORVANE_TRY(r);
        call = unite_dab_rects(call, *r);
        // Past 2^24 steps a float distance stops growing; an endless path ends here.
        if (!(t + step > t)) break;
        t += step;
    }
    next_dab_distance = t - len;
    last_point = n;
    dirty_rect = unite_dab_rects(dirty_rect, call);
    return call;
}

Result<std::unique_ptr<StrokeTiles>> BrushStroke::finish(Document& doc) && {
    return collect_stroke_tile_snapshot(std::move(*this), doc);
}

Result<std::unique_ptr<StrokeTiles>> collect_stroke_tile_snapshot(BrushStroke&& stroke, Document& doc) {
    BrushStroke s = std::move(stroke);
    // Rows the dabs left unset must be filled before the tiles are tested for content below.
    s.layer_fills.fill_all();
    auto tiles = doc.layer_tiles_mut(s.layer_id);
    ORVANE_TRY(tiles);
    std::vector<StrokeTileEntry> before;
    std::vector<StrokeBandEntry> banded;
    before.reserve(s.snapshots.size());
    for (auto& [coord, start] : s.snapshots) {
        const ColorTileRef now = (*tiles)->shared_tile(coord.tx, coord.ty);
        const bool emptied = now && !color_tile_has_content(now->floats());
        if (!start.bands) {
            if (emptied) (*tiles)->remove_tile(coord.tx, coord.ty);
            // A null tile is recorded too: it says the layer had nothing at this place before the
            // stroke.
            before.push_back(StrokeTileEntry{coord.tx, coord.ty, std::move(start.tile)});
            continue;
        }
        if (!emptied) {
            banded.push_back(StrokeBandEntry{coord.tx, coord.ty, std::move(start.bands)});
            continue;
        }
        // A tile the stroke left fully transparent leaves the layer; the step keeps it whole
        // as it was, its old rows put back (in the tile itself when nothing else holds it).
        ColorTileRef old = (*tiles)->remove_tile(coord.tx, coord.ty);
        // Two references, this one and the one in now, are the function's own. A higher count
        // means another holder, whose pixels must not change, so the old rows go into a copy.
        if (old.use_count() > 2) old = copy_tile(*old);
        start.bands->write_into(old->floats());
        before.push_back(StrokeTileEntry{coord.tx, coord.ty, std::move(old)});
    }
    return std::make_unique<StrokeTiles>(StrokeTiles::InLayer{}, s.label, s.layer_id, std::move(before),
                                         std::move(banded));
}

}  // namespace orvane
