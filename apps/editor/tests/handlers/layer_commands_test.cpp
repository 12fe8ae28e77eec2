// The application's layer commands called on an App with a document of the core's model.
#include <gtest/gtest.h>

#include "canvas/core_session.h"
#include "support/app_fixture.h"
#include "support/core_documents.h"

namespace orvane {
namespace {

using test::add_core_doc;
using test::session_of;

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(EditAdjustment, QueuesTheAdjustmentsOperationAndNothingForOtherLayers) {
    App app = test::windowed_app();
    Document doc = make_new_document("photo", 8, 8, {1, 1, 1, 1}, 72.f);
    Layer levels = doc.new_raster_layer("Levels 1");
    levels.adjustment = Adjustment{};
    levels.adjustment->op = "image.adjust.levels";
    const LayerId levels_id = levels.id;
    doc.layers.push_back(std::move(levels));
    DocView& view = add_core_doc(app, std::move(doc));
    EditSession& s = session_of(view);
    s.active_layer = s.document.layers[0].id;  // the background
    app.run_command(nullptr, "layer.edit_adjustment");
    EXPECT_TRUE(app.input.pending_commands.empty());
    s.active_layer = levels_id;
    app.run_command(nullptr, "layer.edit_adjustment");
    EXPECT_EQ(app.input.pending_commands, std::vector<std::string>{"image.adjust.levels"});
}

}  // namespace
}  // namespace orvane
