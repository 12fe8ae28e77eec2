/*
 * Checks frame layers from creation to use: the name and grey placeholder a new frame gets, how
 * the active layer leads to a frame, and how a picture is scaled and placed over it.
 * create_frame_layer adds the frame and makes it active, active_frame_target finds it again from
 * the layer or from a picture clipped to it, and place_into_frame depends on such a target.
 * Refused calls must leave the undo history alone. Most tests use a small canvas with one painted
 * background layer.
 */
#include "commands/frames.h"

#include <gtest/gtest.h>

#include "commands/core_startup.h"
#include "model/smart_object.h"

#include <string>
#include <vector>

namespace orvane {
namespace {

EditSession canvas(uint32_t w = 40, uint32_t h = 30) {
    Document doc;
    doc.width = w;
    doc.height = h;
    Layer background = doc.new_raster_layer("Background");
    // One painted pixel gives the background content, so when it is refused as a frame that is not
    // because the layer is empty.
    background.tiles()->write_pixel(0, 0, Rgba{1, 1, 1, 1});
    doc.layers.push_back(std::move(background));
    EditSession s(std::move(doc));
    s.active_layer = s.document.layers[0].id;
    return s;
}

// The id must belong to a layer of this session, since the pointer is dereferenced directly. The
// reference points into the document, so fetch it again after layers are added or replaced.
const Layer& layer_of(const EditSession& s, LayerId id) { return *s.document.find_layer(id); }

TEST(Frames, AFrameIsNamedAfterTheCountOfFrameLayers) {
    EditSession s = canvas();
    // The number comes from the count, not from the highest number in use: two frame layers exist,
    // so the new one is Frame 3 and not Frame 8.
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
    // Only x = 0 to 9 of the requested -3 to 9 is on the canvas, so the frame becomes 10 wide.
    EXPECT_EQ(t.alpha_bounds(), (Rect{0, 4, 10, 10}));
    // The two-pixel border follows the clipped edges: columns 0 and 1 are dark and 2 is light,
    // then 7 is light and 8 is dark again. Measured from the requested left edge at -3, the border
    // would lie off the canvas.
    EXPECT_FLOAT_EQ(t.read_pixel(0, 8).r, 0.45f);
    EXPECT_FLOAT_EQ(t.read_pixel(1, 8).r, 0.45f);
    EXPECT_FLOAT_EQ(t.read_pixel(2, 8).r, 0.72f);
    EXPECT_FLOAT_EQ(t.read_pixel(7, 11).g, 0.72f);
    EXPECT_FLOAT_EQ(t.read_pixel(8, 11).g, 0.45f);
    EXPECT_FLOAT_EQ(t.read_pixel(5, 13).b, 0.45f);
    EXPECT_FLOAT_EQ(t.read_pixel(5, 13).a, 1.f);
}

TEST(Frames, AFrameOfFourPixelsOrLessIsAllBorderGrey) {
    // Two pixels of border from each side meet in the middle at a width or height of 4, so no
    // light inside is left. One short side is enough, as the 4 × 20 case shows.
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
    // The ellipse has radius 10 about (10, 10). The centre of this corner pixel is 9.5 away on
    // both axes, and 2 × 0.95 × 0.95 = 1.805 is above 1, so it lies outside.
    EXPECT_EQ(t.read_pixel(0, 0).a, 0.f);
    EXPECT_FLOAT_EQ(t.read_pixel(10, 10).r, 0.72f);
    EXPECT_FLOAT_EQ(t.read_pixel(10, 0).r, 0.45f);  // where the ellipse meets the border band
}

TEST(Frames, AFrameOffTheCanvasIsEmpty) {
    EditSession s = canvas();
    // The frame starts at x = 50 on a canvas 40 wide, so clipping leaves nothing. The error must
    // come before a layer or an undo step is added.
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
    // The picture goes directly above the frame. It is empty and not named like a frame, so the
    // target can only come from the layer it is clipped to.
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
    // The larger ratio is taken so that the frame is covered: max(300 / 4000, 300 / 2000) = 0.15
    // gives 600 × 300. Centred on x = 250 it starts at 250 - 300 = -50; the height fits exactly,
    // so y stays 100.
    const FramePlacement p = frame_placement(Rect{100, 100, 300, 300}, 4000, 2000);
    EXPECT_FLOAT_EQ(p.scale, 0.15f);
    EXPECT_FLOAT_EQ(p.width, 600.f);
    EXPECT_FLOAT_EQ(p.height, 300.f);
    EXPECT_FLOAT_EQ(p.x, -50.f);
    EXPECT_FLOAT_EQ(p.y, 100.f);
}

TEST(Frames, PlacingWithoutAFrameRefusesBeforeChangingAnything) {
    EditSession s = canvas();
    Document placed;
    placed.width = 4000;
    placed.height = 2000;
    const size_t steps = s.history.undo_count();
    const auto none = place_into_frame(s, "photo.png", placed);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().text(), "the active layer is not a frame");
    EXPECT_EQ(s.history.undo_count(), steps);
}

// A 40 × 20 red picture.
Document red_picture() {
    Document doc;
    doc.width = 40;
    doc.height = 20;
    // The inner layer has a name of its own, so the checks on photo and second show that the
    // placed layer takes the name passed in.
    Layer layer = doc.new_raster_layer("Inside");
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x) layer.tiles()->write_pixel(x, y, Rgba{1, 0, 0, 1});
    doc.layers.push_back(std::move(layer));
    return doc;
}

