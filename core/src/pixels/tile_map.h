#pragma once
// Sparse stores of 256 × 256 tiles shared by reference count: TileMap holds RGBA
// float pixels (straight alpha), MaskTiles one float per pixel. Tiles are copied
// only when a holder writes to a tile someone else also references.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pixels/pixel.h"
#include "base/rect.h"
#include "base/result.h"
#include "base/recycled_memory.h"

namespace orvane {

enum class BlendMode : uint8_t;
struct MeshPoint;

inline constexpr int32_t kTileSize = 256;
inline constexpr int32_t kTileShift = 8;
inline constexpr size_t kColorTileFloats = size_t(kTileSize) * kTileSize * 4;
inline constexpr size_t kMaskTileFloats = size_t(kTileSize) * kTileSize;

struct TileCoord {
    int32_t tx = 0;
    int32_t ty = 0;
    friend bool operator==(const TileCoord&, const TileCoord&) = default;
    friend bool operator<(const TileCoord& a, const TileCoord& b) {
        return a.ty != b.ty ? a.ty < b.ty : a.tx < b.tx;
    }
};

// Tile holding pixel (x, y): floor division by 256 (x = -1 lies in tile -1).
constexpr int32_t tile_of(int32_t v) { return v >> kTileShift; }
constexpr int32_t in_tile(int32_t v) { return v & (kTileSize - 1); }

struct TileCoordHash {
    size_t operator()(const TileCoord& c) const noexcept {
        uint64_t k = (uint64_t(uint32_t(c.tx)) << 32) | uint32_t(c.ty);
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return size_t(k);
    }
};

// One tile's floats; the length never changes. New tiles are all zeros, unless made unset
// for a writer that fills every float before the tile is read.
template <size_t N>
struct TileBuffer {
    struct Unset {};
    TileBuffer() : data{} {}
    explicit TileBuffer(Unset) noexcept {}
    std::array<float, N> data;
    float* floats() { return data.data(); }
    const float* floats() const { return data.data(); }
};

using ColorTile = TileBuffer<kColorTileFloats>;
using MaskTile = TileBuffer<kMaskTileFloats>;
using ColorTileRef = std::shared_ptr<ColorTile>;
using MaskTileRef = std::shared_ptr<MaskTile>;

// Tiles are made and dropped by the thousand, so their memory is recycled rather than
// fresh pages (each a page fault and the kernel's zero-filling).
template <size_t N>
std::shared_ptr<TileBuffer<N>> make_zero_tile() {
    return std::allocate_shared<TileBuffer<N>>(RecyclingAllocator<TileBuffer<N>>());
}

// A new tile whose floats are whatever its recycled memory holds, for a writer that fills
// every one of them before anything reads the tile.
template <size_t N>
std::shared_ptr<TileBuffer<N>> make_unset_tile() {
    return std::allocate_shared<TileBuffer<N>>(RecyclingAllocator<TileBuffer<N>>(), typename TileBuffer<N>::Unset{});
}

// A new tile holding the pixels of `tile`, from the same recycled memory.
template <size_t N>
std::shared_ptr<TileBuffer<N>> copy_tile(const TileBuffer<N>& tile) {
    return std::allocate_shared<TileBuffer<N>>(RecyclingAllocator<TileBuffer<N>>(), tile);
}

// A number no tile store has had yet (never 0).
uint64_t fresh_tile_revision();

// The table of a sparse tile store; copying it shares every tile.
template <size_t N>
class SparseTiles {
public:
    using Tile = TileBuffer<N>;
    using TileRef = std::shared_ptr<Tile>;
    using Table = std::unordered_map<TileCoord, TileRef, TileCoordHash>;

