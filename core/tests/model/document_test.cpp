/*
 * Exercises the document's layer tree together with the layers kept beside it: masks, side layers
 * and the quick mask. Most tests start from one small sample whose ids are fixed by hand, so
 * expected places, orders and errors can be written as plain numbers. Lookups by id reach the
 * layers beside the tree too, but placing, listing and removing work on the tree alone, and many
 * cases probe that border. Other tests cover bounds, command targets, deep copies, mask caches,
 * path equality and the undo step for layer properties.
 */
#include "model/document.h"

#include <gtest/gtest.h>

#include "model/smart_object.h"
#include "model/undo_steps_layers.h"

namespace orvane {
namespace {

// The id is given by the caller and not drawn from a document's counter, so tests can also build
// duplicates on purpose.
Layer raster(uint64_t id, const char* name = "Layer") {
    LayerProps p;
    p.name = name;
    return Layer(p, LayerId{id}, TileMap{});
}

Layer group(uint64_t id, LayerChildren kids = {}) { return Layer(LayerProps{}, LayerId{id}, std::move(kids)); }

// The mask is a raster layer with an id of its own, which is why a mask id can be looked up or
// clash like any other.
Layer with_mask(Layer layer, uint64_t mask_id) {
    layer.mask = LayerMask(raster(mask_id, "mask"), 0.f);
    return layer;
}

// The right and bottom edges are exclusive: Rect{10, 20, 5, 4} paints x 10 to 14 and y 20 to 23,
// so the painted bounds equal the rectangle passed in.
void paint(Layer& layer, const Rect& r) {
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) layer.tiles()->write_pixel(x, y, Rgba{1.f, 1.f, 1.f, 1.f});
}

// root: [1 (mask 2), group 3 [4, 5]]; side layer 20 owned by 4; quick mask 30.
Document sample_document() {
    Document doc;
    // Higher than every id used below, the largest being 30, so an id taken from the counter can't
    // collide with the sample's own.
    doc.next_id = 40;
    doc.width = 100;
    doc.height = 80;
    doc.layers.push_back(with_mask(raster(1, "Background"), 2));
    LayerChildren kids;
    kids.push_back(raster(4));
    kids.push_back(raster(5));
    doc.layers.push_back(group(3, std::move(kids)));
    doc.side_layers.push_back(SideLayer{LayerId{4}, raster(20, "Filter Mask")});
    doc.quick_mask = raster(30, "Quick Mask");
    return doc;
}

TEST(DocumentFind, QuickMaskFirstThenSideLayersThenTree) {
    Document doc = sample_document();
    // Faulty duplicates show the order: the quick mask wins over a side layer, which
    // wins over the tree.
    doc.side_layers.push_back(SideLayer{LayerId{1}, raster(30, "side 30")});
    // Id 4 now belongs to both this side layer and the raster in group 3; the name shows which of
    // them was found.
    doc.side_layers.push_back(SideLayer{LayerId{1}, raster(4, "side 4")});
    EXPECT_EQ(doc.find_layer(LayerId{30})->props.name, "Quick Mask");
    EXPECT_EQ(doc.find_layer(LayerId{4})->props.name, "side 4");
    EXPECT_EQ(doc.find_layer(LayerId{2})->props.name, "mask");
    EXPECT_EQ(doc.find_layer(LayerId{99}), nullptr);
    // The pointer must lead into the document itself, so a change made through it is visible in
    // side_layers.
    Layer* side = doc.find_layer_mut(LayerId{20});
    ASSERT_NE(side, nullptr);
    side->props.visible = false;
    EXPECT_FALSE(doc.side_layers[0].layer.props.visible);
}

TEST(DocumentFind, SideLayersAreSearchedWithoutTheirMasks) {
    Document doc = sample_document();
    // Mask 21 hangs on a side layer and isn't found, although mask 2, which hangs on a tree layer,
    // is.
    doc.side_layers[0].layer = with_mask(raster(20), 21);
    EXPECT_EQ(doc.find_layer(LayerId{21}), nullptr);
}

TEST(DocumentFind, LocateAndListingsSeeOnlyTheTree) {
    const Document doc = sample_document();
    EXPECT_FALSE(doc.locate_layer(LayerId{30}));
    EXPECT_FALSE(doc.locate_layer(LayerId{20}));
    EXPECT_FALSE(doc.locate_layer(LayerId{2}));
    // The index counts within the parent: layer 5 is the second child of group 3, so its index is
    // 1.
    EXPECT_EQ(doc.locate_layer(LayerId{5}), (LayerPlace{LayerId{3}, 1}));

    const std::vector<LayerAtDepth> listing = doc.collect_layers();
    std::vector<std::pair<uint64_t, size_t>> got;
    for (const LayerAtDepth& e : listing) got.emplace_back(e.layer->id.value, e.depth);
    // A group comes before its children and they are one level deeper. The masks, side layers and
    // quick mask don't appear, so the count is 4.
    EXPECT_EQ(got, (std::vector<std::pair<uint64_t, size_t>>{{1, 0}, {3, 0}, {4, 1}, {5, 1}}));
    EXPECT_EQ(doc.layer_count(), 4u);
    EXPECT_EQ(doc.mask_id_pairs(), (std::vector<std::pair<LayerId, LayerId>>{{LayerId{1}, LayerId{2}}}));
}

TEST(DocumentFind, OwnersOfMasksAndSideLayers) {
    const Document doc = sample_document();
    EXPECT_EQ(doc.find_mask_owner(LayerId{2}), LayerId{1});
    EXPECT_FALSE(doc.find_mask_owner(LayerId{1}));
    EXPECT_EQ(doc.side_layer_owner(LayerId{20}), LayerId{4});
    // Layer 4 owns a side layer but isn't one, so asking for its owner gives nothing; the mask
    // lookup above treats layer 1 the same way.
    EXPECT_FALSE(doc.side_layer_owner(LayerId{4}));
}

TEST(DocumentTiles, ErrorsForMissingLayersAndGroups) {
    Document doc = sample_document();
    const Result<const TileMap*> missing = doc.layer_tiles(LayerId{77});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), CoreError::layer_not_found(LayerId{77}));
    EXPECT_EQ(missing.error().fmt(), "layer not found: LayerId(77)");
    const Result<TileMap*> grouped = doc.layer_tiles_mut(LayerId{3});
    ASSERT_FALSE(grouped.ok());
    EXPECT_EQ(grouped.error(), CoreError::is_group(LayerId{3}));
    // Writing through the returned pointer and reading back through a new lookup shows that the
    // tiles belong to the document and aren't a copy.
    for (uint64_t id : {2, 20, 30}) {  // mask, side and quick-mask layers are raster layers
        Result<TileMap*> tiles = doc.layer_tiles_mut(LayerId{id});
        ASSERT_TRUE(tiles.ok()) << id;
        (*tiles)->write_pixel(0, 0, Rgba{1.f, 1.f, 1.f, 1.f});
        EXPECT_EQ(doc.find_layer(LayerId{id})->tiles()->read_pixel(0, 0).a, 1.f);
    }
}

