#include "pixels/blur/blur_bands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/cancel_flag.h"
#include "base/parallel.h"
#include "base/work_progress.h"
#include "pixels/blur/blur_dense_buffer.h"
#include "pixels/blur/blur_passes.h"
#include "pixels/blur/blur_rows_kernel.h"
#include "pixels/blur/blur_steps.h"
#include "pixels/tile_region_ops.h"

namespace orvane {
namespace {

using Kind = BlurStep::Kind;

// Rows one stage makes at a time, and floats of a column pass's block (one task). A result
// handed over band by band (a live preview beside the layer) makes fewer at a time, as each
// row a ring holds beyond its window costs a full row of the rectangle per pass; the rows
// are the same whatever the step.
constexpr int64_t kBandRows = 64;
constexpr int64_t kStreamedBandRows = 16;
constexpr size_t kColumnBlockFloats = 128;

bool is_column_step(const BlurStep& s) { return s.kind == Kind::BoxColumns || s.kind == Kind::KernelColumns; }

// The rows a column step reads around the row it writes: from y − back to before y + ahead.
struct Reach {
    int64_t back = 0;
    int64_t ahead = 0;
};

Reach reach_of(const BlurStep& s) {
    if (s.kind == Kind::BoxColumns) return {int64_t(s.radius), int64_t(s.radius) + 1};
    const int64_t len = int64_t(s.taps.size()), centre = len / 2;
    return {centre, std::max<int64_t>(1, len - centre)};
}

// Whether the whole buffer would lie on the 8-bit grid: the filled pixels beyond the clamp
// rectangle copy pixels of the buffer and the rest is zero, so the tiles' pixels decide.
bool rect_on_8bit_grid(const TileMap& tiles, const Rect& rect) {
    const auto range = tile_range_of_rect(rect);
    if (!range) return true;
    std::vector<const float*> held;
    std::vector<TileCoord> coords;
    for (const auto& [c, tile] : tiles.tiles())
        if (range->contains(c)) {
            held.push_back(tile->floats());
            coords.push_back(c);
        }
    const std::vector<char> on = parallel_collect(held.size(), [&](size_t k) -> char {
        const Rect o = tile_overlap(coords[k], rect);
        std::vector<float> row(size_t(o.width) * 4);
        for (int32_t y = o.y; y < o.y + o.height; ++y) {
            const float* src = held[k] + (size_t(in_tile(y)) * kTileSize + size_t(in_tile(o.x))) * 4;
            for (int32_t i = 0; i < o.width; ++i) {
                const float a = src[i * 4 + 3];
                for (int ch = 0; ch < 3; ++ch) row[size_t(i) * 4 + size_t(ch)] = src[i * 4 + ch] * a;
                row[size_t(i) * 4 + 3] = a;
            }
            if (!is_on_8bit_grid(row)) return 0;
        }
        return 1;
    });
    return std::all_of(on.begin(), on.end(), [](char v) { return v != 0; });
}

// One stage of the walk: the source rows or one column pass, then the row passes and
// roundings that follow it, applied to each row it makes. Its rows are kept in a ring of
// `capacity` rows, enough for the window of the stage that reads them.
struct Stage {
    const BlurStep* column = nullptr;  // none: the rows read from the tiles
    std::vector<const BlurStep*> row_steps;
    int64_t capacity = 0;
    int64_t slot_offset = 0;
    std::vector<float> ring;
    std::vector<double> sums;  // a box column pass's running sums, carried between bands
    int64_t produced = 0;
};

class BandWalk {
public:
    BandWalk(const TileMap& tiles, const Rect& rect, const std::optional<Rect>& clamp, const std::vector<BlurStep>& steps,
             int64_t step_rows)
        : tiles_(tiles), rect_(rect), clamp_(clamp && !clamp->empty() ? clamp : std::nullopt), step_rows_(step_rows),
          stride_(size_t(rect.width) * 4), height_(rect.height), filled_(size_t(rect.height)) {
        stages_.emplace_back();
        for (const BlurStep& s : steps) {
            if (is_column_step(s)) {
                stages_.emplace_back();
                stages_.back().column = &s;
            } else {
                stages_.back().row_steps.push_back(&s);
            }
        }
        for (size_t j = 0; j + 1 < stages_.size(); ++j) {
            const Reach r = reach_of(*stages_[j + 1].column);
            stages_[j].capacity = std::min<int64_t>(height_, step_rows_ + r.back + r.ahead + 1);
        }
        // Rows handed over band by band go into tiles as soon as they are made, so the last
        // stage keeps one step's rows only; else its ring is one row of tiles, its rows placed
        // as in the tile, stored at once (the faster way when the whole map is kept anyway).
        if (step_rows_ < kBandRows) {
            stages_.back().capacity = std::min<int64_t>(height_, step_rows_);
        } else {
            stages_.back().capacity = kTileSize;
            stages_.back().slot_offset = in_tile(rect.y);
        }
        for (Stage& s : stages_) {
            s.ring.resize(size_t(s.capacity) * stride_);
            if (s.column && s.column->kind == Kind::BoxColumns) s.sums.resize(stride_);
        }
    }

