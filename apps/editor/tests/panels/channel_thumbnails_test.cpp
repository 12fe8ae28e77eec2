// The Channels tab's pictures: the composite over white and its three colours as grey,
// then one per alpha channel, fitted into 40 px; kept until the document or its number
// of alpha channels changes, never made during a brush stroke.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "canvas/core_session.h"
#include "canvas/doc_view.h"
#include "paint/brush_stroke.h"
#include "panels/channel_thumbnails.h"
#include "panels/layer_thumbnails.h"
#include "model/smart_object.h"
#include "support/core_document_app.h"
#include "support/recording_texture_host.h"

namespace orvane {
namespace {

// A document open in an app, together with a texture host that records what is made, updated and
// released. The tests edit the document directly through doc() and then call refresh(), so a test
// decides for itself whether the view hears of a change.
struct Channels {
    test::CoreDocumentApp made;
    std::shared_ptr<test::RecordingTextureHost> host = std::make_shared<test::RecordingTextureHost>();
    DocView& view() { return *made.app->active_view(); }
    Document& doc() { return made.session->document; }
    void refresh() { refresh_channel_thumbnails(view(), host); }
    // The channel is added without mark_changed(), so the number of alpha channels is the only
    // thing a following refresh can notice.
    void add_channel(const char* name) { doc().channels.push_back(AlphaChannel{name, MaskTiles()}); }
    // Follows a row of the view to its recorded pixels: the row's texture handle is the key under
    // which the host stored them. Both lookups use at(), so a row that does not exist throws
    // instead of reading stray memory.
    const test::RecordingTextureHost::Made& made_for(size_t row) {
        return host->made.at(reinterpret_cast<uintptr_t>(view().channel_thumbnails.at(row).texture.handle()));
    }
};

Channels channels_of(int32_t w, int32_t h) { return Channels{test::core_document_app(w, h)}; }

// The longer side is brought down to 40 px: 4000 × 1000 shrinks by 100 to 40 × 10. A 20 × 10
// document already fits and is not enlarged. Two alpha channels after the four colour rows make
// six pictures.
TEST(ChannelThumbnails, FittedIntoFortyOneForEveryRow) {
    for (const auto& [w, h, tw, th] : {std::tuple{4000, 1000, 40u, 10u}, std::tuple{20, 10, 20u, 10u}}) {
        Channels c = channels_of(w, h);
        c.add_channel("Alpha 1");
        c.add_channel("Alpha 2");
        c.refresh();
        ASSERT_EQ(c.view().channel_thumbnails.size(), 6u) << w;
        for (const DocView::PictureTexture& p : c.view().channel_thumbnails) {
            EXPECT_EQ(p.width, tw) << w;
            EXPECT_EQ(p.height, th) << w;
        }
    }
}

TEST(ChannelThumbnails, ColourRowsAreTheCompositeOverWhiteAndItsColoursAsGrey) {
    // One half-covered orange pixel: 200·a + 255·(1 − a) with a = 128/255.
    const ThumbnailImage composite{1, 1, {200, 100, 50, 128}};
    const std::vector<ThumbnailImage> rows = colour_channel_pictures(composite);
    ASSERT_EQ(rows.size(), 4u);
    // With a = 0.502 red is 100.4 + 127.0 = 227, green 50.2 + 127.0 = 177 and blue 25.1 + 127.0 =
    // 152. The three rows after this one repeat one of these values in all three colours, and
    // alpha is 255 throughout because the white lies underneath.
    EXPECT_EQ(rows[0].rgba, (std::vector<uint8_t>{227, 177, 152, 255}));
    EXPECT_EQ(rows[1].rgba, (std::vector<uint8_t>{227, 227, 227, 255}));
    EXPECT_EQ(rows[2].rgba, (std::vector<uint8_t>{177, 177, 177, 255}));
    EXPECT_EQ(rows[3].rgba, (std::vector<uint8_t>{152, 152, 152, 255}));
    // Nothing drawn at all is white in every row.
    for (const ThumbnailImage& row : colour_channel_pictures(ThumbnailImage{2, 1, std::vector<uint8_t>(8, 0)}))
        EXPECT_EQ(row.rgba, std::vector<uint8_t>(8, 255));
}

TEST(ChannelThumbnails, MadeAgainOnlyAfterAChangeOrANewChannelAndNeverDuringAStroke) {
    Channels c = channels_of(300, 200);
    c.add_channel("Alpha 1");
    c.refresh();
    ASSERT_EQ(c.view().channel_thumbnails.size(), 5u);
    // The count is kept so that the checks below can tell a newly made texture from an existing
    // one that was only updated.
    const size_t made = c.host->made.size();
    c.refresh();
    // Nothing changed since the first refresh, so no picture may be uploaded again.
    EXPECT_TRUE(c.host->updates.empty());

    // A third alpha channel with nothing else changed: a new row, the others in place.
    c.add_channel("Alpha 2");
    c.refresh();
    EXPECT_EQ(c.view().channel_thumbnails.size(), 6u);
    // Five textures existed and six rows are needed: one is made for the new row and the other
    // five are updated in place, so their handles stay valid.
    EXPECT_EQ(c.host->made.size(), made + 1);
    EXPECT_EQ(c.host->updates.size(), 5u);

    // During a stroke the change waits; after it the pictures catch up.
    auto stroke = BrushStroke::prepare(c.doc(), c.doc().layers.front().id, BrushParams{}, StrokeSample{});
    ASSERT_TRUE(stroke.ok());
    // Holding a stroke in the view is what makes refresh wait; the stroke need not paint anything.
    c.view().stroke.emplace(std::move(stroke).value());
    c.doc().channels.pop_back();
    // Both reasons to refresh are now pending, a marked change and one channel fewer, yet the six
    // old pictures must stay while the stroke lasts.
    c.view().mark_changed();
    c.refresh();
    EXPECT_EQ(c.view().channel_thumbnails.size(), 6u);
    c.view().stroke.reset();
    c.refresh();
    EXPECT_EQ(c.view().channel_thumbnails.size(), 5u);
    // Going from six rows to five gives the surplus texture back to the host; without this, each
    // deleted channel would leave one behind.
    EXPECT_EQ(c.host->released.size(), 1u);
}

TEST(ChannelThumbnails, AnAlphaChannelIsItsMaskAsGrey) {
    Channels c = channels_of(40, 20);
    c.add_channel("Alpha 1");
    // Columns 0 to 19 of 40 are covered. The document is small enough to be shown at its own size,
    // so no scaling softens the edge between the halves.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) c.doc().channels[0].mask.write_value(x, y, 1.f);
    c.refresh();
    // Rows 0 to 3 are the composite and its colours, which makes 4 the first alpha channel.
    const auto& alpha = c.made_for(4);
    ASSERT_EQ(alpha.width, 40u);
    EXPECT_EQ(alpha.rgba[0], 255);                  // left half selected
    // Byte 156 is the red of pixel 39, the last one in the top row.
    EXPECT_EQ(alpha.rgba[(40 - 1) * 4], 0);         // right half not
    EXPECT_EQ(c.made_for(0).rgba[0], 255);          // the white background
}

TEST(FilterMaskThumbnails, OneForASmartObjectWithAMaskNoneOnceItIsGone) {
    test::CoreDocumentApp made = test::core_document_app(4000, 1000);
    Document& d = made.session->document;
    Layer smart = d.new_raster_layer("Smart");
    Document inner;
    inner.width = 4000;
    inner.height = 1000;
    inner.layers.push_back(inner.new_raster_layer("Inside"));
    smart.smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(inner)));
    smart.smart->filter_mask = MaskTiles();
    // The id is taken before the layer is moved into the document; afterwards `smart` no longer
    // holds it reliably, and the lookups below need it.
    const LayerId id = smart.id;
    d.layers.push_back(std::move(smart));
    auto host = std::make_shared<test::RecordingTextureHost>();
    DocView& view = *made.app->active_view();
    refresh_layer_thumbnails(view, host);
    ASSERT_TRUE(view.filter_mask_thumbnails.contains(id));
    EXPECT_EQ(view.filter_mask_thumbnails.at(id).width, 40u);
    EXPECT_EQ(view.filter_mask_thumbnails.at(id).height, 10u);
    // The document's other layers have no filter mask and must not get an entry.
    EXPECT_EQ(view.filter_mask_thumbnails.size(), 1u);

    // Only the mask goes, the smart object stays, so the picture has to depend on the mask and not
    // on the kind of layer. The layer is looked up again because it now lives in the document.
    d.find_layer_mut(id)->smart->filter_mask.reset();
    view.mark_changed();
    refresh_layer_thumbnails(view, host);
    EXPECT_TRUE(view.filter_mask_thumbnails.empty());
}

}  // namespace
}  // namespace orvane