TEST(DocumentBackground, OnlyARasterNamedBackgroundAtTheBottom) {
    Document doc = sample_document();
    EXPECT_TRUE(doc.is_background_layer(LayerId{1}));
    EXPECT_FALSE(doc.is_background_layer(LayerId{3}));
    // The name must match exactly, so a lower-case first letter is enough to lose the background
    // role.
    doc.layers[0].props.name = "background";
    EXPECT_FALSE(doc.is_background_layer(LayerId{1}));

    Document g;
    g.layers.push_back(group(1));
    g.layers[0].props.name = "Background";
    EXPECT_FALSE(g.is_background_layer(LayerId{1}));

    Document upper;
    upper.layers.push_back(raster(1));
    upper.layers.push_back(raster(2, "Background"));
    EXPECT_FALSE(upper.is_background_layer(LayerId{2}));
    // A document without layers has no bottom layer to compare with, and the answer must simply be
    // false.
    EXPECT_FALSE(Document{}.is_background_layer(LayerId{0}));
}

// ---- insertion and removal ----

TEST(DocumentInsert, IndexIsClampedAndSiblingsMoveUp) {
    Document doc;
    // Index 5 in an empty list becomes 0, and 1000 below becomes the end of the list, so a place
    // that is too high is no error.
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 5}, raster(1)).ok());
    EXPECT_EQ(doc.layers.size(), 1u);
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1000}, raster(2)).ok());
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, raster(3)).ok());
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, group(4)).ok());
    ASSERT_TRUE(doc.insert_layer(LayerPlace{LayerId{4}, 7}, raster(5)).ok());
    std::vector<uint64_t> order;
    for (const Layer& l : doc.layers) order.push_back(l.id.value);
    // Inserting at 0 pushes the rest up: [1], then [1, 2], [3, 1, 2] and [4, 3, 1, 2]. Layer 5
    // went into group 4, where index 7 became 0.
    EXPECT_EQ(order, (std::vector<uint64_t>{4, 3, 1, 2}));
    EXPECT_EQ(doc.locate_layer(LayerId{5}), (LayerPlace{LayerId{4}, 0}));
}