    // The rows of the blurred rectangle up to `end`, made in steps of at most step_rows
    // rows; the rows the last stage's ring holds stay readable through finished_row.
    void finish_rows(int64_t end) { ensure(stages_.size() - 1, end); }
    float* finished_row(int64_t y) { return row(stages_.back(), y); }

    // The pixels of row y the clamp rectangle's fill wrote, to be cleared after the blur.
    std::vector<size_t> take_filled(int64_t y) { return std::move(filled_[size_t(y)]); }

private:
    float* row(Stage& s, int64_t y) const {
        return s.ring.data() + size_t((y + s.slot_offset) % s.capacity) * stride_;
    }

    // Makes stage j's rows up to `end`, a band at a time.
    void ensure(size_t j, int64_t end) {
        Stage& s = stages_[j];
        end = std::min(end, height_);
        while (s.produced < end) {
            const int64_t next = std::min(end, s.produced + step_rows_);
            produce(j, s.produced, next);
            s.produced = next;
        }
    }

    void produce(size_t j, int64_t first, int64_t end) {
        Stage& s = stages_[j];
        if (!s.column)
            read_source_rows(s, first, end);
        else if (s.column->kind == Kind::BoxColumns)
            box_columns(j, first, end);
        else
            kernel_columns(j, first, end);
        if (s.row_steps.empty()) return;
        parallel_for_index(size_t(end - first), [&](size_t k) {
            thread_local std::vector<float> passed;
            passed.resize(stride_);
            float* line = row(s, first + int64_t(k));
            for (const BlurStep* step : s.row_steps) {
                switch (step->kind) {
                    case Kind::RoundToGrid: round_to_levels_kernel(line, stride_); break;
                    case Kind::BoxRows:
                        box_row_rgba(line, passed.data(), rect_.width, step->radius);
                        std::memcpy(line, passed.data(), stride_ * sizeof(float));
                        break;
                    case Kind::KernelRows:
                        kernel_row_rgba(line, passed.data(), rect_.width, step->taps);
                        std::memcpy(line, passed.data(), stride_ * sizeof(float));
                        break;
                    default: break;
                }
            }
        });
    }

    void read_source_rows(Stage& s, int64_t first, int64_t end) {
        parallel_for_index(size_t(end - first), [&](size_t k) {
            const int64_t y = first + int64_t(k);
            float* line = row(s, y);
            read_tile_row_premultiplied(tiles_, rect_, y, line);
            if (!clamp_) return;
            const Rect& c = *clamp_;
            const int64_t py = int64_t(rect_.y) + y;
            const int64_t sy = std::clamp<int64_t>(py, c.y, c.bottom() - 1);
            const float* source = line;
            thread_local std::vector<float> source_row;
            if (sy != py) {
                if (sy < rect_.y || sy >= rect_.bottom()) {
                    source = nullptr;
                } else {
                    source_row.resize(stride_);
                    read_tile_row_premultiplied(tiles_, rect_, sy - rect_.y, source_row.data());
                    source = source_row.data();
                }
            }
            fill_row_outside_clamp(line, source, rect_, py, c, filled_[size_t(y)]);
        });
    }

    void box_columns(size_t j, int64_t first, int64_t end) {
        Stage& s = stages_[j];
        Stage& in = stages_[j - 1];
        const uint32_t r = s.column->radius;
        const int64_t lo = std::max<int64_t>(0, first - int64_t(r));
        const int64_t hi = std::min<int64_t>(height_, end + int64_t(r) + 1);
        ensure(j - 1, hi);
        std::vector<const float*> in_rows(size_t(hi - lo));
        for (int64_t y = lo; y < hi; ++y) in_rows[size_t(y - lo)] = row(in, y);
        std::vector<float*> out_rows(size_t(end - first));
        for (int64_t y = first; y < end; ++y) out_rows[size_t(y - first)] = row(s, y);
        const double inv = 1.0 / (2.0 * double(r) + 1.0);
        const size_t blocks = (stride_ + kColumnBlockFloats - 1) / kColumnBlockFloats;
        parallel_for_index(blocks, [&](size_t b) {
            const size_t x0 = b * kColumnBlockFloats;
            const size_t lanes = std::min(kColumnBlockFloats, stride_ - x0);
            box_columns_band_kernel(in_rows.data(), lo, out_rows.data(), x0, s.sums.data() + x0, first, end, height_,
                                    lanes, r, inv);
        });
    }

    void kernel_columns(size_t j, int64_t first, int64_t end) {
        Stage& s = stages_[j];
        Stage& in = stages_[j - 1];
        const std::vector<float>& taps = s.column->taps;
        const int64_t len = int64_t(taps.size()), centre = len / 2;
        ensure(j - 1, end + std::max<int64_t>(1, len - centre));
        // Tap l of output row y reads table[y − first + l].
        std::vector<const float*> table(size_t(end - first + std::max<int64_t>(0, len - 1)));
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = row(in, std::clamp<int64_t>(first - centre + int64_t(i), 0, height_ - 1));
        parallel_for_index(size_t(end - first), [&](size_t k) {
            float* out = row(s, first + int64_t(k));
            if (len == 0) {
                std::fill_n(out, stride_, 0.f);
                return;
            }
            kernel_column_taps_kernel(table.data() + k, out, stride_, taps.data(), taps.size());
        });
    }

