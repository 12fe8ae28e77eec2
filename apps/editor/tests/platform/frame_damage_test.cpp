// The changed parts of a frame, from its draw commands: what a frame paints differently
// from the one before is repainted, and only that.
#include "platform/frame_damage.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <memory>

namespace orvane::platform {
namespace {

constexpr int kW = 320, kH = 240;
constexpr std::array<float, 4> kClear{0.1f, 0.1f, 0.1f, 1.f};

// Gives each test its own ImGui context and a way to turn a painting function into one frame's
// draw data. No ImGui window or frame is started: the draw lists are built by hand and only passed
// to measure().
class FrameDamageTest : public ::testing::Test {
protected:
    // CreateContext() makes the new context current only if none is, so it is set explicitly; the
    // draw lists read their shared data from the current one.
    void SetUp() override { ImGui::SetCurrentContext(context_ = ImGui::CreateContext()); }
    void TearDown() override { ImGui::DestroyContext(context_); }

    // One list drawn by `paint`, clipped to the display.
    std::optional<std::vector<PixelRect>> frame(FrameDamage& damage, const std::function<void(ImDrawList&)>& paint,
                                                int w = kW, int h = kH, std::array<float, 4> clear = kClear) {
        // The list lives on the stack and the draw data only points at it, so it is valid just
        // until measure() returns.
        ImDrawList list(ImGui::GetDrawListSharedData());
        // A fresh list has no command to add to; the reset supplies the first one and has to come
        // before the clip rectangle and any shape.
        list._ResetForNewFrame();
        list.PushClipRect(ImVec2(0, 0), ImVec2(float(w), float(h)));
        paint(list);
        ImDrawList* lists[] = {&list};
        ImDrawData data;
        data.Valid = true;
        data.CmdLists = lists;
        data.CmdListsCount = 1;
        data.DisplayPos = ImVec2(0, 0);
        data.DisplaySize = ImVec2(float(w), float(h));
        // With a scale of 1 and the display at the origin, a coordinate given to a shape is also
        // its pixel, so expected rectangles can be worked out from the shapes.
        data.FramebufferScale = ImVec2(1, 1);
        return damage.measure(data, w, h, clear);
    }

