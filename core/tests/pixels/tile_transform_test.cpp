/*
 * Tests the resampling operations on tile maps: scaling and rotation, perspective crops,
 * straightening and warping onto a quad, along with the homography solver behind the quad warps.
 * Most cases start from a small patch of known pixels, map it, and compare the result with the
 * source, a second way of computing it, or ImageMagick. Cubic resampling discards pixels with
 * alpha below 3/255; nearest sampling does not. Operations return a Result, and content whose
 * extent is too large for a dense buffer is reported as an error rather than returned unchanged.
 */
#include "pixels/tile_transform.h"

#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <cmath>

#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using testing::map_of;
using testing::same_pixels;

// Draws a 12 × 12 patch across x = 0 and y = 256, so it touches four tiles and any seam between
// tiles falls inside the content. Alpha runs from 0.6 to 0.9, well above the cut for faint pixels.
TileMap blob() {
    TileMap m;
    for (int32_t y = 250; y < 262; ++y)
        for (int32_t x = -6; x < 6; ++x)
            m.write_pixel(x, y, Rgba{float(x + 6) / 12.f, float(y - 250) / 12.f, 0.5f, 0.6f + float((x + y) & 3) * 0.1f});
    return m;
}

TEST(TileMapRotated, EmptySourceGivesEmptyMap) {
    TileMap transparent;
    // Creates a tile without any visible pixel, so the map has a tile but no content. Rotation
    // must treat it like a map without tiles.
    transparent.tile_mut(0, 0);
    EXPECT_TRUE(transparent.rotated(0, 0, 0.5f, 2.f, 30.f, 3, 4, false).value().empty());
    EXPECT_TRUE(TileMap{}.rotated(0, 0, 1, 1, 0, 0, 0, true).value().empty());
}

TEST(TileMapRotated, IdentityReproducesVisiblePixelsAndDropsFaintOnes) {
    TileMap src = blob();
    // Alpha 2/255 lies just under the 3/255 cut, so this corner has to disappear while its
    // neighbours return almost unchanged. The loop skips it and it is checked on its own
    // afterwards.
    src.write_pixel(-6, 250, Rgba{1, 0, 0, 2.f / 255.f});
    const TileMap out = src.rotated(0, 256, 1, 1, 0, 0, 0, false).value();
    for (int32_t y = 250; y < 262; ++y)
        for (int32_t x = -6; x < 6; ++x) {
            if (x == -6 && y == 250) continue;
            const Rgba a = src.read_pixel(x, y), b = out.read_pixel(x, y);
            EXPECT_NEAR(b.r, a.r, 1e-5f);
            EXPECT_NEAR(b.g, a.g, 1e-5f);
            EXPECT_NEAR(b.a, a.a, 1e-5f);
        }
    EXPECT_EQ(out.read_pixel(-6, 250), Rgba{});
    EXPECT_EQ(out.read_pixel(-7, 255), Rgba{});
}

TEST(TileMapRotated, FractionalOffsetResamples) {
    const TileMap src = map_of({{10, 10, Rgba{1, 1, 1, 1}}});
    const TileMap out = src.rotated(0, 0, 1, 1, 0, 0.5f, 0, false).value();
    // Half a pixel right: the pixel splits between columns 10 and 11 (the cubic has
    // equal weights at ±0.5).
    EXPECT_NEAR(out.read_pixel(10, 10).a, out.read_pixel(11, 10).a, 1e-6f);
    // For the cubic with B = 0 and C = 0.75, the weight at distance 0.5 is 0.59375, so both
    // columns get an alpha of about 0.594. The pair sums to more than 1 because the outer weights
    // are negative.
    EXPECT_GT(out.read_pixel(10, 10).a, 0.4f);
    EXPECT_LT(out.read_pixel(10, 10).a, 0.7f);
}