class FramePlacing : public ::testing::Test {
protected:
    void SetUp() override { start_core(CoreServices{}); }
};

TEST_F(FramePlacing, APictureCoversTheFrameClippedToItInOneStepAndReplacesTheOldOne) {
    EditSession s = canvas();
    const auto frame = create_frame_layer(s, Rect{4, 4, 20, 20}, false);
    ASSERT_TRUE(frame.ok());
    // Counted after the frame was made, so the difference below belongs to the placing alone.
    const size_t steps = s.history.undo_count();
    const auto placed = place_into_frame(s, "photo", red_picture());
    ASSERT_TRUE(placed.ok()) << placed.error().text();
    ASSERT_EQ(s.history.undo_count(), steps + 1);
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Place into Frame");
    EXPECT_EQ(s.active_layer, *placed);
    const Layer& picture = layer_of(s, *placed);
    EXPECT_EQ(picture.props.name, "photo");
    EXPECT_TRUE(picture.props.clipped);
    ASSERT_TRUE(picture.smart);
    // Scale max(20 / 40, 20 / 20) = 1: 40 × 20 centred on the frame, (−6, 4) to (34, 24).
    EXPECT_FLOAT_EQ(picture.smart->quad[0].x, -6.f);
    EXPECT_FLOAT_EQ(picture.smart->quad[0].y, 4.f);
    EXPECT_FLOAT_EQ(picture.smart->quad[2].x, 34.f);
    EXPECT_FLOAT_EQ(picture.smart->quad[2].y, 24.f);
    // The quad keeps its corner at -6, but pixels exist only from x = 0, which leaves a width of
    // 34. They also reach past the frame's right edge at 24: the clipped flag hides that part and
    // the pixels are not cut away.
    EXPECT_EQ(picture.tiles()->alpha_bounds(), (Rect{0, 4, 34, 20}));
    ASSERT_EQ(s.document.layers.size(), 3u);  // background, frame, picture
    EXPECT_EQ(s.document.layers[2].id, *placed);

    // Placing again into the frame (the picture active) replaces the picture.
    const auto again = place_into_frame(s, "second", red_picture());
    ASSERT_TRUE(again.ok()) << again.error().text();
    ASSERT_EQ(s.document.layers.size(), 3u);
    EXPECT_EQ(s.document.layers[2].props.name, "second");
    EXPECT_EQ(s.history.undo_count(), steps + 2);
    // One undo brings the first picture back.
    ASSERT_TRUE(s.undo().ok());
    ASSERT_EQ(s.document.layers.size(), 3u);
    EXPECT_EQ(s.document.layers[2].props.name, "photo");
}

}  // namespace
}  // namespace orvane
