// Define Custom Shape's name: a name of white space in the Shape Name prompt gives the
// next numbered name after the custom shapes already defined.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/text_prompt_dialog.h"
#include "support/core_document_app.h"

namespace orvane {
namespace {

TEST(DefineShapeName, ABlankNameAfterFourCustomShapesIsShapeFive) {
    test::CoreDocumentApp a = test::core_document_app(40, 30, "en");
    ASSERT_NE(a.session, nullptr);
    VecPath path;
    path.name = "Work Path";
    SubPath sub;
    for (Point2f p : {Point2f{2.f, 2.f}, Point2f{20.f, 4.f}, Point2f{10.f, 25.f}}) sub.anchors.push_back(Anchor{p, p, p});
    sub.closed = true;
    path.subpaths.push_back(sub);
    a.session->document.paths.push_back(path);
    a.app->active_view()->active_path = 0;
    a.app->run.settings.custom_shapes.assign(4, path);
    a.app->run_command(nullptr, "edit.define_shape");
    auto* prompt = dynamic_cast<TextPromptDialog*>(a.app->dialogs.top());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->prompt().entry, "Shape 5");
    prompt->prompt().entry = "   ";
    a.app->dialogs.commit_top(*a.app);
    ASSERT_EQ(a.app->run.settings.custom_shapes.size(), 5u);
    EXPECT_EQ(a.app->run.settings.custom_shapes.back().name, "Shape 5");
    EXPECT_EQ(a.app->messages.status, "Define Custom Shape: Shape 5");
}

}  // namespace
}  // namespace orvane