TEST(TileMapRotated, QuarterTurnIsClockwiseOnScreen) {
    const Rgba red{1, 0, 0, 1};
    const TileMap src = map_of({{110, 100, red}});  // ten pixels right of the centre
    const TileMap out = src.rotated(100.f, 100.f, 1, 1, 90.f, 0, 0, false).value();
    // The pixel centre (110.5, 100.5) turns to (99.5, 110.5): pixel (99, 110).
    const Rgba p = out.read_pixel(99, 110);
    // The cosine of 90° is not exactly zero in float, so the sample misses the pixel centre by a
    // tiny amount and the comparison needs a tolerance.
    EXPECT_NEAR(p.a, 1.f, 1e-3f);
    EXPECT_NEAR(p.r, 1.f, 1e-3f);
    EXPECT_LT(out.read_pixel(110, 100).a, 1e-3f);
}

TEST(TileMapRotated, ScaleAndAngleRunAsTwoPasses) {
    TileMap src = blob();  // alphas 0.6 … 0.9 are off the 8-bit grid: no rounding between passes
    const TileMap two = src.rotated(0.f, 256.f, 0.5f, 0.5f, 30.f, 2.f, -1.f, false).value();
    // The scaling pass runs about the same centre with neither angle nor offset. The offset
    // belongs to the turning pass; applied in both, it would move the content twice.
    const TileMap halved = src.rotated(0.f, 256.f, 0.5f, 0.5f, 0.f, 0.f, 0.f, false).value();
    EXPECT_TRUE(same_pixels(two, halved.rotated(0.f, 256.f, 1.f, 1.f, 30.f, 2.f, -1.f, false).value()));
}

