// Gaussian Blur's live preview made a row of tiles at a time into the canvas's texels: the
// canvas draws exactly what it drew from a layer holding the whole blurred result, while
// the layer keeps its original, and the Info readout reads the drawn preview; a newer value
// in flight leaves the last shown preview drawn; OK commits one step with the bytes of a
// run without the dialog, Cancel shows the original again. The band writer alone gives
// the canvas's texels of every cell at every level, rows the result leaves out included.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/app.h"
#include "canvas/core_session.h"
#include "canvas/display_textures.h"
#include "canvas/doc_view.h"
#include "canvas/preview_texels.h"
#include "commands/core_startup.h"
#include "composite/compositor.h"
#include "dialogs/operation_dialog.h"
#include "dialogs/preview_pane.h"
#include "layers/apply_op_to_layer_copy.h"
#include "ops/op_registry.h"
#include "panels/info_panel.h"
#include "pixels/blend/blend_mode.h"
#include "support/app_fixture.h"
#include "support/canvas_texels.h"
#include "ui/windowless_textures.h"

namespace orvane {
namespace {

// An opaque pattern under a smaller half-transparent layer in Multiply at 70 %: the
// previewed top layer leaves rows above and below it to the background alone.
Document two_layer_document() {
    Document doc = make_new_document("doc", 1100, 700, {0.2f, 0.6f, 0.9f, 1.f}, 72.f);
    TileMap& bottom = *doc.layers.front().tiles();
    for (int32_t y = 0; y < 700; y += 3)
        for (int32_t x = 0; x < 1100; x += 2)
            bottom.write_pixel(x, y, Rgba{float((x * 7 + y) % 256) / 255.f, float(y % 256) / 255.f, 0.5f, 1.f});
    Layer top = doc.new_raster_layer("Top");
    for (int32_t y = 300; y < 520; ++y)
        for (int32_t x = 90; x < 1010; ++x)
            top.tiles()->write_pixel(
                x, y, Rgba{((x / 40) % 2) ? 1.f : 0.1f, float(x % 256) / 255.f, 0.3f, float(1 + (x + y) % 200) / 255.f});
    top.props.opacity = 0.7f;
    top.props.blend_mode = BlendMode::Multiply;
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(top)).ok());
    return doc;
}

::testing::AssertionResult same_pixels(const TileMap& a, const TileMap& b) {
    if (a.sorted_coords() != b.sorted_coords()) return ::testing::AssertionFailure() << "other tiles";
    for (const TileCoord c : a.sorted_coords())
        if (!std::equal(a.tile(c.tx, c.ty), a.tile(c.tx, c.ty) + kColorTileFloats, b.tile(c.tx, c.ty)))
            return ::testing::AssertionFailure() << "tile " << c.tx << "," << c.ty << " differs";
    return ::testing::AssertionSuccess();
}

class StreamedPreviewOnApp : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        auto session = std::make_unique<CoreDocumentSession>(two_layer_document());
        core = session.get();
        core->session().active_layer = core->session().document.layers.back().id;
        app.add_document(open_document_view(std::move(session), std::nullopt));
        app.canvas.textures = host;
    }

    DocView& view() { return app.docs.documents.front(); }
    const TileMap& top_tiles() const { return *core->session().document.layers.back().tiles(); }
    OperationDialog* open_blur(float radius) {
        app.prepare_filter_dialog(*find_op_spec("filter.blur.gaussian"), ParamMap{{"radius", radius}});
        return dynamic_cast<OperationDialog*>(app.dialogs.top());
    }
    void preview_until_shown(OperationDialog& dialog) {
        dialog.preview(app);
        for (int i = 0; i < 4000 && dialog.preview_in_progress(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            dialog.preview(app);
        }
        ASSERT_FALSE(dialog.preview_in_progress());
    }
    void set_radius(OperationDialog& dialog, float radius) {
        dialog.state().values["radius"] = radius;
        dialog.state().changed = true;
    }
    // The blurred top layer as the whole-map preview computes it (and OK commits it).
    TileMap blurred_top(const TileMap& original, float radius) const {
        return apply_op_to_layer_copy(core->session(), "filter.blur.gaussian", original, ParamMap{{"radius", radius}})
            .value();
    }
    std::vector<std::vector<uint8_t>> canvas_texels() { return test::canvas_texels(view(), *host); }
    std::vector<std::vector<uint8_t>> drawn_with_top(const TileMap& top) {
        return test::drawn_with_top(view(), core->session().document.clone(), top);
    }

    std::shared_ptr<WindowlessTextureHost> host = std::make_shared<WindowlessTextureHost>();
    App app = test::windowed_app();
    CoreDocumentSession* core = nullptr;
};

