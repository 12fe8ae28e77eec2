// The dialogs that edit a layer's records rather than its pixels, through the view's
// session seam: an adjustment layer's own dialog and a layer effect's dialog preview on
// the record without history and commit one step through the dialog preview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/core_session.h"
#include "commands/core_startup.h"

namespace orvane {
namespace {

// Checks that a dialog's preview changes a layer's record at once, leaves the undo list alone and
// is taken back whole when it ends, while running the same operation adds one named step. Each
// test builds a one-layer session, previews, ends the preview, then commits with the same
// parameters and compares the record and the step names after each stage.
std::vector<std::string> undo_names(const EditSession& s) {
    std::vector<std::string> names;
    for (const UndoEntry& e : s.history.undo_list()) names.push_back(e.step->name());
    return names;
}

CoreDocumentSession one_layer() {
    Document doc;
    doc.name = "records";
    doc.width = 16;
    doc.height = 16;
    Layer layer = doc.new_raster_layer("Layer 1");
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) layer.tiles()->write_pixel(x, y, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    doc.layers.push_back(std::move(layer));
    CoreDocumentSession session(std::move(doc));
    // The id is read from the document the session now owns, as `doc` has been moved from. The
    // operations below then find this layer active.
    session.session().active_layer = session.session().document.layers[0].id;
    return session;
}

class CoreSessionRecords : public ::testing::Test {
protected:
    // gtest calls this before each test, so the core is started before one_layer builds a session.
    void SetUp() override { start_core(CoreServices{}); }
};

TEST_F(CoreSessionRecords, AnAdjustmentLayersDialogEditsItsRecord) {
    CoreDocumentSession view = one_layer();
    EditSession& s = view.session();
    ASSERT_EQ(view.run_command("layer.adjust.levels").kind, CommandOutcome::Kind::Done);
    // A reference into the layer list, used until the preview has ended; after the commit the
    // layer is looked up again, since a list that reallocates would leave this one dangling.
    const Layer& levels = s.document.layers.back();
    const ParamMap moved{{"in_black", 20.f}};
    ASSERT_EQ(view.preview_operation("image.adjust.levels", moved).kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(levels.adjustment->params.at("in_black"), 20.f);
    EXPECT_EQ(undo_names(s).size(), 1u);  // the preview records nothing
    // in_black goes 0, 20, 0 and then 20 again, so the commit starts from the record as it was
    // before the preview.
    view.end_operation_preview();
    EXPECT_EQ(levels.adjustment->params.at("in_black"), 0.f);
    ASSERT_EQ(view.run_operation("image.adjust.levels", moved).kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(undo_names(s), (std::vector<std::string>{"New Levels Layer", "Modify Levels Layer"}));
    EXPECT_EQ(s.document.layers.back().adjustment->params.at("in_black"), 20.f);
    EXPECT_TRUE(s.document.layers.back().tiles()->sorted_coords().empty());  // no pixels were made
}

TEST_F(CoreSessionRecords, ALayerEffectsDialogPreviewsAndCommitsTheStyle) {
    CoreDocumentSession view = one_layer();
    EditSession& s = view.session();
    const ParamMap shadow{{"distance", 12.f}};
    ASSERT_EQ(view.preview_operation("layer.style.drop_shadow", shadow).kind, CommandOutcome::Kind::Done);
    ASSERT_TRUE(s.document.layers[0].style && s.document.layers[0].style->drop_shadow);
    EXPECT_EQ(s.document.layers[0].style->drop_shadow->distance, 12.f);
    view.end_operation_preview();
    // The style is gone altogether, not left behind as an empty one.
    EXPECT_FALSE(s.document.layers[0].style);
    EXPECT_TRUE(undo_names(s).empty());
    ASSERT_EQ(view.run_operation("layer.style.drop_shadow", shadow).kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(undo_names(s), std::vector<std::string>{"Drop Shadow"});
    EXPECT_EQ(s.document.layers[0].style->drop_shadow->distance, 12.f);
    ASSERT_EQ(view.preview_operation("layer.style.blending_options", {{"opacity", 40.f}}).kind,
              CommandOutcome::Kind::Done);
    // The dialog's 40 is a percentage, stored as the fraction 0.4; the tolerance allows for float
    // rounding. Going back to 1 is exact.
    EXPECT_NEAR(s.document.layers[0].props.opacity, 0.4f, 1e-6f);
    view.end_operation_preview();
    EXPECT_EQ(s.document.layers[0].props.opacity, 1.f);
}

}  // namespace
}  // namespace orvane
