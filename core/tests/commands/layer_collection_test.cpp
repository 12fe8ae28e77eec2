/*
 * Checks the functions that go through a list of layers, layer ids or tools and return the entries
 * that pass a test, in the order they were given. Most cases use bare layers with ids chosen by
 * hand; where bounds or link steps are needed, the layers are inserted into a document first.
 * Several functions take pointers to layers and skip null ones. Some results are copies or ids,
 * while the catalog search returns pointers into the caller's own list.
 */
#include "commands/layer_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/smart_object.h"
#include "model/undo_steps_layers.h"

namespace orvane {
namespace {

// The id is given by the caller instead of coming from a document's counter, so tests can put ids
// out of order. The tile map is empty, so such a layer has no pixels.
Layer raster(uint64_t id, bool visible = true) {
    LayerProps props;
    props.name = "Layer " + std::to_string(id);
    props.visible = visible;
    return Layer(props, LayerId{id}, TileMap{});
}

// The pointers lead into the given vector. They have to be made after the last push_back, since
// growing the vector may move its layers and leave them dangling.
std::vector<const Layer*> refs(const std::vector<Layer>& layers) {
    std::vector<const Layer*> out;
    for (const Layer& l : layers) out.push_back(&l);
    return out;
}

std::vector<LayerId> ids(std::initializer_list<uint64_t> values) {
    std::vector<LayerId> out;
    for (uint64_t v : values) out.push_back(LayerId{v});
    return out;
}

TEST(LayerCollection, VisibleHiddenAndAllIdsKeepInputOrder) {
    std::vector<Layer> layers;
    // The ids are deliberately unsorted. A function that sorted its result would return 1, 2 for
    // the hidden layers instead of 2, 1.
    layers.push_back(raster(4, true));
    layers.push_back(raster(2, false));
    layers.push_back(raster(9, true));
    layers.push_back(raster(1, false));
    EXPECT_EQ(collect_visible_layer_ids(layers), ids({4, 9}));
    EXPECT_EQ(collect_hidden_layer_ids(refs(layers)), ids({2, 1}));
    EXPECT_EQ(collect_layer_list_ids(layers), ids({4, 2, 9, 1}));

    // Visible, hidden, visible: the first and the third.
    std::vector<Layer> three;
    three.push_back(raster(1, true));
    three.push_back(raster(2, false));
    three.push_back(raster(3, true));
    EXPECT_EQ(collect_visible_layer_ids(three), ids({1, 3}));
}

TEST(LayerCollection, EmptyInputsAndInputsWhereNothingPassesGiveEmptyLists) {
    const std::vector<Layer> none;
    const std::vector<const Layer*> no_refs;
    EXPECT_TRUE(collect_visible_layer_ids(none).empty());
    EXPECT_TRUE(collect_hidden_layer_ids(no_refs).empty());
    EXPECT_TRUE(collect_layer_list_ids(none).empty());
    EXPECT_TRUE(collect_present_entries(no_refs).empty());
    EXPECT_TRUE(collect_styled_layers(no_refs).empty());
    Document doc;
    EXPECT_TRUE(collect_layers_by_id({}, doc).empty());
    EXPECT_TRUE(collect_layer_pairs({}, LinkContext{doc, 1, "Link Layers"}).empty());
    EXPECT_TRUE(collect_matching_catalog_entries({}, "V").empty());

    // Here the inputs aren't empty, but nothing in them passes: one layer is hidden, and the other
    // is visible without text, smart object or style.
    std::vector<Layer> hidden;
    hidden.push_back(raster(1, false));
    std::vector<Layer> plain;
    plain.push_back(raster(2, true));
    EXPECT_TRUE(collect_visible_layer_ids(hidden).empty());
    EXPECT_TRUE(collect_hidden_layer_ids(refs(plain)).empty());
    EXPECT_TRUE(collect_present_entries(refs(plain)).empty());
    EXPECT_TRUE(collect_styled_layers(refs(plain)).empty());
}

TEST(LayerCollection, NullReferencesAreSkipped) {
    std::vector<Layer> layers;
    layers.push_back(raster(1, false));
    // Being hidden and having text, this one layer passes two of the filters below. It has no
    // style, so the third result is empty even though the list holds a real layer.
    layers[0].text = TextMeta{};
    const std::vector<const Layer*> with_null = {nullptr, &layers[0], nullptr};
    EXPECT_EQ(collect_hidden_layer_ids(with_null), ids({1}));
    EXPECT_EQ(collect_present_entries(with_null), ids({1}));
    EXPECT_TRUE(collect_styled_layers(with_null).empty());
}

TEST(LayerCollection, PresentEntriesAreTypeLayersAndSmartObjectsEachOnce) {
    std::vector<Layer> layers;
    layers.push_back(raster(1));  // plain
    layers.push_back(raster(2));  // text
    layers[1].text = TextMeta{};
    layers.push_back(raster(3));  // smart object
    layers[2].smart = std::make_unique<SmartObject>();
    // A layer that meets both conditions must appear once. Appending it separately for text and
    // for the smart object would give 2, 3, 4, 4.
    layers.push_back(raster(4));  // both
    layers[3].text = TextMeta{};
    layers[3].smart = std::make_unique<SmartObject>();
    EXPECT_EQ(collect_present_entries(refs(layers)), ids({2, 3, 4}));
}

// What counts is whether the style holds an effect, not whether the effect shows. Layer 2 has a
// style with settings but no effect and is left out; layer 3 is hidden as a whole and still
// counts.
TEST(LayerCollection, StyledLayersAreThoseWithAnEffectAndComeWithACopy) {
    std::vector<Layer> layers;
    layers.push_back(raster(1));  // no style
    layers.push_back(raster(2));  // an empty style, hidden and with an off list: still empty
    layers[1].style = LayerStyle{};
    layers[1].style->hidden = true;
    layers[1].style->off = {"layer.style.drop_shadow"};
    layers.push_back(raster(3));  // a drop shadow, the whole style hidden
    layers[2].style = LayerStyle{};
    layers[2].style->drop_shadow = Shadow{};
    layers[2].style->hidden = true;
    layers.push_back(raster(4));  // only a second stroke instance
    layers[3].style = LayerStyle{};
    // No stroke is set in the style itself, so a check that looked only at the main effects and
    // not at the copies would miss this layer.
    layers[3].style->copies.stroke.push_back(Stroke{});

    std::vector<StyledLayer> styled = collect_styled_layers(refs(layers));
    ASSERT_EQ(styled.size(), 2u);
    EXPECT_EQ(styled[0].id, LayerId{3});
    EXPECT_EQ(styled[0].style, *layers[2].style);
    EXPECT_EQ(styled[1].id, LayerId{4});
    EXPECT_EQ(styled[1].style, *layers[3].style);
    // A copy: changing it leaves the layer's style alone.
    styled[0].style.drop_shadow.reset();
    EXPECT_TRUE(layers[2].style->drop_shadow.has_value());
}

TEST(LayerCollection, LayersByIdDropMissingAndEmptyLayersAndKeepTheOrder) {
    Document doc;
    doc.width = doc.height = 64;
    Layer a = doc.new_raster_layer("A");
    a.tiles()->write_pixel(3, 4, Rgba{1, 0, 0, 1});
    Layer empty = doc.new_raster_layer("Empty");
    Layer b = doc.new_raster_layer("B");
    b.tiles()->write_pixel(10, 20, Rgba{0, 1, 0, 1});
    b.tiles()->write_pixel(12, 25, Rgba{0, 1, 0, 1});
    // The ids are taken before the layers are moved into the document, and they are how the test
    // refers to the layers from here on.
    const LayerId ida = a.id, idempty = empty.id, idb = b.id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{}, std::move(a)).ok());
    ASSERT_TRUE(doc.insert_layer(LayerPlace{}, std::move(empty)).ok());
    ASSERT_TRUE(doc.insert_layer(LayerPlace{}, std::move(b)).ok());

