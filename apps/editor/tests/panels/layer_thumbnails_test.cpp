// The Layers tab's pictures: sizes fitted into 64 px, none for a group, dropped with
// their layer, made again only for the layers whose pixels changed, without holding a
// share of the tiles they were made from.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "paint/brush_stroke.h"
#include "panels/layer_thumbnails.h"
#include "support/core_document_app.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

struct Thumbs {
    test::CoreDocumentApp made;
    std::shared_ptr<test::RecordingTextureHost> host = std::make_shared<test::RecordingTextureHost>();
    DocView& view() { return *made.app->active_view(); }
    Document& doc() { return made.session->document; }
    void refresh() { refresh_layer_thumbnails(view(), host); }
    // How often the picture of `id` was written again.
    size_t updates_of(LayerId id) {
        const auto handle = reinterpret_cast<uintptr_t>(view().layer_thumbnails.at(id).texture.handle());
        size_t n = 0;
        for (const auto& u : host->updates) n += u.id == handle ? 1 : 0;
        return n;
    }
    const std::vector<uint8_t>& texels_of(LayerId id) {
        return host->made.at(reinterpret_cast<uintptr_t>(view().layer_thumbnails.at(id).texture.handle())).rgba;
    }
};

Thumbs document_of(int32_t w, int32_t h) {
    Thumbs t{test::core_document_app(w, h)};
    Document& d = t.doc();
    d.layers.push_back(d.new_raster_layer("Top"));
    d.layers.push_back(d.new_group_layer("G"));
    return t;
}

TEST(LayerThumbnails, FittedIntoSixtyFourNeverEnlargedGroupsWithout) {
    for (const auto& [w, h, tw, th] : {std::tuple{4000, 1000, 64u, 16u}, std::tuple{20, 10, 20u, 10u}}) {
        Thumbs t = document_of(w, h);
        t.refresh();
        ASSERT_EQ(t.view().layer_thumbnails.size(), 2u) << w;  // the background and Top, not G
        for (const auto& [id, thumb] : t.view().layer_thumbnails) {
            EXPECT_EQ(thumb.width, tw) << w;
            EXPECT_EQ(thumb.height, th) << w;
        }
        EXPECT_FALSE(t.view().layer_thumbnails.contains(t.doc().layers.back().id));
    }
}

TEST(LayerThumbnails, OnlyChangedLayersAreMadeAgainAndDeletedOnesDropped) {
    Thumbs t = document_of(300, 200);
    t.refresh();
    const size_t made = t.host->made.size();
    // Nothing changed: the counter did not move.
    t.refresh();
    EXPECT_EQ(t.host->made.size(), made);
    EXPECT_TRUE(t.host->updates.empty());

    // Paint one pixel of Top: only its picture is written again, in place.
    Layer& top = t.doc().layers[1];
    top.tiles()->write_pixel(5, 5, Rgba{1.f, 0.f, 0.f, 1.f});
    t.view().mark_changed();
    t.refresh();
    EXPECT_EQ(t.host->made.size(), made);
    ASSERT_EQ(t.host->updates.size(), 1u);

    // A brush stroke under way holds every refresh back.
    const LayerId gone = top.id;
    t.doc().layers.erase(t.doc().layers.begin() + 1);
    t.view().mark_changed();
    auto stroke = BrushStroke::prepare(t.doc(), t.doc().layers.front().id, BrushParams{}, StrokeSample{});
    ASSERT_TRUE(stroke.ok());
    t.view().stroke.emplace(std::move(stroke).value());
    t.refresh();
    EXPECT_TRUE(t.view().layer_thumbnails.contains(gone));
    t.view().stroke.reset();
    t.refresh();
    EXPECT_FALSE(t.view().layer_thumbnails.contains(gone));
}

// One brush stroke across (x0, y) … (x1, y) on `layer`, recorded as the canvas records it.
void stroke(EditSession& s, LayerId layer, float x0, float x1, float y) {
    auto st = BrushStroke::begin(s.document, layer, BrushParams{}, StrokeSample{x0, y, 1.f});
    ASSERT_TRUE(st.ok());
    ASSERT_TRUE(st->add_point(s.document, StrokeSample{x1, y, 1.f}).ok());
    auto step = std::move(*st).finish(s.document);
    ASSERT_TRUE(step.ok());
    ASSERT_TRUE(s.execute(std::move(*step)).ok());
}

// Each edit of Top's pixels makes its picture again (a stroke written in place into the
// very tile the picture was made from included) and leaves the background's alone; a
// frame that only counts a change (nothing written) makes none. The pictures hold no
// share of the tiles, so the second stroke finds the tile the layer's own.
TEST(LayerThumbnails, EveryWriteUndoRedoFilterOrSwappedMapMakesThePictureAgainAnIdleChangeDoesNot) {
    Thumbs t = document_of(300, 200);
    EditSession& s = *t.made.session;
    const LayerId top = t.doc().layers[1].id, background = t.doc().layers[0].id;
    s.active_layer = top;
    s.selected_layers = {top};
    const auto top_tile = [&] { return t.doc().find_layer(top)->tiles()->shared_tile(0, 0); };
    const auto run = [&](const char* what, bool remade, const std::function<void()>& edit) {
        t.refresh();
        const size_t before = t.updates_of(top), background_before = t.updates_of(background);
        const std::vector<uint8_t> texels = t.texels_of(top);
        edit();
        t.view().mark_changed();
        t.refresh();
        EXPECT_EQ(t.updates_of(top), before + (remade ? 1 : 0)) << what;
        EXPECT_EQ(t.updates_of(background), background_before) << what;
        if (remade) {
            EXPECT_NE(t.texels_of(top), texels) << what;
        }
    };
    run("first stroke", true, [&] { stroke(s, top, 20.f, 120.f, 40.f); });
    run("idle", false, [] {});
    ColorTileRef held = top_tile();
    ASSERT_TRUE(held);
    EXPECT_EQ(held.use_count(), 2);  // the layer and this test: the picture keeps none
    const ColorTile* address = held.get();
    held.reset();
    run("second stroke, same tile", true, [&] { stroke(s, top, 20.f, 120.f, 80.f); });
    EXPECT_EQ(top_tile().get(), address);  // written in place
    run("undo", true, [&] { ASSERT_TRUE(s.undo().ok()); });
    run("redo", true, [&] { ASSERT_TRUE(s.redo().ok()); });
    run("filter", true, [&] {
        const ParamMap radius{{"radius", 8.f}};
        ASSERT_EQ(t.view().session->run_operation("filter.blur.gaussian", radius).kind, CommandOutcome::Kind::Done);
    });
    run("idle after the filter", false, [] {});
    run("swapped map", true, [&] {
        TileMap other;
        for (int32_t y = 90; y < 110; ++y)
            for (int32_t x = 140; x < 160; ++x) other.write_pixel(x, y, Rgba{0.f, 1.f, 0.f, 1.f});
        *t.doc().find_layer_mut(top)->tiles() = std::move(other);
    });
}

}  // namespace
}  // namespace orvane
