/*
 * Builds small layer trees in memory and checks how the tree functions find, locate and remove
 * layers by id, and how raster ids are collected. The helpers nest: raster makes a leaf, with_mask
 * hangs a second leaf on a layer, group moves finished children into a parent, and sample_tree
 * joins them into ids 1 to 8. Each test builds its own tree, so a removal or rename in one cannot
 * reach another. A mask can be found by id, but it has no place in a child list, so locate and
 * remove pass it by.
 */
#include <gtest/gtest.h>

#include "model/document.h"
#include "model/layer.h"

namespace orvane {
namespace {

Layer raster(uint64_t id, const char* name = "Layer") {
    LayerProps p;
    p.name = name;
    return Layer(p, LayerId{id}, TileMap{});
}

// The children must be complete when they come in, so nested trees are built from the innermost
// list outwards. The move iterators move the layers out of kids into the LayerChildren instead of
// copying them.
Layer group(uint64_t id, std::vector<Layer> kids) {
    LayerProps p;
    p.blend_mode = BlendMode::PassThrough;
    return Layer(p, LayerId{id}, LayerChildren(std::make_move_iterator(kids.begin()), std::make_move_iterator(kids.end())));
}

// The mask is a full layer with an id of its own, which is why a search by id can return it.
Layer with_mask(Layer layer, uint64_t mask_id) {
    layer.mask = LayerMask(raster(mask_id, "mask"), 0.f);
    return layer;
}

// root: [1 (mask 2), group 3 [4, group 5 [6 (mask 7)]], 8]
LayerChildren sample_tree() {
    LayerChildren root;
    root.push_back(with_mask(raster(1), 2));
    std::vector<Layer> inner;
    inner.push_back(with_mask(raster(6), 7));
    std::vector<Layer> kids;
    kids.push_back(raster(4));
    kids.push_back(group(5, std::move(inner)));
    root.push_back(group(3, std::move(kids)));
    root.push_back(raster(8));
    return root;
}

TEST(LayerTree, FindReachesLayersMasksAndNestedChildren) {
    const LayerChildren root = sample_tree();
    for (uint64_t id : {1, 2, 3, 4, 5, 6, 7, 8}) {
        const Layer* hit = find_layer_in_tree(root, LayerId{id});
        ASSERT_NE(hit, nullptr) << id;
        EXPECT_EQ(hit->id, LayerId{id});
    }
    EXPECT_EQ(find_layer_in_tree(root, LayerId{99}), nullptr);
    EXPECT_EQ(find_layer_in_tree(root, LayerId{2})->props.name, "mask");
}

// Ids are unique in a sound document; after a faulty merge the walk order decides.
TEST(LayerTree, FindOrderIsLayerThenMaskThenChildrenBottomFirst) {
    LayerChildren root;
    // A group whose mask and a child both carry id 9: the mask is looked at first.
    std::vector<Layer> kids;
    kids.push_back(raster(9, "child"));
    Layer g = with_mask(group(1, std::move(kids)), 9);
    // Three layers will share id 9, so only their names can tell which one a search returned.
    g.mask->layer->props.name = "group mask";
    root.push_back(std::move(g));
    // A later root layer with the same id is found only after the group's subtree.
    root.push_back(raster(9, "later root"));
    EXPECT_EQ(find_layer_in_tree(root, LayerId{9})->props.name, "group mask");

    LayerChildren root2;
    std::vector<Layer> kids2;
    kids2.push_back(raster(5, "deep"));
    root2.push_back(group(1, std::move(kids2)));
    root2.push_back(raster(5, "upper"));
    // Group 1 sits at root index 0 and is searched with its whole subtree before index 1 is looked
    // at.
    EXPECT_EQ(find_layer_in_tree(root2, LayerId{5})->props.name, "deep");  // depth first
    // Removal takes the layer of the current level first.
    auto removed = remove_layer_from_tree(root2, LayerId{5});
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->layer.props.name, "upper");
    // An empty parent stands for the root list, and index 1 is the place the layer had before it
    // was taken out.
    EXPECT_EQ(removed->place, (LayerPlace{std::nullopt, 1}));
}

TEST(LayerTree, MutableFindWritesIntoTheTree) {
    LayerChildren root = sample_tree();
    Layer* mask = find_layer_in_tree_mut(root, LayerId{7});
    ASSERT_NE(mask, nullptr);
    mask->props.name = "renamed";
    // The path runs from group 3 (root index 1) to group 5 (index 1) to layer 6 (index 0) and its
    // mask, so the write is seen in the tree itself, not in a copy.
    EXPECT_EQ(root[1].children()->at(1).children()->at(0).mask->layer->props.name, "renamed");
}

TEST(LayerTree, LocateGivesParentAndIndexButNotMasks) {
    const LayerChildren root = sample_tree();
    EXPECT_EQ(locate_layer_in_tree(root, LayerId{1}), (LayerPlace{std::nullopt, 0}));
    EXPECT_EQ(locate_layer_in_tree(root, LayerId{8}), (LayerPlace{std::nullopt, 2}));
    EXPECT_EQ(locate_layer_in_tree(root, LayerId{4}), (LayerPlace{LayerId{3}, 0}));
    EXPECT_EQ(locate_layer_in_tree(root, LayerId{6}), (LayerPlace{LayerId{5}, 0}));
    EXPECT_FALSE(locate_layer_in_tree(root, LayerId{2}));
    EXPECT_FALSE(locate_layer_in_tree(root, LayerId{7}));
    EXPECT_FALSE(locate_layer_in_tree(root, LayerId{99}));
}

TEST(LayerTree, RemoveShiftsSiblingsDownAndNeverRemovesMasks) {
    LayerChildren root = sample_tree();
    EXPECT_FALSE(remove_layer_from_tree(root, LayerId{2}));
    EXPECT_FALSE(remove_layer_from_tree(root, LayerId{7}));

    auto removed = remove_layer_from_tree(root, LayerId{4});
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->place, (LayerPlace{LayerId{3}, 0}));
    EXPECT_EQ(root[1].children()->size(), 1u);
    // Group 3 held [4, 5]; with 4 gone, group 5 moves from index 1 to 0.
    EXPECT_EQ(root[1].children()->front().id, LayerId{5});

    auto root_removed = remove_layer_from_tree(root, LayerId{1});
    ASSERT_TRUE(root_removed);
    ASSERT_TRUE(root_removed->layer.mask);  // the mask goes with its layer
    EXPECT_EQ(root_removed->layer.mask->layer->id, LayerId{2});
    EXPECT_EQ(root.front().id, LayerId{3});
    EXPECT_EQ(find_layer_in_tree(root, LayerId{2}), nullptr);
}

TEST(LayerTree, RasterIdsSkipGroups) {
    const LayerChildren root = sample_tree();
    const std::vector<const Layer*> refs = {&root[2], &root[1], nullptr, &root[0]};
    // The result follows the order of the input, not of the tree: 8 comes before 1, and both the
    // group and the null pointer are skipped.
    EXPECT_EQ(raster_layer_ids_of(refs), (std::vector<LayerId>{LayerId{8}, LayerId{1}}));
}

}  // namespace
}  // namespace orvane
