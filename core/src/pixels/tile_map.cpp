#include "pixels/tile_map.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

#include "base/parallel.h"

namespace orvane {

uint64_t fresh_tile_revision() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

template <size_t N>
std::vector<TileCoord> SparseTiles<N>::sorted_coords() const {
    std::vector<TileCoord> out;
    out.reserve(tiles_.size());
    for (const auto& [c, t] : tiles_) out.push_back(c);
    std::sort(out.begin(), out.end());
    return out;
}

template <size_t N>
bool SparseTiles<N>::shares_all_tiles_with(const SparseTiles& other) const {
    if (tiles_.size() != other.tiles_.size()) return false;
    for (const auto& [c, t] : tiles_) {
        auto it = other.tiles_.find(c);
        if (it == other.tiles_.end() || it->second != t) return false;
    }
    return true;
}

template class SparseTiles<kColorTileFloats>;
template class SparseTiles<kMaskTileFloats>;

bool color_tile_has_content(const float* tile) {
    for (size_t i = 3; i < kColorTileFloats; i += 4) {
        // "Above zero" is anything that does not compare <= 0, so NaN counts.
        if (!(tile[i] <= 0.f)) return true;
    }
    return false;
}

TileMap::TileMap(const TileMap& other)
    : SparseTiles(other), bounds_memo_(other.bounds_memo_.load(std::memory_order_acquire)) {}

TileMap::TileMap(TileMap&& other) noexcept
    : SparseTiles(std::move(other)), bounds_memo_(other.bounds_memo_.load(std::memory_order_acquire)) {}

TileMap& TileMap::operator=(const TileMap& other) {
    if (this != &other) {
        SparseTiles::operator=(other);
        bounds_memo_.store(other.bounds_memo_.load(std::memory_order_acquire), std::memory_order_release);
    }
    return *this;
}

TileMap& TileMap::operator=(TileMap&& other) noexcept {
    if (this != &other) {
        bounds_memo_.store(other.bounds_memo_.load(std::memory_order_acquire), std::memory_order_release);
        SparseTiles::operator=(std::move(other));
    }
    return *this;
}

void TileMap::put_tile(int32_t tx, int32_t ty, ColorTileRef tile) {
    touch();
    if (!tile) {
        tiles_.erase(TileCoord{tx, ty});
        return;
    }
    tiles_[TileCoord{tx, ty}] = std::move(tile);
}

void TileMap::prune_empty_tiles() {
    touch();
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (!color_tile_has_content(it->second->floats()))
            it = tiles_.erase(it);
        else
            ++it;
    }
}

namespace {

// Alpha above 0; NaN does not count here, unlike color_tile_has_content.
bool tile_has_covered_pixel(const float* tile) {
    for (size_t k = 3; k < kColorTileFloats; k += 4)
        if (tile[k] > 0.f) return true;
    return false;
}

}  // namespace

std::optional<Rect> TileMap::alpha_bounds() const {
    const uint64_t revision = this->revision();
    if (const std::shared_ptr<const BoundsMemo> memo = bounds_memo_.load(std::memory_order_acquire);
        memo && memo->revision == revision)
        return memo->bounds;
    std::optional<Rect> bounds = measure_alpha_bounds();
    bounds_memo_.store(std::make_shared<const BoundsMemo>(BoundsMemo{revision, bounds}), std::memory_order_release);
    return bounds;
}

