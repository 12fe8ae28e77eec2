// The Layers list as rows: order top first, depths, kinds and labels, effect sub-rows
// with their keys, and the count in layer-row units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/document.h"
#include "model/layer_style.h"
#include "model/text_meta.h"
#include "panels/layer_rows.h"

namespace orvane {
namespace {

// The new layer is handed back to the caller and is not yet in the document's list, so each test
// pushes it into the list or group it wants.
Layer raster(Document& d, const char* name) { return d.new_raster_layer(name); }

TEST(LayerRows, GroupChildrenFollowTheGroupTopFirstOneDeeper) {
    Document d;
    Layer bottom = raster(d, "Background");
    Layer group = d.new_group_layer("G");
    // Children are pushed bottom to top: A, then H, then T. The rows come out the other way round,
    // so T is the first row under G and A the last.
    group.children()->push_back(raster(d, "A"));
    Layer inner = d.new_group_layer("H");
    inner.children()->push_back(raster(d, "C"));
    group.children()->push_back(std::move(inner));
    Layer typed = raster(d, "T");
    typed.text = TextMeta{};
    group.children()->push_back(std::move(typed));
    d.layers = {};
    d.layers.push_back(std::move(bottom));
    d.layers.push_back(std::move(group));

    std::vector<LayerRow> rows;
    flatten_layer_rows(d.layers, 0, rows);
    std::vector<std::string> got;
    for (const LayerRow& r : rows) got.push_back(r.name + "/" + std::to_string(r.depth) + "/" + r.kind_label);
    // Each entry reads name/depth/label. C sits in H, which sits in G, hence depth 2; a plain
    // pixel layer has an empty label, hence the trailing slash.
    EXPECT_EQ(got, (std::vector<std::string>{"G/0/group", "T/1/T", "H/1/group", "C/2/", "A/1/", "Background/0/"}));
    EXPECT_EQ(rows[0].kind, kGroupRow);
    EXPECT_EQ(rows[1].kind, kTypeRow);
    EXPECT_EQ(rows[3].kind, kPixelRow);
    EXPECT_EQ(layer_list_row_count(d.layers), 6u);
}

TEST(LayerRows, EmptyDocumentHasNoRows) {
    Document d;
    std::vector<LayerRow> rows;
    flatten_layer_rows(d.layers, 0, rows);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(layer_list_row_count(d.layers), 0u);
}

TEST(LayerRows, EffectRowsOneKeyPerInstanceAndCountedInHalfRows) {
    Document d;
    Layer styled = raster(d, "E");
    styled.style = LayerStyle{};
    d.layers.push_back(styled);
    // A style without effects still adds its header: 1 + ceil(1 × 20 / 40).
    EXPECT_EQ(layer_list_row_count(d.layers), 2u);

    // push_back copied `styled`, so from here on the edits go to the document's own layer;
    // changing the local one would leave the rows as they were.
    d.layers.back().style->drop_shadow = Shadow{};
    d.layers.back().style->copies.drop_shadow = {Shadow{}, Shadow{}};
    std::vector<LayerRow> rows;
    flatten_layer_rows(d.layers, 0, rows);
    ASSERT_TRUE(rows[0].effects);
    ASSERT_EQ(rows[0].effects->effects.size(), 3u);
    for (const EffectRow& e : rows[0].effects->effects) EXPECT_EQ(e.label, "Drop Shadow");
    // The three rows share one label, so the key is what tells them apart when one is switched
    // off.
    EXPECT_NE(rows[0].effects->effects[0].key, rows[0].effects->effects[1].key);
    EXPECT_NE(rows[0].effects->effects[1].key, rows[0].effects->effects[2].key);
    // Switching the second copy off marks that row alone.
    d.layers.back().style->off.push_back(std::string(rows[0].effects->effects[1].key));
    // Cleared so that rows[0] can only come from the second pass. The style's `off` list already
    // holds its own string copy of the key.
    rows.clear();
    flatten_layer_rows(d.layers, 0, rows);
    EXPECT_TRUE(rows[0].effects->effects[0].visible);
    EXPECT_FALSE(rows[0].effects->effects[1].visible);
    EXPECT_TRUE(rows[0].effects->effects[2].visible);
    // The switched-off effect still takes up its sub-row: the header and three effects make 80 px,
    // which is two layer rows.
    EXPECT_EQ(layer_list_row_count(d.layers), 1u + 2u);  // 1 + ceil(4 × 20 / 40)
}

}  // namespace
}  // namespace orvane
