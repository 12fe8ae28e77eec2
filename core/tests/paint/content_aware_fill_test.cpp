// Content-aware fill: periodic textures come back in their holes, the mask's values
// weigh the result, the stroke mask's discs, the failures that change nothing, and the
// same bytes at every pool size.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "paint/content_aware_fill.h"
#include "paint/patchmatch_inpaint.h"
#include "paint/retouch_fixtures.h"

namespace orvane {
namespace {

using testing::active_tiles;
using testing::PixelFn;
using testing::painted_doc;
using testing::rect_mask;

// Mean absolute difference over the rectangle's pixels and their four channels.
double mean_abs_error(const TileMap& a, const PixelFn& truth, const Rect& r) {
    double sum = 0;
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) {
            const Rgba p = a.read_pixel(x, y), q = truth(x, y);
            sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) + std::fabs(p.a - q.a);
        }
    // Four channels per pixel: a 24 by 24 hole sums 2304 differences, so a mean below 0.01 lets
    // them add up to just under 23.04. The rectangle must not be empty, as 0/0 gives a NaN and a
    // less-than check on it fails.
    return sum / (4.0 * double(r.width) * double(r.height));
}

// The texture with the hole painted over in red, so nothing of the truth stays in it.
Document holed(uint32_t w, uint32_t h, const PixelFn& texture, const Rect& hole) {
    // The texture is still evaluated outside the hole, so the same function serves as the input
    // here and as the truth the result is later compared with.
    return painted_doc(w, h, [&](int32_t x, int32_t y) {
        return hole.contains(x, y) ? Rgba{1.f, 0.f, 0.f, 1.f} : texture(x, y);
    });
}

// The hole reads x, y, width, height. {100, 80, 20, 20} in a 120 by 100 document ends exactly on
// the right and bottom edges, which leaves known pixels above and to the left of it only.
struct TextureCase {
    const char* name;
    PixelFn texture;
    uint32_t w, h;
    Rect hole;
};

TEST(ContentAwareFill, HolesInPeriodicTexturesComeBack) {
    const std::vector<TextureCase> cases = {
        {"stripes", [](int32_t x, int32_t y) { return testing::stripes(x, y); }, 160, 120, {60, 40, 24, 24}},
        {"checkers", [](int32_t x, int32_t y) { return testing::checkers(x, y); }, 160, 120, {70, 50, 20, 20}},
        {"stripes at the border", [](int32_t x, int32_t y) { return testing::stripes(x, y); }, 160, 120, {0, 40, 20, 20}},
        {"checkers at the corner", [](int32_t x, int32_t y) { return testing::checkers(x, y); }, 120, 100,
         {100, 80, 20, 20}},
    };
    for (const TextureCase& c : cases) {
        EditSession session(holed(c.w, c.h, c.texture, c.hole));
        // The selection matches the red rectangle exactly. A smaller one would leave red pixels
        // outside it as known content that could be copied into the hole.
        session.document.selection = rect_mask(c.hole, 1.f);
        ASSERT_TRUE(fill_selection_content_aware(session).ok()) << c.name;
        EXPECT_LT(mean_abs_error(active_tiles(session), c.texture, c.hole), 0.01) << c.name;
        EXPECT_EQ(testing::undo_names(session), std::vector<std::string>{"Content-Aware Fill"}) << c.name;
        // Outside the hole nothing moved.
        const Rect all{0, 0, int32_t(c.w), int32_t(c.h)};
        // A grid of every fifth column and seventh row keeps the check cheap. The comparison is
        // exact, with no tolerance, because pixels outside the mask must keep their values and not
        // merely stay close.
        for (int32_t y = 0; y < all.height; y += 7)
            for (int32_t x = 0; x < all.width; x += 5) {
                if (c.hole.contains(x, y)) continue;
                ASSERT_EQ(active_tiles(session).read_pixel(x, y), c.texture(x, y)) << c.name;
            }
    }
}