TEST(TileMapRotated, NearestCopiesSourcePixels) {
    TileMap src = map_of({{3, 4, Rgba{0.2f, 0.4f, 0.6f, 0.8f}}, {4, 4, Rgba{1, 1, 1, 0}}});
    src.write_pixel(5, 4, Rgba{0.1f, 0.1f, 0.1f, 1.f / 255.f});
    // The offset (2, -3) carries (3, 4) to (5, 1). Values are compared exactly because nearest
    // sampling copies a pixel without mixing.
    const TileMap out = src.rotated(0, 0, 1, 1, 0, 2.f, -3.f, true).value();
    EXPECT_EQ(out.read_pixel(5, 1), (Rgba{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(out.read_pixel(6, 1), Rgba{});  // alpha 0 stays transparent
    EXPECT_EQ(out.read_pixel(7, 1), (Rgba{0.1f, 0.1f, 0.1f, 1.f / 255.f}));  // no 3/255 cut
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Applies the matrix row by row and divides by the third row's result. It is written out here so
// that the solver is checked without relying on map_through_homography. The divisor must not be
// zero for the points passed in.
MeshPoint apply_homography(const Homography& h, MeshPoint p) {
    const double w = h[6] * p.x + h[7] * p.y + h[8];
    return MeshPoint{float((h[0] * p.x + h[1] * p.y + h[2]) / w), float((h[3] * p.x + h[4] * p.y + h[5]) / w)};
}

TEST(SolvePerspectiveTransform, CarriesEachCornerOntoItsTarget) {
    const QuadPoints rect{MeshPoint{0, 0}, MeshPoint{100, 0}, MeshPoint{100, 80}, MeshPoint{0, 80}};
    const QuadPoints quad{MeshPoint{12, 7}, MeshPoint{95, 20}, MeshPoint{88, 91}, MeshPoint{3, 70}};
    const auto h = solve_perspective_transform(rect, quad);
    ASSERT_TRUE(h.has_value());
    // A homography is defined up to a common factor; the solver fixes that factor by setting the
    // last entry to 1, which is also why the result below can be compared directly with the
    // identity.
    EXPECT_EQ((*h)[8], 1.0);
    for (size_t k = 0; k < 4; ++k) {
        const MeshPoint p = apply_homography(*h, rect[k]);
        EXPECT_NEAR(p.x, quad[k].x, 1e-3f) << k;
        EXPECT_NEAR(p.y, quad[k].y, 1e-3f) << k;
    }
    const auto same = solve_perspective_transform(quad, quad);
    ASSERT_TRUE(same.has_value());
    const Homography identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (size_t i = 0; i < 9; ++i) EXPECT_NEAR((*same)[i], identity[i], 1e-9) << i;
}

TEST(SolvePerspectiveTransform, DegenerateCornersHaveNoSolution) {
    const QuadPoints rect{MeshPoint{0, 0}, MeshPoint{10, 0}, MeshPoint{10, 10}, MeshPoint{0, 10}};
    const QuadPoints collinear{MeshPoint{0, 0}, MeshPoint{1, 1}, MeshPoint{2, 2}, MeshPoint{3, 3}};
    const QuadPoints coincident{MeshPoint{5, 5}, MeshPoint{5, 5}, MeshPoint{5, 5}, MeshPoint{5, 5}};
    EXPECT_FALSE(solve_perspective_transform(collinear, rect).has_value());
    // A constant map would send the whole rectangle to (5, 5), but it could not be inverted, and
    // the solver reports no solution. Degenerate corners are refused as the target as well as the
    // source.
    EXPECT_FALSE(solve_perspective_transform(rect, coincident).has_value());
    EXPECT_FALSE(solve_perspective_transform(coincident, rect).has_value());
}

TEST(ResampleTilesForPerspectiveCrop, IdentityKeepsPixelsAndAVanishingDenominatorLeavesThemClear) {
    const TileMap src = blob();
    const Homography identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Rect dest{-6, 250, 12, 12};
    const Result<TileMap> resampled = resample_tiles_for_perspective_crop(src, dest, 1, 1, identity);
    ASSERT_TRUE(resampled.ok());
    const TileMap& out = *resampled;
    for (int32_t y = 250; y < 262; ++y)
        for (int32_t x = -6; x < 6; ++x) {
            const Rgba a = src.read_pixel(x, y), b = out.read_pixel(x, y);
            ASSERT_NEAR(b.r, a.r, 1e-5f);
            ASSERT_NEAR(b.a, a.a, 1e-5f);
        }
    // w = 0 along the whole destination: every pixel stays transparent.
    const Homography vanishing{1, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_TRUE(resample_tiles_for_perspective_crop(src, dest, 1, 1, vanishing)->empty());
    EXPECT_TRUE(resample_tiles_for_perspective_crop(TileMap{}, dest, 1, 1, identity)->empty());
}

TEST(ResampleTilesForStraighten, AQuarterTurnMovesRightToDownAndTheRotatedCropTurnsItBack) {
    TileMap src;
    src.write_pixel(15, 10, Rgba{1.f, 0.5f, 0.25f, 1.f});
    src.write_pixel(10, 10, Rgba{0.2f, 0.4f, 0.6f, 1.f});
    const float rad = 90.f * 0.017453292f;
    // One turn value serves both calls below. Straightening applies it as a clockwise turn and the
    // rotated crop undoes it, so a change of sign in one of them breaks the round trip.
    const CentredRotation turn{10.f, 10.f, 10.f, 10.f, std::cos(rad), std::sin(rad)};
    const Rect dest{0, 0, 24, 24};
    const Result<TileMap> turned = resample_tiles_for_straighten(src, dest, turn);
    ASSERT_TRUE(turned.ok());
    const Rgba moved = turned->read_pixel(9, 15);  // (15.5, 10.5) turned clockwise about (10, 10)
    EXPECT_NEAR(moved.r, 1.f, 1e-4f);
    EXPECT_NEAR(moved.g, 0.5f, 1e-4f);
    EXPECT_NEAR(moved.a, 1.f, 1e-4f);
    EXPECT_LT(turned->read_pixel(15, 10).a, 0.02f);

    const Result<TileMap> back = resample_tiles_for_rotated_crop(*turned, dest, turn);
    ASSERT_TRUE(back.ok());
    // Under a quarter turn pixel centres land on pixel centres, so two resamplings lose almost
    // nothing and a tolerance of 1e-3 is enough.
    for (const auto& [x, y] : {std::pair{15, 10}, std::pair{10, 10}}) {
        const Rgba a = src.read_pixel(x, y), b = back->read_pixel(x, y);
        EXPECT_NEAR(b.r, a.r, 1e-3f) << x;
        EXPECT_NEAR(b.b, a.b, 1e-3f) << x;
        EXPECT_NEAR(b.a, 1.f, 1e-3f) << x;
    }
    EXPECT_TRUE(resample_tiles_for_straighten(TileMap{}, dest, turn)->empty());
}

TEST(ResampleTilesEntries, ContentPastTheDenseBufferLimitIsRefused) {
    TileMap src;
    src.write_pixel(0, 0, Rgba{1.f, 1.f, 1.f, 1.f});
    // Two pixels far apart are enough: their common bounds span 70001 × 70001, about 4.9 billion
    // pixels, although the map holds just two tiles.
    src.write_pixel(70000, 70000, Rgba{1.f, 1.f, 1.f, 1.f});
    // The destination is tiny, so the refusal must come from the extent of the source content, not
    // from the size of the output.
    const Rect dest{0, 0, 4, 4};
    const CentredRotation turn{};
    const Homography identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (const Result<TileMap>& r : {resample_tiles_for_straighten(src, dest, turn), resample_tiles_for_rotated_crop(src, dest, turn),
                                     resample_tiles_for_perspective_crop(src, dest, 1, 1, identity)}) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().text(), "the area is too large to process");
    }
}

// The untouched quad resamples at pixel centres: visible pixels come back, faint ones
// (alpha below 3/255) vanish, nothing lands outside the content.
TEST(TileMapWarpedByQuad, TheRectanglesOwnCornersReproduceTheVisiblePixels) {
    TileMap src = blob();
    src.write_pixel(-6, 250, Rgba{1, 0, 0, 2.f / 255.f});
    const Rect rect{-6, 250, 12, 12};
    const Result<TileMap> out = src.warped_by_quad(
        rect, QuadPoints{MeshPoint{-6, 250}, MeshPoint{6, 250}, MeshPoint{6, 262}, MeshPoint{-6, 262}});
    ASSERT_TRUE(out.ok());
    for (int32_t y = 250; y < 262; ++y)
        for (int32_t x = -6; x < 6; ++x) {
            if (x == -6 && y == 250) continue;
            const Rgba a = src.read_pixel(x, y), b = out->read_pixel(x, y);
            ASSERT_NEAR(b.r, a.r, 1e-5f) << x << "," << y;
            ASSERT_NEAR(b.g, a.g, 1e-5f) << x << "," << y;
            ASSERT_NEAR(b.a, a.a, 1e-5f) << x << "," << y;
        }
    EXPECT_EQ(out->read_pixel(-6, 250), Rgba{});
    // Losing the faint corner does not shrink the bounds, since the rest of row 250 and column -6
    // is still visible.
    EXPECT_EQ(out->alpha_bounds(), (Rect{-6, 250, 12, 12}));
    EXPECT_TRUE(TileMap{}.warped_by_quad(rect, QuadPoints{MeshPoint{0, 0}, MeshPoint{5, 0}, MeshPoint{5, 5},
                                                          MeshPoint{0, 5}})->empty());
}

TEST(TileMapWarpedByQuad, AQuadTwiceTheSizeDoublesTheContentAndAMovedOneMovesIt) {
    TileMap src;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) src.write_pixel(x, y, Rgba{0.2f, 0.4f, 0.6f, 1.f});
    const Rect rect{0, 0, 10, 10};
    const Result<TileMap> doubled =
        src.warped_by_quad(rect, QuadPoints{MeshPoint{0, 0}, MeshPoint{20, 0}, MeshPoint{20, 20}, MeshPoint{0, 20}});
    ASSERT_TRUE(doubled.ok());
    // The centre (15.5, 15.5) maps back to (7.75, 7.75), inside the 10 × 10 source. Column 25 lies
    // beyond the doubled edge at 20, so it stays clear.
    EXPECT_NEAR(doubled->read_pixel(15, 15).b, 0.6f, 1e-4f);
    EXPECT_NEAR(doubled->read_pixel(15, 15).a, 1.f, 1e-4f);
    EXPECT_EQ(doubled->read_pixel(25, 10).a, 0.f);
    const Result<TileMap> moved = src.warped_by_quad(
        rect, QuadPoints{MeshPoint{300, 7}, MeshPoint{310, 7}, MeshPoint{310, 17}, MeshPoint{300, 17}});
    ASSERT_TRUE(moved.ok());
    // A quad moved by whole pixels samples at pixel centres, so the bounds stay exactly 10 × 10
    // with no soft border around them.
    EXPECT_EQ(moved->alpha_bounds(), (Rect{300, 7, 10, 10}));
    EXPECT_NEAR(moved->read_pixel(305, 12).g, 0.4f, 1e-5f);
}

// Corners the map cannot be solved for, or whose map cannot be inverted, leave the source
// as it was, its tiles shared, even when it is empty.
TEST(TileMapWarpedByQuad, DegenerateQuadsGiveTheSourceUnchanged) {
    const TileMap src = blob();
    const Rect rect{0, 0, 10, 10};
    const QuadPoints degenerate[] = {
        {MeshPoint{0, 0}, MeshPoint{1, 1}, MeshPoint{2, 2}, MeshPoint{3, 3}},  // all four collinear
        {MeshPoint{4, 4}, MeshPoint{4, 4}, MeshPoint{4, 4}, MeshPoint{4, 4}},  // coincident
        {MeshPoint{0, 0}, MeshPoint{5, 0}, MeshPoint{10, 0}, MeshPoint{0, 10}},  // three collinear
    };
    for (const QuadPoints& quad : degenerate) {
        const Result<TileMap> out = src.warped_by_quad(rect, quad);
        ASSERT_TRUE(out.ok());
        ASSERT_EQ(out->sorted_coords(), src.sorted_coords());
        // Comparing the tile references, not just the pixels, shows that the source is handed back
        // without copying its storage.
        for (const TileCoord c : src.sorted_coords()) EXPECT_EQ(out->shared_tile(c.tx, c.ty), src.shared_tile(c.tx, c.ty));
    }
    TileMap empty;
    empty.tile_mut(2, 2);
    // Here the tile without visible pixels is kept, whereas a real resampling of such a map gives
    // no tiles. The degenerate quad has to be recognised before the empty source is.
    EXPECT_EQ(empty.warped_by_quad(rect, degenerate[0])->sorted_coords(), empty.sorted_coords());
}

TEST(TileMapWarps, ContentPastTheDenseBufferLimitIsRefusedNotLeftAsItWas) {
    TileMap src;
    src.write_pixel(0, 0, Rgba{1.f, 1.f, 1.f, 1.f});
    src.write_pixel(70000, 70000, Rgba{1.f, 1.f, 1.f, 1.f});
    // The list covers a plain turn, a scaled turn, a scaled transform and a quad warp. The second
    // one runs in two passes, so an error from an earlier pass must reach the caller as well.
    const Result<TileMap> results[] = {
        src.rotated(0, 0, 1, 1, 30.f, 0, 0, false),
        src.rotated(0, 0, 0.5f, 0.5f, 30.f, 0, 0, false),
        src.transformed(0, 0, 2.f, 2.f, 0.f, 0.f, 0.f),
        src.warped_by_quad(Rect{0, 0, 10, 10},
                           QuadPoints{MeshPoint{0, 0}, MeshPoint{20, 0}, MeshPoint{20, 20}, MeshPoint{0, 20}}),
    };
    for (const Result<TileMap>& r : results) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().text(), "the area is too large to process");
    }
    // Whole-pixel moves need no buffer.
    EXPECT_TRUE(src.transformed(0, 0, 1, 1, 0, 3.f, 0).ok());
}

