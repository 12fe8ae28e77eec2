// Placing files into a frame the Frame tool drew: the picture covers the frame, clipped
// to it, as one "Place into Frame" step, and the tool stays; a picture placed freely
// picks the Move tool. A file that cannot be read is its own alert and the next file is
// still placed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/core_startup.h"
#include "io/raster_export.h"
#include "model/smart_object.h"
#include "handlers/file_place_commands.h"
#include "support/test_support.h"
#include "tools/canvas_harness.h"

namespace orvane {
namespace {

class PlaceIntoFrame : public test::CanvasHarness {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        CanvasHarness::SetUp();
        Document picture;
        picture.width = 80;
        picture.height = 20;
        Layer layer = picture.new_raster_layer("Inside");
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 80; ++x) layer.tiles()->write_pixel(x, y, Rgba{1, 0, 0, 1});
        picture.layers.push_back(std::move(layer));
        ASSERT_TRUE(export_document_default(picture, png).ok());
        test::write_text(broken, "no picture");
    }
    std::filesystem::path dir = test::scratch_folder("place-into-frame");
    std::filesystem::path png = dir / "wide.png", broken = dir / "broken.png";
};

TEST_F(PlaceIntoFrame, APictureCoversTheFrameAndTheToolStays) {
    app.set_active_tool("frame");
    drag(screen(20, 20), screen(80, 60));  // Frame 1 over (20, 20) … (80, 60), active
    place_files_as_layers(app, {png.string()}, false);
    EXPECT_TRUE(app.messages.alerts.empty());
    const std::vector<std::string> undo = undo_names();
    ASSERT_EQ(undo.size(), 2u);
    EXPECT_EQ(undo[1], "Place into Frame");
    EXPECT_EQ(app.tools.tool, "frame");
    const Layer* picture = session().document.find_layer(*session().active_layer);
    ASSERT_TRUE(picture && picture->smart);
    EXPECT_EQ(picture->props.name, "wide");
    EXPECT_TRUE(picture->props.clipped);
    // Scale max(60 / 80, 40 / 20) = 2: 160 × 40 centred on the frame.
    EXPECT_FLOAT_EQ(picture->smart->quad[0].x, -30.f);
    EXPECT_FLOAT_EQ(picture->smart->quad[0].y, 20.f);
    EXPECT_FLOAT_EQ(picture->smart->quad[2].x, 130.f);
    EXPECT_FLOAT_EQ(picture->smart->quad[2].y, 60.f);
}

TEST_F(PlaceIntoFrame, EachFileFailsAloneAndAFreePlacementPicksTheMoveTool) {
    app.set_active_tool("brush");
    place_files_as_layers(app, {png.string(), broken.string(), png.string()}, false);
    EXPECT_EQ(app.messages.alerts.size(), 1u);
    EXPECT_EQ(undo_names(), (std::vector<std::string>{"Add wide", "Add wide"}));
    EXPECT_EQ(app.tools.tool, "move");
    // Linked files never go into frames.
    app.set_active_tool("frame");
    drag(screen(20, 20), screen(80, 60));
    place_files_as_layers(app, {png.string()}, true);
    const Layer* linked = session().document.find_layer(*session().active_layer);
    ASSERT_TRUE(linked && linked->smart);
    EXPECT_EQ(linked->smart->link_path, png.string());
    EXPECT_FALSE(linked->props.clipped);
    EXPECT_EQ(undo_names().back(), "Add wide");
}

}  // namespace
}  // namespace orvane