// One refused insertion: where a raster with this id is offered and the exact error expected. The
// text in what names the row when a check fails.
struct InsertFailure {
    const char* what;
    LayerPlace place;
    uint64_t id;
    CoreError expected;
};

TEST(DocumentInsert, FailuresLeaveTheDocumentUnchanged) {
    // The first four rows offer an id already in use, one for each kind of layer. The others offer
    // the free id 50, so only the parent can be the reason for the refusal.
    const InsertFailure cases[] = {
        {"tree id", {}, 4, CoreError::message("duplicate layer id LayerId(4)")},
        {"mask id", {}, 2, CoreError::message("duplicate layer id LayerId(2)")},
        {"side id", {}, 20, CoreError::message("duplicate layer id LayerId(20)")},
        {"quick mask id", {}, 30, CoreError::message("duplicate layer id LayerId(30)")},
        {"unknown parent", {LayerId{77}, 0}, 50, CoreError::layer_not_found(LayerId{77})},
        {"raster parent", {LayerId{5}, 0}, 50, CoreError::message("LayerId(5) is not a group")},
        {"mask parent", {LayerId{2}, 0}, 50, CoreError::message("LayerId(2) is not a group")},
        {"side parent", {LayerId{20}, 0}, 50, CoreError::message("LayerId(20) is not a group")},
    };
    for (const InsertFailure& c : cases) {
        // Each row gets a fresh sample, so a layer wrongly inserted by one row can't disturb the
        // next.
        Document doc = sample_document();
        const Status s = doc.insert_layer(c.place, raster(c.id));
        ASSERT_FALSE(s.ok()) << c.what;
        EXPECT_EQ(s.error(), c.expected) << c.what;
        // Both counts are needed: the first covers the whole tree, the second only the top level.
        EXPECT_EQ(doc.layer_count(), 4u) << c.what;
        EXPECT_EQ(doc.layers.size(), 2u) << c.what;
    }
}

// Every id the offered layer brings along is checked, not only its own.
TEST(DocumentInsert, DuplicatesInsideTheOfferedSubtreeAreRefused) {
    Document doc = sample_document();
    // The offered layer's own id 50 is free; its mask brings the clash, with layer 5 in the tree.
    const Status mask_clash = doc.insert_layer({}, with_mask(raster(50), 5));
    ASSERT_FALSE(mask_clash.ok());
    EXPECT_EQ(mask_clash.error().text(), "duplicate layer id LayerId(5)");

    LayerChildren kids;
    kids.push_back(raster(51));
    // The clash lies two steps down, in the mask of a child, and is with a side layer rather than
    // a tree layer.
    kids.push_back(with_mask(raster(52), 20));
    const Status child_clash = doc.insert_layer({}, group(53, std::move(kids)));
    ASSERT_FALSE(child_clash.ok());
    EXPECT_EQ(child_clash.error().text(), "duplicate layer id LayerId(20)");

    // Id 60 isn't in the document at all; the two children clash with each other, so the offered
    // layers must also be compared among themselves.
    LayerChildren twins;
    twins.push_back(raster(60));
    twins.push_back(raster(60));
    const Status self_clash = doc.insert_layer({}, group(61, std::move(twins)));
    ASSERT_FALSE(self_clash.ok());
    EXPECT_EQ(self_clash.error().text(), "duplicate layer id LayerId(60)");
    EXPECT_EQ(doc.layer_count(), 4u);
    EXPECT_FALSE(find_duplicate_layer_id(doc));
}