std::optional<Rect> TileMap::measure_alpha_bounds() const {
    struct Extent {
        int64_t min_x = INT64_MAX, min_y = INT64_MAX, max_x = INT64_MIN, max_y = INT64_MIN;
    };
    // Which tiles hold a covered pixel: a covered tile answers at its first pixel.
    std::vector<std::pair<TileCoord, const float*>> held;
    held.reserve(tiles_.size());
    for (const auto& [c, t] : tiles_) held.emplace_back(c, t->floats());
    const std::vector<char> content =
        parallel_collect(held.size(), [&](size_t i) -> char { return tile_has_covered_pixel(held[i].second); });
    int32_t tx0 = INT32_MAX, tx1 = INT32_MIN, ty0 = INT32_MAX, ty1 = INT32_MIN;
    for (size_t i = 0; i < held.size(); ++i) {
        if (!content[i]) continue;
        tx0 = std::min(tx0, held[i].first.tx);
        tx1 = std::max(tx1, held[i].first.tx);
        ty0 = std::min(ty0, held[i].first.ty);
        ty1 = std::max(ty1, held[i].first.ty);
    }
    if (tx0 == INT32_MAX) return std::nullopt;
    // Every visible pixel of a tile further in lies inside those of the outermost tiles'
    // columns and rows, so only the tiles on the edges of the tile range are walked.
    std::vector<std::pair<TileCoord, const float*>> list;
    for (size_t i = 0; i < held.size(); ++i) {
        const TileCoord c = held[i].first;
        if (content[i] && (c.tx == tx0 || c.tx == tx1 || c.ty == ty0 || c.ty == ty1)) list.push_back(held[i]);
    }
    // Each tile's extent on the pool; minima and maxima join in any order alike.
    std::vector<Extent> extents(list.size());
    parallel_for_index(list.size(), [&](size_t i) {
        // Plain copies, not a structured binding: clang 14 cannot capture bindings.
        const TileCoord c = list[i].first;
        const float* const f = list[i].second;
        // A row's covered columns, looked for from both ends: a covered row costs a read or
        // two, not a walk. False for a row with nothing on it.
        int32_t first = 0, last = 0;
        const auto covered = [&](int32_t py) {
            const float* row = f + size_t(py) * kTileSize * 4;
            first = 0;
            while (first < kTileSize && !(row[first * 4 + 3] > 0.f)) ++first;
            if (first == kTileSize) return false;
            last = kTileSize - 1;
            while (!(row[last * 4 + 3] > 0.f)) --last;
            return true;
        };
        // The top and bottom covered rows, then the rows between them only while they could
        // still widen the columns: a tile whose end rows reach both sides (an opaque one) is
        // read in four places, not in every row, which on a large layer each frame asks for
        // is most of the cost.
        int32_t top = 0;
        while (top < kTileSize && !covered(top)) ++top;
        if (top == kTileSize) return;
        int32_t lo = first, hi = last;
        int32_t bottom = kTileSize - 1;
        while (bottom > top && !covered(bottom)) --bottom;
        if (bottom > top) lo = std::min(lo, first), hi = std::max(hi, last);
        for (int32_t py = top + 1; py < bottom && (lo > 0 || hi < kTileSize - 1); ++py)
            if (covered(py)) lo = std::min(lo, first), hi = std::max(hi, last);
        Extent& e = extents[i];
        e.min_x = int64_t(c.tx) * kTileSize + lo;
        e.max_x = int64_t(c.tx) * kTileSize + hi + 1;
        e.min_y = int64_t(c.ty) * kTileSize + top;
        e.max_y = int64_t(c.ty) * kTileSize + bottom + 1;
    });
    Extent all;
    for (const Extent& e : extents) {
        all.min_x = std::min(all.min_x, e.min_x);
        all.min_y = std::min(all.min_y, e.min_y);
        all.max_x = std::max(all.max_x, e.max_x);
        all.max_y = std::max(all.max_y, e.max_y);
    }
    return Rect{int32_t(all.min_x), int32_t(all.min_y), int32_t(all.max_x - all.min_x), int32_t(all.max_y - all.min_y)};
}

Rgba TileMap::read_pixel(int32_t x, int32_t y) const {
    const float* t = tile(tile_of(x), tile_of(y));
    if (!t) return {};
    const float* p = t + (size_t(in_tile(y)) * kTileSize + in_tile(x)) * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
}

void TileMap::write_pixel(int32_t x, int32_t y, const Rgba& px) {
    float* p = tile_mut(tile_of(x), tile_of(y)) + (size_t(in_tile(y)) * kTileSize + in_tile(x)) * 4;
    p[0] = px.r;
    p[1] = px.g;
    p[2] = px.b;
    p[3] = px.a;
}

MaskTileRef MaskTiles::put_tile(int32_t tx, int32_t ty, MaskTileRef tile) {
    touch();
    MaskTileRef previous;
    auto it = tiles_.find(TileCoord{tx, ty});
    if (it != tiles_.end()) previous = std::move(it->second);
    if (tile)
        tiles_[TileCoord{tx, ty}] = std::move(tile);
    else if (it != tiles_.end())
        tiles_.erase(it);
    return previous;
}

float MaskTiles::read_value(int32_t x, int32_t y) const {
    const float* t = tile(tile_of(x), tile_of(y));
    return t ? t[size_t(in_tile(y)) * kTileSize + in_tile(x)] : 0.f;
}

void MaskTiles::write_value(int32_t x, int32_t y, float v) {
    tile_mut(tile_of(x), tile_of(y))[size_t(in_tile(y)) * kTileSize + in_tile(x)] = v;
}

}  // namespace orvane