TEST_F(StreamedPreviewOnApp, TheCanvasDrawsTheBlurWhileTheLayerKeepsItsOriginalAndOkCommitsTheSameBytes) {
    for (const float zoom : {0.25f, 1.f}) {
        SCOPED_TRACE(zoom);
        view().zoom = zoom;
        update_view_textures(view(), host);
        const TileMap original = top_tiles();
        OperationDialog* dialog = open_blur(6.f);
        ASSERT_NE(dialog, nullptr);
        preview_until_shown(*dialog);
        update_view_textures(view(), host);  // a frame: the held textures stay as made
        EXPECT_TRUE(top_tiles().shares_all_tiles_with(original));
        ASSERT_EQ(view().texture_level, texture_level_for_zoom(zoom));
        EXPECT_EQ(canvas_texels(), drawn_with_top(blurred_top(original, 6.f)));
        EXPECT_NE(canvas_texels(), drawn_with_top(original));
        // The Info readout reads the pixel under the pointer where the canvas draws it from.
        app.canvas.pointer = ViewPoint{500.5f, 400.5f};
        const std::optional<std::array<float, 3>> info = info_color_under_pointer(app);
        ASSERT_TRUE(info && shown_preview_texels(view()));
        const Rgba texel = *preview_texel_at(*shown_preview_texels(view()), 500, 400);
        EXPECT_EQ(*info, (std::array<float, 3>{texel.r, texel.g, texel.b}));
        const Rgba before = composite_visible_layers(core->session().document, Rect{500, 400, 1, 1}).pixels[0];
        EXPECT_NE(*info, (std::array<float, 3>{before.r, before.g, before.b}));
        app.canvas.pointer.reset();
        // The preview pane shows the blur as well.
        ASSERT_TRUE(dialog->state().preview_pane);
        EXPECT_TRUE(dialog->state().preview_pane->shown_preview);

        if (zoom < 1.f) {
            app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
            continue;
        }
        app.dialogs.answer(app, *dialog, DialogAnswer::Commit);
        EXPECT_EQ(core->session().history.undo_count(), 1u);
        EXPECT_TRUE(same_pixels(top_tiles(), blurred_top(original, 6.f)));
        update_view_textures(view(), host);
        EXPECT_EQ(canvas_texels(), drawn_with_top(top_tiles()));
    }
}

TEST_F(StreamedPreviewOnApp, ANewerValueInFlightLeavesTheShownPreviewDrawnAndCancelShowsTheOriginal) {
    update_view_textures(view(), host);
    const TileMap original = top_tiles();
    OperationDialog* dialog = open_blur(3.f);
    ASSERT_NE(dialog, nullptr);
    preview_until_shown(*dialog);
    update_view_textures(view(), host);
    const auto shown = canvas_texels();
    ASSERT_EQ(shown, drawn_with_top(blurred_top(original, 3.f)));

    // Two newer values, the second while the first is in flight (stopped and dropped, or
    // shown if it ended first): until the last is taken the frames keep drawing the
    // preview shown last, the original never.
    set_radius(*dialog, 40.f);
    dialog->preview(app);
    set_radius(*dialog, 9.f);
    dialog->preview(app);
    update_view_textures(view(), host);
    const auto drawn = canvas_texels();
    EXPECT_TRUE(drawn == shown || drawn == drawn_with_top(blurred_top(original, 40.f)));
    EXPECT_NE(drawn, drawn_with_top(original));
    for (int i = 0; i < 3; ++i) {
        update_view_textures(view(), host);
        EXPECT_EQ(canvas_texels(), drawn);
    }
    preview_until_shown(*dialog);
    update_view_textures(view(), host);
    EXPECT_EQ(canvas_texels(), drawn_with_top(blurred_top(original, 9.f)));

    app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
    EXPECT_EQ(app.dialogs.top(), nullptr);
    update_view_textures(view(), host);
    EXPECT_TRUE(top_tiles().shares_all_tiles_with(original));
    EXPECT_EQ(canvas_texels(), drawn_with_top(original));
    EXPECT_EQ(core->session().history.undo_count(), 0u);
}