    SparseTiles() = default;
    SparseTiles(const SparseTiles& other) : tiles_(other.tiles_), revision_(other.revision_.load(std::memory_order_relaxed)) {}
    SparseTiles(SparseTiles&& other) noexcept
        : tiles_(std::move(other.tiles_)), revision_(other.revision_.load(std::memory_order_relaxed)) {
        other.tiles_.clear();
        other.touch();
    }
    SparseTiles& operator=(const SparseTiles& other) {
        if (this != &other) {
            tiles_ = other.tiles_;
            revision_.store(other.revision_.load(std::memory_order_relaxed), std::memory_order_relaxed);
        }
        return *this;
    }
    SparseTiles& operator=(SparseTiles&& other) noexcept {
        if (this != &other) {
            tiles_ = std::move(other.tiles_);
            revision_.store(other.revision_.load(std::memory_order_relaxed), std::memory_order_relaxed);
            other.tiles_.clear();
            other.touch();
        }
        return *this;
    }

    // The revision of the content: two stores with the same nonzero revision hold the same
    // pixels (a copy keeps its source's until either is written). Every write access
    // (tile_mut, put_tile, remove_tile, clear) resets it to 0, "changed since last asked";
    // the first ask after that hands out a fresh number.
    uint64_t revision() const {
        uint64_t r = revision_.load(std::memory_order_acquire);
        if (r != 0) return r;
        const uint64_t fresh = fresh_tile_revision();
        return revision_.compare_exchange_strong(r, fresh, std::memory_order_acq_rel) ? fresh : r;
    }

    // Writable buffer of a tile: inserted zeroed when absent, copied first when shared.
    float* tile_mut(int32_t tx, int32_t ty) {
        touch();
        TileRef& slot = tiles_[TileCoord{tx, ty}];
        if (!slot) {
            slot = make_zero_tile<N>();
        } else if (slot.use_count() != 1) {
            slot = copy_tile(*slot);
        }
        return slot->floats();
    }

    // Writable buffer of a tile this store alone holds, written where it is; null when the
    // tile is absent or shared (nothing is made or copied then).
    float* sole_tile_mut(int32_t tx, int32_t ty) {
        const auto it = tiles_.find(TileCoord{tx, ty});
        if (it == tiles_.end() || it->second.use_count() != 1) return nullptr;
        touch();
        return it->second->floats();
    }

    // Read access; null when the tile is absent.
    const float* tile(int32_t tx, int32_t ty) const {
        auto it = tiles_.find(TileCoord{tx, ty});
        return it == tiles_.end() ? nullptr : it->second->floats();
    }
    TileRef shared_tile(int32_t tx, int32_t ty) const {
        auto it = tiles_.find(TileCoord{tx, ty});
        return it == tiles_.end() ? nullptr : it->second;
    }
    bool has_tile(int32_t tx, int32_t ty) const { return tiles_.count(TileCoord{tx, ty}) != 0; }

    // Removes the entry and hands its tile back (null when absent).
    TileRef remove_tile(int32_t tx, int32_t ty) {
        touch();
        auto it = tiles_.find(TileCoord{tx, ty});
        if (it == tiles_.end()) return nullptr;
        TileRef t = std::move(it->second);
        tiles_.erase(it);
        return t;
    }

    size_t tile_count() const { return tiles_.size(); }
    bool empty() const { return tiles_.empty(); }
    const Table& tiles() const { return tiles_; }
    void clear() {
        touch();
        tiles_.clear();
    }

    // Tile coordinates row by row (ty, then tx): the order every deterministic walk uses.
    std::vector<TileCoord> sorted_coords() const;

    // Two maps hold the same tiles by identity (no pixel is compared).
    bool shares_all_tiles_with(const SparseTiles& other) const;

protected:
    void touch() { revision_.store(0, std::memory_order_release); }
    Table tiles_;

private:
    mutable std::atomic<uint64_t> revision_{0};
};

class TileMap : public SparseTiles<kColorTileFloats> {
public:
    // Sets the entry (replacing any previous tile); a null tile removes the entry.
    void put_tile(int32_t tx, int32_t ty, ColorTileRef tile);
    // Removes every tile in which no alpha is above zero (a NaN alpha keeps its tile).
    void prune_empty_tiles();
    TileMap() = default;
    TileMap(const TileMap& other);
    TileMap(TileMap&& other) noexcept;
    TileMap& operator=(const TileMap& other);
    TileMap& operator=(TileMap&& other) noexcept;