TEST(ContentAwareFill, TheMaskValueWeighsTheResult) {
    const Rect hole{50, 40, 16, 16};
    const PixelFn texture = [](int32_t x, int32_t y) { return testing::stripes(x, y); };
    EditSession full(holed(140, 120, texture, hole));
    ASSERT_TRUE(content_aware_fill_mask(full, rect_mask(hole, 1.f), "Content-Aware Fill", 0).ok());
    EditSession half(holed(140, 120, texture, hole));
    ASSERT_TRUE(content_aware_fill_mask(half, rect_mask(hole, 0.5f), "Content-Aware Fill", 0).ok());
    for (int32_t y = hole.y; y < hole.bottom(); ++y)
        for (int32_t x = hole.x; x < hole.right(); ++x) {
            // Both sessions start from the same pixels, so the full run supplies the fill that the
            // half run should have found. The half result must then lie midway between the red and
            // that fill: a green of 0.8 in the full run means 0.4 here.
            const Rgba f = active_tiles(full).read_pixel(x, y), h = active_tiles(half).read_pixel(x, y);
            const Rgba o{1.f, 0.f, 0.f, 1.f};
            ASSERT_NEAR(h.r, o.r + (f.r - o.r) * 0.5f, 1e-6f) << x << "," << y;
            ASSERT_NEAR(h.g, o.g + (f.g - o.g) * 0.5f, 1e-6f);
            ASSERT_NEAR(h.b, o.b + (f.b - o.b) * 0.5f, 1e-6f);
        }
}

TEST(ContentAwareFill, ValuesUpToOneHundredthChangeNothingButRecordTheStep) {
    const Rect hole{20, 20, 10, 10};
    EditSession session(holed(100, 80, [](int32_t x, int32_t y) { return testing::checkers(x, y); }, hole));
    // Held by value, so that the comparison below is against the pixels as they were before the
    // fill and not against the edited layer itself.
    const TileMap before = active_tiles(session);
    ASSERT_TRUE(content_aware_fill_mask(session, rect_mask(hole, 0.01f), "Content-Aware Fill", 0).ok());
    EXPECT_EQ(testing::undo_names(session), std::vector<std::string>{"Content-Aware Fill"});
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(active_tiles(session).read_pixel(x, y), before.read_pixel(x, y));
}

TEST(ContentAwareFill, FailuresChangeNothing) {
    const PixelFn texture = [](int32_t x, int32_t y) { return testing::stripes(x, y); };
    // No selection is set on this session, which is what the first call below needs in order to
    // fail.
    EditSession session(painted_doc(64, 64, texture));
    EXPECT_EQ(fill_selection_content_aware(session).error(), CoreError::message("select the area to fill first"));
    // The mask holds full values, but they start at (100, 100), outside the 64 by 64 document.
    // Nothing is left after clipping, so it counts as empty.
    EXPECT_EQ(content_aware_fill_mask(session, rect_mask({100, 100, 5, 5}, 1.f), "x", 0).error(),
              CoreError::message("selection is empty"));
    EXPECT_EQ(content_aware_fill_mask(session, rect_mask({0, 0, 64, 64}, 1.f), "x", 0).error(),
              CoreError::message("the selection covers everything; nothing to sample"));
    // Two selected pixels far apart make the work rectangle the whole, vast document:
    // refused before any buffer is made.
    EditSession vast(painted_doc(8, 8, texture));
    // Just the size fields grow; the painted content stays 8 by 8, so the test itself stays small.
    // A work rectangle of 30000 by 30000 has 900 million pixels, about 14.4 GB at four floats
    // each.
    vast.document.width = 30000, vast.document.height = 30000;
    MaskTiles corners;
    corners.write_value(0, 0, 1.f);
    corners.write_value(29999, 29999, 1.f);
    EXPECT_EQ(content_aware_fill_mask(vast, corners, "x", 0).error(),
              CoreError::message("the area is too large to process"));
    EXPECT_TRUE(vast.history.undo_list().empty());

    Document grouped = painted_doc(64, 64, texture);
    Layer group = grouped.new_group_layer("Group 1");
    // The id is read before the group is moved into the document, since the local layer must not
    // be relied on after the move.
    const LayerId group_id = group.id;
    ASSERT_TRUE(grouped.insert_layer(LayerPlace{std::nullopt, 1}, std::move(group)).ok());
    EditSession on_group(std::move(grouped));
    on_group.active_layer = group_id;
    EXPECT_EQ(content_aware_fill_mask(on_group, rect_mask({5, 5, 5, 5}, 1.f), "x", 0).error(),
              CoreError::is_group(group_id));
    on_group.active_layer.reset();
    EXPECT_EQ(content_aware_fill_mask(on_group, rect_mask({5, 5, 5, 5}, 1.f), "x", 0).error(),
              CoreError::message("no active layer"));
    // Checked once at the end: a step recorded by any of the failed calls on these sessions would
    // still be in the list.
    EXPECT_TRUE(session.history.undo_list().empty());
    EXPECT_TRUE(on_group.history.undo_list().empty());
}