    // The request runs against the order of insertion and mixes in an unknown id and a layer
    // without pixels. Both are dropped without an error, so the result can be shorter than the
    // request and must not be matched to it by index.
    const std::vector<LayerId> asked = {idb, LayerId{777}, idempty, ida};
    const std::vector<LayerBounds> found = collect_layers_by_id(asked, doc);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (LayerBounds{idb, *doc.layer_bounds(idb)}));
    // The bounds span both painted pixels, (10, 20) and (12, 25), with both ends included: 12 - 10
    // + 1 = 3 wide and 25 - 20 + 1 = 6 high.
    EXPECT_EQ(found[0].bounds, (Rect{10, 20, 3, 6}));
    EXPECT_EQ(found[1], (LayerBounds{ida, Rect{3, 4, 1, 1}}));
}

TEST(LayerCollection, LayerPairsAreLinkStepsForTheIdsThatNameALayer) {
    Document doc;
    Layer a = doc.new_raster_layer("A");
    Layer b = doc.new_raster_layer("B");
    // A value other than the default, so that a step which reset the other properties instead of
    // keeping them would be noticed.
    b.props.opacity = 0.5f;
    const LayerId ida = a.id, idb = b.id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{}, std::move(a)).ok());
    ASSERT_TRUE(doc.insert_layer(LayerPlace{}, std::move(b)).ok());

    const std::vector<LayerId> asked = {idb, LayerId{555}, ida};
    // This call only builds the steps. The link value 7 reaches the layers when each step is
    // applied in the loop below, without going through a session's history.
    std::vector<std::unique_ptr<SetLayerProps>> steps = collect_layer_pairs(asked, LinkContext{doc, 7, "Link Layers"});
    ASSERT_EQ(steps.size(), 2u);
    for (const auto& step : steps) {
        EXPECT_EQ(step->name(), "Link Layers");
        ASSERT_TRUE(step->apply(doc).ok());
    }
    // Steps in input order: the first belongs to B, whose other properties are kept.
    EXPECT_EQ(doc.find_layer(ida)->props.link, 7u);
    EXPECT_EQ(doc.find_layer(idb)->props.link, 7u);
    EXPECT_EQ(doc.find_layer(idb)->props.opacity, 0.5f);
    EXPECT_EQ(doc.find_layer(ida)->props.name, "A");
}