TEST(Homography, InverseUndoesTheMapAndASingularMapHasNone) {
    const QuadPoints rect{MeshPoint{0, 0}, MeshPoint{100, 0}, MeshPoint{100, 80}, MeshPoint{0, 80}};
    const QuadPoints quad{MeshPoint{12, 7}, MeshPoint{95, 20}, MeshPoint{88, 91}, MeshPoint{3, 70}};
    const auto h = solve_perspective_transform(rect, quad);
    ASSERT_TRUE(h);
    const auto inv = inverted_homography(*h);
    ASSERT_TRUE(inv);
    for (size_t k = 0; k < 4; ++k) {
        const MeshPoint there = map_through_homography(*h, rect[k]);
        EXPECT_NEAR(there.x, quad[k].x, 1e-3f);
        // The inverse is fed the mapped point, so this is a round trip: corner to quad and back to
        // the corner, within 1e-3.
        const MeshPoint back = map_through_homography(*inv, there);
        EXPECT_NEAR(back.x, rect[k].x, 1e-3f);
        EXPECT_NEAR(back.y, rect[k].y, 1e-3f);
    }
    // The second row is twice the first, which makes the determinant zero.
    EXPECT_FALSE(inverted_homography(Homography{1, 2, 3, 2, 4, 6, 0, 0, 1}));
}

