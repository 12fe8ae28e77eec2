// New Document's OK: the layer colour of each background kind, and a size the
// document cannot have queues its message and adds no tab.
#include <gtest/gtest.h>

#include "base/text/text_lookup.h"
#include "case_name.h"
#include "dialogs/new_document_dialog.h"
#include "support/app_fixture.h"

namespace orvane {
namespace {

// Two tables drive the tests. The first passes a background kind and a picked colour straight to
// the colour function, while the second sends a filled-in state through the app's dialog stack and
// reads the documents and alerts left behind.
struct ColourCase {
    const char* what;
    uint8_t kind;
    std::array<float, 4> colour;
};

class NewDocumentColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(NewDocumentColour, FollowsTheBackgroundKind) {
    // The picked channels differ from each other and from 0 and 1, so a swapped channel or a fixed
    // colour shows up; kind 2 must add alpha 1 to them.
    EXPECT_EQ(new_document_colour(GetParam().kind, {0.25f, 0.5f, 0.75f}), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NewDocumentColour,
                         ::testing::Values(ColourCase{"white", 0, {1.f, 1.f, 1.f, 1.f}},
                                           ColourCase{"black", 1, {0.f, 0.f, 0.f, 1.f}},
                                           ColourCase{"background colour opaque", 2, {0.25f, 0.5f, 0.75f, 1.f}},
                                           ColourCase{"transparent", 3, {0.f, 0.f, 0.f, 0.f}},
                                           ColourCase{"unknown kind transparent", 9, {0.f, 0.f, 0.f, 0.f}}),
                         test::NameFromWhat());

struct SizeCase {
    const char* what;
    int32_t width, height;
    // Totals after the commit, which relies on each case starting from a fresh app.
    size_t documents, alerts;
};

class NewDocumentCommit : public ::testing::TestWithParam<SizeCase> {};

TEST_P(NewDocumentCommit, AddsATabOrQueuesWhyNot) {
    const SizeCase& c = GetParam();
    // The alert is compared as English text below, so the language is set before the commit queues
    // it.
    set_ui_language(UiLanguage::English);
    App app = test::windowed_app();
    NewDocumentState s;
    s.name = "Untitled-1";
    s.width = c.width;
    s.height = c.height;
    app.dialogs.open(std::make_unique<NewDocumentDialog>(s));
    app.dialogs.commit_top(app);
    // The dialog closes even when the size is refused.
    EXPECT_TRUE(app.dialogs.empty());
    EXPECT_EQ(app.docs.documents.size(), c.documents);
    // Stops here on a wrong count, so front() is not called on an empty list.
    ASSERT_EQ(app.messages.alerts.size(), c.alerts);
    if (c.alerts) {
        EXPECT_EQ(app.messages.alerts.front(), "Width and height must be 1–30000 pixels.");
    }
}

// Each refused row breaks one side only, just outside the range: width 0, height 30001. The 1 × 1
// row holds the lower limit.
INSTANTIATE_TEST_SUITE_P(Sizes, NewDocumentCommit,
                         ::testing::Values(SizeCase{"small", 64, 48, 1, 0}, SizeCase{"zero width", 0, 48, 0, 1},
                                           SizeCase{"too tall", 10, 30001, 0, 1}, SizeCase{"one pixel", 1, 1, 1, 0}),
                         test::NameFromWhat());

}  // namespace
}  // namespace orvane
