/*
 * Checks that warped tile maps become one undo step per entry, of a kind that suits the layer, and
 * that applying and reverting such a step moves the pixels there and back.
 */
#include <gtest/gtest.h>

#include "model/smart_object.h"
#include "pixels/mesh_warp.h"
#include "model/undo_steps_pixels.h"
#include "model/warp_steps.h"

namespace orvane {
namespace {

TEST(WarpSteps, OneWarpStepPerLayerInOrder) {
    Document doc;
    doc.width = 64;
    doc.height = 64;
    Layer plain = doc.new_raster_layer("plain");
    plain.tiles()->write_pixel(3, 3, Rgba{1, 0, 0, 1});
    Layer smart = doc.new_raster_layer("smart");
    smart.smart = std::make_unique<SmartObject>();
    const LayerId plain_id = plain.id, smart_id = smart.id;
    doc.layers.push_back(std::move(plain));
    doc.layers.push_back(std::move(smart));
    const Rect box{0, 0, 8, 8};
    WarpMesh mesh = WarpMesh::identity(box);
    // Every mesh point moves 10 to the right, so the red pixel at x = 3 inside the box lands at x
    // = 13.
    for (MeshPoint& p : mesh.points) p.x += 10.f;

    std::vector<std::pair<LayerId, TileMap>> before;
    // The smart layer comes first here but second in the document, so the order of the steps must
    // follow this list.
    before.emplace_back(smart_id, doc.layers[1].tiles()->copy_rect(Rect{0, 0, 64, 64}));
    before.emplace_back(plain_id, *doc.layers[0].tiles());
    before.emplace_back(LayerId{999}, TileMap{});
    std::vector<std::pair<LayerId, TileMap>> warped;
    for (const auto& [id, tiles] : before) warped.emplace_back(id, mesh_warp_raster(tiles, box, mesh));
    auto steps = warp_steps_for_warped(doc, std::move(warped));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NE(dynamic_cast<PixelStep*>(steps[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ReplaceLayerTiles*>(steps[1].get()), nullptr);
    // An id that no layer has still gets a step; the error is left to its apply.
    EXPECT_NE(dynamic_cast<ReplaceLayerTiles*>(steps[2].get()), nullptr);
    for (const auto& s : steps) EXPECT_EQ(s->name(), "Warp");

    ASSERT_TRUE(steps[1]->apply(doc).ok());
    EXPECT_EQ(doc.layers[0].tiles()->read_pixel(13, 3), (Rgba{1, 0, 0, 1}));
    ASSERT_TRUE(steps[1]->revert(doc).ok());
    EXPECT_EQ(doc.layers[0].tiles()->read_pixel(3, 3), (Rgba{1, 0, 0, 1}));
}

}  // namespace
}  // namespace orvane
