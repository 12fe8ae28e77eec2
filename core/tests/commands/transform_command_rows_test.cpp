// The numeric transform dialogs through the dialog-command runner: percentages become
// scale factors, an identity records nothing, anything else one "Free Transform".
#include <gtest/gtest.h>

#include "commands/document_command_rows.h"
#include "ops/dialog_command_runner.h"

namespace orvane {
namespace {

EditSession one_block() {
    Document doc;
    doc.width = 100;
    doc.height = 100;
    Layer layer = doc.new_raster_layer("Layer 1");
    // A 20 × 20 block covering x 30 to 49 and y 40 to 59, so its centre is (40, 50) and its bounds
    // are {30, 40, 20, 20}.
    for (int32_t y = 40; y < 60; ++y)
        for (int32_t x = 30; x < 50; ++x) layer.tiles()->write_pixel(x, y, Rgba{1.f, 0.5f, 0.f, 1.f});
    doc.layers.push_back(std::move(layer));
    EditSession session(std::move(doc));
    session.active_layer = session.document.layers[0].id;
    return session;
}

TEST(TransformDialogRows, PercentScalesAndIdentitiesRecordNothing) {
    // The runner finds commands by their id, so they must be registered before the first one is
    // run.
    register_transform_commands();
    struct Case {
        const char* id;
        ParamMap params;
        bool records;
        // Left empty where resampling may soften the edges and exact bounds would be too strict.
        std::optional<Rect> bounds;  // of the pixels afterwards
    };
    // Offsets round to whole pixels before the identity check: 0.4 and −0.4 become 0 and record
    // nothing, while 0.5 and −0.5 become 1 and −1, moving the block from (30, 40) to (31, 39).
    const Case cases[] = {
        {"edit.transform.scale", {{"sx", 100}, {"sy", 100}}, false, Rect{30, 40, 20, 20}},
        {"edit.transform.rotate", {{"angle", 0}}, false, Rect{30, 40, 20, 20}},
        {"edit.free_transform", {{"sx", 100}, {"sy", 100}, {"dx", 0.4f}, {"dy", -0.4f}}, false, Rect{30, 40, 20, 20}},
        {"edit.free_transform", {{"sx", 100}, {"sy", 100}, {"dx", 0.5f}, {"dy", -0.5f}}, true, Rect{31, 39, 20, 20}},
        {"edit.transform.scale", {{"sx", 50}, {"sy", 100}}, true, std::nullopt},
        {"edit.transform.rotate", {{"angle", 90}}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh session for each case, so the undo count starts at zero and cases cannot affect
        // one another.
        EditSession session = one_block();
        ASSERT_TRUE(run_dialog_command(session, c.id, c.params).ok()) << c.id;
        EXPECT_EQ(session.history.undo_count(), c.records ? 1u : 0u) << c.id;
        if (c.records) {
            EXPECT_EQ(session.history.undo_list().front().step->name(), "Free Transform") << c.id;
        }
        if (c.bounds) {
            EXPECT_EQ(session.document.layers[0].tiles()->alpha_bounds(), c.bounds) << c.id;
        }
    }
    // Width 50 %: half as wide about the centre.
    EditSession halved = one_block();
    ASSERT_TRUE(run_dialog_command(halved, "edit.transform.scale", {{"sx", 50}, {"sy", 100}}).ok());
    const std::optional<Rect> b = halved.document.layers[0].tiles()->alpha_bounds();
    ASSERT_TRUE(b);
    // Half of 20 is 10, and about the centre x = 40 that starts at 35. The tolerances leave room
    // for partly covered edge pixels, which still count towards the bounds.
    EXPECT_NEAR(b->width, 10, 2);
    EXPECT_NEAR(b->x, 35, 1);
}

}  // namespace
}  // namespace orvane
