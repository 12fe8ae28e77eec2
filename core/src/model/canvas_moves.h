#pragma once
// Where the canvas's changes of geometry (crop, trim, canvas size, image size, turns and
// flips of the whole canvas) put the pixels from before, undone ones too, so that a window
// can keep showing its old picture where those pixels now lie until the new one is drawn.
// Not saved; it changes nothing of the picture.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

// Document coordinates (pixel edges) before a change to those after it:
// (xx·x + xy·y + x0, yx·x + yy·y + y0).
struct CanvasPixelMap {
    double xx = 1.0, xy = 0.0, x0 = 0.0;
    double yx = 0.0, yy = 1.0, y0 = 0.0;
    friend bool operator==(const CanvasPixelMap&, const CanvasPixelMap&) = default;

    std::array<double, 2> operator()(double x, double y) const {
        return {xx * x + xy * y + x0, yx * x + yy * y + y0};
    }
    // This map, then `next`.
    CanvasPixelMap then(const CanvasPixelMap& next) const;
    // The way back (the identity for a map that folds the plane).
    CanvasPixelMap inverse() const;
};

// The document's record of those changes: each applied or undone change adds its map
// under the next serial; the newest few are kept.
struct CanvasMoves {
    uint64_t serial = 0;
    std::vector<std::pair<uint64_t, CanvasPixelMap>> recent;

    void note(const CanvasPixelMap& map);
    // The way from what the canvas was at serial `seen` to now; none when a change since
    // is no longer kept.
    std::optional<CanvasPixelMap> since(uint64_t seen) const;
};

}  // namespace orvane
