/*
 * Checks which layers count as artboards and which rectangles they report. Small layer trees are
 * built in memory from painted raster layers and groups, then passed to the lookup by active layer
 * and to the label list. The two take their bounds differently: the lookup covers all the painted
 * layers of the chosen artboard, a label only one direct child.
 */
#include "canvas/artboards.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

Layer raster(uint32_t id, const std::string& name, std::optional<Rect> content) {
    LayerProps props;
    props.name = name;
    Layer l(props, LayerId{id}, TileMap{});
    // Without a rectangle the tile map stays empty, which gives a layer that has no bounds.
    if (content)
        for (int32_t y = content->y; y < content->y + content->height; ++y)
            for (int32_t x = content->x; x < content->x + content->width; ++x)
                l.tiles()->write_pixel(x, y, Rgba{1.f, 1.f, 1.f, 1.f});
    return l;
}

Layer group(uint32_t id, const std::string& name, LayerChildren children) {
    LayerProps props;
    props.name = name;
    return Layer(props, LayerId{id}, std::move(children));
}

TEST(Artboards, OnlyGroupsNamedArtboardCount) {
    // The match is on a case-sensitive prefix, so "Artboards" passes although no space or number
    // follows.
    for (auto [name, yes] : {std::pair{"Artboard 1", true}, {"Artboards", true}, {"Artboard-2", true},
                             {"artboard 1", false}, {"Artboar", false}, {"My Artboard", false}}) {
        LayerChildren none;
        EXPECT_EQ(is_artboard(group(1, name, std::move(none))), yes) << name;
    }
    // The name alone is not enough: a raster layer is refused.
    EXPECT_FALSE(is_artboard(raster(1, "Artboard 1", std::nullopt)));
}

TEST(Artboards, BoundsOfTheArtboardHoldingTheActiveLayerElseTheFirst) {
    LayerChildren a;
    a.push_back(raster(11, "a", Rect{0, 0, 10, 10}));
    LayerChildren b;
    b.push_back(raster(21, "b1", Rect{100, 100, 20, 10}));
    b.push_back(raster(22, "b2", Rect{90, 130, 5, 5}));
    LayerChildren roots;
    roots.push_back(group(1, "Artboard A", std::move(a)));
    roots.push_back(group(2, "Artboard B", std::move(b)));
    // The union of b1 and b2: x runs from 90 to 120 and y from 100 to 135, hence 30 by 35.
    EXPECT_EQ(active_artboard_bounds(roots, LayerId{22}), (Rect{90, 100, 30, 35}));
    EXPECT_EQ(active_artboard_bounds(roots, std::nullopt), (Rect{0, 0, 10, 10}));
    // An id found in no artboard is treated like no active layer, and the first artboard answers.
    EXPECT_EQ(active_artboard_bounds(roots, LayerId{99}), (Rect{0, 0, 10, 10}));

    // No artboard at all, and one whose layers are empty.
    LayerChildren plain;
    plain.push_back(raster(5, "x", Rect{0, 0, 3, 3}));
    EXPECT_FALSE(active_artboard_bounds(plain, LayerId{5}));
    LayerChildren empty_children;
    empty_children.push_back(raster(31, "empty", std::nullopt));
    LayerChildren empty_roots;
    empty_roots.push_back(group(3, "Artboard E", std::move(empty_children)));
    EXPECT_FALSE(active_artboard_bounds(empty_roots, LayerId{31}));
}

TEST(Artboards, LabelsUseTheFirstDirectRasterChildAndNestedOnesFollow) {
    LayerChildren inner;
    inner.push_back(raster(41, "inner", Rect{5, 6, 7, 8}));
    LayerChildren outer;
    outer.push_back(group(4, "Artboard Inner", std::move(inner)));
    outer.push_back(raster(42, "second", Rect{50, 60, 10, 10}));
    LayerChildren roots;
    roots.push_back(group(1, "Artboard Outer", std::move(outer)));
    const auto labels = artboard_labels(roots);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].name, "Artboard Outer");
    // The nested group comes first among the children but is passed over, and its pixels do not
    // widen the label's rectangle.
    EXPECT_EQ(labels[0].bounds, (Rect{50, 60, 10, 10}));
    EXPECT_EQ(labels[1].name, "Artboard Inner");
    EXPECT_EQ(labels[1].bounds, (Rect{5, 6, 7, 8}));
}

}  // namespace
}  // namespace orvane
