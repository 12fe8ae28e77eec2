// A part of the picture composited alone (a band, a cell, one pixel) matches the same
// pixels of the whole canvas's composite, also where interior effects reach across the
// part's edge.
#include "composite/composite_part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "composite/compositor.h"

namespace orvane {
namespace {

constexpr uint32_t kWidth = 200, kHeight = 120;

Layer filled(Document& doc, const std::string& name, Rect area, Rgba colour) {
    Layer layer = doc.new_raster_layer(name);
    for (int32_t y = area.y; y < area.bottom(); ++y)
        for (int32_t x = area.x; x < area.right(); ++x) layer.tiles()->write_pixel(x, y, colour);
    return layer;
}

// White paper under a yellow block (40 … 159) × (30 … 89) carrying `style`; with
// `grouped`, the block sits in a group and the group carries the style.
Document block_document(const std::function<void(LayerStyle&)>& style, bool grouped) {
    Document doc;
    doc.width = kWidth;
    doc.height = kHeight;
    doc.layers.push_back(filled(doc, "Paper", {0, 0, int32_t(kWidth), int32_t(kHeight)}, Rgba{1.f, 1.f, 1.f, 1.f}));
    Layer block = filled(doc, "Block", {40, 30, 120, 60}, Rgba{0.9f, 0.8f, 0.2f, 1.f});
    LayerStyle s;
    style(s);
    if (grouped) {
        Layer group = doc.new_group_layer("Group");
        group.children()->push_back(std::move(block));
        group.style = s;
        doc.layers.push_back(std::move(group));
    } else {
        block.style = s;
        doc.layers.push_back(std::move(block));
    }
    return doc;
}

// Pixels of the part further than `tolerance` from the whole picture's (0: not the
// same bytes).
size_t differing_pixels(const DenseBuffer& whole, const DenseBuffer& part, float tolerance = 0.f) {
    size_t n = 0;
    const Rect& r = part.rect;
    for (int32_t y = 0; y < r.height; ++y)
        for (int32_t x = 0; x < r.width; ++x) {
            const Rgba& p = part.pixels[size_t(y) * size_t(r.width) + size_t(x)];
            const Rgba& q = whole.pixels[size_t(y + r.y) * kWidth + size_t(x + r.x)];
            if (tolerance == 0.f) n += std::memcmp(&p, &q, sizeof(Rgba)) != 0;
            else
                n += std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b), std::fabs(p.a - q.a)}) >
                     tolerance;
        }
    return n;
}

TEST(CompositeVisibleLayers, InteriorEffectsAcrossThePartsEdgeMatchTheWholePicture) {
    struct Case {
        const char* name;
        std::function<void(LayerStyle&)> style;
        bool grouped;
        // Blurs of 9 pixels and more run as moving sums along the rows, whose rounding
        // follows where the area starts: the same within a float's last places.
        float tolerance = 0.f;
    };
    const Case cases[] = {
        {"inner shadow", [](LayerStyle& s) { s.inner_shadow.emplace(); }, false},
        {"inner shadow and a far copy",
         [](LayerStyle& s) {
             s.inner_shadow.emplace();
             Shadow far;
             far.distance = 9.f;
             far.size = 12.f;
             s.copies.inner_shadow.push_back(far);
         },
         false, 1e-5f},
        {"inner glow", [](LayerStyle& s) { s.inner_glow.emplace(); }, false},
        {"satin", [](LayerStyle& s) { s.satin.emplace(); }, false},
        {"inner glow on a group", [](LayerStyle& s) { s.inner_glow.emplace(); }, true},
    };
    // Parts starting just inside the block's left and top edges, one over its right
    // edge, one in the canvas's corner, one pixel in the shadow.
    const Rect parts[] = {{42, 32, 40, 20}, {44, 0, 30, 60}, {100, 28, 100, 10}, {0, 0, 50, 40}, {45, 33, 1, 1}};
    for (const Case& c : cases) {
        const Document doc = block_document(c.style, c.grouped);
        const DenseBuffer whole = composite_visible_layers(doc, {0, 0, int32_t(kWidth), int32_t(kHeight)});
        for (const Rect& r : parts) {
            const DenseBuffer part = composite_visible_layers(doc, r);
            ASSERT_EQ(part.pixels.size(), size_t(r.width) * size_t(r.height)) << c.name;
            EXPECT_EQ(differing_pixels(whole, part, c.tolerance), 0u) << c.name << " at " << r.x << "," << r.y;
        }
    }
}

TEST(CompositeVisibleLayers, TheReachCountsDrawnInteriorEffectsOnly) {
    Document doc = block_document(
        [](LayerStyle& s) {
            s.inner_shadow.emplace();
            s.inner_shadow->distance = 7.f;
            s.inner_shadow->size = 4.5f;
        },
        true);
    EXPECT_EQ(interior_effect_reach_of_tree(doc.layers), 14);  // 7 + 4.5 + 2, rounded up
    doc.layers[1].style->hidden = true;
    EXPECT_EQ(interior_effect_reach_of_tree(doc.layers), 0);
    doc.layers[1].style->hidden = false;
    doc.layers[1].style->inner_shadow.reset();
    doc.layers[1].style->drop_shadow.emplace();  // outer effects widen the renderer's own area
    EXPECT_EQ(interior_effect_reach_of_tree(doc.layers), 0);
    // A style inside a group counts as well.
    Layer& block = (*doc.layers[1].children())[0];
    block.style.emplace();
    block.style->inner_glow.emplace();
    block.style->inner_glow->size = 20.f;
    EXPECT_EQ(interior_effect_reach_of_tree(doc.layers), 22);
}

TEST(CompositeVisibleLayers, ThePartIsGrownByTheReachWithinTheCanvasOnly) {
    Document doc = block_document(
        [](LayerStyle& s) {
            s.inner_glow.emplace();
            s.inner_glow->size = 8.f;
        },
        false);
    auto context = [&](Rect r) { return interior_effect_context(doc, r); };
    ASSERT_TRUE(context({50, 40, 10, 10}));
    EXPECT_EQ(*context({50, 40, 10, 10}), (Rect{40, 30, 30, 30}));
    EXPECT_EQ(*context({2, 3, 10, 10}), (Rect{0, 0, 22, 23}));  // not past the canvas
    // A part already beyond the canvas keeps what it covers.
    EXPECT_EQ(*context({-5, 100, 10, 30}), (Rect{-5, 90, 20, 40}));
    EXPECT_FALSE(context({0, 0, int32_t(kWidth), int32_t(kHeight)}));
    EXPECT_FALSE(context({50, 40, 0, 10}));
    doc.layers[1].style->hidden = true;
    EXPECT_FALSE(context({50, 40, 10, 10}));
}

}  // namespace
}  // namespace orvane