// The sub-pixel correction follows the residual angle r in (−45, 45]: r > 0 and r ≤ 0
// take different vertical terms, quarter turns none.
TEST(TileMapRotated, TheCorrectionFollowsTheResidualAngle) {
    const TileMap src = blob();
    struct Case {
        float angle, residual;
        bool positive_formula;
    };
    // The residual is what remains of the angle after whole quarter turns. So -45 becomes 45 and
    // takes the positive formula, and 136 leaves 46, which is above 45 and wraps to -44. At 90 the
    // residual is 0 and all the correction terms vanish.
    for (const Case c : {Case{44.f, 44.f, true}, Case{-44.f, -44.f, false}, Case{-45.f, 45.f, true},
                         Case{90.f, 0.f, false}, Case{136.f, 46.f - 90.f, false}}) {
        const float t = std::fabs(c.residual) * 0.017453292f, u = t * t, t3 = t * u;
        RotationMapping m;
        m.cx = 0.f;
        m.cy = 256.f;
        // The terms use the size of the residual in radians. At 44° t is about 0.768, giving ex ≈
        // 0.140 and ey ≈ -0.054. At -44° ex is the same but ey is about -0.322, so picking the
        // wrong branch moves the picture visibly.
        m.ex = 0.3401f * u - 0.1331f * t3;
        m.ey = c.positive_formula ? -(0.1371f * u - 0.0601f * t3) : -(0.1449f * u + 0.523f * t3);
        // The rotation itself uses the full angle; the residual enters through the correction
        // alone.
        m.cos_angle = std::cos(c.angle * 0.017453292f);
        m.sin_angle = std::sin(c.angle * 0.017453292f);
        const TileMap out = src.rotated(0.f, 256.f, 1.f, 1.f, c.angle, 0.f, 0.f, false).value();
        const std::optional<Rect> b = out.alpha_bounds();
        ASSERT_TRUE(b) << c.angle;
        // The destination is four pixels larger on each side than the rotated result. If rotated()
        // had cut off content at its edge, the expected map would hold extra pixels and the
        // comparison would fail.
        const Rect dest{b->x - 4, b->y - 4, b->width + 8, b->height + 8};
        const TileMap expected = resample_tiles_for_rotation(src, dest, 1.f, 1.f, m, true).value();
        EXPECT_TRUE(same_pixels(out, expected)) << c.angle;
    }
}

