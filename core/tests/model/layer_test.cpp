/*
 * Checks the layer record: its initial properties, ids, copying, moving, warping and the sampling
 * of its mask. Copies share pixel tiles until one side writes, and also share the cache object of
 * a mask's feathered coverage, so several tests change one copy and then look at the other. Ids
 * come from the document's counter, and renumbering draws new ones in a fixed order. The warp test
 * installs process-wide services and has to take them out again.
 */
#include "model/layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/core_services.h"
#include "model/document.h"
#include "model/smart_object.h"

namespace orvane {
namespace {

// A mask layer with grey value `grey` (alpha `alpha`) on the pixels of `r`.
Layer grey_mask_layer(LayerId id, const Rect& r, float grey, float alpha = 1.f) {
    Layer layer(LayerProps{}, id, TileMap{});
    // The right and bottom edges are exclusive: Rect{0, 0, 4, 4} fills the pixels 0 to 3.
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) layer.tiles()->write_pixel(x, y, Rgba{grey, grey, grey, alpha});
    return layer;
}

TEST(LayerProps, DefaultsAreTheSavedDefaults) {
    const LayerProps p = LayerProps::default_props();
    EXPECT_EQ(p.name, "Layer");
    EXPECT_TRUE(p.visible);
    EXPECT_FALSE(p.locked);
    EXPECT_EQ(p.opacity, 1.f);
    EXPECT_EQ(p.fill, 1.f);
    EXPECT_EQ(p.blend_mode, BlendMode::Normal);
    EXPECT_EQ(p.link, 0u);
    EXPECT_FALSE(p.blend_if.has_value());
    EXPECT_EQ(p.knockout, 0);
    EXPECT_EQ(p.color, 0);
    EXPECT_EQ(p.channels, 7);
    EXPECT_TRUE(p.blend_clipped);
    EXPECT_TRUE(p.transparency_shapes);
    EXPECT_FALSE(p.clipped || p.lock_transparency || p.lock_pixels || p.lock_position || p.blend_interior ||
                 p.mask_hides_effects || p.vector_mask_hides_effects);
}

TEST(LayerProps, EqualityIsFloatEquality) {
    LayerProps a, b;
    EXPECT_TRUE(a.eq(b));
    b.vector_mask_hides_effects = true;  // the last of the twenty counts too
    EXPECT_FALSE(a.eq(b));
    a.opacity = b.opacity = std::numeric_limits<float>::quiet_NaN();
    b.vector_mask_hides_effects = false;
    EXPECT_FALSE(a.eq(a));  // a NaN is never equal, not even to itself
    LayerProps c, d;
    // An optional that holds a BlendIf with initial contents is still not the same as none.
    c.blend_if = BlendIf{};
    EXPECT_FALSE(c.eq(d));  // an absent optional equals only an absent one
}

TEST(LayerColorTag, Names) {
    EXPECT_STREQ(layer_color_tag_name(0), "No Color");
    EXPECT_STREQ(layer_color_tag_name(1), "Red");
    EXPECT_STREQ(layer_color_tag_name(8), "Seafoam");
    EXPECT_STREQ(layer_color_tag_name(11), "Fuchsia");
    // Tags run from 0 to 11; a number above that reads as the name of tag 0.
    EXPECT_STREQ(layer_color_tag_name(12), "No Color");
}

TEST(Layer, NewLayersTakeTheCounter) {
    Document doc;
    doc.next_id = 5;
    const Layer group = doc.new_group_layer("G");
    const Layer raster = doc.new_raster_layer("R");
    // Each new layer takes the counter's value and then raises it, so 5 and 6 are given out and 7
    // is next.
    EXPECT_EQ(group.id, LayerId{5});
    EXPECT_EQ(raster.id, LayerId{6});
    EXPECT_EQ(doc.next_id, 7u);
    EXPECT_TRUE(group.is_group());
    EXPECT_TRUE(group.children()->empty());
    // A new group starts with PassThrough, whereas a new raster layer starts with Normal.
    EXPECT_EQ(group.props.blend_mode, BlendMode::PassThrough);
    EXPECT_EQ(group.props.name, "G");
    EXPECT_TRUE(raster.is_raster());
    EXPECT_EQ(raster.props.blend_mode, BlendMode::Normal);
    EXPECT_TRUE(raster.tiles()->empty());
    EXPECT_FALSE(raster.mask || raster.style || raster.text || raster.smart);
}

TEST(Layer, LockedLayerErrorText) {
    Layer layer;
    layer.props.name = "Sky";
    const CoreError e = locked_layer_error(layer);
    EXPECT_EQ(e.kind(), CoreError::Kind::Message);
    EXPECT_EQ(e.text(), "layer 'Sky' is locked");
}

TEST(Layer, CloneSharesTilesUntilWritten) {
    Layer source(LayerProps{}, LayerId{1}, TileMap{});
    source.tiles()->write_pixel(3, 4, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    Layer copy = source.clone();
    // The clone holds the same tiles and no pixels are copied yet. The write below gives the copy
    // a tile of its own, so the source keeps its grey.
    EXPECT_TRUE(copy.tiles()->shares_all_tiles_with(*source.tiles()));
    EXPECT_EQ(copy.id, source.id);  // ids are copied unchanged
    copy.tiles()->write_pixel(3, 4, Rgba{1.f, 0.f, 0.f, 1.f});
    EXPECT_EQ(source.tiles()->read_pixel(3, 4), (Rgba{0.5f, 0.5f, 0.5f, 1.f}));
    EXPECT_EQ(copy.tiles()->read_pixel(3, 4), (Rgba{1.f, 0.f, 0.f, 1.f}));
}

TEST(Layer, CloneCopiesGroupsMasksAndSmartObjectsDeeply) {
    Layer child(LayerProps{}, LayerId{2}, TileMap{});
    child.mask = LayerMask(grey_mask_layer(LayerId{3}, Rect{0, 0, 2, 2}, 0.25f), 1.f);
    child.smart = std::make_unique<SmartObject>();
    child.smart->document.name = "inner";
    Layer group(LayerProps{}, LayerId{1}, LayerChildren{});
    group.children()->push_back(std::move(child));

    // The copy constructor must copy as deeply as clone() does, since a plain assignment like this
    // one is easily written without thinking of the owned parts.
    Layer copy = group;
    Layer& copied_child = copy.children()->front();
    ASSERT_TRUE(copied_child.mask && copied_child.smart);
    // The mask layer is a separate object in the copy, so painting one mask leaves the other
    // alone. The coverage cache stays the same object, which works only because an entry is
    // checked against the mask that asks for it.
    EXPECT_NE(copied_child.mask->layer.get(), group.children()->front().mask->layer.get());
    EXPECT_EQ(copied_child.mask->cache, group.children()->front().mask->cache);  // shared cache object
    EXPECT_NE(copied_child.smart.get(), group.children()->front().smart.get());
    copied_child.smart->document.name = "changed";
    EXPECT_EQ(group.children()->front().smart->document.name, "inner");
}

// ---- renumbering, moving ----

TEST(Layer, RenumberGivesMaskIdsAfterTheSubtree) {
    Document doc;
    // The counter starts above the ids in use, 1 to 5, so an id that was left as it was can be
    // told from a new one.
    doc.next_id = 10;
    Layer first(LayerProps{}, LayerId{1}, TileMap{});
    first.mask = LayerMask(Layer(LayerProps{}, LayerId{2}, TileMap{}), 0.f);
    Layer second(LayerProps{}, LayerId{3}, TileMap{});
    Layer group(LayerProps{}, LayerId{4}, LayerChildren{});
    group.children()->push_back(std::move(first));
    group.children()->push_back(std::move(second));
    group.mask = LayerMask(Layer(LayerProps{}, LayerId{5}, TileMap{}), 0.f);

    group.renumber_ids(doc);
    // Depth first, with the mask last: the group takes 10, its first child 11 and that child's
    // mask 12, the second child 13, and only then the group's own mask 14. A copied subtree needs
    // this before it joins its source's document, or two layers would answer to one id.
    EXPECT_EQ(group.id, LayerId{10});
    EXPECT_EQ((*group.children())[0].id, LayerId{11});
    EXPECT_EQ((*group.children())[0].mask->layer->id, LayerId{12});
    EXPECT_EQ((*group.children())[1].id, LayerId{13});
    EXPECT_EQ(group.mask->layer->id, LayerId{14});
    EXPECT_EQ(doc.next_id, 15u);
}

TEST(Layer, OffsetMovesPixelsMaskTextAndQuadButNotEmbeddedPixels) {
    Layer layer(LayerProps{}, LayerId{1}, TileMap{});
    layer.tiles()->write_pixel(255, 0, Rgba{1.f, 1.f, 1.f, 1.f});
    layer.mask = LayerMask(grey_mask_layer(LayerId{2}, Rect{10, 10, 1, 1}, 0.5f), 0.f);
    layer.mask->linked = false;  // moving is unconditional; callers honour `linked`
    layer.text = TextMeta{};
    layer.text->x = 1.5f;
    layer.text->y = -2.f;
    layer.smart = std::make_unique<SmartObject>();
    layer.smart->quad = unit_quad(4.f, 3.f);
    Layer inner(LayerProps{}, LayerId{1}, TileMap{});
    inner.tiles()->write_pixel(0, 0, Rgba{1.f, 0.f, 0.f, 1.f});
    layer.smart->document.layers.push_back(std::move(inner));

    // The second value is negative, so row 0 ends up at -3 and the tile map must handle negative
    // coordinates.
    layer.offset_by(1, -3);
    EXPECT_EQ(layer.tiles()->read_pixel(256, -3).a, 1.f);
    EXPECT_EQ(layer.tiles()->read_pixel(255, 0).a, 0.f);
    // The mask pixel goes from (10, 10) to (11, 7), although the mask is unlinked.
    EXPECT_EQ(layer.mask->layer->tiles()->read_pixel(11, 7).a, 1.f);
    EXPECT_EQ(layer.text->x, 2.5f);
    EXPECT_EQ(layer.text->y, -5.f);
    // The quad spans (0, 0) to (4, 3) and moves as a whole: its first corner goes to (1, -3) and
    // the opposite one to (5, 0).
    EXPECT_EQ(layer.smart->quad[0], (Point2f{1.f, -3.f}));
    EXPECT_EQ(layer.smart->quad[2], (Point2f{5.f, 0.f}));
    // The embedded document has coordinates of its own and is placed by the quad. Moving its
    // pixels too would shift the picture twice.
    EXPECT_EQ(layer.smart->document.layers[0].tiles()->read_pixel(0, 0).a, 1.f);
}

TEST(Layer, OffsetOfGroupMovesChildren) {
    Layer child(LayerProps{}, LayerId{2}, TileMap{});
    child.tiles()->write_pixel(0, 0, Rgba{1.f, 1.f, 1.f, 1.f});
    Layer group(LayerProps{}, LayerId{1}, LayerChildren{});
    group.children()->push_back(std::move(child));
    // A group has no pixels of its own, so the move has to be passed on to its children.
    group.offset_by(-256, 512);
    EXPECT_EQ(group.children()->front().tiles()->read_pixel(-256, 512).a, 1.f);
}

// ---- mask sampling ----

struct SampleCase {
    // Says how strongly the mask acts: the sample is 1 - density * (1 - value), with density first
    // held to 0 … 1.
    float density;
    float default_value;
    float expected_outside;  // where the mask layer has no pixels
    float expected_inside;   // on a grey 0.2 pixel of alpha 1
};

TEST(LayerMask, SampleAppliesDefaultAlphaAndClampedDensity) {
    const SampleCase cases[] = {
        {1.f, 1.f, 1.f, 0.2f},
        {1.f, 0.f, 0.f, 0.2f},
        {0.f, 0.f, 1.f, 1.f},           // density 0: transparent mask everywhere
        {-0.5f, 0.f, 1.f, 1.f},         // negative density counts as 0
        {3.f, 0.f, 0.f, 0.2f},          // above 1 counts as 1
        {0.5f, 0.f, 0.5f, 0.6f},
    };
    // For the last case, density 0.5 gives 1 - 0.5 * (1 - 0) = 0.5 outside and 1 - 0.5 * (1 - 0.2)
    // = 0.6 on the grey pixel.
    for (const SampleCase& c : cases) {
        LayerMask mask(grey_mask_layer(LayerId{9}, Rect{0, 0, 4, 4}, 0.2f), c.default_value);
        mask.density = c.density;
        EXPECT_FLOAT_EQ(mask.sample(100, 100), c.expected_outside) << c.density << " " << c.default_value;
        EXPECT_FLOAT_EQ(mask.sample(1, 1), c.expected_inside) << c.density << " " << c.default_value;
    }
}

TEST(LayerMask, HalfAlphaMixesGreyWithDefault) {
    LayerMask mask(grey_mask_layer(LayerId{9}, Rect{0, 0, 1, 1}, 0.f, 0.5f), 1.f);
    // The pixel's alpha weighs its grey against the default: 0.5 * 0 + 0.5 * 1 = 0.5.
    EXPECT_FLOAT_EQ(mask.sample(0, 0), 0.5f);
}

TEST(LayerMask, GroupAsMaskLayerCoversFully) {
    LayerMask mask(Layer(LayerProps{}, LayerId{9}, LayerChildren{}), 0.f);
    mask.feather = 5.f;
    EXPECT_EQ(mask.feathered_coverage(), nullptr);
    // A group holds no tiles to sample, so the mask hides nothing. The default of 0 is not used
    // here, unlike with an empty raster mask.
    EXPECT_EQ(mask.sample(0, 0), 1.f);
}

TEST(LayerMask, EmptyMaskSamplesDefaultFeatheredOrNot) {
    for (float feather : {0.f, 4.f}) {
        LayerMask mask(Layer(LayerProps{}, LayerId{9}, TileMap{}), 0.3f);
        mask.feather = feather;
        mask.density = 0.5f;
        // With no pixels there is nothing to blur, so no coverage is built even at feather 4. Both
        // rounds then give the default 0.3 at density 0.5, which is 0.65.
        EXPECT_EQ(mask.feathered_coverage(), nullptr);
        EXPECT_FLOAT_EQ(mask.sample(5, 5), 1.f - 0.5f * 0.7f);
    }
}

TEST(LayerMask, FeatherAtOrBelowThresholdSamplesDirectly) {
    LayerMask mask(grey_mask_layer(LayerId{9}, Rect{0, 0, 64, 64}, 0.f), 1.f);
    // A feather of 0.05 still counts as none, while 0.06 already builds a coverage.
    mask.feather = 0.05f;
    EXPECT_EQ(mask.feathered_coverage(), nullptr);
    // Column 63 is the last one of the black square. A blur would lift it above 0, so an exact 0
    // shows that the pixel itself was read.
    EXPECT_EQ(mask.sample(63, 10), 0.f);
    mask.feather = 0.06f;
    EXPECT_NE(mask.feathered_coverage(), nullptr);
}

TEST(LayerMask, FeatheredCoverageSoftensTheEdge) {
    // Black square on a white default: the edge becomes a ramp, the far inside stays black.
    LayerMask mask(grey_mask_layer(LayerId{9}, Rect{0, 0, 128, 128}, 0.f), 1.f);
    mask.feather = 4.f;
    // With a feather of 4, columns 64 and 200 are both far from the edge at 128 and keep the plain
    // black and white. Column 127 lies next to it and falls within the ramp; the range is wide
    // because its exact value depends on the blur.
    const float inside = mask.sample(64, 64);
    const float edge = mask.sample(127, 64);
    const float outside = mask.sample(200, 64);
    EXPECT_NEAR(inside, 0.f, 1e-4);
    EXPECT_GT(edge, 0.2f);
    EXPECT_LT(edge, 0.8f);
    EXPECT_NEAR(outside, 1.f, 1e-4);
}

TEST(LayerMask, CacheReusedWithinToleranceRecomputedBeyond) {
    LayerMask mask(grey_mask_layer(LayerId{9}, Rect{0, 0, 32, 32}, 0.f), 1.f);
    mask.feather = 4.f;
    const auto first = mask.feathered_coverage();
    ASSERT_NE(first, nullptr);
    // Compares the object, not its values: a second call with nothing changed must hand back the
    // cached coverage.
    EXPECT_EQ(mask.feathered_coverage(), first);
    // A step of 0.00005 counts as the same feather; the 0.001 further down does not and leads to a
    // new coverage.
    mask.feather = 4.00005f;
    EXPECT_EQ(mask.feathered_coverage(), first);
    mask.feather = 4.001f;
    const auto second = mask.feathered_coverage();
    EXPECT_NE(second, first);
    mask.clear_cache();
    EXPECT_TRUE(mask.cache->empty());
    // After clearing, the coverage is computed anew, although feather and pixels are the same as
    // for `second`.
    EXPECT_NE(mask.feathered_coverage(), second);
}

// A copy whose mask is painted must not show the source's cached coverage, and the
// source must keep its own.
TEST(LayerMask, CopiesNeverSeeAnotherCopysCoverage) {
    Layer source(LayerProps{}, LayerId{1}, TileMap{});
    source.mask = LayerMask(grey_mask_layer(LayerId{2}, Rect{0, 0, 64, 64}, 0.f), 1.f);
    source.mask->feather = 3.f;
    const auto source_coverage = source.mask->feathered_coverage();
    ASSERT_NE(source_coverage, nullptr);

    Layer copy = source.clone();
    EXPECT_EQ(copy.mask->feathered_coverage(), source_coverage);  // unchanged copy: shared

    // Paint the copy's mask white: its coverage must follow its own pixels.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) copy.mask->layer->tiles()->write_pixel(x, y, Rgba{1.f, 1.f, 1.f, 1.f});
    // The copy shares the cache object and has the same feather, so only a check of the pixels
    // themselves keeps it from getting the source's black coverage.
    EXPECT_NEAR(copy.mask->sample(32, 32), 1.f, 1e-4);
    // Asked after the copy has stored its white coverage, so the source must not pick that up from
    // the shared cache either.
    EXPECT_NEAR(source.mask->sample(32, 32), 0.f, 1e-4);

    // A copy with another default does not take the cached coverage either.
    Layer other = source.clone();
    other.mask->default_value = 0.f;
    // (200, 200) is far outside the square of 64, where the default alone decides. The coverage
    // has the default worked into it, so a changed default needs a new one even though pixels and
    // feather are the same.
    EXPECT_NEAR(other.mask->sample(200, 200), 0.f, 1e-4);
    EXPECT_NEAR(source.mask->sample(200, 200), 1.f, 1e-4);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The warp is carried out by the image transforms; here a stand-in records what it got.
TEST(Layer, WarpReachesPixelsChildrenMaskAndQuadButNotText) {
    int tile_warps = 0;
    LayerServices services;
    // Shifting by the quad's first corner is enough to show that the target arrived: pixel (0, 0)
    // must turn up at (5, 6). The counter shows how many tile maps were handed over.
    services.warp_tiles_by_quad = [&](const TileMap& map, const Rect&, const Quad& q) {
        ++tile_warps;
        return map.shifted(int32_t(q[0].x), int32_t(q[0].y));
    };
    services.smart_with_transformed_quad = [](const SmartObject& s, const Rect&, const Quad& q) {
        SmartObject out = s;
        out.quad = q;
        return out;
    };
    CoreServices core;
    core.layers = services;
    // The services belong to the whole process, and warp_by_quad fetches them from there rather
    // than taking them as an argument.
    set_core_services(std::move(core));

    Layer child(LayerProps{}, LayerId{2}, TileMap{});
    child.tiles()->write_pixel(0, 0, Rgba{1.f, 1.f, 1.f, 1.f});
    child.mask = LayerMask(grey_mask_layer(LayerId{3}, Rect{0, 0, 1, 1}, 1.f), 0.f);
    child.text = TextMeta{};
    child.text->x = 7.f;
    child.smart = std::make_unique<SmartObject>();
    child.smart->quad = unit_quad(1.f, 1.f);
    Layer group(LayerProps{}, LayerId{1}, LayerChildren{});
    group.children()->push_back(std::move(child));

    const Quad target = {Point2f{5.f, 6.f}, Point2f{9.f, 6.f}, Point2f{9.f, 9.f}, Point2f{5.f, 9.f}};
    group.warp_by_quad(Rect{0, 0, 1, 1}, target);
    set_core_services(CoreServices{});

    const Layer& warped = group.children()->front();
    EXPECT_EQ(tile_warps, 2);  // the child's pixels and its mask layer's
    EXPECT_EQ(warped.tiles()->read_pixel(5, 6).a, 1.f);
    EXPECT_EQ(warped.mask->layer->tiles()->read_pixel(5, 6).a, 1.f);
    EXPECT_EQ(warped.smart->quad, target);
    // The text position keeps its 7, so unlike offset_by a warp leaves it to the caller to deal
    // with text.
    EXPECT_EQ(warped.text->x, 7.f);
}

}  // namespace
}  // namespace orvane