// The pane shows the streamed blur from the composite handed over with the texels; with
// Preview turned off it shows the document as it is again, not that blur.
TEST_F(StreamedPreviewOnApp, ThePaneShowsTheOriginalAgainWhenPreviewIsTurnedOff) {
    update_view_textures(view(), host);
    const TileMap original = top_tiles();
    OperationDialog* dialog = open_blur(6.f);
    ASSERT_NE(dialog, nullptr);
    preview_until_shown(*dialog);
    ASSERT_TRUE(dialog->state().preview_pane);
    PreviewPane& pane = *dialog->state().preview_pane;
    const Document& doc = core->session().document;
    const auto pane_shows = [&] {
        render_preview_pane(pane, core->session(), view().change_counter, host);
        const StoredTexture* t = host->store().find(ImTextureID(pane.texture.handle()));
        return t ? t->rgba : std::vector<uint8_t>{};
    };
    const auto [left, top, w, h] = preview_pane_rect(pane, doc.width, doc.height);
    const Rect rect{left, top, w, h};
    Document blurred = doc.clone();
    *blurred.layers.back().tiles() = blurred_top(original, 6.f);
    ASSERT_EQ(pane_shows(), pane_pixels_over_checker(composite_visible_layers(blurred, rect)));

    dialog->state().preview = false;
    dialog->state().changed = true;
    dialog->preview(app);
    EXPECT_TRUE(top_tiles().shares_all_tiles_with(original));
    EXPECT_EQ(pane_shows(), pane_pixels_over_checker(composite_visible_layers(doc, rect)));
    app.dialogs.answer(app, *dialog, DialogAnswer::Cancel);
}

// The writer alone: bands given in any tile-row order of the rows a result covers (a band
// starting inside a row of tiles included) give, at each level, the texels of every cell
// as the canvas draws them from the document holding the whole result.
TEST(PreviewTexelWriter, GivesTheCanvasTexelsOfEveryCellAtEveryLevel) {
    start_core(CoreServices{});
    Document doc = two_layer_document();
    const LayerId top = doc.layers.back().id;
    const TileMap& result = *doc.layers.back().tiles();
    DocView view;
    for (const uint8_t level : {uint8_t(0), uint8_t(1), uint8_t(3)}) {
        SCOPED_TRACE(int(level));
        PreviewTexelWriter writer(doc.clone(), top, level, Rect{80, 250, 300, 120});
        // Rows 300 … 519 in two bands, the first from inside its row of tiles.
        for (const auto& [y0, y1] : {std::pair{300, 512}, std::pair{512, 520}}) {
            TileMap part;
            for (const auto& [c, tile] : result.tiles())
                if (c.ty == y0 >> kTileShift) part.put_tile(c.tx, c.ty, tile);
            writer.add_band(Rect{0, y0, 1100, y1 - y0}, std::move(part));
        }
        const PreviewTexels texels = writer.finish();
        ASSERT_EQ(texels.cells.size(), 2u * 1u);
        for (size_t k = 0; k < texels.cells.size(); ++k)
            EXPECT_EQ(texels.images[k].rgba, render_view_rect(view, doc, texels.cells[k], level).rgba) << k;
        ASSERT_TRUE(texels.pane);
        const DenseBuffer expected = composite_visible_layers(doc, Rect{80, 250, 300, 120});
        EXPECT_TRUE(std::equal(expected.pixels.begin(), expected.pixels.end(), texels.pane->pixels.begin(),
                               [](const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }));
    }
}

}  // namespace
}  // namespace orvane
