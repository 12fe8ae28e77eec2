#include "commands/frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

EditSession canvas(uint32_t w = 40, uint32_t h = 30) {
    Document doc;
    doc.width = w;
    doc.height = h;
    Layer background = doc.new_raster_layer("Background");
    background.tiles()->write_pixel(0, 0, Rgba{1, 1, 1, 1});
    doc.layers.push_back(std::move(background));
    EditSession s(std::move(doc));
    s.active_layer = s.document.layers[0].id;
    return s;
}

const Layer& layer_of(const EditSession& s, LayerId id) { return *s.document.find_layer(id); }

TEST(Frames, AFrameIsNamedAfterTheCountOfFrameLayers) {
    EditSession s = canvas();
    for (const char* name : {"Frame 1", "Frame 7"}) {
        Layer l = s.document.new_raster_layer(name);
        l.tiles()->write_pixel(1, 1, Rgba{1, 0, 0, 1});
        s.document.layers.push_back(std::move(l));
    }
    // Neither of these counts: no space after the word.
    s.document.layers.push_back(s.document.new_raster_layer("Frame"));
    const auto made = create_frame_layer(s, Rect{5, 5, 10, 8}, false);
    ASSERT_TRUE(made.ok()) << made.error().text();
    EXPECT_EQ(layer_of(s, made.value()).props.name, "Frame 3");
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Add Frame 3");
    EXPECT_EQ(s.active_layer, made.value());
}

TEST(Frames, ThePlaceholderHasAGreyBorderAndALighterInside) {
    EditSession s = canvas();
    const auto made = create_frame_layer(s, Rect{-3, 4, 13, 10}, false);  // clipped at x = 0
    ASSERT_TRUE(made.ok());
    const TileMap& t = *layer_of(s, made.value()).tiles();
    EXPECT_EQ(t.alpha_bounds(), (Rect{0, 4, 10, 10}));
    EXPECT_FLOAT_EQ(t.read_pixel(0, 8).r, 0.45f);
    EXPECT_FLOAT_EQ(t.read_pixel(1, 8).r, 0.45f);
    EXPECT_FLOAT_EQ(t.read_pixel(2, 8).r, 0.72f);
    EXPECT_FLOAT_EQ(t.read_pixel(7, 11).g, 0.72f);
    EXPECT_FLOAT_EQ(t.read_pixel(8, 11).g, 0.45f);
    EXPECT_FLOAT_EQ(t.read_pixel(5, 13).b, 0.45f);
    EXPECT_FLOAT_EQ(t.read_pixel(5, 13).a, 1.f);
}

TEST(Frames, AFrameOfFourPixelsOrLessIsAllBorderGrey) {
    for (const Rect r : {Rect{3, 3, 4, 20}, Rect{3, 3, 20, 4}, Rect{10, 10, 2, 2}}) {
        EditSession s = canvas();
        const auto made = create_frame_layer(s, r, false);
        ASSERT_TRUE(made.ok());
        const TileMap& t = *layer_of(s, made.value()).tiles();
        for (int32_t y = r.y; y < r.bottom(); ++y)
            for (int32_t x = r.x; x < r.right(); ++x) {
                const Rgba p = t.read_pixel(x, y);
                ASSERT_EQ(p.r, 0.45f) << x << "," << y;
                ASSERT_EQ(p.a, 1.f);
            }
    }
}

TEST(Frames, AnEllipticalFrameLeavesTheCornersClear) {
    EditSession s = canvas();
    const auto made = create_frame_layer(s, Rect{0, 0, 20, 20}, true);
    ASSERT_TRUE(made.ok());
    const TileMap& t = *layer_of(s, made.value()).tiles();
    EXPECT_EQ(t.read_pixel(0, 0).a, 0.f);
    EXPECT_FLOAT_EQ(t.read_pixel(10, 10).r, 0.72f);
    EXPECT_FLOAT_EQ(t.read_pixel(10, 0).r, 0.45f);  // where the ellipse meets the border band
}

TEST(Frames, AFrameOffTheCanvasIsEmpty) {
    EditSession s = canvas();
    const auto made = create_frame_layer(s, Rect{50, 5, 10, 10}, false);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().text(), "frame is empty");
    EXPECT_EQ(s.history.undo_count(), 0u);
    EXPECT_EQ(s.document.layers.size(), 1u);
}

TEST(Frames, TheActiveFrameIsTheLayerOrTheOneItIsClippedTo) {
    EditSession s = canvas();
    EXPECT_FALSE(active_frame_target(s).has_value());  // Background is no frame
    const auto frame = create_frame_layer(s, Rect{4, 6, 12, 9}, false);
    ASSERT_TRUE(frame.ok());
    const auto direct = active_frame_target(s);
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(direct->layer, frame.value());
    EXPECT_EQ(direct->frame, (Rect{4, 6, 12, 9}));

    // A picture clipped to the frame designates the frame below it.
    Layer picture = s.document.new_raster_layer("picture");
    picture.props.clipped = true;
    const LayerId picture_id = picture.id;
    s.document.layers.push_back(std::move(picture));
    s.active_layer = picture_id;
    const auto through = active_frame_target(s);
    ASSERT_TRUE(through.has_value());
    EXPECT_EQ(through->layer, frame.value());

    // Any layer with pixels named "Frame …" counts; an empty one does not.
    Layer named = s.document.new_raster_layer("Frame picture");
    const LayerId named_id = named.id;
    s.document.layers.push_back(std::move(named));
    s.active_layer = named_id;
    EXPECT_FALSE(active_frame_target(s).has_value());
    s.document.find_layer_mut(named_id)->tiles()->write_pixel(2, 2, Rgba{0, 0, 0, 1});
    EXPECT_TRUE(active_frame_target(s).has_value());
}

TEST(Frames, APictureCoversTheFrameCentredOnIt) {
    const FramePlacement p = frame_placement(Rect{100, 100, 300, 300}, 4000, 2000);
    EXPECT_FLOAT_EQ(p.scale, 0.15f);
    EXPECT_FLOAT_EQ(p.width, 600.f);
    EXPECT_FLOAT_EQ(p.height, 300.f);
    EXPECT_FLOAT_EQ(p.x, -50.f);
    EXPECT_FLOAT_EQ(p.y, 100.f);
}

TEST(Frames, PlacingRefusesBeforeChangingAnything) {
    EditSession s = canvas();
    Document placed;
    placed.width = 4000;
    placed.height = 2000;
    const auto none = place_into_frame(s, "photo.png", placed);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().text(), "the active layer is not a frame");

    ASSERT_TRUE(create_frame_layer(s, Rect{4, 4, 20, 20}, false).ok());
    const size_t steps = s.history.undo_count(), layers = s.document.layer_count();
    const auto refused = place_into_frame(s, "photo.png", placed);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text(), "Not available in Orvane for Windows yet.");
    EXPECT_EQ(s.history.undo_count(), steps);
    EXPECT_EQ(s.document.layer_count(), layers);
}

}  // namespace
}  // namespace orvane
