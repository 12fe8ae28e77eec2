// A composite's result is made in memory left over from earlier buffers, unset until the walk
// writes it: whatever the stack starts with, pixels no layer covers must come out transparent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "composite/compositor.h"
#include "ops/adjust/adjust_ops.h"

namespace orvane {
namespace {

constexpr int32_t kWidth = 300, kHeight = 260;  // crosses tile edges both ways
const Rect kCanvas{0, 0, kWidth, kHeight};

// Leaves a block of the canvas's size full of NaNs in the recycled memory, so the next
// buffer of that size starts from it.
void leave_garbage_behind() {
    // The block is released when this local goes out of scope, so call this directly before the
    // code under test; another allocation of the same size in between could take the block
    // instead.
    DenseBuffer garbage = uninitialised_buffer(kCanvas);
    // NaN survives blending arithmetic, so a pixel mixed with the old contents instead of being
    // overwritten still shows.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Rgba& p : garbage.pixels) p = Rgba{nan, nan, nan, nan};
}

// The layer is returned, not added to the document; the caller places it. The position may lie
// outside the canvas.
Layer dot_layer(Document& doc, const std::string& name, int32_t x, int32_t y) {
    Layer layer = doc.new_raster_layer(name);
    layer.tiles()->write_pixel(x, y, Rgba{0.25f, 0.5f, 0.75f, 1.f});
    return layer;
}

// The dot layer with one of its properties changed.
template <class F>
Layer changed_dot(Document& doc, const std::string& name, int32_t x, int32_t y, F change) {
    Layer layer = dot_layer(doc, name, x, y);
    change(layer.props);
    return layer;
}

// Compares bytes, so it is stricter than a float comparison: a negative zero fails as well as a
// NaN.
bool is_transparent_zero(const Rgba& p) {
    const Rgba zero{};
    return std::memcmp(&p, &zero, sizeof(Rgba)) == 0;
}

// `build` gets a document that already has its size and appends layers from the bottom up.
struct StackCase {
    const char* name;
    std::function<void(Document&)> build;
};

TEST(CompositeFreshBuffer, PixelsNoLayerCoversAreTransparentWhateverTheStackStartsWith) {
    // The adjustment case needs the invert operation registered; a refused operation leaves the
    // pixels below alone and would not exercise that path.
    register_adjust_ops();
    const std::vector<StackCase> cases = {
        {"no layers", [](Document&) {}},
        {"only hidden layers",
         [](Document& doc) {
             doc.layers.push_back(changed_dot(doc, "hidden", 10, 10, [](LayerProps& p) { p.visible = false; }));
         }},
        {"a plain layer over part of the canvas",
         [](Document& doc) { doc.layers.push_back(dot_layer(doc, "dot", 290, 257)); }},
        {"a plain layer wholly outside the canvas",
         [](Document& doc) { doc.layers.push_back(dot_layer(doc, "outside", 900, 900)); }},
        {"an adjustment layer first",
         [](Document& doc) {
             // Nothing lies beneath this layer, so an inversion that read unset pixels would carry
             // the garbage into the result.
             Layer adj = doc.new_raster_layer("Invert");
             adj.adjustment = Adjustment{"image.adjust.invert", {}, {}, {}};
             doc.layers.push_back(std::move(adj));
             doc.layers.push_back(dot_layer(doc, "dot", 290, 257));
         }},
        {"a knockout layer",
         [](Document& doc) {
             // As the lowest layer, it has only transparency to knock through to.
             doc.layers.push_back(
                 changed_dot(doc, "knock", 290, 257, [](LayerProps& p) { p.knockout = kKnockoutShallow; }));
         }},
        {"a group first",
         [](Document& doc) {
             Layer group = doc.new_group_layer("g");
             group.children()->push_back(dot_layer(doc, "inside", 290, 257));
             doc.layers.push_back(std::move(group));
         }},
    };
    for (const StackCase& c : cases) {
        Document doc;
        doc.width = kWidth;
        doc.height = kHeight;
        c.build(doc);
        // Comes after the build, whose own allocations could otherwise use up the prepared block.
        leave_garbage_behind();
        const DenseBuffer image = composite_visible_layers(doc, kCanvas);
        ASSERT_EQ(image.pixels.size(), size_t(kWidth) * kHeight) << c.name;
        // Counting gives one failure per case instead of up to 77,999 messages (300 · 260 pixels
        // less the exempt one).
        size_t stray = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const Rgba& p = image.pixel_at(x, y);
                // The visible dots inside the canvas sit here. The position is exempt in every
                // case, even those that leave it empty, and is only checked for NaN in red and
                // alpha. The hidden dot at (10, 10) gets no exemption and must come out
                // transparent.
                if (x == 290 && y == 257) {
                    EXPECT_FALSE(std::isnan(p.r) || std::isnan(p.a)) << c.name;
                    continue;
                }
                if (!is_transparent_zero(p)) ++stray;
            }
        EXPECT_EQ(stray, 0u) << c.name;
    }
}

TEST(CompositeFreshBuffer, ZeroedBuffersAreZeroAfterGarbage) {
    // Sizes from 6 pixels through 32,768 to the canvas's 78,000, so small and large blocks are
    // both tried.
    for (const Rect& rect : {Rect{0, 0, 3, 2}, kCanvas, Rect{0, 0, 4096, 8}}) {
        {
            // The inner scope frees this buffer before `zeroed_buffer` asks for the same size,
            // which lets the dirty block be reused.
            DenseBuffer garbage = uninitialised_buffer(rect);
            for (Rgba& p : garbage.pixels) p = Rgba{1.f, 2.f, 3.f, 4.f};
        }
        const DenseBuffer zeroed = zeroed_buffer(rect);
        for (const Rgba& p : zeroed.pixels) ASSERT_TRUE(is_transparent_zero(p));
    }
}

}  // namespace
}  // namespace orvane
