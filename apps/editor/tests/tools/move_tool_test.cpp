// The move tool on the canvas through the toolkit's input record: the live preview of a
// large layer (made, followed, ended by the release, by a command or when the view
// changed), the live move of a small one, and the committed "Move".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/move_preview.h"
#include "image/layer_transform.h"
#include "model/smart_object.h"
#include "support/test_support.h"
#include "tools/canvas_harness.h"
#include "tools/move_preview_life.h"
#include "tools/move_tool.h"

namespace orvane {
namespace {

using test::FrameInput;

class MoveTool : public test::CanvasHarness {
protected:
    // A document with a white Background and, above it, an opaque red layer over `r`.
    LayerId open_with_layer(int32_t doc_w, int32_t doc_h, const Rect& r) {
        open_document(doc_w, doc_h);
        Document& doc = session().document;
        Layer layer = doc.new_raster_layer("Layer 1");
        std::vector<Rgba> red(size_t(r.width) * size_t(r.height), Rgba{1.f, 0.f, 0.f, 1.f});
        layer.content = TileMap::from_pixel_rows(r, red);
        const LayerId id = layer.id;
        EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, doc.layers.size()}, std::move(layer)).ok());
        session().active_layer = id;
        app.set_active_tool("move");
        return id;
    }
    const Layer& layer(LayerId id) { return *session().document.find_layer(id); }
};

TEST_F(MoveTool, ALargeLayerMovesAsAPreviewAndCommitsOneMove) {
    const LayerId id = open_with_layer(2400, 1200, Rect{100, 100, 2000, 1000});
    std::vector<std::pair<int32_t, int32_t>> offsets;
    bool hidden = true;
    drag(screen(300, 200), screen(360, 230), {}, 6, [&](int, FrameInput&) {
        ASSERT_TRUE(app.canvas.move_preview_state);
        offsets.emplace_back(app.canvas.move_preview_state->offset_x, app.canvas.move_preview_state->offset_y);
        hidden = hidden && !layer(id).props.visible;
    });
    EXPECT_TRUE(hidden);
    ASSERT_FALSE(offsets.empty());
    EXPECT_EQ(offsets.back(), (std::pair<int32_t, int32_t>{60, 30}));
    ASSERT_EQ(textures->made.size(), 1u);
    EXPECT_EQ(textures->made.begin()->second.width, 2000u);  // zoom 1: the layer's own size
    EXPECT_EQ(textures->made.begin()->second.height, 1000u);
    EXPECT_FALSE(app.canvas.move_preview_state);
    EXPECT_TRUE(layer(id).props.visible);
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Move"});
    EXPECT_EQ(session().document.layer_bounds(id), (Rect{160, 130, 2000, 1000}));
}

// A smart object shows its pixels in the composite as a raster layer does: a large one
// moves as a preview too, and the move still lands on it.
TEST_F(MoveTool, ALargeSmartObjectMovesAsAPreview) {
    const LayerId id = open_with_layer(2400, 1200, Rect{100, 100, 2000, 1000});
    Document inner;
    inner.width = 2000;
    inner.height = 1000;
    inner.layers.push_back(inner.new_raster_layer("Inside"));
    session().document.find_layer_mut(id)->smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(inner)));
    bool previewed = false;
    drag(screen(300, 200), screen(340, 220), {}, 4, [&](int, FrameInput&) { previewed |= bool(app.canvas.move_preview_state); });
    EXPECT_TRUE(previewed);
    EXPECT_EQ(textures->made.size(), 1u);
    EXPECT_TRUE(layer(id).props.visible);
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Move"});
}

TEST_F(MoveTool, ALayerOfAMillionPixelsMovesLiveWithoutAPreview) {
    const LayerId id = open_with_layer(1200, 1200, Rect{100, 100, 1000, 1000});
    bool previewed = false;
    drag(screen(300, 200), screen(340, 220), {}, 4, [&](int, FrameInput&) { previewed |= bool(app.canvas.move_preview_state); });
    EXPECT_FALSE(previewed);
    EXPECT_TRUE(textures->made.empty());
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Move"});
    EXPECT_EQ(session().document.layer_bounds(id), (Rect{140, 120, 1000, 1000}));
}

TEST_F(MoveTool, TheSwitchTurnsThePreviewOff) {
    const test::ScopedEnv off("ORVANE_NO_MOVE_PREVIEW", std::string("1"));
    open_with_layer(2400, 1200, Rect{100, 100, 2000, 1000});
    bool previewed = false;
    drag(screen(300, 200), screen(340, 220), {}, 4, [&](int, FrameInput&) { previewed |= bool(app.canvas.move_preview_state); });
    EXPECT_FALSE(previewed);
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Move"});
}

TEST_F(MoveTool, ACommandDuringTheDragShowsTheLayerAgainAndTheMoveStillCommits) {
    const LayerId id = open_with_layer(2400, 1200, Rect{100, 100, 2000, 1000});
    bool shown_after_command = false, preview_after_command = true;
    drag(screen(300, 200), screen(380, 240), {}, 8, [&](int k, FrameInput&) {
        if (k == 3) {
            app.run_command(nullptr, "view.rulers");
            shown_after_command = layer(id).props.visible;
            preview_after_command = bool(app.canvas.move_preview_state);
        }
    });
    EXPECT_TRUE(shown_after_command);
    EXPECT_FALSE(preview_after_command);
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Move"});
    EXPECT_EQ(session().document.layer_bounds(id), (Rect{180, 140, 2000, 1000}));
}

