// Painting a smart object's filter mask remixes the smart-object layer from the cached
// renderings: white shows the filtered pixels, black the unfiltered, grey the
// premultiplied mix; anything else painted changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "model/smart_object.h"
#include "paint/paint_fixtures.h"
#include "paint/smart_filter_refresh.h"

namespace orvane {
namespace {

struct SmartFixture {
    LayerId owner;
    LayerId filter_mask;
    LayerId layer_mask;
    EditSession session{Document{}};
};

TileMap flat(Rect r, Rgba c) {
    TileMap t;
    for (int32_t y = r.y; y < r.bottom(); ++y)
        for (int32_t x = r.x; x < r.right(); ++x) t.write_pixel(x, y, c);
    return t;
}

constexpr Rgba kUnfiltered{1.f, 0.f, 0.f, 1.f};
constexpr Rgba kFiltered{0.f, 0.f, 1.f, 0.5f};

// A 300 × 64 smart-object layer with one filter, its filter mask, an ordinary layer with
// a mask, and cached renderings over x < 256 only.
SmartFixture smart_fixture() {
    Document doc = testing::paint_doc(300, 64);
    SmartFixture f;
    f.owner = testing::only_layer(doc);
    Layer* owner = doc.find_layer_mut(f.owner);
    *owner->tiles() = flat({0, 0, 256, 64}, kUnfiltered);
    Document inner = testing::paint_doc(300, 64);
    owner->smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(inner)));
    owner->smart->filters.push_back(SmartFilter{"gaussian_blur", {}, true, {}, {}, BlendMode::Normal, 1.f});
    Layer side = doc.new_raster_layer("Filter Mask");
    f.filter_mask = side.id;
    doc.side_layers.push_back(SideLayer{f.owner, std::move(side)});
    Layer plain = doc.new_raster_layer("Other");
    const LayerId plain_id = plain.id;
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 1}, std::move(plain)).ok());
    Layer mask = doc.new_raster_layer("Mask");
    f.layer_mask = mask.id;
    doc.find_layer_mut(plain_id)->mask = LayerMask(std::move(mask), 1.f);
    f.session = EditSession(std::move(doc));
    f.session.smart_render_cache =
        SmartRenderCache{std::make_shared<const TileMap>(flat({0, 0, 256, 64}, kUnfiltered)), f.owner,
                         std::make_shared<const TileMap>(flat({0, 0, 256, 64}, kFiltered))};
    return f;
}

// Paints the layer with a 20-px Brush of that grey and remixes over the stroke.
Rect paint_and_refresh(SmartFixture& f, LayerId layer, float grey, float x = 100.5f, float y = 30.5f) {
    BrushParams p;
    p.size = 20;
    p.foreground = {grey, grey, grey};
    Document& doc = f.session.document;
    auto s = BrushStroke::begin(doc, layer, p, {x, y, 1.f});
    EXPECT_TRUE(s.ok());
    const Rect dirty = s->dirty_rect;
    refresh_smart_filter_rect(f.session, layer, dirty);
    EXPECT_TRUE(std::move(*s).finish(doc).ok());
    return dirty;
}

Rgba owner_pixel(const SmartFixture& f, int32_t x, int32_t y) {
    return (*f.session.document.layer_tiles(f.owner))->read_pixel(x, y);
}

TEST(SmartFilterRefresh, WhiteShowsTheFilteredBlackTheUnfilteredGreyTheMix) {
    SmartFixture white = smart_fixture();
    const Rect dirty = paint_and_refresh(white, white.filter_mask, 1.f);
    EXPECT_EQ(owner_pixel(white, 100, 30), kFiltered);
    EXPECT_EQ(owner_pixel(white, dirty.x - 1, 30), kUnfiltered);  // outside the painted rectangle
    ASSERT_TRUE(white.session.pending_owner_tiles.tiles.has_value());
    EXPECT_EQ(white.session.pending_owner_tiles.layer, white.owner);
    EXPECT_EQ(white.session.pending_owner_tiles.tiles->read_pixel(100, 30), kUnfiltered);

    SmartFixture black = smart_fixture();
    paint_and_refresh(black, black.filter_mask, 0.f);
    EXPECT_EQ(owner_pixel(black, 100, 30), kUnfiltered);

    SmartFixture grey = smart_fixture();
    paint_and_refresh(grey, grey.filter_mask, 0.5f);
    const Rgba got = owner_pixel(grey, 100, 30);
    // k = 0.5: alpha 1 + (0.5 − 1) 0.5 = 0.75; red (1 − 0.5) / 0.75, blue 0.5 × 0.5 / 0.75.
    EXPECT_FLOAT_EQ(got.a, 0.75f);
    EXPECT_FLOAT_EQ(got.r, 0.5f / 0.75f);
    EXPECT_FLOAT_EQ(got.b, 0.25f / 0.75f);
}

TEST(SmartFilterRefresh, NothingChangesWithoutALiveFilterMask) {
    auto unchanged = [](SmartFixture& f, LayerId painted) {
        paint_and_refresh(f, painted, 1.f);
        EXPECT_EQ(owner_pixel(f, 100, 30), kUnfiltered);
        EXPECT_FALSE(f.session.pending_owner_tiles.tiles.has_value());
    };
    SmartFixture mask = smart_fixture();
    unchanged(mask, mask.layer_mask);  // an ordinary layer mask
    SmartFixture off = smart_fixture();
    off.session.document.find_layer_mut(off.owner)->smart->filters_enabled = false;
    unchanged(off, off.filter_mask);
    SmartFixture disabled = smart_fixture();
    disabled.session.document.find_layer_mut(disabled.owner)->smart->filter_mask_enabled = false;
    unchanged(disabled, disabled.filter_mask);
    SmartFixture no_filter = smart_fixture();
    no_filter.session.document.find_layer_mut(no_filter.owner)->smart->filters[0].enabled = false;
    unchanged(no_filter, no_filter.filter_mask);
    SmartFixture uncached = smart_fixture();
    uncached.session.smart_render_cache.reset();
    unchanged(uncached, uncached.filter_mask);
    SmartFixture other_owner = smart_fixture();
    other_owner.session.smart_render_cache->layer = LayerId{999};
    unchanged(other_owner, other_owner.filter_mask);
}

TEST(SmartFilterRefresh, WorksOnlyWhereTheRenderingsHoldTilesAndCreatesNoTransparentTiles) {
    SmartFixture f = smart_fixture();
    // A dab across the tile edge at x = 256: the renderings hold nothing right of it.
    paint_and_refresh(f, f.filter_mask, 1.f, 256.f, 30.f);
    EXPECT_EQ(owner_pixel(f, 250, 30), kFiltered);
    EXPECT_FALSE((*f.session.document.layer_tiles(f.owner))->has_tile(1, 0));

    // Renderings with a transparent tile where the owner has none: still no tile.
    SmartFixture empty = smart_fixture();
    empty.session.smart_render_cache->unfiltered = std::make_shared<const TileMap>(flat({256, 0, 44, 64}, Rgba{}));
    empty.session.smart_render_cache->filtered = std::make_shared<const TileMap>(flat({256, 0, 44, 64}, Rgba{}));
    paint_and_refresh(empty, empty.filter_mask, 1.f, 280.f, 30.f);
    EXPECT_FALSE((*empty.session.document.layer_tiles(empty.owner))->has_tile(1, 0));
}

}  // namespace
}  // namespace orvane