TEST(DocumentDuplicates, ReaderBuiltDocumentsAreChecked) {
    Document doc = sample_document();
    // Pushing straight into the list skips the checks of insert_layer, so a document built this
    // way needs the separate search for duplicates.
    doc.layers.push_back(with_mask(raster(70), 30));  // a mask reusing the quick mask's id
    EXPECT_EQ(find_duplicate_layer_id(doc), LayerId{30});
}

TEST(DocumentRemove, TreeLayersOnly) {
    Document doc = sample_document();
    // The first three ids exist in the document but lie outside the tree, and they are refused
    // with the same error as the unknown 77.
    for (uint64_t id : {2, 20, 30, 77}) {
        const Result<RemovedLayer> r = doc.remove_layer(LayerId{id});
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), CoreError::layer_not_found(LayerId{id}));
    }
    Result<RemovedLayer> r = doc.remove_layer(LayerId{4});
    ASSERT_TRUE(r.ok());
    // The place returned with the removed layer is the one it had before, so handing both to
    // insert_layer undoes the removal.
    EXPECT_EQ(r->place, (LayerPlace{LayerId{3}, 0}));
    EXPECT_EQ(doc.layer_count(), 3u);
    // Put back where it was.
    ASSERT_TRUE(doc.insert_layer(r->place, std::move(r->layer)).ok());
    EXPECT_EQ(doc.locate_layer(LayerId{4}), (LayerPlace{LayerId{3}, 0}));
}

// ---- bounds ----

TEST(DocumentBounds, RasterGroupAndEmpty) {
    Document doc = sample_document();
    // No bounds is a different answer from an empty rectangle: a group with nothing painted has
    // none, and neither has an unknown id.
    EXPECT_FALSE(doc.layer_bounds(LayerId{3}));  // group whose children are all empty
    EXPECT_FALSE(doc.layer_bounds(LayerId{77}));
    paint(*doc.find_layer_mut(LayerId{5}), Rect{10, 20, 5, 4});
    EXPECT_EQ(doc.layer_bounds(LayerId{5}), (Rect{10, 20, 5, 4}));
    EXPECT_EQ(doc.layer_bounds(LayerId{3}), (Rect{10, 20, 5, 4}));  // one empty, one painted child
    paint(*doc.find_layer_mut(LayerId{4}), Rect{-3, 30, 2, 2});
    // The union runs from x -3 to 15 and from y 20 to 32, which gives width 18 and height 12.
    EXPECT_EQ(doc.layer_bounds(LayerId{3}), (Rect{-3, 20, 18, 12}));
    // Masks do not count.
    paint(*doc.layers[0].mask->layer, Rect{0, 0, 50, 50});
    // Layer 1 itself is still empty, so the paint on its mask must not give it bounds.
    EXPECT_FALSE(doc.layer_bounds(LayerId{1}));
    EXPECT_EQ(doc.layer_bounds(LayerId{2}), (Rect{0, 0, 50, 50}));  // the mask layer itself
}

TEST(DocumentBounds, NestedGroupsUnionRecursively) {
    Document doc;
    Layer deep = raster(3);
    // Painted before the layer is moved into its group, while the local variable still holds it.
    paint(deep, Rect{100, 100, 1, 1});
    LayerChildren inner;
    inner.push_back(std::move(deep));
    Layer top = raster(4);
    paint(top, Rect{0, 0, 2, 2});
    LayerChildren outer;
    outer.push_back(group(2, std::move(inner)));
    outer.push_back(std::move(top));
    doc.layers.push_back(group(1, std::move(outer)));
    // The pixel at (100, 100) sits two groups down and ends at 101, so together with the 2 by 2
    // square at the origin the union is 101 wide and high.
    EXPECT_EQ(doc.layer_bounds(LayerId{1}), (Rect{0, 0, 101, 101}));
}