// A move of more than a frame's share of pixels released before its offset is made: the
// release records nothing and keeps showing the preview; the offset is made beside the
// frames and recorded as the one "Move" by the frame that finds it made, or at once by
// whatever comes next and must see it as its own step (a command, a press on the canvas).
TEST_F(MoveTool, ALargeReleasedMoveIsRecordedOnceItsOffsetIsMadeBesideTheFrames) {
    for (const Next next : {Next::Frames, Next::Command, Next::Press}) {
        SCOPED_TRACE(int(next));
        const LayerId id = open_with_layer(3000, 2000, Rect{100, 100, 2600, 1700});
        drag(screen(300, 200), screen(360, 230), {}, 6);
        EXPECT_TRUE(undo_names().empty()) << "the release frame shifts nothing";
        EXPECT_TRUE(move_released(app));
        EXPECT_TRUE(app.canvas.move_preview_state) << "the drag's picture stays meanwhile";
        EXPECT_FALSE(layer(id).props.visible);
        next_after_pending(
            next, [&] { return move_released(app); }, [&] { finish_released_move(app, false); },
            [&] { EXPECT_EQ(undo_names(), std::vector<std::string>{"Move"}) << "recorded before the press acts"; });
        EXPECT_FALSE(move_released(app));
        EXPECT_EQ(undo_names(), std::vector<std::string>{"Move"});
        EXPECT_EQ(session().document.layer_bounds(id), (Rect{160, 130, 2600, 1700}));
        EXPECT_FALSE(app.canvas.move_preview_state);
        EXPECT_TRUE(layer(id).props.visible);
    }
}

TEST_F(MoveTool, CtrlAtTheReleaseCommitsTheRawOffsetRoundedHalfAway) {
    const LayerId id = open_with_layer(1200, 1200, Rect{100, 100, 1000, 1000});
    view().zoom = 2.f;  // five points are 2.5 pixels
    FrameInput keys;
    keys.ctrl = true;
    drag({400.f, 400.f}, {405.f, 420.f}, keys, 5);
    EXPECT_EQ(undo_names(), std::vector<std::string>{"Move"});
    EXPECT_EQ(session().document.layer_bounds(id), (Rect{103, 110, 1000, 1000}));
}

TEST_F(MoveTool, ThePreviewEndsInItsOwnDocumentWhicheverViewIsActive) {
    const LayerId id = open_with_layer(2400, 1200, Rect{100, 100, 2000, 1000});
    ASSERT_TRUE(begin_layers_move(session()).ok());
    start_move_preview(app, 0);
    ASSERT_TRUE(app.canvas.move_preview_state);
    ASSERT_FALSE(layer(id).props.visible);
    const uint64_t counter = view().change_counter;
    auto other = new_document_view("other", 50, 50, {1, 1, 1, 1}, 72.f);
    app.add_document(std::move(std::get<DocView>(other)));
    ASSERT_EQ(app.docs.active_document, 1u);
    end_move_preview(app);
    EXPECT_FALSE(app.canvas.move_preview_state);
    DocView& first = app.docs.documents[0];
    const auto& doc = dynamic_cast<CoreDocumentSession&>(*first.session).session().document;
    EXPECT_TRUE(doc.find_layer(id)->props.visible);
    EXPECT_GT(first.change_counter, counter);
}

TEST_F(MoveTool, PreviewTexturesFollowTheZoomUpToTheLongestSide) {
    // Two opaque corners: bounds of 4000 × 2000 with only two tiles of pixels.
    open_document(4000, 2000);
    Document& doc = session().document;
    Layer layer = doc.new_raster_layer("Corners");
    TileMap tiles;
    tiles.write_pixel(0, 0, Rgba{0.f, 0.f, 1.f, 1.f});
    tiles.write_pixel(3999, 1999, Rgba{0.f, 0.f, 1.f, 1.f});
    layer.content = std::move(tiles);
    const LayerId id = layer.id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, doc.layers.size()}, std::move(layer)).ok());
    session().active_layer = id;
    view().zoom = 0.25f;
    ASSERT_TRUE(begin_layers_move(session()).ok());
    start_move_preview(app, 0);
    ASSERT_TRUE(app.canvas.move_preview_state);
    const auto& made = textures->made.rbegin()->second;
    EXPECT_EQ(made.width, 1000u);
    EXPECT_EQ(made.height, 500u);
    // The corner cell holds its one opaque sample among many transparent ones; the
    // middle is transparent.
    EXPECT_EQ(made.rgba[2], 255);
    EXPECT_GT(made.rgba[3], 0);
    EXPECT_LT(made.rgba[3], 255);
    const size_t middle = (size_t(250) * 1000 + 500) * 4;
    EXPECT_EQ(made.rgba[middle + 3], 0);
    end_move_preview(app);
}

TEST(MovePreviewImage, AHalfCoveredCellHasHalfAlphaAndTheColourOfItsOpaqueSamples) {
    Document doc;
    doc.width = 4;
    doc.height = 2;
    Layer layer = doc.new_raster_layer("L");
    TileMap tiles;
    tiles.write_pixel(0, 0, Rgba{1.f, 0.5f, 0.f, 1.f});
    tiles.write_pixel(1, 1, Rgba{1.f, 0.5f, 0.f, 1.f});
    layer.content = std::move(tiles);
    const LayerId id = layer.id;
    ASSERT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    const auto img = render_move_preview_image(doc, id, Rect{0, 0, 4, 2}, 2);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 2u);
    ASSERT_EQ(img->height, 1u);
    EXPECT_EQ(img->rgba, (std::vector<uint8_t>{255, 128, 0, 128, 0, 0, 0, 0}));
    EXPECT_FALSE(render_move_preview_image(doc, LayerId{999}, Rect{0, 0, 4, 2}, 2));
}

}  // namespace
}  // namespace orvane
