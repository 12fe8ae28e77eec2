#pragma once
// Which parts of the window a frame draws differently from the frame the window shows, so
// that a frame changing little (the selection's marching ants, a caret) repaints only
// those parts. The window is cut into square tiles; each tile sums up, in drawing order,
// every triangle that reaches it (its texture, clip rectangle and three vertices), and a
// tile whose sum moved is repainted. Small tiles keep a thin changing line's repaint thin;
// a triangle reaching many of them (a panel's fill, the picture) is summed in the coarse
// tiles that group them instead, so that its cost stays that of the coarse grid.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct ImDrawData;

namespace orvane::platform {

// A rectangle of framebuffer pixels, top-left origin.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct FrameDamageLimits {
    int tile = 4;                  // side of a tile, in framebuffer pixels
    int coarse = 4;                // tiles per side of a coarse tile (1: no coarse tiles)
    int most_tiles = 16;           // a triangle reaching more tiles is summed per coarse tile
    int most_rects = 12;           // repaint passes a frame may take before they are merged
    double most_share = 0.5;       // above this share of the window a frame is drawn whole
};

class FrameDamage {
public:
    explicit FrameDamage(FrameDamageLimits limits = {}) : limits_(limits) {}

    // The rectangles of a framebuffer of fb_w × fb_h that `data` (cleared to `clear`) paints
    // differently from the frame last measured: none when it paints the same, nothing
    // (the whole frame) when there is no earlier frame of this size and colour, a command
    // draws through a callback, or the change is too large. The frame becomes the one
    // measured against next.
    std::optional<std::vector<PixelRect>> measure(const ImDrawData& data, int fb_w, int fb_h,
                                                  const std::array<float, 4>& clear);
    // The next frame is drawn whole (the window's picture was lost or drawn otherwise).
    void forget() {
        tiles_.clear();
        coarse_.clear();
    }

private:
    // The changed cells of a grid of cols × rows cells of `cell` pixels joined into
    // rectangles, bridging gaps of up to `gap` cells.
    std::vector<PixelRect> merge(const std::vector<uint8_t>& changed, int cols, int rows, int cell, int gap) const;
    std::vector<PixelRect> rectangles(const std::vector<uint8_t>& changed) const;

    FrameDamageLimits limits_;
    int fb_w_ = 0, fb_h_ = 0, cols_ = 0, rows_ = 0, coarse_cols_ = 0, coarse_rows_ = 0;
    uint64_t frame_key_ = 0;
    std::vector<uint64_t> tiles_, coarse_;  // the sums of the frame measured last
    // Kept for the next frame's measure.
    std::vector<uint64_t> next_tiles_, next_coarse_;
    std::vector<uint32_t> coarse_count_;
    std::vector<uint8_t> changed_;
};

}  // namespace orvane::platform
