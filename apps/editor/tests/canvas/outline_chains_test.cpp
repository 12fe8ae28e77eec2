// The selection's edge as the ants walk it: the traced runs joined into chains, and a
// chain on the screen thinned at a zoom below one screen pixel per document pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas/outline_chains.h"
#include "pixels/tile_region_ops.h"
#include "selection/mask_shapes.h"

namespace orvane {
namespace {

// A mask drawn as rows of text, '#' selected, from (x, y).
MaskTiles mask_of(const std::vector<std::string>& rows, int32_t x = 0, int32_t y = 0) {
    MaskTiles out;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == '#') {
                const int32_t px = x + int32_t(c), py = y + int32_t(r);
                float* t = out.tile_mut(px / kTileSize, py / kTileSize);
                t[size_t(in_tile(py)) * kTileSize + size_t(in_tile(px))] = 1.f;
            }
    return out;
}

int64_t run_length(GridPoint a, GridPoint b) { return std::abs(int64_t(a.x) - b.x) + std::abs(int64_t(a.y) - b.y); }

TEST(OutlineChains, EveryRunIsWalkedOnceInLoopsOrInChainsTheRectangleCut) {
    struct Case {
        const char* name;
        MaskTiles mask;
        Rect view;
        size_t chains;  // 0: as the walk joins them where corners touch
        bool closed;
    };
    const std::vector<Case> cases = {
        {"a square", mask_from_rect(Rect{3, 4, 10, 6}), Rect{0, 0, 40, 40}, 1, true},
        {"two pixels touching at a corner", mask_of({"#.", ".#"}, 5, 5), Rect{0, 0, 20, 20}, 0, true},
        {"a ring with a hole", mask_of({"#####", "#...#", "#.#.#", "#...#", "#####"}, 2, 2), Rect{0, 0, 20, 20}, 3, true},
        {"a checkerboard", mask_of({"#.#.", ".#.#", "#.#.", ".#.#"}, 1, 1), Rect{0, 0, 20, 20}, 0, true},
        {"a disk", ellipse_mask(Rect{10, 10, 61, 47}), Rect{0, 0, 100, 100}, 1, true},
        // The traced rectangle ends inside the square: one chain, open at both ends.
        {"a square cut by the view", mask_from_rect(Rect{0, 0, 100, 100}), Rect{50, 50, 100, 100}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<EdgeSegment> segments = selection_edge_segments(c.mask, c.view);
        int64_t traced = 0;
        for (const EdgeSegment& s : segments) traced += run_length({s.x0, s.y0}, {s.x1, s.y1});
        const std::vector<OutlineChain> chains = chain_edge_segments(segments);
        if (c.chains) {
            EXPECT_EQ(chains.size(), c.chains);
        }
        EXPECT_FALSE(chains.empty());
        int64_t walked = 0;
        for (const OutlineChain& chain : chains) {
            EXPECT_EQ(chain.closed(), c.closed);
            ASSERT_GE(chain.points.size(), 2u);
            for (size_t i = 1; i < chain.points.size(); ++i) {
                const GridPoint a = chain.points[i - 1], b = chain.points[i];
                EXPECT_TRUE((a.x == b.x) != (a.y == b.y)) << "steps along the grid's lines";
                // Runs straight on are one step: every point is a corner.
                if (i >= 2) {
                    const GridPoint z = chain.points[i - 2];
                    EXPECT_FALSE((z.x == a.x && a.x == b.x) || (z.y == a.y && a.y == b.y));
                }
                walked += run_length(a, b);
            }
        }
        EXPECT_EQ(walked, traced) << "each run walked exactly once";
    }
    EXPECT_TRUE(chain_edge_segments({}).empty());
}

// The distance from p to the segment a → b.
float to_segment(ViewPoint p, ViewPoint a, ViewPoint b) {
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const float t = len2 > 0.f ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.f, 1.f) : 0.f;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

float to_polyline(ViewPoint p, const std::vector<ViewPoint>& line) {
    float best = line.size() == 1 ? std::hypot(p.x - line[0].x, p.y - line[0].y) : INFINITY;
    for (size_t i = 1; i < line.size(); ++i) best = std::min(best, to_segment(p, line[i - 1], line[i]));
    return best;
}

TEST(OutlineChains, AThinnedChainStaysWithinAPixelOfTheExactOneAndKeepsOnlyItsOwnPoints) {
    // A disk, a one-pixel spike out of a block and a shallow slope of pixel steps, traced
    // and put on the screen at zooms below one.
    MaskTiles shapes = ellipse_mask(Rect{20, 20, 300, 220});
    const MaskTiles spike = mask_from_rect(Rect{400, 100, 1, 160});
    const MaskTiles block = mask_from_rect(Rect{380, 250, 50, 40});
    for (const MaskTiles* m : {&spike, &block})
        for (const TileCoord& c : m->sorted_coords()) {
            float* t = shapes.tile_mut(c.tx, c.ty);
            const float* s = m->tile(c.tx, c.ty);
            for (size_t i = 0; i < size_t(kTileSize) * kTileSize; ++i) t[i] = std::max(t[i], s[i]);
        }
    std::vector<std::string> slope;
    for (int r = 0; r < 40; ++r) slope.push_back(std::string(size_t(r * 7), '#'));
    const MaskTiles stairs = mask_of(slope, 500, 300);
    for (const TileCoord& c : stairs.sorted_coords()) {
        float* t = shapes.tile_mut(c.tx, c.ty);
        const float* s = stairs.tile(c.tx, c.ty);
        for (size_t i = 0; i < size_t(kTileSize) * kTileSize; ++i) t[i] = std::max(t[i], s[i]);
    }
    const std::vector<OutlineChain> chains = chain_edge_segments(selection_edge_segments(shapes, Rect{0, 0, 900, 400}));
    ASSERT_EQ(chains.size(), 3u);
    constexpr float kTolerance = 0.5f;
    for (const float zoom : {0.9f, 0.5f, 0.226f, 0.05f}) {
        SCOPED_TRACE(zoom);
        size_t exact_points = 0, thinned_points = 0;
        for (const OutlineChain& chain : chains) {
            std::vector<ViewPoint> screen;
            for (const GridPoint p : chain.points) screen.push_back({float(p.x) * zoom + 13.37f, float(p.y) * zoom + 7.5f});
            const std::vector<ViewPoint> thin = thin_polyline(screen, kTolerance);
            ASSERT_GE(thin.size(), 2u);
            EXPECT_EQ(thin.front(), screen.front());
            EXPECT_EQ(thin.back(), screen.back());
            // Each kept point is one of the chain's, in order.
            size_t at = 0;
            for (const ViewPoint p : thin) {
                while (at < screen.size() && !(screen[at] == p)) ++at;
                EXPECT_LT(at, screen.size()) << "a point the chain does not have";
            }
            // Every point of the exact chain, and the middle of every step, lies within a
            // pixel of the thinned one (and it the other way round, since it keeps only
            // the chain's own points).
            for (size_t i = 0; i < screen.size(); ++i) {
                EXPECT_LE(to_polyline(screen[i], thin), 1.f) << i;
                if (i > 0) {
                    const ViewPoint mid{(screen[i - 1].x + screen[i].x) / 2, (screen[i - 1].y + screen[i].y) / 2};
                    EXPECT_LE(to_polyline(mid, thin), 1.f) << i;
                }
            }
            exact_points += screen.size();
            thinned_points += thin.size();
        }
        // What the thinning is for: far fewer lines where a pixel holds several steps.
        if (zoom <= 0.5f) {
            EXPECT_LT(thinned_points * 3, exact_points);
        }
    }
}

TEST(OutlineChains, ShortLinesAndNoToleranceAreKeptAsTheyAre) {
    const std::vector<ViewPoint> two = {{0.f, 0.f}, {0.1f, 0.f}};
    EXPECT_EQ(thin_polyline(two, 0.5f), two);
    const std::vector<ViewPoint> bend = {{0.f, 0.f}, {5.f, 0.f}, {5.f, 5.f}};
    EXPECT_EQ(thin_polyline(bend, 0.f), bend);
    EXPECT_EQ(thin_polyline(bend, 0.5f), bend);  // a corner of 5 pixels stays
    // A run straight on loses its middle points.
    const std::vector<ViewPoint> straight = {{0.f, 0.f}, {1.f, 0.1f}, {2.f, 0.f}, {3.f, 0.1f}, {4.f, 0.f}};
    EXPECT_EQ(thin_polyline(straight, 0.5f), (std::vector<ViewPoint>{{0.f, 0.f}, {4.f, 0.f}}));
}

}  // namespace
}  // namespace orvane