    const TileMap& tiles_;
    Rect rect_;
    std::optional<Rect> clamp_;
    int64_t step_rows_;
    size_t stride_;
    int64_t height_;
    std::vector<Stage> stages_;
    std::vector<std::vector<size_t>> filled_;
};

void walk_bands(const TileMap& tiles, const Rect& rect, float radius, const std::optional<Rect>& clamp,
                int64_t step_rows, const TileBandSink& sink) {
    if (rect.empty()) return;
    // Each band runs every pass over its rows: the rows done are the share of the work, where
    // the pool's walks, one per pass and band, would count the first band as all of it.
    const ProgressReport report;
    const bool on_grid = blur_steps_may_round(radius) && rect_on_8bit_grid(tiles, rect);
    const std::vector<BlurStep> steps = blur_steps_for_radius(radius, on_grid);
    BandWalk walk(tiles, rect, clamp, steps, step_rows);
    const CancelCheck stop;
    const size_t stride = size_t(rect.width) * 4;
    for (int64_t top = rect.y; top < rect.bottom();) {
        if (stop()) break;
        report(uint64_t(top - rect.y), uint64_t(rect.height));
        const int64_t bottom = std::min<int64_t>(rect.bottom(), ((top >> kTileShift) + 1) << kTileShift);
        const Rect band_rect{rect.x, int32_t(top), rect.width, int32_t(bottom - top)};
        if (step_rows >= kBandRows) {
            const int64_t first = top - rect.y, end = bottom - rect.y;
            walk.finish_rows(end);
            float* rows = walk.finished_row(first);
            for (int64_t y = first; y < end; ++y)
                for (const size_t i : walk.take_filled(y)) std::fill_n(rows + size_t(y - first) * stride + i, 4, 0.f);
            sink(band_rect, TileMap::from_dense_rect(band_rect, {rows, size_t(end - first) * stride}));
            top = bottom;
            continue;
        }
        const std::vector<TileCoord> coords = tile_coords_of_rect(band_rect);
        std::vector<ColorTileRef> band(coords.size());
        for (ColorTileRef& t : band) t = make_zero_tile<kColorTileFloats>();
        std::vector<char> written(coords.size(), 0);
        // Each step's rows go straight into the band's tiles (straight alpha, as
        // TileMap::from_dense_rect stores them), so the band is never held twice.
        for (int64_t first = top - rect.y, end = bottom - rect.y; first < end;) {
            const int64_t next = std::min(end, first + step_rows);
            walk.finish_rows(next);
            for (int64_t y = first; y < next; ++y) {
                float* line = walk.finished_row(y);
                for (const size_t i : walk.take_filled(y)) std::fill_n(line + i, 4, 0.f);
            }
            parallel_for_index(coords.size(), [&](size_t k) {
                const Rect o = tile_overlap(coords[k], band_rect);
                float* dst_tile = band[k]->floats();
                bool any = false;
                for (int64_t y = first; y < next; ++y) {
                    const float* src = walk.finished_row(y) + size_t(o.x - rect.x) * 4;
                    float* dst = dst_tile + (size_t(in_tile(int32_t(rect.y + y))) * kTileSize + size_t(in_tile(o.x))) * 4;
                    for (int32_t i = 0; i < o.width; ++i, src += 4, dst += 4) {
                        const float a = src[3];
                        if (a <= 0.f) continue;
                        const float inv = 1.f / a;
                        for (int c = 0; c < 3; ++c) dst[c] = std::min(1.f, std::max(0.f, src[c] * inv));
                        dst[3] = std::min(a, 1.f);
                        any = true;
                    }
                }
                if (any) written[k] = 1;
            });
            first = next;
        }
        TileMap part;
        for (size_t k = 0; k < coords.size(); ++k)
            if (written[k]) part.put_tile(coords[k].tx, coords[k].ty, std::move(band[k]));
        band.clear();
        sink(band_rect, std::move(part));
        top = bottom;
    }
}

}  // namespace

void blur_tile_rect_to_bands(const TileMap& tiles, const Rect& rect, float radius, const std::optional<Rect>& clamp,
                             const TileBandSink& sink) {
    walk_bands(tiles, rect, radius, clamp, kStreamedBandRows, sink);
}

TileMap blur_tile_rect_in_bands(const TileMap& tiles, const Rect& rect, float radius, const std::optional<Rect>& clamp) {
    TileMap out;
    walk_bands(tiles, rect, radius, clamp, kBandRows, [&](const Rect&, TileMap part) {
        for (const auto& [c, tile] : part.tiles()) out.put_tile(c.tx, c.ty, tile);
    });
    return out;
}

}  // namespace orvane
