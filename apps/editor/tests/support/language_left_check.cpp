// Every test of the program ends in the interface language it started in: a test that
// changes the language puts it back (LanguageGuard), so that the tests after it in the
// same process read the texts they expect. A test that does not fails here, and the
// language is put back for the next one.
#include <gtest/gtest.h>

#include "base/text/text_lookup.h"

namespace orvane::test {
namespace {

class LanguageLeftCheck : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { at_start_ = ui_language(); }
    // Runs before the result printer's end of the test, so the failure is reported with it.
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (ui_language() == at_start_) return;
        ADD_FAILURE() << "the test left the interface language changed";
        set_ui_language(at_start_);
    }
    UiLanguage at_start_ = UiLanguage::English;
};

const bool kLanguageLeftCheckInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LanguageLeftCheck);
    return true;
}();

}  // namespace
}  // namespace orvane::test
