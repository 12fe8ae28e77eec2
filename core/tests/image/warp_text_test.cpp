/*
 * Checks the mesh that a text warp style produces, then the command that applies it to a layer.
 * The mesh test compares control points with the identity mesh of the same box and needs no
 * document. The command test sets the session's active layer first, then follows the settings kept
 * on the type layer, the undo entry and the pixels. A layer without pixels is expected to give an
 * error.
 */
#include "image/warp_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas_document_fixture.h"
#include "ops/dialog_command_runner.h"

namespace orvane {
namespace {

using testing::same_pixels;
using testing::canvas_document;
using testing::tiles_of;
using testing::undo_names;

// Red climbs in steps of 1/6 over seven columns, so a sideways shift of a pixel changes the block,
// while rows are alike.
TileMap block(int32_t x, int32_t y, int32_t w, int32_t h) {
    TileMap m;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) m.write_pixel(x + i, y + j, Rgba{float(i % 7) / 6.f, 0.5f, 0.2f, 1.f});
    return m;
}

// Compares the sixteen points exactly, so like styles must agree to the last bit.
bool same_mesh(const WarpMesh& a, const WarpMesh& b) {
    for (size_t i = 0; i < 16; ++i)
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y) return false;
    return true;
}

TEST(WarpTextMesh, NoBendLeavesThePointsAndLikeStylesGiveLikeShapes) {
    const Rect box{10, 20, 90, 30};
    EXPECT_TRUE(same_mesh(text_warp_mesh(box, 7, 0.f, 0.f, 0.f), WarpMesh::identity(box)));
    EXPECT_TRUE(same_mesh(text_warp_mesh(box, 0, 0.5f, 0.f, 0.f), text_warp_mesh(box, 3, 0.5f, 0.f, 0.f)));
    EXPECT_TRUE(same_mesh(text_warp_mesh(box, 11, 0.5f, 0.f, 0.f), text_warp_mesh(box, 12, 0.5f, 0.f, 0.f)));
    // Arc keeps the ends of the text in place; Rise moves them most.
    const WarpMesh arc = text_warp_mesh(box, 0, 0.5f, 0.f, 0.f);
    const WarpMesh still = WarpMesh::identity(box);
    EXPECT_EQ(arc.points[0].y, still.points[0].y);
    EXPECT_LT(arc.points[1].y, still.points[1].y);
    const WarpMesh rise = text_warp_mesh(box, 10, 0.5f, 0.f, 0.f);
    // The end point moves by bend × half the box height: 0.5 × 0.5 × 30 = 7.5 pixels.
    EXPECT_FLOAT_EQ(rise.points[0].y - still.points[0].y, 0.5f * 0.5f * 30.f);
    // A vertical Flag moves points sideways.
    const WarpMesh flag = text_warp_mesh(box, 107, 0.5f, 0.f, 0.f);
    EXPECT_NE(flag.points[4].x, still.points[4].x);
    EXPECT_EQ(flag.points[4].y, still.points[4].y);
}

TEST(WarpText, ATypeLayerKeepsTheSettingsAndNoBendStillRecords) {
    Document doc = canvas_document(120, 80, {block(10, 20, 90, 30)});
    doc.layers[0].text = TextMeta{};
    EditSession session(std::move(doc));
    session.active_layer = session.document.layers[0].id;
    ASSERT_TRUE(warp_text(session, 0, 0.f, 0.f, 0.f).ok());
    EXPECT_EQ(undo_names(session), (std::vector<std::string>{"Warp Text"}));
    ASSERT_TRUE(session.document.layers[0].text->warp);
    EXPECT_EQ(*session.document.layers[0].text->warp, (TextWarp{0.f, 0.f, 0.f, 0.f}));
    // The untouched mesh passes the pixels through the warp byte for byte.
    EXPECT_TRUE(same_pixels(tiles_of(session, 0), block(10, 20, 90, 30)));

    ASSERT_TRUE(warp_text(session, 107, 0.5f, 0.1f, -0.2f).ok());
    EXPECT_EQ(*session.document.layers[0].text->warp, (TextWarp{107.f, 0.5f, 0.1f, -0.2f}));
    // Undo goes back to the recorded zero-bend settings, not to a layer without a warp.
    ASSERT_TRUE(session.undo().ok());
    EXPECT_EQ(*session.document.layers[0].text->warp, (TextWarp{0.f, 0.f, 0.f, 0.f}));

    EditSession empty(canvas_document(10, 10, {TileMap{}}));
    empty.active_layer = empty.document.layers[0].id;
    EXPECT_EQ(warp_text(empty, 0, 0.5f, 0.f, 0.f).error(), CoreError::message("the layer is empty"));
}

}  // namespace
}  // namespace orvane