    ImGuiContext* context_ = nullptr;
};

// The unchanging part of the frames. The ten red squares fill y 200 to 220, below the shapes the
// tests change, so a repaint reaching down there would show up as a wrong rectangle.
void background(ImDrawList& dl) {
    dl.AddRectFilled(ImVec2(0, 0), ImVec2(kW, kH), IM_COL32(30, 30, 30, 255));
    for (int i = 0; i < 10; ++i) dl.AddRectFilled(ImVec2(10.f + 30 * i, 200), ImVec2(30.f + 30 * i, 220), IM_COL32(200, 0, 0, 255));
}

// The two answers differ in meaning: no value asks for the whole frame, while an empty list says
// that nothing has to be repainted.
TEST_F(FrameDamageTest, TheFirstFrameIsDrawnWholeAndTheSameFrameAgainNeedsNothing) {
    FrameDamage damage;
    EXPECT_FALSE(frame(damage, background).has_value());
    const auto again = frame(damage, background);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->empty());
}

TEST_F(FrameDamageTest, AMovedSquareRepaintsTheTilesItLeftAndTheTilesItReached) {
    struct Case {
        const char* name;
        FrameDamageLimits limits;
        std::vector<PixelRect> expected;
    };
    // The square from 20 to 24 fills a small tile exactly. With 16 px tiles it lies in the tile
    // from 16 to 32, and its new place at x 80 in the tile from 80 to 96, so whole 16 px tiles are
    // expected.
    for (const Case& c : {Case{"small tiles", {}, {{20, 20, 4, 4}, {80, 20, 4, 4}}},
                          Case{"tiles of 16 px alone", {.tile = 16, .coarse = 1}, {{16, 16, 16, 16}, {80, 16, 16, 16}}}}) {
        FrameDamage damage(c.limits);
        // The result is dropped because this call only gives the damage object a frame to compare
        // the next one with.
        frame(damage, [](ImDrawList& dl) {
            background(dl);
            dl.AddRectFilled(ImVec2(20, 20), ImVec2(24, 24), IM_COL32(255, 255, 255, 255));
        });
        const auto moved = frame(damage, [](ImDrawList& dl) {
            background(dl);
            dl.AddRectFilled(ImVec2(80, 20), ImVec2(84, 24), IM_COL32(255, 255, 255, 255));
        });
        ASSERT_TRUE(moved.has_value()) << c.name;
        EXPECT_EQ(*moved, c.expected) << c.name;
    }
}

// A large shape is summed per coarse tile: its change repaints the coarse tiles it covers,
// and a small shape drawn before or after it still counts its place in the drawing order.
TEST_F(FrameDamageTest, ALargeShapeRepaintsItsCoarseTilesAndItsPlaceAmongSmallOnesCounts) {
    const auto large = [](ImU32 colour) {
        return [colour](ImDrawList& dl) { dl.AddRectFilled(ImVec2(60, 60), ImVec2(160, 160), colour); };
    };
    const auto small = [](ImDrawList& dl) { dl.AddRectFilled(ImVec2(100, 100), ImVec2(104, 104), IM_COL32(0, 255, 0, 128)); };
    {
        FrameDamage damage;
        frame(damage, [&](ImDrawList& dl) { background(dl), large(IM_COL32(200, 200, 0, 255))(dl); });
        const auto next = frame(damage, [&](ImDrawList& dl) { background(dl), large(IM_COL32(200, 0, 200, 255))(dl); });
        ASSERT_TRUE(next.has_value());
        // The edge at 60 is rounded down to 48, a multiple of 16, and 160 already is one, which
        // gives a side of 112.
        EXPECT_EQ(*next, (std::vector<PixelRect>{{48, 48, 112, 112}}));
    }
    {
        FrameDamage damage;
        frame(damage, [&](ImDrawList& dl) { background(dl), large(IM_COL32(200, 200, 0, 255))(dl), small(dl); });
        // The comma operator runs left to right, so the small square is now painted first and the
        // opaque large one covers it. Only the tile of the small square looks different, although
        // both shapes are the same as before.
        const auto swapped = frame(damage, [&](ImDrawList& dl) { background(dl), small(dl), large(IM_COL32(200, 200, 0, 255))(dl); });
        ASSERT_TRUE(swapped.has_value());
        EXPECT_EQ(*swapped, (std::vector<PixelRect>{{100, 100, 4, 4}}));
    }
}

// The square moves from x 20 to x 60 at y 150, below the clip rectangle that ends at y 100, so its
// vertices change but no pixel does.
TEST_F(FrameDamageTest, AChangeOutsideItsClipRectangleRepaintsNothing) {
    FrameDamage damage;
    const auto paint = [](float x) {
        return [x](ImDrawList& dl) {
            background(dl);
            dl.PushClipRect(ImVec2(0, 0), ImVec2(100, 100));
            dl.AddRectFilled(ImVec2(x, 150), ImVec2(x + 8, 158), IM_COL32(255, 255, 0, 255));
            dl.PopClipRect();
        };
    };
    frame(damage, paint(20));
    const auto after = frame(damage, paint(60));
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->empty());
}

// Both colours are half transparent, so the blend depends on which comes last. The overlap runs
// from 104 to 110 and is widened to the tile edge at 112, hence a side of 8.
TEST_F(FrameDamageTest, TheOrderOfTwoOverlappingShapesCounts) {
    FrameDamage damage;
    const auto red = [](ImDrawList& dl) { dl.AddRectFilled(ImVec2(100, 100), ImVec2(110, 110), IM_COL32(255, 0, 0, 128)); };
    const auto blue = [](ImDrawList& dl) { dl.AddRectFilled(ImVec2(104, 104), ImVec2(114, 114), IM_COL32(0, 0, 255, 128)); };
    frame(damage, [&](ImDrawList& dl) { background(dl), red(dl), blue(dl); });
    const auto swapped = frame(damage, [&](ImDrawList& dl) { background(dl), blue(dl), red(dl); });
    ASSERT_TRUE(swapped.has_value());
    // Only the tiles where the two overlap draw differently.
    EXPECT_EQ(*swapped, (std::vector<PixelRect>{{104, 104, 8, 8}}));
}