TEST(ContentAwareFill, TheSameBytesAtEveryPoolSize) {
    const Rect hole{90, 60, 40, 30};
    const PixelFn texture = [](int32_t x, int32_t y) {
        // The sine and cosine repeat about every 8.98 columns and 13.96 rows, not on whole pixels,
        // so the hole has no exact copy to find. The result then hangs on which near matches win,
        // and a dependence on thread timing would show up as different pixels.
        return Rgba{0.5f + 0.4f * std::sin(float(x) * 0.7f), 0.5f + 0.4f * std::cos(float(y) * 0.45f),
                    float((x * 7 + y * 3) % 11) / 11.f, 1.f};
    };
    auto filled = [&](size_t threads) {
        ScopedPoolSize pool(threads);
        EditSession session(holed(300, 200, texture, hole));
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
        // returns a vector.
        EXPECT_TRUE(content_aware_fill_mask(session, rect_mask(hole, 1.f), "Content-Aware Fill", 0).ok());
        std::vector<Rgba> out;
        for (int32_t y = hole.y; y < hole.bottom(); ++y)
            for (int32_t x = hole.x; x < hole.right(); ++x) out.push_back(active_tiles(session).read_pixel(x, y));
        return out;
    };
    const std::vector<Rgba> one = filled(1);
    EXPECT_EQ(one, filled(15));
    EXPECT_EQ(one, filled(3));
}

TEST(ContentAwareFillStroke, ADragStampsADiscPerStep) {
    const Rect clip{0, 0, 100, 100};
    const float r = stroke_disc_radius(2.f);  // 4
    ASSERT_EQ(r, 4.f);
    const std::vector<Point2f> drag = {{0, 0}, {10, 0}};
    const std::vector<Point2f> centres = stroke_disc_centres(drag, r, clip);
    // One centre per pixel with both ends included: a drag from 0 to 10 has ten steps and eleven
    // centres.
    ASSERT_EQ(centres.size(), 11u);
    for (size_t i = 0; i < centres.size(); ++i) EXPECT_EQ(centres[i], (Point2f{float(i), 0.f}));

    // NaN compares false with every number, so it needs the same lower limit as a size that is too
    // small; both end at 3.
    EXPECT_EQ(stroke_disc_radius(std::numeric_limits<float>::quiet_NaN()), 3.f);
    EXPECT_EQ(stroke_disc_radius(0.2f), 3.f);
    // A repeated point adds nothing; a gap starts afresh without joining across it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One NaN coordinate is enough to make the gap. Joined at the one-pixel step of the drag
    // above, the points at 5 and 50 would give 46 centres instead of two.
    const std::vector<Point2f> gap = {{5, 5}, {5, 5}, {nan, 1}, {50, 5}};
    EXPECT_EQ(stroke_disc_centres(gap, r, clip), (std::vector<Point2f>{{5, 5}, {50, 5}}));
    // A segment reaching far beyond the document costs only the discs inside it.
    const std::vector<Point2f> far = {{50, 50}, {1e12f, 50}};
    // Walking the whole segment pixel by pixel would take about 1e12 steps, and floats of that
    // size lie 65536 apart, so adding 1 would no longer advance. Centres from 50 to just past the
    // clip's edge at 100 number well under 100.
    const std::vector<Point2f> inside = stroke_disc_centres(far, r, clip);
    ASSERT_FALSE(inside.empty());
    EXPECT_LT(inside.size(), 100u);
    // The limit lies beyond the clip's 100 because a disc centred a little outside, within its
    // radius of 4, still touches pixels inside.
    for (const Point2f& c : inside) EXPECT_LT(c.x, 110.f);
}

TEST(ContentAwareFillStroke, TheDiscIsAntiAliasedAndKeepsTheMaximum) {
    MaskTiles mask;
    const Rect clip{0, 0, 50, 50};
    // Pixel centres lie at half coordinates, so this disc is centred on pixel (10, 10). Coverage
    // is radius minus distance plus 0.5, held to 0 to 1: pixel 15 is 5 away and gives 4 − 5 + 0.5
    // = −0.5, hence 0.
    paint_disc_mask(4.f, clip, mask, 10.5f, 10.5f);
    EXPECT_EQ(mask.read_value(10, 10), 1.f);
    EXPECT_EQ(mask.read_value(14, 10), 0.5f);  // centre 4 px away: 4 − 4 + 0.5
    EXPECT_EQ(mask.read_value(15, 10), 0.f);
    paint_disc_mask(4.f, clip, mask, 14.5f, 10.5f);
    EXPECT_EQ(mask.read_value(14, 10), 1.f);
    EXPECT_EQ(mask.read_value(10, 10), 1.f);  // 0.5 from the second disc: never lowered
    // Clipped to the rectangle.
    paint_disc_mask(4.f, clip, mask, 0.f, 0.f);
    // The centre of pixel (−1, −1) is about 0.71 from the disc's centre and would be fully
    // covered, so the 0 comes from the clip alone.
    EXPECT_EQ(mask.read_value(-1, -1), 0.f);
}

