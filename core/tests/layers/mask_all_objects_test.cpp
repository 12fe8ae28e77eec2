/*
 * Checks the command that finds the subject of a picture and masks the layer to it as a single
 * undo entry. Its work takes several steps that use the selection, so the tests look at what must
 * not be left behind: a changed selection, extra entries or something to redo. Failures are
 * provoked by a layer that already has a mask and by a picture of one flat colour.
 */
#include "layers/mask_all_objects.h"

#include <gtest/gtest.h>

#include "model/undo_history.h"
#include "selection/mask_shapes.h"
#include "support/layer_commands_fixture.h"

namespace orvane {
namespace {

using test::canvas;
using test::solid_layer;
using test::undo_names;
using Names = std::vector<std::string>;

// Grey 200 × 120 with a dark green ellipse in the middle.
EditSession subject_picture() {
    Document doc = canvas(200, 120);
    Layer layer = solid_layer(doc, "Background", Rgba{0.5f, 0.5f, 0.5f, 1.f}, {0, 0, 200, 120});
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            const float dx = (float(x) - 100.f) / 50.f, dy = (float(y) - 60.f) / 30.f;
            // Distances are divided by the half axes 50 and 30, so 1 is the rim: (150, 60) gives
            // exactly 1 and is painted, while (151, 60) is not.
            if (dx * dx + dy * dy <= 1.f) layer.tiles()->write_pixel(x, y, Rgba{0.08f, 0.35f, 0.12f, 1.f});
        }
    doc.layers.push_back(std::move(layer));
    return EditSession(std::move(doc));
}

TEST(MaskAllObjects, MasksTheLayerToTheSubjectAndKeepsTheSelection) {
    EditSession s = subject_picture();
    // Lies away from the ellipse, so the checks at the end can tell this selection from one left
    // over from finding the subject.
    s.document.selection = mask_from_rect({0, 0, 10, 10});
    ASSERT_TRUE(mask_all_objects(s).ok());
    EXPECT_EQ(undo_names(s), Names{"Mask All Objects"});
    const Layer& layer = s.document.layers[0];
    ASSERT_TRUE(layer.mask);
    EXPECT_EQ(s.active_layer, layer.mask->layer->id);
    EXPECT_GT(layer.mask->sample(100, 60), 0.9f);
    EXPECT_LT(layer.mask->sample(5, 5), 0.1f);
    ASSERT_TRUE(s.document.selection);
    EXPECT_EQ(s.document.selection->read_value(5, 5), 1.f);
    EXPECT_EQ(s.document.selection->read_value(100, 60), 0.f);
}

TEST(MaskAllObjects, AFailureTakesEveryStepBackAndLeavesNothingToRedo) {
    EditSession s = subject_picture();
    s.document.layers[0].mask = LayerMask(s.document.new_raster_layer("Layer Mask"), 1.f);
    EXPECT_EQ(mask_all_objects(s).error().text(), "layer already has a mask");
    EXPECT_TRUE(undo_names(s).empty());
    // Undoing the partial steps alone would leave them open to redo, so they have to be dropped
    // from that side as well.
    EXPECT_EQ(s.history.redo_count(), 0u);
    EXPECT_FALSE(s.document.selection);

    EditSession flat(canvas(60, 60));
    flat.document.layers.push_back(solid_layer(flat.document, "gray", Rgba{0.5f, 0.5f, 0.5f, 1.f}, {0, 0, 60, 60}));
    // The layer was added after the session was built, so it has to be made active by hand.
    flat.active_layer = flat.document.layers[0].id;
    EXPECT_EQ(mask_all_objects(flat).error().text(), "no subject found");
    EXPECT_TRUE(undo_names(flat).empty());
}

// At the step limit the history's length stops growing; the command still takes back
// exactly the steps it recorded, and its success stays one entry.
TEST(MaskAllObjects, AtTheStepLimitItCountsItsOwnSteps) {
    for (const bool fails : {true, false}) {
        EditSession s = subject_picture();
        // A limit of 2 is already used up by the two selections below, so further steps no longer
        // make the list longer.
        s.history = UndoHistory(2);
        ASSERT_TRUE(s.set_selection(mask_from_rect({0, 0, 4, 4})).ok());
        ASSERT_TRUE(s.set_selection(mask_from_rect({0, 0, 8, 8}), std::string("Second")).ok());
        if (fails) s.document.layers[0].mask = LayerMask(s.document.new_raster_layer("Layer Mask"), 1.f);
        const Status done = mask_all_objects(s);
        EXPECT_EQ(done.ok(), !fails);
        // A failure keeps both earlier entries. A success adds one, which pushes out the oldest,
        // "Select".
        EXPECT_EQ(undo_names(s), fails ? (Names{"Select", "Second"}) : (Names{"Second", "Mask All Objects"}));
        // The point (7, 7) lies in the second selection but not in the first, so it shows which of
        // the two was restored.
        EXPECT_EQ(s.document.selection->read_value(7, 7), 1.f);
    }
}

}  // namespace
}  // namespace orvane