// ---- command targets ----

TEST(DocumentTargets, SortedByTreeOrderWithOwnersForMasksAndSideLayers) {
    // The sample's tree order is 1, 3, 4, 5. Results follow that order and not the order of
    // selection, so a command acts the same however the user clicked.
    Document doc = sample_document();
    using Ids = std::vector<LayerId>;
    // Selected 5 and 1, active 4: tree order 1, 4, 5.
    EXPECT_EQ(target_layer_ids(doc, {LayerId{5}, LayerId{1}}, LayerId{4}), (Ids{LayerId{1}, LayerId{4}, LayerId{5}}));
    // An active mask stands for its owner, once, even when the owner is selected.
    EXPECT_EQ(target_layer_ids(doc, {LayerId{1}}, LayerId{2}), (Ids{LayerId{1}}));
    // An active side layer stands for its owner.
    EXPECT_EQ(target_layer_ids(doc, {}, LayerId{20}), (Ids{LayerId{4}}));
    // Gone ids are dropped; without an active layer nothing is added.
    EXPECT_EQ(target_layer_ids(doc, {LayerId{99}, LayerId{3}}, std::nullopt), (Ids{LayerId{3}}));
    // Ids outside the tree come last, keeping their order.
    EXPECT_EQ(target_layer_ids(doc, {LayerId{30}, LayerId{2}, LayerId{5}}, std::nullopt),
              (Ids{LayerId{5}, LayerId{30}, LayerId{2}}));
    EXPECT_TRUE(target_layer_ids(doc, {}, std::nullopt).empty());
    // Unlike the targets above, this list keeps the order it was given and replaces no mask by its
    // owner; it only drops id 8, which the document doesn't have.
    EXPECT_EQ(collect_found_layers(doc, {LayerId{30}, LayerId{8}, LayerId{2}}), (Ids{LayerId{30}, LayerId{2}}));
}

// ---- copies ----

TEST(DocumentClone, DeepCopySharingTiles) {
    Document doc = sample_document();
    paint(doc.layers[0], Rect{0, 0, 4, 4});
    doc.selection = MaskTiles{};
    doc.selection->write_value(1, 1, 1.f);
    doc.guides.push_back(Guide{true, 12.5f});
    doc.info["mode"] = "RGB";
    doc.exif = std::vector<uint8_t>{'M', 'M'};
    doc.channels.push_back(AlphaChannel{"Alpha 1", MaskTiles{}});
    doc.paths.push_back(VecPath{"Path 1", {SubPath{{Anchor{}}, true}}});
    doc.comps.push_back(LayerComp{"Comp", {{LayerId{1}, true}}, {}});
    // Becomes doc.layers[2], after the sample's two top-level layers. Its inner document reuses id
    // 1, which is no clash because ids count within one document.
    Layer smart_layer = raster(9);
    smart_layer.smart = std::make_unique<SmartObject>();
    smart_layer.smart->document.layers.push_back(raster(1, "inner"));
    doc.layers.push_back(std::move(smart_layer));

    Document copy = doc.clone();
    EXPECT_EQ(copy.next_id, doc.next_id);
    EXPECT_EQ(copy.width, 100u);
    EXPECT_EQ(copy.layer_count(), doc.layer_count());
    // Sharing makes the copy cheap: the tiles aren't duplicated until one side writes to them.
    EXPECT_TRUE(copy.layers[0].tiles()->shares_all_tiles_with(*doc.layers[0].tiles()));
    EXPECT_TRUE(copy.selection->shares_all_tiles_with(*doc.selection));
    EXPECT_EQ(copy.quick_mask->id, LayerId{30});
    EXPECT_EQ(copy.side_layers.size(), 1u);
    EXPECT_EQ(copy.guides, doc.guides);
    EXPECT_EQ(copy.info, doc.info);
    EXPECT_EQ(copy.exif, doc.exif);
    EXPECT_TRUE(named_point_lists_equal(copy.paths, doc.paths));
    EXPECT_EQ(copy.comps.size(), 1u);
    ASSERT_TRUE(copy.layers[2].smart);
    // The smart object must be a separate one with its own inner document; otherwise the rename
    // below would show up in the source as well.
    EXPECT_NE(copy.layers[2].smart.get(), doc.layers[2].smart.get());
    copy.layers[2].smart->document.layers[0].props.name = "changed";
    EXPECT_EQ(doc.layers[2].smart->document.layers[0].props.name, "inner");
    // Writing to a shared tile must give the copy its own version first, so the source still reads
    // alpha 1 at that pixel.
    copy.layers[0].tiles()->write_pixel(0, 0, Rgba{});
    EXPECT_EQ(doc.layers[0].tiles()->read_pixel(0, 0).a, 1.f);
}

