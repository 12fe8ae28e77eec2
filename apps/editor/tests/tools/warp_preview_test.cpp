// A large warp dragged through pictures of its layers: above 1,500,000 pixels the first
// drag makes one picture per layer and empties the layers, later drags re-render nothing,
// Enter records one "Warp" with the bytes a direct commit of the mesh gives; at 1,500,000
// pixels every change is re-rendered. The pictures' 25 × 25 vertex mesh follows the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "canvas/reduced_layers.h"
#include "image/live_transform.h"
#include "pixels/level_reduce.h"
#include "tools/canvas_harness.h"
#include "tools/warp_preview.h"
#include "tools/warp_session.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

class WarpPreview : public test::CanvasHarness {
protected:
    // A document (of the layer's size unless given) with one layer of a colour ramp over
    // w × h at its top left, active.
    void open_ramp(int32_t w, int32_t h, int32_t doc_w = 0, int32_t doc_h = 0) {
        open_document(doc_w ? doc_w : w, doc_h ? doc_h : h);
        Document& doc = session().document;
        Layer layer = doc.new_raster_layer("Ramp");
        std::vector<Rgba> rows(size_t(w) * size_t(h));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                rows[size_t(y) * size_t(w) + size_t(x)] = Rgba{float(x % 256) / 255.f, float(y % 256) / 255.f, 0.5f, 1.f};
        layer.content = TileMap::from_pixel_rows(Rect{0, 0, w, h}, rows);
        id = layer.id;
        ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, doc.layers.size()}, std::move(layer)).ok());
        session().active_layer = id;
    }
    void key(const std::string& name) { app.handle_single_key(name, false); }
    const TileMap& tiles() { return *session().document.find_layer(id)->tiles(); }
    // Drags mesh point 5 by (40, 25) document pixels, calling `during` after each move.
    template <class During>
    void drag_point(During during) {
        const ViewPoint p = app.warp_session->mesh[5];
        drag(screen(p.x, p.y), screen(p.x + 40.f, p.y + 25.f), {}, 4, [&](int, test::FrameInput&) { during(); });
    }
    LayerId id;
};

bool same_pixels(const TileMap& a, const TileMap& b, const Rect& r) {
    for (int32_t y = r.y; y < r.y + r.height; ++y)
        for (int32_t x = r.x; x < r.x + r.width; ++x) {
            const Rgba p = a.read_pixel(x, y), q = b.read_pixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
        }
    return true;
}

TEST_F(WarpPreview, AboveTheLimitTheDragShowsPicturesAndEnterCommitsTheDirectWarp) {
    open_ramp(1500, 1001);
    app.run_command(nullptr, "edit.transform.warp");
    ASSERT_TRUE(app.warp_session);
    EXPECT_TRUE(warp_wants_preview(app.warp_session->rect));
    int frames_seen = 0;
    drag_point([&] {
        ++frames_seen;
        ASSERT_EQ(app.warp_session->preview.size(), 1u);
        // The layer itself is empty while its picture stands in for it.
        EXPECT_FALSE(tiles().alpha_bounds());
    });
    EXPECT_EQ(frames_seen, 4);
    ASSERT_EQ(textures->made.size(), 1u);
    // At zoom 1 the picture is 1600 pixels on the longer side at most.
    EXPECT_EQ(textures->made.begin()->second.width, 1500u);
    EXPECT_EQ(textures->made.begin()->second.height, 1001u);
    // A second drag reuses the picture.
    drag_point([] {});
    EXPECT_EQ(textures->made.size(), 1u);
    EXPECT_TRUE(undo_names().empty());
    const WarpGrid mesh = app.warp_session->mesh;
    key("Enter");
    EXPECT_FALSE(app.warp_session);
    EXPECT_EQ(undo_names(), Names{"Warp"});
    EXPECT_EQ(textures->released.size(), 1u);
    const TileMap committed = tiles();

    // The same mesh committed straight through the core from the untouched layer.
    ASSERT_TRUE(session().undo().ok());
    ASSERT_TRUE(begin_live_transform(session()).ok());
    WarpMesh direct;
    for (size_t i = 0; i < 16; ++i) direct.points[i] = MeshPoint{mesh[i].x, mesh[i].y};
    ASSERT_TRUE(commit_live_warp(session(), direct).ok());
    const std::optional<Rect> bounds = committed.alpha_bounds();
    ASSERT_TRUE(bounds);
    EXPECT_EQ(tiles().alpha_bounds(), bounds);
    EXPECT_TRUE(same_pixels(committed, tiles(), *bounds));
}

// The pictures show each layer over the whole document (not only the warp's box), at most
// 1600 pixels on the longer side whatever the zoom, and are drawn at the layer's opacity
// (its fill does not count).
TEST_F(WarpPreview, EachPictureCoversTheDocumentAtTheLayersOpacity) {
    open_ramp(1500, 1001, 2400, 1200);
    Layer* layer = session().document.find_layer_mut(id);
    ASSERT_NE(layer, nullptr);
    layer->props.opacity = 0.5f;
    layer->props.fill = 0.5f;
    app.run_command(nullptr, "edit.transform.warp");
    ASSERT_TRUE(app.warp_session);
    EXPECT_EQ(app.warp_session->rect, (Rect{0, 0, 1500, 1001}));
    drag_point([] {});
    ASSERT_EQ(textures->made.size(), 1u);
    EXPECT_EQ(textures->made.begin()->second.width, 1600u);
    EXPECT_EQ(textures->made.begin()->second.height, 800u);
    ASSERT_EQ(app.warp_session->preview.size(), 1u);
    EXPECT_FLOAT_EQ(app.warp_session->preview[0].opacity, 0.5f);
}

