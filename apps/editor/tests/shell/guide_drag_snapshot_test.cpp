// Guides dragged out of the rulers in windowless snapshot runs: a new guide at a whole
// pixel, the exact centre of an odd-sized document, a guide dragged back onto a ruler,
// and the presses that make none. Screen points come from calibration runs: where the
// canvas begins (the pointer is none above and left of it) and where the document lies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_tree.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class GuideDragRuns : public ::testing::Test {
protected:
    void SetUp() override { ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick")); }

    std::filesystem::path picture(const std::string& size) {
        const auto png = dir / ("in-" + size + ".png");
        EXPECT_EQ(test::run_tool({"convert", "-size", size, "xc:white", "PNG24:" + png.string()}).exit_code, 0);
        return png;
    }
    JsonValue state_after(const std::filesystem::path& png, const std::vector<std::string>& steps) {
        std::vector<std::string> args = {png.string(), "--lang", "en"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", (dir / "s.png").string()});
        const test::ProgramRun run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        auto tree = parse_json<JsonValue>(run.out);
        return tree ? *tree : JsonValue();
    }
    std::string key(const JsonValue& state, const char* name) {
        const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(name) : nullptr;
        return v ? json_tree_text(*v, JsonStyle::Compact) : "<missing>";
    }
    // The document pixel under a hovered screen point; none off the canvas.
    std::optional<std::pair<double, double>> pointer_at(const std::filesystem::path& png, double x, double y) {
        const JsonValue s = state_after(png, {"--hover", point(x, y)});
        const JsonValue* p = s.kind() == JsonValue::Kind::Object ? s.find("pointer") : nullptr;
        if (!p || p->kind() != JsonValue::Kind::Array) return std::nullopt;
        return std::pair{p->as_array()[0].as_number().as_f64(), p->as_array()[1].as_number().as_f64()};
    }
    // The first whole point along one axis where the canvas begins (bisection).
    double canvas_start(const std::filesystem::path& png, bool along_x, double other) {
        double lo = 0.0, hi = 400.0;  // off the canvas at lo, on it at hi
        while (hi - lo > 1.0) {
            const double mid = std::floor((lo + hi) / 2.0);
            const bool on = along_x ? pointer_at(png, mid, other).has_value() : pointer_at(png, other, mid).has_value();
            (on ? hi : lo) = mid;
        }
        return hi;
    }
    static std::string point(double x, double y) { return std::to_string(x) + "," + std::to_string(y); }
    static std::string drag(double x0, double y0, double x1, double y1) {
        return point(x0, y0) + "," + point(x1, y1);
    }

    std::filesystem::path dir = test::scratch_folder("guide-drags");
};

TEST_F(GuideDragRuns, TheTopRulerMakesAGuideAtAWholeYAndTheCentreOfAnOddWidthSnaps) {
    const auto png = picture("101x150");
    const double top = canvas_start(png, false, 600.0), left = canvas_start(png, true, 500.0);
    // At zoom 1 the hovered point minus its pixel is the document's origin, within a point.
    const auto p = pointer_at(png, 600.0, 500.0);
    ASSERT_TRUE(p);
    const double ox = 600.0 - p->first, oy = 500.0 - p->second;
    // Out of the top ruler to about y = 40.3 (no edge within reach): a whole pixel near it.
    const JsonValue h = state_after(png, {"--then-action", "view.rulers", "--drag",
                                          drag(ox + 50.0, top + 8.0, ox + 50.0, oy + 40.3)});
    const std::string lines = key(h, "guide_lines");
    EXPECT_EQ(key(h, "undo"), "[\"New Guide\"]");
    const Result<JsonValue> parsed = parse_json<JsonValue>(lines);
    ASSERT_TRUE(parsed && parsed->kind() == JsonValue::Kind::Array && parsed->as_array().size() == 1u) << lines;
    const JsonValue& g = parsed->as_array()[0];
    EXPECT_FALSE(g.as_array()[0].as_bool());
    const double y = g.as_array()[1].as_number().as_f64();
    EXPECT_EQ(y, std::round(y));
    EXPECT_NEAR(y, 40.0, 1.0);
    // Out of the left ruler to near the middle of 101 pixels: exactly 50.5.
    const JsonValue v = state_after(png, {"--then-action", "view.rulers", "--drag",
                                          drag(left + 8.0, oy + 60.0, ox + 52.0, oy + 60.0)});
    EXPECT_EQ(key(v, "guide_lines"), "[[true,50.5]]");
    // Back onto the top ruler with the move tool: deleted.
    const JsonValue d = state_after(png, {"--then-action", "view.rulers", "--drag",
                                          drag(left + 8.0, oy + 60.0, ox + 30.0, oy + 60.0), "--then-tool", "move",
                                          "--drag", drag(ox + 30.0, oy + 70.0, ox + 30.0, top + 6.0)});
    EXPECT_EQ(key(d, "guide_lines"), "[]");
    EXPECT_EQ(key(d, "undo"), "[\"New Guide\",\"Delete Guide\"]");
}

TEST_F(GuideDragRuns, TheCornerSquareAndHiddenRulersMakeNoGuide) {
    const auto png = picture("200x150");
    const double top = canvas_start(png, false, 600.0), left = canvas_start(png, true, 500.0);
    const auto p = pointer_at(png, 600.0, 500.0);
    ASSERT_TRUE(p);
    const double ox = 600.0 - p->first, oy = 500.0 - p->second;
    struct Case {
        const char* what;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"corner square", {"--then-action", "view.rulers", "--then-tool", "hand", "--drag",
                           drag(left + 6.0, top + 6.0, ox + 60.0, oy + 60.0)}},
        {"rulers off, top strip", {"--then-tool", "hand", "--drag", drag(ox + 50.0, top + 8.0, ox + 50.0, oy + 40.0)}},
        {"rulers off, left strip", {"--then-tool", "hand", "--drag", drag(left + 8.0, oy + 40.0, ox + 50.0, oy + 40.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JsonValue s = state_after(png, c.steps);
        EXPECT_EQ(key(s, "guide_lines"), "[]");
        EXPECT_EQ(key(s, "undo"), "[]");
    }
}

}  // namespace
}  // namespace orvane