// A smooth picture turned by 30° about its centre beside ImageMagick's SRT distort with
// the same cubic (B = 0, C = 0.75): the interior agrees to at least 30 dB.
TEST(TileMapRotated, ThirtyDegreesAgreesWithImageMagicksDistort) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const int32_t n = 96;
    const std::string size = std::to_string(n) + "x" + std::to_string(n);
    // Blends a vertical colour gradient with a grey one turned sideways, so the picture varies
    // along both axes and a turn in the wrong direction cannot pass unnoticed. The output is raw
    // RGBA bytes.
    const test::ToolRun made = test::run_tool({"convert", "-size", size, "gradient:rgb(250,40,10)-rgb(10,90,240)",
                                               "(", "-size", size, "gradient:black-white", "-rotate", "90", ")",
                                               "-compose", "blend", "-define", "compose:args=50", "-composite",
                                               "-depth", "8", "rgba:-"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    ASSERT_EQ(made.out.size(), size_t(n) * n * 4);
    const test::ToolRun turned = test::run_tool(
        {"convert", "-size", size, "-depth", "8", "rgba:-", "-virtual-pixel", "transparent", "-filter", "Cubic",
         "-define", "filter:b=0", "-define", "filter:c=0.75", "-distort", "SRT", "30", "-depth", "8", "rgba:-"},
        test::with_input(made.out));
    ASSERT_EQ(turned.exit_code, 0) << turned.err;
    ASSERT_EQ(turned.out.size(), made.out.size());
    // The cast to uint8_t matters where char is signed: byte 200 would otherwise read as -56.
    const auto byte = [](const std::string& b, size_t i) { return float(uint8_t(b[i])) / 255.f; };
    TileMap src;
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) {
            const size_t i = (size_t(y) * n + size_t(x)) * 4;
            src.write_pixel(x, y, Rgba{byte(made.out, i), byte(made.out, i + 1), byte(made.out, i + 2), 1.f});
        }
    const Result<TileMap> ours = src.rotated(float(n) / 2.f, float(n) / 2.f, 1.f, 1.f, 30.f, 0.f, 0.f, false);
    ASSERT_TRUE(ours.ok());
    double squared = 0.0;
    size_t count = 0;
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) {
            const float dx = float(x) + 0.5f - float(n) / 2.f, dy = float(y) + 0.5f - float(n) / 2.f;
            // Samples stay within 36 pixels of the centre. The square's nearest edge is 48 away at
            // any angle, so the cubic does not reach the transparent surround.
            if (dx * dx + dy * dy > 36.f * 36.f) continue;  // the interior, away from the turned edges
            const Rgba p = ours->read_pixel(x, y);
            const size_t i = (size_t(y) * n + size_t(x)) * 4;
            const float theirs[3] = {byte(turned.out, i), byte(turned.out, i + 1), byte(turned.out, i + 2)};
            const float mine[3] = {p.r, p.g, p.b};
            for (int ch = 0; ch < 3; ++ch) {
                // Our value is rounded to a whole 8-bit level first, since ImageMagick's output
                // was stored that way.
                const double d = double(std::round(mine[ch] * 255.f)) - double(theirs[ch]) * 255.0;
                squared += d * d;
                ++count;
            }
        }
    ASSERT_GT(count, 0u);
    const double mse = squared / double(count);
    // Identical pictures have zero error, which would divide by zero, so a fixed high value stands
    // in. The limit of 30 dB corresponds to a mean squared error of about 65, or roughly 8 levels
    // out of 255.
    const double psnr = mse == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
    EXPECT_GE(psnr, 30.0);
}

