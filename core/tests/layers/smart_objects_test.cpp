/*
 * Converts layers to smart objects and back, and checks that what the canvas shows stays the same
 * on the way. A conversion moves the layers into an embedded document whose origin is the
 * content's corner, and a quad on the host layer records where that document lies. Most
 * expectations therefore compare pixels from before and after, together with the quad and the undo
 * names. Stack modes, which combine the embedded layers into one picture, are checked against
 * channel values worked out by hand.
 */
#include "layers/smart_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/parallel.h"
#include "composite/flatten_documents.h"
#include "layers/smart_object_render.h"
#include "support/layer_commands_fixture.h"
#include "support/tile_test_fixtures.h"

namespace orvane {
namespace {

using test::canvas;
using test::group_of;
using test::solid_layer;
using test::undo_names;
using Names = std::vector<std::string>;

const Rgba kRed{1.f, 0.f, 0.f, 1.f};

// The corners run from the top left to the right, down and back to the left. Quads are compared
// for equality, so this order has to match the one the conversion stores.
Quad rect_quad(float x, float y, float w, float h) {
    return Quad{Point2f{x, y}, Point2f{x + w, y}, Point2f{x + w, y + h}, Point2f{x, y + h}};
}

// 64 × 48: a background and three overlapping layers, the top one active.
EditSession three_layers() {
    Document doc = canvas(64, 48);
    doc.layers.push_back(solid_layer(doc, "Bottom", Rgba{0.2f, 0.4f, 0.6f, 1.f}, {4, 4, 20, 20}));
    doc.layers.push_back(solid_layer(doc, "Middle", Rgba{0.8f, 0.1f, 0.3f, 0.5f}, {10, 8, 20, 20}));
    // This layer runs to (80, 60), past the 64 × 48 canvas, so cutting the bounds to the canvas
    // makes a difference.
    doc.layers.push_back(solid_layer(doc, "Top", Rgba{0.5f, 0.9f, 0.0f, 1.f}, {50, 30, 30, 30}));
    return EditSession(std::move(doc));
}

TEST(ConvertToSmartObject, APixelLayerIsConvertedInPlaceWithItsWholeContent) {
    Document doc = canvas(64, 48);
    doc.layers.push_back(solid_layer(doc, "Edge", kRed, {-10, 5, 30, 20}));
    const TileMap before = *doc.layers[0].tiles();
    EditSession s(std::move(doc));
    // The id is kept to check that a single layer is converted in place and does not come back
    // under a new id.
    const LayerId id = s.document.layers[0].id;
    Result<LayerId> converted = convert_to_smart_object(s);
    ASSERT_TRUE(converted) << converted.error().fmt();
    EXPECT_EQ(*converted, id);
    EXPECT_EQ(undo_names(s), Names{"Convert to Smart Object"});
    const Layer& layer = s.document.layers[0];
    ASSERT_TRUE(layer.smart);
    // The quad starts at x = -10, outside the canvas: the part that does not show is kept in the
    // contents, while the host's tiles are cut to the canvas.
    EXPECT_EQ(layer.smart->quad, rect_quad(-10.f, 5.f, 30.f, 20.f));
    const Document& contents = layer.smart->document;
    EXPECT_EQ(contents.width, 30u);
    EXPECT_EQ(contents.height, 20u);
    EXPECT_EQ(contents.next_id, 2u);
    ASSERT_EQ(contents.layers.size(), 1u);
    EXPECT_EQ(contents.layers[0].id, LayerId{1});
    EXPECT_EQ(contents.layers[0].tiles()->alpha_bounds(), (Rect{0, 0, 30, 20}));
    // What shows is what showed: the rendering is the layer cut to the canvas.
    EXPECT_TRUE(testing::same_pixels(*layer.tiles(), before.copy_rect({0, 0, 64, 48})));
    // Again: nothing new.
    EXPECT_EQ(*convert_to_smart_object(s), id);
    // Converting a layer that is already a smart object succeeds with the same id, so only the
    // undo count shows that nothing was done.
    EXPECT_EQ(undo_names(s).size(), 1u);
}

TEST(ConvertToSmartObject, SeveralLayersBecomeOneNamedLikeTheTopOne) {
    EditSession s = three_layers();
    // The flattened picture is taken before the conversion, because the three layers are no longer
    // in the document afterwards.
    const TileMap shown = flatten_document_to_tile_map(s.document);
    for (const Layer& layer : s.document.layers) s.selected_layers.push_back(layer.id);
    Result<LayerId> id = convert_to_smart_object(s);
    ASSERT_TRUE(id) << id.error().fmt();
    ASSERT_EQ(s.document.layers.size(), 1u);
    const Layer& layer = s.document.layers[0];
    EXPECT_EQ(layer.id, *id);
    EXPECT_EQ(s.active_layer, *id);
    EXPECT_TRUE(s.selected_layers.empty());
    EXPECT_EQ(layer.props.name, "Top");
    // The composite's bounds, cut by the canvas.
    EXPECT_EQ(layer.smart->quad, rect_quad(4.f, 4.f, 60.f, 44.f));
    EXPECT_EQ(layer.smart->document.layers.size(), 3u);
    // The three embedded layers are numbered from 1 again, so the next free id is 4.
    EXPECT_EQ(layer.smart->document.next_id, 4u);
    EXPECT_TRUE(testing::same_pixels(flatten_document_to_tile_map(s.document), shown));
    EXPECT_EQ(undo_names(s), Names{"Convert to Smart Object"});
    ASSERT_TRUE(*s.undo());
    EXPECT_EQ(test::names_of(s.document.layers), (Names{"Bottom", "Middle", "Top"}));
}

TEST(ConvertToSmartObject, IsTheSameOnOneThreadAndOnAll) {
    // A conversion changes its session, so each run builds a fresh one, and the two results come
    // from equal input.
    const auto converted = [] {
        EditSession s = three_layers();
        for (const Layer& layer : s.document.layers) s.selected_layers.push_back(layer.id);
        EXPECT_TRUE(convert_to_smart_object(s));
        return *s.document.layers[0].tiles();
    };
    std::optional<TileMap> one;
    {
        ScopedPoolSize single(1);
        one = converted();
    }
    EXPECT_TRUE(testing::same_pixels(*one, converted()));
}

TEST(ConvertToSmartObject, AGroupAndItsChildAreTakenOnceWithTheGroup) {
    Document doc = canvas(32, 32);
    Layer child = solid_layer(doc, "Child", kRed, {2, 2, 4, 4});
    // The id is read before the child is moved into its group.
    const LayerId child_id = child.id;
    doc.layers.push_back(group_of(doc, "Group", {std::move(child)}));
    doc.layers.push_back(solid_layer(doc, "Other", kRed, {20, 20, 4, 4}));
    EditSession s(std::move(doc));
    // The child is selected twice over, by itself and through its group. The contents must hold
    // the group alone, with the child inside it once.
    s.selected_layers = {child_id, s.document.layers[0].id};
    Result<LayerId> id = convert_to_smart_object(s);
    ASSERT_TRUE(id) << id.error().fmt();
    EXPECT_EQ(test::names_of(s.document.layers), (Names{"Group", "Other"}));
    const Document& contents = s.document.layers[0].smart->document;
    ASSERT_EQ(contents.layers.size(), 1u);
    ASSERT_TRUE(contents.layers[0].children());
    EXPECT_EQ(contents.layers[0].children()->size(), 1u);
    EXPECT_EQ(s.document.layers[0].smart->quad, rect_quad(2.f, 2.f, 4.f, 4.f));
}

TEST(ConvertToSmartObject, HiddenLayersAloneLeaveNothingToConvert) {
    EditSession s = three_layers();
    // All three layers are hidden and selected, so there is no visible content to take. The error
    // must come before anything is recorded or removed.
    for (Layer& layer : s.document.layers) {
        layer.props.visible = false;
        s.selected_layers.push_back(layer.id);
    }
    Result<LayerId> id = convert_to_smart_object(s);
    ASSERT_FALSE(id);
    EXPECT_EQ(id.error(), CoreError::message("nothing to convert"));
    EXPECT_TRUE(undo_names(s).empty());
    EXPECT_EQ(s.document.layers.size(), 3u);
}

// A smart object whose contents hold four layers of known values at (0, 0) … (2, 1).
EditSession stacked() {
    Document contents = canvas(3, 2);
    // The values are not in order, so a median that failed to sort them would give a wrong result.
    const float reds[] = {0.1f, 0.7f, 0.4f, 0.2f};
    for (float r : reds) {
        Layer layer = contents.new_raster_layer("L");
        // In the first row alpha equals red, so it differs from layer to layer, and the largest
        // alpha, 0.7, can be told from a sum or a mean.
        for (int32_t x = 0; x < 3; ++x) layer.tiles()->write_pixel(x, 0, Rgba{r, r * 0.5f, 1.f - r, r});
        layer.tiles()->write_pixel(0, 1, Rgba{r, r, r, 1.f});
        contents.layers.push_back(std::move(layer));
    }
    // The second row now has a pixel with all four layers at x = 0, none at x = 1 and only the
    // last layer at x = 2.
    contents.layers[3].tiles()->write_pixel(2, 1, Rgba{0.3f, 0.3f, 0.3f, 0.25f});  // one layer only
    Document doc = canvas(16, 16);
    Layer host = doc.new_raster_layer("Smart");
    SmartObject smart = SmartObject::from_document(std::move(contents));
    // The quad keeps the contents' size of 3 × 2, so nothing is scaled: contents pixel (x, y)
    // appears at (x + 5, y + 6) on the canvas.
    smart.quad = rect_quad(5.f, 6.f, 3.f, 2.f);
    *host.tiles() = render_smart_object(smart, {0, 0, 16, 16});
    // The record is moved into the host only after the first rendering, which still needs it.
    host.smart = std::make_unique<SmartObject>(std::move(smart));
    doc.layers.push_back(std::move(host));
    return EditSession(std::move(doc));
}

TEST(StackMode, CombinesEachChannelOverTheLayersWithAlpha) {
    struct Case {
        uint8_t mode;
        float red;  // at (0, 0) of the contents, over 0.1, 0.7, 0.4, 0.2
    };
    // For the four reds the mean is 1.4 / 4 = 0.35. The median of an even count is the mean of the
    // middle two, (0.2 + 0.4) / 2 = 0.3.
    for (const Case c : {Case{1, float((0.1 + 0.7 + 0.4 + 0.2) / 4.0)}, Case{2, float((0.2 + 0.4) * 0.5)},
                         Case{3, 0.7f}, Case{4, 0.1f}}) {
        SCOPED_TRACE(int(c.mode));
        EditSession s = stacked();
        ASSERT_TRUE(set_smart_object_stack_mode(s, c.mode));
        EXPECT_EQ(undo_names(s), Names{"Stack Mode"});
        const TileMap& tiles = *s.document.layers[0].tiles();
        const Rgba p = tiles.read_pixel(5, 6);
        EXPECT_NEAR(p.r, c.red, 1e-6f);
        EXPECT_FLOAT_EQ(p.a, 0.7f);  // the largest alpha
        // A pixel only one layer covers takes that layer; one no layer covers stays empty.
        EXPECT_FLOAT_EQ(tiles.read_pixel(7, 7).r, 0.3f);
        EXPECT_FLOAT_EQ(tiles.read_pixel(7, 7).a, 0.25f);
        // (6, 7) is contents pixel (1, 1), inside the quad but not covered by any layer; (4, 6)
        // lies just left of the quad.
        EXPECT_EQ(tiles.read_pixel(6, 7).a, 0.f);
        EXPECT_EQ(tiles.read_pixel(4, 6).a, 0.f);
    }
    EditSession s = stacked();
    ASSERT_TRUE(set_smart_object_stack_mode(s, 9));
    // A mode above the last one is brought down to 4 and not refused.
    EXPECT_EQ(s.document.layers[0].smart->stack_mode, 4);
    EXPECT_EQ(stack_mode_from_word("median"), 2);
    EXPECT_EQ(stack_mode_from_word("range"), 0);
}

TEST(StackMode, IsTheSameOnOneThreadAndOnAll) {
    // The layers are larger than 256 pixels both ways and sparse: two rows in three are empty,
    // even columns are painted by layers 0, 2 and 4, and odd ones by 1 and 3. The number of layers
    // to combine thus varies from pixel to pixel.
    Document contents = canvas(600, 300);
    for (int i = 0; i < 5; ++i) {
        Layer layer = contents.new_raster_layer("L");
        for (int32_t y = 0; y < 300; y += 3)
            for (int32_t x = i; x < 600; x += 2)
                layer.tiles()->write_pixel(x, y, Rgba{float((x * 7 + i) % 11) / 11.f, float(y % 5) / 5.f, 0.5f, 1.f});
        contents.layers.push_back(std::move(layer));
    }
    for (uint8_t mode = 1; mode <= 4; ++mode) {
        std::optional<TileMap> one;
        {
            ScopedPoolSize single(1);
            one = stack_contents(contents, mode);
        }
        EXPECT_TRUE(testing::same_pixels(*one, stack_contents(contents, mode))) << int(mode);
    }
}

TEST(RasterizeSmartObject, KeepsThePixelsAndDropsTheRecord) {
    EditSession s = stacked();
    // A copy is needed, since the layer itself is changed by the next call.
    const TileMap before = *s.document.layers[0].tiles();
    ASSERT_TRUE(rasterize_smart_object(s));
    EXPECT_FALSE(s.document.layers[0].smart);
    EXPECT_TRUE(testing::same_pixels(*s.document.layers[0].tiles(), before));
    EXPECT_EQ(undo_names(s), Names{"Rasterize Layer"});
    // The record is gone after the first call, so a second one is refused like it would be on any
    // ordinary layer.
    EXPECT_EQ(rasterize_smart_object(s).error(), CoreError::message("the layer is not a smart object"));
}

TEST(ConvertSmartObjectToLayers, PutsTheContentsBackWhereTheyShowedInAGroup) {
    EditSession s = three_layers();
    const TileMap shown = flatten_document_to_tile_map(s.document);
    for (const Layer& layer : s.document.layers) s.selected_layers.push_back(layer.id);
    ASSERT_TRUE(convert_to_smart_object(s));
    Result<LayerId> group = convert_smart_object_to_layers(s);
    ASSERT_TRUE(group) << group.error().fmt();
    ASSERT_EQ(s.document.layers.size(), 1u);
    const Layer& g = s.document.layers[0];
    EXPECT_EQ(g.id, *group);
    EXPECT_EQ(s.active_layer, *group);
    EXPECT_EQ(g.props.name, "Top");
    ASSERT_TRUE(g.children());
    EXPECT_EQ(test::names_of(*g.children()), (Names{"Bottom", "Middle", "Top"}));
    // In the embedded document this layer starts at (0, 0). Going back adds the quad's corner,
    // which returns it to (4, 4).
    EXPECT_EQ(g.children()->at(0).tiles()->alpha_bounds(), (Rect{4, 4, 20, 20}));
    EXPECT_TRUE(testing::same_pixels(flatten_document_to_tile_map(s.document), shown));
    // The way back is a second step of its own and does not undo the first.
    EXPECT_EQ(undo_names(s), (Names{"Convert to Smart Object", "Convert to Layers"}));
}

TEST(SmartObjectContents, ACopyOfTheContentsNamedAfterTheLayerAsPsb) {
    Document doc = canvas(64, 48);
    doc.layers.push_back(solid_layer(doc, "Photo", kRed, {4, 4, 10, 10}));
    doc.layers.push_back(solid_layer(doc, "Plain", kRed, {0, 0, 2, 2}));
    EditSession s(std::move(doc));
    const LayerId photo = s.document.layers[0].id, plain = s.document.layers[1].id;
    s.active_layer = photo;
    ASSERT_TRUE(convert_to_smart_object(s));
    Result<Document> contents = smart_object_contents(s, photo);
    ASSERT_TRUE(contents) << contents.error().fmt();
    // The suffix belongs to the returned copy only; the embedded document is still called "Photo"
    // in the check below.
    EXPECT_EQ(contents->name, "Photo.psb");
    EXPECT_EQ(contents->width, 10u);
    EXPECT_EQ(contents->height, 10u);
    // A copy: changing it leaves the embedded document alone.
    contents->layers.clear();
    EXPECT_EQ(s.document.find_layer(photo)->smart->document.layers.size(), 1u);
    EXPECT_EQ(s.document.find_layer(photo)->smart->document.name, "Photo");
    EXPECT_EQ(smart_object_contents(s, plain).error(), CoreError::message("the layer is not a smart object"));
    // An unknown id gets the same error as an ordinary layer here.
    EXPECT_EQ(smart_object_contents(s, LayerId{999}).error(), CoreError::message("the layer is not a smart object"));
    // Only the conversion is listed: fetching the contents, successful or refused, does not record
    // a step.
    EXPECT_EQ(undo_names(s), Names{"Convert to Smart Object"});
}

}  // namespace
}  // namespace orvane
