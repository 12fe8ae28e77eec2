/*
 * Grows a tree as a flat list of tapered segments and leaves, then paints it pixel by pixel. The
 * shape, the segment boxes and the leaf colours are computed once up front and just read by the
 * parallel rows. Positions in the lists matter: they feed the hashes that choose angles, lengths,
 * kept leaves and colours, so a change in growth order changes the tree for a given seed. Segments
 * are painted first and leaves over them.
 */
#include "filters/extended/tree_op.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "base/parallel.h"
#include "filters/extended/extended_frames.h"
#include "filters/extended/extended_params.h"
#include "pixels/unit_hash.h"

namespace orvane {

namespace {

// Holds the shape by reference, so the whole recursion appends to one pair of lists.
struct Grower {
    float spread;
    uint32_t seed;
    TreeShape& shape;

    void grow(float x, float y, float base_angle, float length, float width, uint32_t depth) {
        const uint32_t r = depth * 0x7C4DBB49u;
        // The segment count on entry tells sibling branches apart. It is taken before this branch
        // is added and stays fixed while the children grow, so later draws of this branch don't
        // depend on how many segments they add.
        const uint32_t t = (uint32_t(shape.segments.size()) * 0xD8163841u) ^ (seed * 0xCB1AB31Fu);
        auto unit = [&](uint32_t k) { return unit_hash((r + k) ^ t); };
        const float angle = (unit(0x8DA6B343u) - 0.5f) * spread * 0.4f + base_angle;
        // Angle 0 points up, because y grows downwards.
        const float ex = x + std::sin(angle) * length, ey = y - std::cos(angle) * length;
        shape.segments.push_back({x, y, ex, ey, width, 0.68f * width});
        // Growth ends at the depth limit or once a branch is shorter than 2 pixels. With levels =
        // 3 and no short branches, two to three children per branch give 15 to 40 segments.
        if (length < 2.f || depth == 0) {
            shape.leaves.push_back({ex, ey, std::max(0.9f * length, 3.f)});
            return;
        }
        // For a hash in 0 … 1, a child has 0.645 to 0.795 of its parent's length.
        auto child_length = [&](uint32_t k) { return ((unit(k) - 0.5f) * 0.15f + 0.72f) * length; };
        const float child_width = 0.68f * width;
        grow(ex, ey, angle - spread, child_length(0xA8F419C9u), child_width, depth - 1);
        // When a middle branch grows it takes this key, and the right branch moves to another so
        // that the two don't share a length draw.
        uint32_t right_key = 0x369ACD0Cu;
        if (unit(0x1B4D6686u) - 0.5f > 0.25f) {
            grow(ex, ey, angle, child_length(0x369ACD0Cu), child_width, depth - 1);
            right_key = 0xC441804Fu;
        }
        grow(ex, ey, angle + spread, child_length(right_key), child_width, depth - 1);
        // The last forks carry a leaf as well. It is added after the children's leaves, which
        // fixes its index for the later hashes.
        if (depth <= 2) shape.leaves.push_back({ex, ey, 0.6f * length});
    }
};

struct LeafRange {
    float low[3], high[3];
};

}  // namespace

TreeShape build_tree(const ParamMap& params, const Rect& c) {
    TreeShape shape;
    const float x = float(c.x) + param_or(params, "x", 0.f) / 100.f * float(c.width);
    const float y = float(c.y) + param_or(params, "y", 0.f) / 100.f * float(c.height);
    // On a canvas 1000 high, height 50 gives a trunk of 160 pixels, and thickness 40 makes it 19.2
    // wide.
    const float length = 0.32f * param_or(params, "height", 0.f) / 100.f * float(c.height);
    const float width = std::max(0.12f * length * param_or(params, "thickness", 0.f) / 40.f, 1.f);
    const float spread = param_or(params, "angle", 0.f) * 0.017453292f;
    const float levels_value = std::round(param_or(params, "levels", 0.f));
    const uint32_t levels = truncated_count(levels_value);
    const uint32_t seed = truncated_count(param_or(params, "seed", 0.f));
    Grower{spread, seed, shape}.grow(x, y, 0.f, length, width, levels);
    const int32_t colour = truncated_i32(param_or(params, "leaf_color", 0.f));
    if (colour == 3) {
        shape.leaves.clear();
        return shape;
    }
    const float share = param_or(params, "leaves", 0.f) / 100.f;
    std::vector<TreeLeaf> kept;
    // A leaf's hash depends on its index before thinning and the seed, not on the share, so
    // raising the share adds leaves without swapping those already kept.
    for (size_t i = 0; i < shape.leaves.size(); ++i)
        if (share > unit_hash((uint32_t(i) * 0x8DA6B343u) ^ (seed * 0xCB1AB31Fu) ^ 0x8842A8C3u))
            kept.push_back(shape.leaves[i]);
    shape.leaves = std::move(kept);
    return shape;
}

ApplyOpResult tree_tiles(const TileMap& tiles, const MaskTiles* selection, const ParamMap& params,
                         const OpContext& context) {
    // Built from the context rectangle rather than the selection, so a different selection doesn't
    // move or reshape the tree.
    const TreeShape shape = build_tree(params, context.rect);
    const uint32_t seed = truncated_count(param_or(params, "seed", 0.f));
    const int32_t colour = truncated_i32(param_or(params, "leaf_color", 0.f));
    static constexpr LeafRange kRanges[3] = {{{0.12f, 0.42f, 0.10f}, {0.35f, 0.65f, 0.15f}},
                                             {{0.85f, 0.35f, 0.05f}, {0.95f, 0.70f, 0.10f}},
                                             {{0.95f, 0.60f, 0.75f}, {1.00f, 0.85f, 0.90f}}};
    // Any other value uses the first range; for 3 the leaf list is already empty.
    const LeafRange& range = kRanges[colour == 1 ? 1 : colour == 2 ? 2 : 0];
    struct Box {
        float x0, y0, x1, y1;
    };
    // Parallel to the segments by index, to skip distant ones before the costlier distance test.
    std::vector<Box> boxes;
    for (const TreeSegment& s : shape.segments) {
        const float m = std::max(s.start_width, s.end_width);
        boxes.push_back({std::min(s.sx, s.ex) - m, std::min(s.sy, s.ey) - m, std::max(s.sx, s.ex) + m,
                         std::max(s.sy, s.ey) + m});
    }
    std::vector<float> leaf_colours;
    for (size_t j = 0; j < shape.leaves.size(); ++j) {
        // One draw serves the three channels, so a leaf's colour lies on the straight line between
        // low and high.
        const float v = unit_hash((seed * 0xCB1AB31Fu) ^ 0x98C7FA49u ^ (uint32_t(j) * 0x8DA6B343u));
        for (size_t c = 0; c < 3; ++c) leaf_colours.push_back(range.low[c] + (range.high[c] - range.low[c]) * v);
    }
    return run_render_frame(tiles, selection, context, [&](std::span<float> buffer, const Rect& rect) {
        stoppable_for_index(size_t(rect.height), [&](size_t row) {
            for (int32_t column = 0; column < rect.width; ++column) {
                const float px = float(column) + float(rect.x) + 0.5f, py = float(row) + float(rect.y) + 0.5f;
                float colour_rgb[3] = {0.f, 0.f, 0.f};
                float a = 0.f;
                for (size_t i = 0; i < shape.segments.size(); ++i) {
                    const Box& b = boxes[i];
                    if (px < b.x0 || px > b.x1 || py < b.y0 || py > b.y1) continue;
                    const TreeSegment& s = shape.segments[i];
                    const float dx = s.ex - s.sx, dy = s.ey - s.sy;
                    // The nearest point on the segment, 0 at its start and 1 at its end. The floor
                    // under the divisor prevents a division by zero for a segment without length.
                    const float tau =
                        std::clamp(((py - s.sy) * dy + (px - s.sx) * dx) / std::max(dx * dx + dy * dy, 0.000001f), 0.f, 1.f);
                    const float half = (s.start_width + (s.end_width - s.start_width) * tau) * 0.5f;
                    const float ax = s.sx + dx * tau, ay = s.sy + dy * tau;
                    const float delta = std::sqrt((px - ax) * (px - ax) + (py - ay) * (py - ay));
                    // A one-pixel soft edge: with half = 3, coverage is 1 up to distance 2.5, 0.5
                    // at 3 and 0 from 3.5.
                    const float kappa = std::clamp(half + 0.5f - delta, 0.f, 1.f);
                    // Written as a negated test so that a coverage that is not a number is skipped
                    // too.
                    if (!(kappa > 0.f)) continue;
                    const float u = std::clamp((px - ax) / std::max(2.f * half, 1.f) + 0.5f, 0.f, 1.f);
                    // The last covering segment sets the colour while alpha keeps the largest
                    // coverage, so overlapping branches don't build up opacity at their joints.
                    colour_rgb[0] = 0.42f - 0.2f * u;
                    colour_rgb[1] = 0.28f - 0.15f * u;
                    colour_rgb[2] = 0.16f - 0.09f * u;
                    a = std::max(a, kappa);
                }
                for (size_t j = 0; j < shape.leaves.size(); ++j) {
                    const TreeLeaf& leaf = shape.leaves[j];
                    const float rho = 0.55f * leaf.size;
                    if (std::fabs(px - leaf.x) > rho || std::fabs(py - leaf.y) > rho) continue;
                    const float delta = std::sqrt((px - leaf.x) * (px - leaf.x) + (py - leaf.y) * (py - leaf.y));
                    // Leaves stop at 0.92 coverage, so a little of the branch beneath shows
                    // through.
                    const float kappa = std::clamp(rho - delta + 0.5f, 0.f, 1.f) * 0.92f;
                    if (!(kappa > 0.f)) continue;
                    // Leaf over what is already there: a = 0.5 with kappa = 0.92 gives 0.96. It is
                    // above 0 because kappa is, so the division below holds.
                    const float next = a * (1.f - kappa) + kappa;
                    for (size_t c = 0; c < 3; ++c)
                        colour_rgb[c] = (colour_rgb[c] * a * (1.f - kappa) + leaf_colours[j * 3 + c] * kappa) / next;
                    a = next;
                }
                if (a > 0.f)
                    paint_coverage(buffer.data() + (row * size_t(rect.width) + size_t(column)) * 4, colour_rgb[0],
                                   colour_rgb[1], colour_rgb[2], a);
            }
        });
    });
}

}  // namespace orvane
