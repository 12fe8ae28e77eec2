// The progress box's text of the dialogs phase.
#include <gtest/gtest.h>

#include "base/text/text_lookup.h"
#include "case_name.h"
#include "dialogs/dialogs_phase.h"

namespace orvane {
namespace {

// Checks the whole English sentence that ui::file_progress_text builds for a file request, down to
// the curly quotes and the ellipsis character.
struct ProgressCase {
    const char* what;
    FileRequest request;
    const char* text;
};

class FileProgressText : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(FileProgressText, NamesTheFileByItsLastPart) {
    // The expected sentences are English, so the language is fixed here instead of being left to
    // whatever ran before.
    set_ui_language(UiLanguage::English);
    EXPECT_EQ(ui::file_progress_text(GetParam().request), GetParam().text);
}

// An export reads "Saving" just as a plain save does: /out/o.jpg gives “o.jpg” with its folder
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Requests, FileProgressText,
    ::testing::Values(ProgressCase{"open", FileRequest::open("/pictures/cat.png"), "Opening “cat.png”…"},
                      ProgressCase{"save", FileRequest::save(1, SaveKind::Save, "/pictures/o.orvane"),
                                   "Saving “o.orvane”…"},
                      ProgressCase{"export", FileRequest::save(1, SaveKind::Export, "/out/o.jpg"), "Saving “o.jpg”…"},
                      // A path without a last part shows whole.
                      ProgressCase{"no last part", FileRequest::open("/pictures/"), "Opening “/pictures/”…"}),
    test::NameFromWhat());

}  // namespace
}  // namespace orvane
