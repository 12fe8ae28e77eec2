// The task bar's menu in a window under Xvfb, where the settings are written: the first
// run reads where the bar stands, the second clicks its "more" button and "Hide Bar";
// the bar is gone and settings.json keeps "task_bar": false. The test starts itself
// again under xvfb-run; the child starts the program twice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/test_support.h"
#include "support/windowed_run.h"
#include "support/xvfb_rerun.h"

namespace orvane {
namespace {

constexpr const char* kTest = "TaskBarWindow.HideBarFromTheMenuIsWrittenToTheSettings";
constexpr const char* kChildVariable = "ORVANE_TASK_BAR_WINDOW_TEST_DIR";

JsonValue state_of(const std::filesystem::path& file) {
    auto tree = parse_json<JsonValue>(test::read_text(file));
    return tree && tree->kind() == JsonValue::Kind::Object ? *tree : JsonValue();
}

std::string at(double x, double y) { return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)); }

void window_runs(const std::filesystem::path& dir) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto page = dir / "page.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "400x300", "xc:gray50", "PNG24:" + page.string()}).exit_code, 0);
    const auto first = dir / "first.json";
    auto r = test::windowed_run_to_end({.dir = dir,
                                        .script = "wait 5000\nstate " + first.string() + "\nquit\n",
                                        .args = {page.string(), "--lang", "en"},
                                        .script_name = "first.txt"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const JsonValue shown = state_of(first);
    ASSERT_EQ(shown.kind(), JsonValue::Kind::Object);
    ASSERT_EQ(shown.find("task_bar")->as_string(), "image");
    const auto& rect = shown.find("task_bar_rect")->as_array();
    ASSERT_EQ(rect.size(), 4u);
    const double x = rect[0].as_number().as_f64(), y = rect[1].as_number().as_f64();
    const double w = rect[2].as_number().as_f64(), h = rect[3].as_number().as_f64();
    // "more" ends the image bar; its menu opens at the pointer, "Hide Bar" first.
    const double mx = x + w - 19.0, my = y + h / 2.0;

    const auto second = dir / "second.json";
    r = test::windowed_run_to_end({.dir = dir,
                                   .script = "wait 5000\nclick " + at(mx, my) + "\nwait 500\nclick " +
                                             at(mx + 40.0, my + 17.0) + "\nwait 1000\nstate " + second.string() +
                                             "\nquit\n",
                                   .args = {page.string(), "--lang", "en"},
                                   .script_name = "second.txt"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(state_of(second).find("task_bar")->kind(), JsonValue::Kind::Null);
    const std::string settings = test::read_text(dir / "settings.json");
    EXPECT_NE(settings.find("\"task_bar\": false"), std::string::npos) << settings.substr(0, 2000);
}

TEST(TaskBarWindow, HideBarFromTheMenuIsWrittenToTheSettings) {
    if (const char* child_dir = std::getenv(kChildVariable)) {
        window_runs(child_dir);
        return;
    }
    ORVANE_REQUIRE_PEER(test::tool_present("xvfb-run", "xvfb"));
    test::expect_child_passes_under_xvfb(kTest, kChildVariable, "task-bar-window");
}

}  // namespace
}  // namespace orvane
