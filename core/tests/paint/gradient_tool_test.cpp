/*
 * Checks gradient drawing from the position of a point along the drag to the pixels stored in the
 * layer. gradient_position is tested alone for each style, then draw_gradient is run on an empty
 * layer to check rounding, dither, dissolve, selection and fill modes. Flat gradients take the
 * position out of the result where a test is about blending, and the black to white one brings it
 * back where position matters. Dither and dissolve are run twice, because their patterns must
 * repeat exactly.
 */
#include "paint/gradient_tool.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/gradient_record.h"
#include "selection/mask_shapes.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

// A W × H document of the given depth with one empty layer, active.
EditSession empty_layer(uint32_t w, uint32_t h, uint8_t depth) {
    Document doc = test::canvas(w, h);
    doc.bit_depth = depth;
    Layer layer = doc.new_raster_layer("Layer 1");
    const LayerId id = layer.id;
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    EditSession s(std::move(doc));
    s.active_layer = id;
    return s;
}

Rgba pixel(const EditSession& s, int32_t x, int32_t y) {
    return (*s.document.layer_tiles(*s.active_layer))->read_pixel(x, y);
}

// Both end stops hold the same grey, so every position samples v and the drag's direction has no
// effect on the colour.
Gradient flat(float v) {
    return gradient_from_color_stops("flat", "", {GradientStop{0.f, 0.5f, 0, Rgb{v, v, v}}, {1.f, 0.5f, 0, Rgb{v, v, v}}},
                                     1.f, 1.f);
}
const Gradient kBlackWhite = builtin_basic_gradient(2);

// At 8 bits, 0.5 × 255 = 127.5 is stored as level 128, and an opacity of 0.5 likewise becomes
// 128/255. At 32 bits the colour stays at 0.5.
TEST(GradientTool, EightBitStoresWholeLevelsAndOpacityStepsOf255) {
    struct Case {
        uint8_t depth;
        float opacity;
        float want_value;
        float want_alpha;
    };
    for (const Case& c : {Case{8, 1.f, 128.f / 255.f, 1.f}, Case{32, 1.f, 0.5f, 1.f}, Case{8, 0.5f, 128.f / 255.f, 128.f / 255.f}}) {
        EditSession s = empty_layer(8, 8, c.depth);
        GradientDrag drag{0, 0, 8, 0};
        drag.opacity = c.opacity;
        ASSERT_TRUE(draw_gradient(s, drag, flat(0.5f)).ok());
        // 8-bit documents hold whole levels; deeper ones the sampled value.
        if (c.depth == 8)
            EXPECT_EQ(pixel(s, 3, 3).r, c.want_value);
        else
            EXPECT_NEAR(pixel(s, 3, 3).r, c.want_value, 1e-5f);
        EXPECT_FLOAT_EQ(pixel(s, 3, 3).a, c.want_alpha) << int(c.depth);
    }
}

