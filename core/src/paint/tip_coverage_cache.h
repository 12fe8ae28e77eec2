#pragma once
// The plain round tip's values over a dab's whole box, kept per stroke: dabs of one size,
// hardness, turn and squeeze at the same sub-pixel offsets reuse one grid instead of
// working the tip out again. Two dabs share a grid only when every pixel's offset from the
// centre is the same float for both (checked exactly, see tip_grid_key), so a reused grid
// holds the very bits the row kernel would give.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "paint/dab_rows.h"

namespace orvane {

// What a grid's values depend on: the tip's shape and the offsets of its box's first
// column and row from the centre.
struct TipGridKey {
    float u0 = 0.f;  // (box x + 0.5) − centre x, exact
    float v0 = 0.f;
    int32_t width = 0;
    int32_t height = 0;
    float R = 0.f, Rh = 0.f, cos_t = 1.f, sin_t = 0.f, rho = 1.f;
};

// The tip values of a box of key.width × key.height pixels (each dab's own box, whose first
// pixel is the dab's to know), rows `stride` floats apart with
// `pad` zeros before and after each row, so that a row widened to whole vectors past the box
// reads zeros (no growth) there. `spans` holds each row's columns [first, end) with a value
// above zero (first == end: none).
struct TipCoverageGrid {
    TipGridKey key;
    size_t pad = 0, stride = 0;
    std::vector<float> values;
    std::vector<std::array<int32_t, 2>> spans;
    const float* row(size_t r) const { return values.data() + r * stride + pad; }
};

// The key of the dab with this tip whose box starts at pixel (x0, y0), or nothing when some
// pixel's offset from the centre is not a float exactly (far from the origin of a small
// coordinate, or beyond 2^23), so that another dab's grid could differ in its last bits.
std::optional<TipGridKey> tip_grid_key(const RoundTip& t, int32_t x0, int32_t y0, int32_t width, int32_t height);

// The stroke's kept grids: a few, the least recently used going first. Copies start empty,
// so that two strokes never share one.
class TipCoverageCache {
public:
    TipCoverageCache() = default;
    TipCoverageCache(const TipCoverageCache&) {}
    TipCoverageCache& operator=(const TipCoverageCache&) {
        grids_.clear();
        return *this;
    }
    TipCoverageCache(TipCoverageCache&&) noexcept = default;
    TipCoverageCache& operator=(TipCoverageCache&&) noexcept = default;

    // The grid of the dab with tip t whose box is (x0, y0, width, height), made when no kept
    // grid matches; null when its offsets are not exact or the box is too large to keep.
    std::shared_ptr<const TipCoverageGrid> grid_for(const RoundTip& t, int32_t x0, int32_t y0, int32_t width,
                                                    int32_t height);

    size_t kept() const { return grids_.size(); }

private:
    std::vector<std::shared_ptr<TipCoverageGrid>> grids_;  // most recently used last
};

}  // namespace orvane