TEST(ContentAwareFillStroke, FillsTheDiscsWithinTheSelectionOrRecordsNothing) {
    const PixelFn texture = [](int32_t x, int32_t y) { return testing::stripes(x, y); };
    // The red spot spans columns 57 to 63 and rows 47 to 53. The 9 by 9 rectangle measured below,
    // 56 to 64 by 46 to 54, takes in one more pixel on each side.
    EditSession session(painted_doc(120, 100, [&](int32_t x, int32_t y) {
        return (x - 60) * (x - 60) + (y - 50) * (y - 50) <= 9 ? Rgba{1, 0, 0, 1} : texture(x, y);
    }));
    const std::vector<Point2f> click = {{60.5f, 50.5f}};
    ASSERT_TRUE(fill_stroke_content_aware(session, click, 3.f, "Spot Healing Brush", 0).ok());
    EXPECT_EQ(testing::undo_names(session), std::vector<std::string>{"Spot Healing Brush"});
    EXPECT_LT(mean_abs_error(active_tiles(session), texture, {56, 46, 9, 9}), 0.01);

    // The selection lies far from the click, so no part of the disc remains. That is a success and
    // not an error, and the count of 1 below is the earlier healing step.
    session.document.selection = rect_mask({0, 0, 10, 10}, 1.f);
    ASSERT_TRUE(fill_stroke_content_aware(session, click, 3.f, "Remove Tool", 0).ok());
    EXPECT_EQ(session.history.undo_count(), 1u);
}

TEST(PatchMatch, KnownPixelsComeBackAndValidityNeedsAWholeKnownWindow) {
    InpaintLevel level;
    level.width = 20, level.height = 12;
    level.pixels.resize(240);
    level.holes.assign(240, 0);
    for (size_t i = 0; i < 240; ++i) level.pixels[i] = Rgba{float(i % 20) / 20.f, float(i / 20) / 12.f, 0.5f, 1.f};
    level.holes[5 * 20 + 9] = 1;
    // The window reaches 3 pixels each way, 7 by 7 in all. Around (3, 3) it covers 0 to 6 and just
    // fits; around (13, 8) it covers columns 10 to 16, one past the hole, and ends on the last
    // row, 11.
    EXPECT_TRUE(source_patch_is_valid(level, 3, 3));
    EXPECT_FALSE(source_patch_is_valid(level, 2, 3));   // window leaves the level
    EXPECT_FALSE(source_patch_is_valid(level, 17, 3));
    EXPECT_FALSE(source_patch_is_valid(level, 12, 8));  // the hole at (9, 5) lies in it
    EXPECT_TRUE(source_patch_is_valid(level, 13, 8));
    const std::vector<Rgba> out = patchmatch_inpaint(level);
    for (size_t i = 0; i < 240; ++i) {
        if (level.holes[i]) continue;
        ASSERT_EQ(out[i], level.pixels[i]);
    }
    // A target patch at the corner counts only the pixels inside the level.
    std::vector<Rgba> estimate = level.pixels;
    estimate[0].r += 1.f;
    // Source and target are the same patch, so the one changed channel is the whole distance. The
    // infinite bound keeps the sum from ending early.
    EXPECT_EQ(patch_distance(level, estimate, 0, 0, 0, 0, std::numeric_limits<float>::infinity()), 1.f);
    estimate[1].g += 2.f;
    // Pixel 1 now differs too, yet the result stays 1: the sum passes 0.5 at pixel 0 and ends
    // there. A result above the bound is therefore a partial sum, fit for rejecting a candidate
    // but not for ranking it.
    EXPECT_EQ(patch_distance(level, estimate, 0, 0, 0, 0, 0.5f), 1.f);  // stops past the bound
}

}  // namespace
}  // namespace orvane