// Linear keeps the part of the offset that lies along the drag, so (5, −7) on a drag of 10 is
// still 0.5. Reflected takes its absolute value, and Diamond adds both distances: (3 + 4) / 10 =
// 0.7. Angles count in turns with y pointing down, so (0, 5) is 0.25. A drag without length needs
// its own rule: Linear gives 0 everywhere, while Radial gives 0 at the start and a large value
// elsewhere.
TEST(GradientTool, PositionsOfTheFiveStyles) {
    struct Case {
        const char* what;
        GradientDrag drag;
        float x, y, t;
    };
    const Case cases[] = {
        {"Linear at the end", {0, 0, 10, 0, 0}, 10, 3, 1.f},
        {"Linear halfway", {0, 0, 10, 0, 0}, 5, -7, 0.5f},
        {"Linear start = end is 0", {4, 4, 4, 4, 0}, 9, 9, 0.f},
        {"Radial start = end is far", {4, 4, 4, 4, 1}, 5, 4, 1000.f},
        {"Radial start = end at the start pixel", {4, 4, 4, 4, 1}, 4, 4, 0.f},
        {"Angle along the drag", {0, 0, 10, 0, 2}, 5, 0, 0.f},
        {"Angle a quarter turn down", {0, 0, 10, 0, 2}, 0, 5, 0.25f},
        {"Angle half a turn", {0, 0, 10, 0, 2}, -5, 0, 0.5f},
        {"Angle just before a full turn wraps to 0", {0, 0, 10, 0, 2}, 5, -0.0001f, 0.f},
        {"Reflected mirrors", {0, 0, 10, 0, 3}, -5, 2, 0.5f},
        {"Diamond adds the cross distance", {0, 0, 10, 0, 4}, 3, 4, 0.7f},
        {"unknown style is Linear", {0, 0, 10, 0, 9}, 5, 1, 0.5f},
    };
    // The tolerance grows with the expected value, so the case of 1000 is allowed 0.01 while those
    // up to 1 are held to 0.00001.
    for (const Case& c : cases) EXPECT_NEAR(gradient_position(c.drag, c.x, c.y), c.t, 1e-5f * std::max(1.f, c.t)) << c.what;
    // Just below the wrap the position stays.
    const float a = -0.0003f * 2.f * 3.14159265f;
    // This point is 0.0003 of a turn short of a full one, so about 0.9997 must survive. The
    // table's point is only about 0.000003 short and snaps to 0.
    EXPECT_GT(gradient_position({0, 0, 10, 0, 2}, 1000.f * std::cos(a), 1000.f * std::sin(a)), 0.999f);
}

// Linear stays at position 0, hence black everywhere. Radial is black on the start pixel alone:
// its neighbour is at 1000, past the last stop, and takes the end colour. Pixel (4, 4) can be
// black only if it is sampled at whole coordinates, since a half-pixel offset would already put it
// far out.
TEST(GradientTool, StartEqualToEndFillsTheEndColours) {
    EditSession linear = empty_layer(8, 8, 32);
    ASSERT_TRUE(draw_gradient(linear, GradientDrag{4, 4, 4, 4, 0}, kBlackWhite).ok());
    EXPECT_EQ(pixel(linear, 0, 0).r, 0.f);
    EXPECT_EQ(pixel(linear, 7, 7).r, 0.f);
    EditSession radial = empty_layer(8, 8, 32);
    ASSERT_TRUE(draw_gradient(radial, GradientDrag{4, 4, 4, 4, 1}, kBlackWhite).ok());
    EXPECT_EQ(pixel(radial, 4, 4).r, 0.f);
    EXPECT_EQ(pixel(radial, 5, 4).r, 1.f);
    EXPECT_EQ(pixel(radial, 0, 0).r, 1.f);
    EXPECT_EQ(test::undo_names(radial), std::vector<std::string>{"Gradient"});
}

TEST(GradientTool, DitherStaysWithinHalfALevelAndRepeats) {
    auto run = [](bool dither) {
        // A depth of 32 keeps the small dither offsets, which rounding to whole levels would hide.
        EditSession s = empty_layer(300, 20, 32);  // past one tile
        GradientDrag drag{0, 0, 300, 0};
        drag.dither = dither;
        EXPECT_TRUE(draw_gradient(s, drag, kBlackWhite).ok());
        std::vector<Rgba> out;
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 300; ++x) out.push_back(pixel(s, x, y));
        return out;
    };
    const auto plain = run(false), dithered = run(true);
    float worst = 0.f;
    size_t moved = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        for (const auto& [p, d] : {std::pair{plain[i].r, dithered[i].r}, {plain[i].g, dithered[i].g}, {plain[i].b, dithered[i].b}}) {
            worst = std::max(worst, std::fabs(p - d));
            moved += p != d;
        }
    // Half a level is 0.5/255, about 0.002, plus a little for float error. The next check asks
    // that more than 6,000 of the 18,000 channel values move, so a dither that does nothing can't
    // pass.
    EXPECT_LE(worst, 0.5f / 255.f + 1e-6f);
    EXPECT_GT(moved, plain.size());
    EXPECT_EQ(run(true), dithered);
}