TEST_F(FrameDamageTest, ANewSizeColourOrLargeChangeIsDrawnWhole) {
    struct Case {
        const char* name;
        int w, h;
        std::array<float, 4> clear;
        bool large;
    };
    // Each case departs from the first frame in one respect only. The last one paints 320 by 150
    // of 320 by 240 pixels, about 63% of the window.
    for (const Case& c : {Case{"size", kW + 16, kH, kClear, false}, Case{"clear colour", kW, kH, {0.2f, 0.1f, 0.1f, 1.f}, false},
                          Case{"most of the window", kW, kH, kClear, true}}) {
        FrameDamage damage;
        frame(damage, background);
        const auto next = frame(
            damage,
            [&](ImDrawList& dl) {
                background(dl);
                if (c.large) dl.AddRectFilled(ImVec2(0, 0), ImVec2(kW, 150), IM_COL32(9, 9, 9, 255));
            },
            c.w, c.h, c.clear);
        EXPECT_FALSE(next.has_value()) << c.name;
    }
}

TEST_F(FrameDamageTest, MarchingDashesAlongABoxRepaintOnlyTheBoxsEdges) {
    // White edges with black dashes whose phase moves, as the selection's ants are drawn.
    const auto ants = [](float phase) {
        return [phase](ImDrawList& dl) {
            background(dl);
            const ImVec2 a(40.5f, 30.5f), b(280.5f, 190.5f);
            dl.AddRect(a, b, IM_COL32(255, 255, 255, 255));
            // Starting at minus the phase lets a dash enter at the corner: with phase 1 the first
            // spans -1 to 3 and is cut to 0 to 3, the next is 7 to 11. The min() likewise ends the
            // last dash at the box's corner.
            for (float t = -phase; t < b.x - a.x; t += 8)
                dl.AddLine(ImVec2(a.x + std::max(t, 0.f), a.y), ImVec2(a.x + std::min(t + 4, b.x - a.x), a.y), IM_COL32(0, 0, 0, 255));
            for (float t = -phase; t < b.y - a.y; t += 8)
                dl.AddLine(ImVec2(a.x, a.y + std::max(t, 0.f)), ImVec2(a.x, a.y + std::min(t + 4, b.y - a.y)), IM_COL32(0, 0, 0, 255));
        };
    };
    FrameDamage damage;
    frame(damage, ants(0));
    const auto next = frame(damage, ants(1));
    ASSERT_TRUE(next.has_value());
    // An empty answer would pass the loop and the area bound below without proving anything.
    ASSERT_FALSE(next->empty());
    int area = 0;
    for (const PixelRect& r : *next) {
        area += r.w * r.h;
        // Every rectangle touches the box's top or left edge.
        EXPECT_TRUE((r.y <= 30 && r.y + r.h > 30) || (r.x <= 40 && r.x + r.w > 40)) << r.x << "," << r.y;
    }
    // The bound is 9600 pixels. The box itself covers 240 by 160, or 38400, so repainting its
    // inside would fail here.
    EXPECT_LT(area, kW * kH / 8);
}

TEST_F(FrameDamageTest, ScatteredChangesBeyondThePassLimitBecomeTheirBoundingBox) {
    // The share limit is set high so that only the limit of 3 rectangles comes into play: the
    // bounding box is about 22% of the window, well under 0.9.
    FrameDamage damage({.tile = 16, .coarse = 1, .most_rects = 3, .most_share = 0.9});
    const auto dots = [](uint8_t shade) {
        return [shade](ImDrawList& dl) {
            background(dl);
            for (int i = 0; i < 5; ++i)
                dl.AddRectFilled(ImVec2(40.f + 40 * i, 40.f + 20 * i), ImVec2(44.f + 40 * i, 44.f + 20 * i), IM_COL32(shade, 0, 0, 255));
        };
    };
    frame(damage, dots(10));
    const auto next = frame(damage, dots(20));
    ASSERT_TRUE(next.has_value());
    // The five dots lie in five separate 16 px tiles. The first starts at 40, 40, in the tile at
    // 32, 32; the last ends at 204, 124, in the tile that ends at 208, 128.
    EXPECT_EQ(*next, (std::vector<PixelRect>{{32, 32, 208 - 32, 128 - 32}}));
}

// The background is the same in both frames, so the callback command alone must cause the whole
// redraw. What a callback paints can't be read from the draw commands.
TEST_F(FrameDamageTest, ACallbackCommandDrawsTheFrameWhole) {
    FrameDamage damage;
    frame(damage, background);
    const auto next = frame(damage, [](ImDrawList& dl) {
        background(dl);
        dl.AddCallback([](const ImDrawList*, const ImDrawCmd*) {}, nullptr);
    });
    EXPECT_FALSE(next.has_value());
}

}  // namespace
}  // namespace orvane::platform
