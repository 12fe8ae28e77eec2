// The preview pane of a filter's dialog in windowless runs: centred on the document at
// first, moved by a click on the document's pixels outside the dialog, left by a click
// beside them; adjustments have none.
#include <gtest/gtest.h>

#include <cmath>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "commands/core_startup.h"
#include "ops/op_registry.h"
#include "peer_required.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class FilterPane : public ::testing::Test {
protected:
    void SetUp() override {
        start_core(CoreServices{});
        if (!find_filter_op_spec("filter.blur.gaussian")) GTEST_SKIP() << "no Gaussian Blur description";
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        dir = test::scratch_folder("filter-pane");
        png = dir / "big.png";
        // Larger than the canvas, so the fitted document fills it around the dialog.
        ASSERT_EQ(test::run_tool({"convert", "-size", "2000x1500", "gradient:red-blue", "PNG24:" + png.string()})
                      .exit_code,
                  0);
    }
    JsonValue run(std::vector<std::string> steps) {
        std::vector<std::string> args = {png.string(), "--lang", "en", "--size", "1000x800"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", (dir / "s.png").string()});
        const test::ProgramRun r = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto tree = parse_json<JsonValue>(r.out);
        EXPECT_TRUE(tree && tree->kind() == JsonValue::Kind::Object) << r.out;
        return tree ? *tree : JsonValue();
    }
    static std::vector<double> centre(const JsonValue& state) {
        const JsonValue* pane = state.find("filter_pane");
        if (!pane || pane->kind() != JsonValue::Kind::Object) return {};
        std::vector<double> xy;
        for (const JsonValue& v : pane->find("centre")->as_array()) xy.push_back(v.as_number().as_f64());
        return xy;
    }
    std::filesystem::path dir, png;
};

TEST_F(FilterPane, StartsAtTheDocumentsMiddleAtZoomOne) {
    const JsonValue state = run({"--then-action", "filter.blur.gaussian"});
    EXPECT_EQ(state.find("dialog")->as_string(), "filter.blur.gaussian");
    EXPECT_EQ(centre(state), (std::vector<double>{1000.0, 750.0}));
    EXPECT_EQ(state.find("filter_pane")->find("zoom")->as_number().as_f64(), 1.0);
}

TEST_F(FilterPane, AClickOnTheDocumentMovesItToThePressedPoint) {
    // Where the document point under (120, 300) is, read from a run without a dialog.
    const JsonValue hovered = run({"--hover", "120,300"});
    const JsonValue* pointer = hovered.find("pointer");
    ASSERT_TRUE(pointer && pointer->kind() == JsonValue::Kind::Array) << "the point is not on the canvas";
    const double px = pointer->as_array()[0].as_number().as_f64(), py = pointer->as_array()[1].as_number().as_f64();
    const JsonValue state = run({"--then-action", "filter.blur.gaussian", "--click", "120,300"});
    const std::vector<double> xy = centre(state);
    ASSERT_EQ(xy.size(), 2u);
    EXPECT_NEAR(xy[0], px, 1.0);
    EXPECT_NEAR(xy[1], py, 1.0);
    EXPECT_EQ(state.find("dialog")->as_string(), "filter.blur.gaussian");  // the dialog stays open
}

TEST_F(FilterPane, AClickBesideTheDocumentLeavesIt) {
    const JsonValue state = run({"--then-action", "filter.blur.gaussian", "--click", "120,140"});
    EXPECT_EQ(centre(state), (std::vector<double>{1000.0, 750.0}));
}

TEST_F(FilterPane, AdjustmentsHaveNone) {
    const JsonValue state = run({"--then-action", "image.adjust.levels"});
    EXPECT_EQ(state.find("dialog")->as_string(), "image.adjust.levels");
    EXPECT_TRUE(state.find("filter_pane")->is_null());
}

}  // namespace
}  // namespace orvane