// Dissolve turns opacity into a share of pixels: each one is either fully set or left empty. Of
// the 4,096 pixels, 45 to 55 % must be set at opacity 0.5, and the same ones on the next run. At
// opacity 1 none may be missed.
TEST(GradientTool, DissolveReplacesTheSamePixelsEveryRun) {
    auto run = [](float opacity) {
        EditSession s = empty_layer(64, 64, 8);
        GradientDrag drag{0, 0, 64, 0};
        drag.opacity = opacity;
        drag.mode = FillMode(BlendMode::Dissolve);
        EXPECT_TRUE(draw_gradient(s, drag, flat(0.25f)).ok());
        std::vector<float> alpha;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) alpha.push_back(pixel(s, x, y).a);
        return alpha;
    };
    const auto half = run(0.5f);
    size_t set = 0;
    for (float a : half) {
        EXPECT_TRUE(a == 0.f || a == 1.f);
        set += a == 1.f;
    }
    EXPECT_NEAR(double(set) / double(half.size()), 0.5, 0.05);
    EXPECT_EQ(run(0.5f), half);
    for (float a : run(1.f)) EXPECT_EQ(a, 1.f);
}

// The three draws build on each other. The first fills columns 0 to 4, Behind then fills the empty
// rest without changing those, and Clear removes what both left.
TEST(GradientTool, SelectionBehindAndClear) {
    EditSession s = empty_layer(10, 10, 32);
    s.document.selection = mask_from_rect(Rect{0, 0, 5, 10});
    ASSERT_TRUE(draw_gradient(s, GradientDrag{0, 0, 10, 0}, flat(0.25f)).ok());
    EXPECT_NEAR(pixel(s, 4, 4).r, 0.25f, 1e-5f);
    EXPECT_EQ(pixel(s, 5, 4).a, 0.f);  // outside the selection
    const float first = pixel(s, 4, 4).r;
    // The selection has to go before the Behind draw, or column 5 would stay empty.
    s.document.selection.reset();
    GradientDrag behind{0, 0, 10, 0};
    behind.mode = kFillBehind;
    ASSERT_TRUE(draw_gradient(s, behind, flat(0.75f)).ok());
    // Compared with the value read before, not with 0.25, so even a tiny rounding change to an
    // opaque pixel fails.
    EXPECT_EQ(pixel(s, 4, 4).r, first);  // opaque: unchanged
    EXPECT_NEAR(pixel(s, 5, 4).r, 0.75f, 1e-5f);
    GradientDrag clear{0, 0, 10, 0};
    clear.mode = kFillClear;
    clear.opacity = 1.f;
    ASSERT_TRUE(draw_gradient(s, clear, flat(0.f)).ok());
    EXPECT_EQ(pixel(s, 4, 4).a, 0.f);
    EXPECT_EQ(test::undo_names(s), (std::vector<std::string>{"Gradient", "Gradient", "Gradient"}));
}

// Both forms of draw_gradient are used, the one taking a GradientDrag and the one taking separate
// values, so each is shown to report its error without adding an undo step.
TEST(GradientTool, FailuresRecordNothing) {
    Document doc = test::canvas(10, 10);
    Layer group = test::group_of(doc, "Group 1", {});
    const LayerId gid = group.id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(group)).ok());
    EditSession s(std::move(doc));
    s.active_layer.reset();
    EXPECT_EQ(draw_gradient(s, GradientDrag{}, kBlackWhite).error().text(), "no active layer");
    s.active_layer = gid;
    EXPECT_EQ(draw_gradient(s, 0, 0, 5, 5, 0, 1.f, false, kBlackWhite, 0, false, 0).error(), CoreError::is_group(gid));
    EXPECT_TRUE(s.history.undo_list().empty());
}

}  // namespace
}  // namespace orvane
