// Define Custom Shape is offered (not greyed in the menu) exactly while the active
// document's current path has anchors.
#include <gtest/gtest.h>

#include "support/core_document_app.h"

namespace orvane {
namespace {

TEST(DefineShapeCommand, EnabledExactlyWhileTheCurrentPathHasAnchors) {
    auto made = test::core_document_app(40, 30);
    ASSERT_NE(made.session, nullptr);
    App& app = *made.app;
    EXPECT_FALSE(is_command_enabled(app, "edit.define_shape", true));

    VecPath path;
    path.name = "Work Path";
    path.subpaths.push_back(SubPath{});
    made.session->document.paths.push_back(path);
    EXPECT_FALSE(is_command_enabled(app, "edit.define_shape", true));  // a sub-path without anchors

    made.session->document.paths[0].subpaths[0].anchors.push_back(Anchor{{1.f, 2.f}, {1.f, 2.f}, {1.f, 2.f}});
    app.active_view()->active_path = 0;
    EXPECT_TRUE(is_command_enabled(app, "edit.define_shape", true));
    app.active_view()->active_path = 3;  // past the list
    EXPECT_FALSE(is_command_enabled(app, "edit.define_shape", true));
}

}  // namespace
}  // namespace orvane