TEST(LayerCollection, CatalogEntriesMatchTheShortcutUnchangedAmongEnabledTools) {
    std::vector<ToolInfo> tools = {
        {"move", "Move Tool", "V", "move", true},
        {"artboard", "Artboard Tool", "V", "move", true},
        {"marquee_rect", "Rectangular Marquee Tool", "M", "marquee", true},
        {"marquee_row", "Single Row Marquee Tool", "", "marquee", true},
        {"hidden_v", "Disabled Tool", "V", "move", false},
    };
    const std::vector<const ToolInfo*> v = collect_matching_catalog_entries(tools, "V");
    ASSERT_EQ(v.size(), 2u);
    // The addresses are compared, not the contents: the results point into the caller's vector and
    // are valid only as long as it lives unchanged. The disabled tool with the same letter is left
    // out.
    EXPECT_EQ(v[0], &tools[0]);
    EXPECT_EQ(v[1], &tools[1]);
    // The key is compared whole and with its case: neither a lower-case "v" nor the longer "VV"
    // finds the tools under "V".
    EXPECT_TRUE(collect_matching_catalog_entries(tools, "v").empty());
    EXPECT_TRUE(collect_matching_catalog_entries(tools, "VV").empty());
    // An empty key matches the tools without a letter, not every tool.
    const std::vector<const ToolInfo*> blank = collect_matching_catalog_entries(tools, "");
    ASSERT_EQ(blank.size(), 1u);
    EXPECT_EQ(blank[0]->id, "marquee_row");
}

}  // namespace
}  // namespace orvane
