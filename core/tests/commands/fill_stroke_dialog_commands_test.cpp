#include "commands/fill_stroke_dialog_commands.h"

#include <gtest/gtest.h>

#include "model/pattern_library.h"
#include "ops/dialog_command_runner.h"
#include "selection/mask_shapes.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

const Rgba kOpaqueRed{1.f, 0.f, 0.f, 1.f};

// A 20 × 12 document with one layer "Layer 1" (opaque red over `area`), active.
EditSession one_layer(Rect area, std::optional<MaskTiles> selection = std::nullopt) {
    Document doc = test::canvas(20, 12);
    Layer layer = test::solid_layer(doc, "Layer 1", kOpaqueRed, area);
    const LayerId id = layer.id;
    EXPECT_TRUE(doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer)).ok());
    doc.selection = std::move(selection);
    EditSession s(std::move(doc));
    s.active_layer = id;
    return s;
}

Rgba pixel(const EditSession& s, int32_t x, int32_t y) {
    return (*s.document.layer_tiles(*s.active_layer))->read_pixel(x, y);
}

TEST(FillAndStrokeRows, DialogValuesReachThePixels) {
    register_fill_and_stroke_commands();
    EditSession s = one_layer(Rect{0, 0, 20, 12}, mask_from_rect(Rect{0, 0, 4, 4}));
    s.background = Rgb{0.f, 1.f, 0.f};
    // Background Color at 50 %: 128/255 of the way.
    ASSERT_TRUE(run_dialog_command(s, "edit.fill", {{"contents", 1}, {"opacity", 50}}).ok());
    EXPECT_NEAR(pixel(s, 1, 1).g, 128.f / 255.f, 1e-6f);
    // List index 28 is Clear.
    ASSERT_TRUE(run_dialog_command(s, "edit.fill", {{"contents", 7}, {"mode", 28}}).ok());
    EXPECT_EQ(pixel(s, 1, 1).a, 0.f);
    // A picked stroke colour is the foreground for the call only.
    const Rgb before = s.foreground;
    ASSERT_TRUE(run_dialog_command(s, "edit.stroke",
                                   {{"width", 1}, {"color_r", 0}, {"color_g", 0}, {"color_b", 1}})
                    .ok());
    EXPECT_EQ(pixel(s, 3, 2).b, 1.f);
    EXPECT_EQ(s.foreground, before);
    EXPECT_EQ(test::undo_names(s), (std::vector<std::string>{"Fill", "Fill", "Stroke"}));
}

// Only the picked red says whether a colour was picked; a channel left at −1 beside it
// paints as 0, it does not throw the picked colour away for the foreground.
TEST(FillAndStrokeRows, APickedColourIsReadFromItsRedAndEachChannelRaisedToZero) {
    register_fill_and_stroke_commands();
    struct Case {
        float r, g, b;
        Rgb want;
    };
    const Rgb foreground{0.25f, 0.75f, 0.5f};
    const std::vector<Case> cases = {
        {0.5f, -1.f, 1.f, Rgb{0.5f, 0.f, 1.f}},
        {0.f, 0.5f, -0.25f, Rgb{0.f, 0.5f, 0.f}},
        {-1.f, 1.f, 1.f, foreground},
        {-0.5f, 0.f, 0.f, foreground},
    };
    for (const Case& c : cases) {
        for (const char* id : {"edit.fill", "edit.stroke"}) {
            SCOPED_TRACE(std::string(id) + " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                         std::to_string(c.b));
            EditSession s = one_layer(Rect{0, 0, 20, 12}, mask_from_rect(Rect{2, 2, 8, 6}));
            s.foreground = foreground;
            ParamMap params{{"color_r", c.r}, {"color_g", c.g}, {"color_b", c.b}, {"width", 1}};
            if (std::string(id) == "edit.fill") params["contents"] = 8;
            ASSERT_TRUE(run_dialog_command(s, id, params).ok());
            const Rgba px = pixel(s, 4, 2);  // inside the fill, on the stroke's inner band
            EXPECT_EQ((Rgb{px.r, px.g, px.b}), c.want);
            EXPECT_EQ(s.foreground, foreground);
        }
    }
}

TEST(FillAndStrokeRows, PatternAndHistoryContents) {
    register_fill_and_stroke_commands();
    ASSERT_TRUE(replace_library_patterns({}));
    EditSession s = one_layer(Rect{0, 0, 20, 12}, mask_from_rect(Rect{0, 0, 20, 12}));
    // Pattern with an empty library: the built-in pattern, its texel (0, 0) on canvas (0, 0).
    ASSERT_TRUE(run_dialog_command(s, "edit.fill", {{"contents", 3}}).ok());
    const Pattern bubbles = default_pattern();
    int opaque_texels = 0;
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const Rgba want = pattern_pixel_wrapped(bubbles, bubbles.width, bubbles.height, x, y);
            if (want.a < 1.f) continue;  // blended over the layer's own colour
            ++opaque_texels;
            ASSERT_EQ(pixel(s, x, y), want) << x << "," << y;
        }
    EXPECT_GT(opaque_texels, 0);
    // History paints the state the session opened with back over the pattern.
    ASSERT_TRUE(run_dialog_command(s, "edit.fill", {{"contents", 4}}).ok());
    EXPECT_EQ(pixel(s, 7, 3), kOpaqueRed);
    EXPECT_EQ(test::undo_names(s), (std::vector<std::string>{"Fill", "Fill"}));
    // Without a stored state it fails and records nothing.
    s.history_state_tiles.clear();
    EXPECT_EQ(run_dialog_command(s, "edit.fill", {{"contents", 4}}).error(),
              CoreError::message("no history state to fill from"));
    EXPECT_EQ(test::undo_names(s).size(), 2u);
}

}  // namespace
}  // namespace orvane
