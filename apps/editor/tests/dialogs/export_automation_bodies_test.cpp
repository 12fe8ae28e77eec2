// The export preferences' format names and Photomerge's answer: a choice runs the merge,
// Enter without one blends, Cancel never runs it, no answer keeps the dialog.
#include <gtest/gtest.h>

#include "case_name.h"
#include "dialogs/automation_body.h"
#include "dialogs/export_preferences_body.h"

namespace orvane {
namespace {

// Checks two answers behind the dialogs without opening a window: the format name shown for a
// stored quick export value, and what Photomerge does for a pair of button choice and dialog
// answer. The second is a table of cases, each run as its own test and named from its first field.
TEST(QuickExportFormatName, AStoredValuePastTheThreeShowsGif) {
    EXPECT_EQ(quick_export_format_name(0), "PNG");
    EXPECT_EQ(quick_export_format_name(1), "JPG");
    EXPECT_EQ(quick_export_format_name(2), "GIF");
    EXPECT_EQ(quick_export_format_name(7), "GIF");
}

struct MergeCase {
    const char* what;
    uint8_t choice;
    DialogAnswer answer;
    bool run, blend, close;
};

class PhotomergeOutcomes : public ::testing::TestWithParam<MergeCase> {};

TEST_P(PhotomergeOutcomes, FollowTheChoiceThenTheKeys) {
    const MergeCase& c = GetParam();
    const PhotomergeOutcome o = photomerge_outcome(c.choice, c.answer);
    EXPECT_EQ(o.run, c.run);
    EXPECT_EQ(o.blend, c.blend);
    EXPECT_EQ(o.close, c.close);
}

// A choice of 2 means no button was pressed, so the answer alone decides; 0 and 1 run the merge
// although the answer is still Open. Cancel outranks the choice: 1 with Cancel gives run false,
// not a blend.
INSTANTIATE_TEST_SUITE_P(
    Answers, PhotomergeOutcomes,
    ::testing::Values(MergeCase{"enter without a choice blends", 2, DialogAnswer::Commit, true, true, true},
                      MergeCase{"blend button", 1, DialogAnswer::Open, true, true, true},
                      MergeCase{"layers only button", 0, DialogAnswer::Open, true, false, true},
                      MergeCase{"escape closes without running", 2, DialogAnswer::Cancel, false, false, true},
                      MergeCase{"cancel wins over a choice of the same frame", 1, DialogAnswer::Cancel, false, false, true},
                      MergeCase{"no answer stays open", 2, DialogAnswer::Open, false, false, false}),
    test::NameFromWhat());

}  // namespace
}  // namespace orvane
