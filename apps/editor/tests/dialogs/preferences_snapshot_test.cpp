// Preferences in windowless runs: "Tiếng Việt" chosen in the "UI Language:" box and OK
// switch the interface and the menus to Vietnamese; Cancel changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/dialog_page_runs.h"
#include "support/dialog_run.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class PreferencesSnapshot : public test::DialogPageRuns {
protected:
    void SetUp() override {
        open_grey_page("preferences");
    }
    // The steps that open the language box and pick its second entry.
    std::vector<std::string> choose_vietnamese() {
        const test::DialogRun open = run({"edit.preferences"});
        EXPECT_EQ(open.key("dialog"), "\"preferences\"");
        const auto fields = test::whole_fields(test::probe_frame(open.picture).fields);
        EXPECT_EQ(fields.size(), 1u) << "the language box";
        if (fields.empty()) return {};
        const auto& box = fields[0];
        const double x = (box[0] + box[1]) / 2;
        return {"edit.preferences", "click:" + test::at(x, (box[2] + box[3]) / 2),
                "click:" + test::at(x, box[3] + 34.0)};
    }
};

TEST_F(PreferencesSnapshot, VietnameseAndOkSwitchTheInterface) {
    std::vector<std::string> steps = choose_vietnamese();
    ASSERT_FALSE(steps.empty());
    const test::DialogRun chosen = run(steps);
    EXPECT_EQ(chosen.value("lang"), "\"vi\"");
    EXPECT_EQ(chosen.key("language"), "\"en\"");  // nothing before OK
    steps.push_back("key:Enter");
    const test::DialogRun r = run(steps);
    EXPECT_EQ(r.key("dialog"), "null");
    EXPECT_EQ(r.key("language"), "\"vi\"");
    const std::string menus = r.key("menu_titles");
    EXPECT_EQ(menus.find("\"Edit\""), std::string::npos) << menus;
    EXPECT_NE(menus, run({}).key("menu_titles"));
}

TEST_F(PreferencesSnapshot, CancelChangesNothing) {
    std::vector<std::string> steps = choose_vietnamese();
    ASSERT_FALSE(steps.empty());
    steps.push_back("key:Escape");
    const test::DialogRun r = run(steps);
    EXPECT_EQ(r.key("dialog"), "null");
    EXPECT_EQ(r.key("language"), "\"en\"");
    EXPECT_EQ(r.key("menu_titles"), run({}).key("menu_titles"));
}

}  // namespace
}  // namespace orvane
