// The Layers tab's pictures: sizes fitted into 64 px, none for a group, dropped with
// their layer, made again only for the layers whose pixels changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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

}  // namespace
}  // namespace orvane
