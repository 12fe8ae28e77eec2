#include <gtest/gtest.h>

#include <vector>

#include "pixels/mesh_warp.h"
#include "support/byte_hash.h"

namespace orvane {
namespace {

TEST(MeshWarp, UntouchedMeshReproducesTheBox) {
    TileMap source;
    const Rect box{10, 20, 40, 30};
    for (int32_t y = box.y; y < box.bottom(); ++y)
        for (int32_t x = box.x; x < box.right(); ++x)
            source.write_pixel(x, y, Rgba{float(x) / 64.f, float(y) / 64.f, 0.25f, (x + y) % 3 == 0 ? 0.5f : 1.f});
    source.write_pixel(1000, 1000, Rgba{1, 0, 0, 1});  // a tile wholly outside the box
    const TileMap warped = mesh_warp_raster(source, box, WarpMesh::identity(box));
    for (int32_t y = box.y; y < box.bottom(); ++y)
        for (int32_t x = box.x; x < box.right(); ++x) {
            const Rgba want = source.read_pixel(x, y), got = warped.read_pixel(x, y);
            ASSERT_NEAR(got.r, want.r, 1e-5f) << x << "," << y;
            ASSERT_NEAR(got.a, want.a, 1e-5f) << x << "," << y;
        }
    EXPECT_EQ(warped.shared_tile(3, 3), source.shared_tile(3, 3));
}

// The untouched mesh leaves every byte as it was, pixels outside the box and coloured
// transparent ones included; moving one point by a hair runs the warp.
TEST(MeshWarp, UntouchedMeshLeavesTheBytesExactlyAsTheyWere) {
    TileMap source;
    const Rect box{3, 5, 37, 29};
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 60; ++x)
            source.write_pixel(x, y, Rgba{float(x % 7) / 7.f, float(y % 5) / 5.f, 0.3f, (x * y) % 4 == 0 ? 0.f : 0.7f});
    const TileMap warped = mesh_warp_raster(source, box, WarpMesh::identity(box));
    ASSERT_EQ(warped.sorted_coords(), source.sorted_coords());
    EXPECT_EQ(warped.shared_tile(0, 0), source.shared_tile(0, 0));
    WarpMesh nudged = WarpMesh::identity(box);
    EXPECT_TRUE(nudged.is_identity_over(box));
    nudged.points[5].x += 0.25f;
    EXPECT_FALSE(nudged.is_identity_over(box));
    EXPECT_NE(mesh_warp_raster(source, box, nudged).shared_tile(0, 0), source.shared_tile(0, 0));
}

TEST(MeshWarp, MovedMeshMovesThePixels) {
    TileMap source;
    const Rect box{0, 0, 30, 30};
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 30; ++x) source.write_pixel(x, y, Rgba{0.2f, 0.4f, 0.6f, 1.f});
    WarpMesh mesh = WarpMesh::identity(box);
    for (MeshPoint& p : mesh.points) p.x += 100.f;  // every point 100 px to the right
    const TileMap warped = mesh_warp_raster(source, box, mesh);
    EXPECT_NEAR(warped.read_pixel(115, 15).g, 0.4f, 1e-5f);
    EXPECT_EQ(warped.read_pixel(15, 15).a, 0.f);
}

TEST(MeshWarp, CollapsedMeshDrawsNothing) {
    TileMap source;
    const Rect box{0, 0, 16, 16};
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) source.write_pixel(x, y, Rgba{1, 1, 1, 1});
    WarpMesh mesh;
    for (MeshPoint& p : mesh.points) p = MeshPoint{5.f, 5.f};
    EXPECT_TRUE(mesh_warp_raster(source, box, mesh).empty());
}

TEST(MeshWarp, SamplerWeightsColourByAlpha) {
    TileMap source;
    source.write_pixel(0, 0, Rgba{1, 0, 0, 1});
    source.write_pixel(1, 0, Rgba{0, 1, 0, 0});  // transparent, coloured
    const Rgba mid = sample_bilinear_premultiplied(source, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(mid.r, 1.f);
    EXPECT_FLOAT_EQ(mid.g, 0.f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_EQ(sample_bilinear_premultiplied(source, 50.f, 50.f), Rgba{});
    EXPECT_EQ(sample_bilinear_premultiplied(source, 0.5f, 0.5f), (Rgba{1, 0, 0, 1}));
}

// A folded mesh over a box that crosses tile edges: where two triangles cover one pixel
// the later one's sample is kept, and every float of the result is pinned (the warp's
// tiles are made side by side; their bytes must be those of one walk in order).
TEST(MeshWarp, FoldedMeshAcrossTilesGivesPinnedBytes) {
    TileMap source;
    const Rect box{130, 70, 600, 420};
    for (int32_t y = 40; y < 520; ++y)
        for (int32_t x = 100; x < 760; ++x)
            source.write_pixel(x, y, Rgba{float(x % 97) / 97.f, float(y % 61) / 61.f, float((x + y) % 13) / 13.f,
                                          (x * 7 + y * 3) % 11 == 0 ? 0.f : 0.25f + float(x % 5) / 8.f});
    source.write_pixel(2000, 2000, Rgba{1, 0, 0, 1});  // a tile wholly outside the box
    WarpMesh mesh = WarpMesh::identity(box);
    mesh.points[5] = MeshPoint{mesh.points[10].x + 40.3f, mesh.points[10].y + 25.7f};  // past its neighbour: folds
    mesh.points[0].x -= 90.5f;
    mesh.points[15].y += 130.25f;
    const TileMap warped = mesh_warp_raster(source, box, mesh);
    std::vector<float> floats;
    for (const TileCoord& c : warped.sorted_coords()) {
        floats.push_back(float(c.tx));
        floats.push_back(float(c.ty));
        const float* t = warped.tile(c.tx, c.ty);
        floats.insert(floats.end(), t, t + kColorTileFloats);
    }
    const uint64_t hash = test::fnv1a(floats.data(), floats.size() * sizeof(float));
    EXPECT_EQ(warped.shared_tile(7, 7), source.shared_tile(7, 7));
    EXPECT_EQ(hash, 0x52c042e56c3454cfull) << std::hex << hash;
}

}  // namespace
}  // namespace orvane