TEST(TileMapWarps, TheSameBytesOnOneThreadAsOnThePool) {
    TileMap src;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 600; ++x)
            src.write_pixel(x, y, Rgba{float(x % 13) / 13.f, float(y % 7) / 7.f, 0.5f, (x + y) % 5 == 0 ? 0.5f : 1.f});
    const QuadPoints quad{MeshPoint{20, 10}, MeshPoint{650, -30}, MeshPoint{590, 340}, MeshPoint{-15, 280}};
    // Runs a quad warp and a rotation with unequal scales on the same source, so one comparison
    // covers both kinds of resampling.
    const auto both = [&] {
        return std::pair{src.warped_by_quad(Rect{0, 0, 600, 300}, quad).value(),
                         src.rotated(300.f, 150.f, 0.7f, 1.3f, 30.f, 4.5f, -2.f, false).value()};
    };
    const auto pooled = both();
    // The limit applies from here until the end of the test, so the pooled run has to come first.
    // Declared earlier, it would make both runs single-threaded and the comparison empty.
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    const auto alone = both();
    EXPECT_TRUE(same_pixels(pooled.first, alone.first));
    EXPECT_TRUE(same_pixels(pooled.second, alone.second));
    // Makes sure the warp spans several tiles, so that there was work to divide among threads.
    EXPECT_GT(pooled.first.sorted_coords().size(), 4u);
}

}  // namespace
}  // namespace orvane