TEST(DocumentMaskCaches, ClearedForEveryTreeMask) {
    Document doc = sample_document();
    LayerMask& mask = *doc.layers[0].mask;
    paint(*mask.layer, Rect{0, 0, 8, 8});
    // A feather radius is set so that the next call has a blurred coverage to compute and keep;
    // without the filled cache, the check after clearing would prove nothing.
    mask.feather = 2.f;
    ASSERT_NE(mask.feathered_coverage(), nullptr);
    EXPECT_FALSE(mask.cache->empty());
    // The cache object stays in place and is only emptied, so the reference taken above can still
    // be used.
    doc.clear_mask_caches();
    EXPECT_TRUE(mask.cache->empty());
}

TEST(VecPaths, EqualityComparesNamesClosedFlagsAndAnchors) {
    const std::vector<VecPath> a = {VecPath{"P", {SubPath{{Anchor{{1, 2}, {3, 4}, {5, 6}}}, false}}}};
    std::vector<VecPath> b = a;
    EXPECT_TRUE(named_point_lists_equal(a, b));
    b[0].subpaths[0].anchors[0].o.y = 6.5f;
    EXPECT_FALSE(named_point_lists_equal(a, b));
    // Starting again from a copy of a leaves one difference per check, so each failed comparison
    // has a single cause.
    b = a;
    b[0].subpaths[0].closed = true;
    EXPECT_FALSE(named_point_lists_equal(a, b));
    b = a;
    b[0].name = "Q";
    EXPECT_FALSE(named_point_lists_equal(a, b));
    b = a;
    // The first entries are equal here and only the length differs, so comparing just the common
    // part would not be enough.
    b.push_back(VecPath{});
    EXPECT_FALSE(named_point_lists_equal(a, b));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(LayerPropsStep, CapturesPropertiesWithTheNewLink) {
    // The sample builder sits in the unnamed namespace above, which is the same one within a
    // single source file.
    Document doc = sample_document();
    // Changed before the capture, so the later check shows that applying the step sets the link
    // and keeps the layer's other properties as they were.
    doc.find_layer_mut(LayerId{4})->props.opacity = 0.5f;
    // An unknown id gives a null step and not an error, so callers have to test the pointer before
    // using it.
    EXPECT_EQ(capture_layer_props_step(doc, 3, "Link Layers", LayerId{77}), nullptr);
    std::unique_ptr<SetLayerProps> step = capture_layer_props_step(doc, 3, "Link Layers", LayerId{4});
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->name(), "Link Layers");
    ASSERT_TRUE(step->apply(doc).ok());
    EXPECT_EQ(doc.find_layer(LayerId{4})->props.link, 3u);
    EXPECT_EQ(doc.find_layer(LayerId{4})->props.opacity, 0.5f);
    // Revert restores the link the layer had at the capture, which is 0 in the sample.
    ASSERT_TRUE(step->revert(doc).ok());
    EXPECT_EQ(doc.find_layer(LayerId{4})->props.link, 0u);
    // Side and quick-mask layers are found like tree layers.
    EXPECT_NE(capture_layer_props_step(doc, 1, "Link Layers", LayerId{30}), nullptr);
}

}  // namespace
}  // namespace orvane