    // Bounds of the pixels whose alpha is strictly above zero. Kept with the revision it
    // was measured at, so asking again (every frame) costs nothing until the map changes.
    std::optional<Rect> alpha_bounds() const;
    // The stored pixel; transparent zero where the tile is absent.
    Rgba read_pixel(int32_t x, int32_t y) const;
    // Convenience for writers: the pixel's four floats through copy-on-write.
    void write_pixel(int32_t x, int32_t y, const Rgba& p);

    // Region operations (tile_region_ops.cpp). None changes its inputs; whole tiles
    // are shared wherever they lie completely inside the region.

    // Only the pixels inside `r`; tiles wholly inside are shared, edge tiles keep only
    // the pixels whose alpha is above zero.
    TileMap copy_rect(const Rect& r) const;
    // This map with `r` holding exactly the pixels of `source` (transparent colour too),
    // pruned.
    TileMap replace_rect_from(const TileMap& source, const Rect& r) const;
    // Moved by whole pixels; whole-tile moves only rename tiles.
    TileMap shifted(int32_t dx, int32_t dy) const;
    // Scaled, rotated and moved about (cx, cy); a transform that is a pure move
    // (scales within 1e-4 of 1, angle within 1e-4 of 0) becomes `shifted` by the
    // rounded offsets, anything else is resampled through `rotated` (and fails as it does).
    Result<TileMap> transformed(float cx, float cy, float scale_x, float scale_y, float angle, float offset_x,
                                float offset_y) const;
    // A premultiplied dense buffer of `r` (row by row, four floats per pixel) as straight
    // alpha tiles; pixels with alpha <= 0 stay absent. Floats the buffer lacks count as 0.
    static TileMap from_dense_rect(const Rect& r, std::span<const float> premultiplied);
    // Straight-alpha pixels of `r`, row by row; only pixels with alpha above zero are
    // stored. Pixels the array lacks count as transparent.
    static TileMap from_pixel_rows(const Rect& r, std::span<const Rgba> pixels);

    // Resampled through R(angle)·S·(P − c) + c + o (angle in degrees, clockwise on
    // screen); `nearest` picks the nearest source pixel instead of filtering
    // (pixels/tile_transform.cpp). "the area is too large to process" when the content
    // passes the dense-buffer limit.
    Result<TileMap> rotated(float cx, float cy, float scale_x, float scale_y, float angle, float offset_x,
                            float offset_y, bool nearest) const;
    // Warped by the projective map taking the corners of `rect` onto `quad` (top-left,
    // top-right, bottom-right, bottom-left), over the quad's bounds grown by 3 pixels. A
    // quad the map cannot be solved for (coincident, collinear or three collinear
    // corners) gives this map unchanged, sharing its tiles; "the area is too large to
    // process" past the dense-buffer limit (pixels/tile_transform.cpp).
    Result<TileMap> warped_by_quad(const Rect& rect, const std::array<MeshPoint, 4>& quad) const;

    // `top` blended onto this map in `mode` at `opacity` (used in 1/255 steps), the
    // alpha mixed linearly; pruned (tile_blend_onto.cpp).
    TileMap blend_onto(const TileMap& top, float opacity, BlendMode mode) const;
    // Blurred by the filters' blur kernel of `radius`, over the tile bounds grown by the
    // kernel's reach; none when the radius has no kernel or the map has no tiles.
    std::optional<TileMap> blurred(float radius) const;

private:
    struct BoundsMemo {
        uint64_t revision = 0;
        std::optional<Rect> bounds;
    };
    std::optional<Rect> measure_alpha_bounds() const;
    mutable std::atomic<std::shared_ptr<const BoundsMemo>> bounds_memo_;
};

class MaskTiles : public SparseTiles<kMaskTileFloats> {
public:
    // Sets the entry and hands back the previous tile (null when there was none).
    MaskTileRef put_tile(int32_t tx, int32_t ty, MaskTileRef tile);
    float read_value(int32_t x, int32_t y) const;
    void write_value(int32_t x, int32_t y, float v);
};

// True when a colour tile holds any alpha above zero (NaN counts as content).
bool color_tile_has_content(const float* tile);

}  // namespace orvane