// Where the canvas samples a reduced level and keeps the layers reduced to it, the picture
// is the layer at that level pixel for pixel (not a second reading of the full layer).
TEST_F(WarpPreview, AtAReducedLevelThePictureIsTheReducedLayer) {
    open_ramp(2400, 1600);
    view().texture_level = 1;
    view().reduced_layers = std::make_shared<ReducedLayers>();
    const TileMap reduced = reduce_tiles_to_level(tiles(), 2400, 1600, 1);
    app.run_command(nullptr, "edit.transform.warp");
    ASSERT_TRUE(app.warp_session);
    drag(screen(100.f, 100.f), screen(140.f, 125.f));  // the whole mesh: its points lie off the canvas
    ASSERT_EQ(textures->made.size(), 1u);
    const test::RecordingTextureHost::Made& picture = textures->made.begin()->second;
    ASSERT_EQ(picture.width, 1200u);
    ASSERT_EQ(picture.height, 800u);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{517, 33}, std::pair{1199, 799}, std::pair{640, 412}}) {
        const Rgba want = reduced.read_pixel(x, y);
        const uint8_t* got = &picture.rgba[(size_t(y) * 1200 + size_t(x)) * 4];
        EXPECT_EQ(got[0], preview_byte(want.r)) << x << "," << y;
        EXPECT_EQ(got[1], preview_byte(want.g)) << x << "," << y;
        EXPECT_EQ(got[2], preview_byte(want.b)) << x << "," << y;
        EXPECT_EQ(got[3], preview_byte(want.a)) << x << "," << y;
    }
}

TEST_F(WarpPreview, AtTheLimitEveryChangeIsRenderedIntoTheLayer) {
    open_ramp(1500, 1000);
    app.run_command(nullptr, "edit.transform.warp");
    ASSERT_TRUE(app.warp_session);
    EXPECT_FALSE(warp_wants_preview(app.warp_session->rect));
    const Rgba before = tiles().read_pixel(520, 350);
    drag_point([&] { EXPECT_TRUE(app.warp_session->preview.empty()); });
    EXPECT_TRUE(textures->made.empty());
    EXPECT_EQ(tiles().alpha_bounds(), (Rect{0, 0, 1500, 1000}));
    const Rgba after = tiles().read_pixel(520, 350);
    EXPECT_NE(before.r, after.r) << "the layer follows the moved point";
    EXPECT_TRUE(undo_names().empty());
}

TEST_F(WarpPreview, EscapeGivesTheLayerItsPixelsBack) {
    open_ramp(1500, 1001);
    const TileMap untouched = tiles();
    app.run_command(nullptr, "edit.transform.warp");
    drag_point([] {});
    ASSERT_FALSE(tiles().alpha_bounds());
    key("Escape");
    EXPECT_FALSE(app.warp_session);
    EXPECT_TRUE(undo_names().empty());
    EXPECT_TRUE(same_pixels(untouched, tiles(), Rect{0, 0, 1500, 1001}));
}

// Without a picture nothing would show the layers: they are not emptied but re-rendered,
// and no picture is tried again on the next drag.
TEST_F(WarpPreview, WithoutAPictureTheLargeWarpIsRenderedIntoTheLayer) {
    open_ramp(1500, 1001);
    app.canvas.textures.reset();
    app.run_command(nullptr, "edit.transform.warp");
    ASSERT_TRUE(app.warp_session);
    drag_point([&] {
        EXPECT_TRUE(app.warp_session->preview.empty());
        EXPECT_EQ(tiles().alpha_bounds(), (Rect{0, 0, 1500, 1001}));
    });
    EXPECT_TRUE(app.warp_session->preview_tried);
    key("Enter");
    EXPECT_EQ(undo_names(), Names{"Warp"});
}

TEST(WarpPreviewMesh, VerticesLieOnTheSurfaceAndTheCellsCoverTheGrid) {
    const WarpGrid mesh = warp_mesh_over(Rect{10, 20, 240, 120});
    const std::vector<WarpPreviewVertex> v = warp_preview_vertices(mesh, Rect{10, 20, 240, 120}, 400, 200);
    ASSERT_EQ(v.size(), 625u);
    EXPECT_FLOAT_EQ(v[0].at.x, 10.f);
    EXPECT_FLOAT_EQ(v[0].at.y, 20.f);
    EXPECT_FLOAT_EQ(v[624].at.x, 250.f);
    EXPECT_FLOAT_EQ(v[624].at.y, 140.f);
    // Vertex (row 12, column 6): a quarter across, half down, on an untouched mesh.
    EXPECT_NEAR(v[25 * 12 + 6].at.x, 70.f, 1e-3);
    EXPECT_NEAR(v[25 * 12 + 6].at.y, 80.f, 1e-3);
    // Its texture coordinate: the same point of the box, in the whole document's picture.
    EXPECT_FLOAT_EQ(v[25 * 12 + 6].u, 70.f / 400.f);
    EXPECT_FLOAT_EQ(v[25 * 12 + 6].v, 80.f / 200.f);
    EXPECT_FLOAT_EQ(v[0].u, 10.f / 400.f);
    EXPECT_FLOAT_EQ(v[624].u, 250.f / 400.f);
    EXPECT_FLOAT_EQ(v[624].v, 140.f / 200.f);
    const std::vector<uint16_t> idx = warp_preview_indices();
    ASSERT_EQ(idx.size(), 24u * 24u * 6u);
    EXPECT_EQ((std::vector<uint16_t>(idx.begin(), idx.begin() + 6)), (std::vector<uint16_t>{0, 1, 26, 0, 26, 25}));
    EXPECT_EQ(*std::max_element(idx.begin(), idx.end()), 624);
}

}  // namespace
}  // namespace orvane
