// Guides, slices, the grid and layer edges as a user sees them: windowless runs on a
// 200 × 150 black picture at zoom 1, the snapshot picture read back at the screen
// points of document pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

class ViewOverlayShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ASSERT_EQ(test::run_tool({"convert", "-size", "200x150", "xc:black", "PNG24:" + black.string()}).exit_code, 0);
        // Where document pixel (0, 0) lies on the screen.
        const JsonValue hover = run({"--hover", "600,450"});
        const JsonValue* p = hover.kind() == JsonValue::Kind::Object ? hover.find("pointer") : nullptr;
        ASSERT_TRUE(p && p->kind() == JsonValue::Kind::Array && p->as_array().size() == 2);
        origin_x = 600 - int(p->as_array()[0].as_number().as_f64());
        origin_y = 450 - int(p->as_array()[1].as_number().as_f64());
    }

    JsonValue run(std::vector<std::string> steps) {
        // The task bar under the picture is switched off: the overlays' lines run there.
        std::vector<std::string> args = {black.string(), "--lang", "en", "--then-action", "window.contextual_task_bar"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", shot.string()});
        const test::ProgramRun r = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto tree = parse_json<JsonValue>(r.out);
        return tree ? *tree : JsonValue();
    }
    // New Guide opens horizontal; New Guide Layout's defaults on a 200-pixel width are
    // eight columns of 7.5 with gutters of 20: vertical guides at 0, 7.5, 27.5, 35, 55 …
    static std::vector<std::string> horizontal_guide(int position) {
        return {"--then-action", "view.new_guide", "--type", std::to_string(position), "--key", "Enter"};
    }
    static std::vector<std::string> column_guides() { return {"--then-action", "view.new_guide_layout", "--key", "Enter"}; }
    static std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // How many pixels of the screen box from document point (x, y), w × h, have `colour`.
    int count(int x, int y, int w, int h, const char* colour, const char* fuzz = "6%") const {
        return counted(x, y, w, h, {"-fuzz", fuzz, "-fill", "black", "+opaque", colour, "-fill", "white", "-opaque", colour});
    }
    // How many are not black.
    int lit(int x, int y, int w, int h) const {
        return counted(x, y, w, h, {"-fuzz", "1%", "-fill", "white", "+opaque", "black"});
    }
    int counted(int x, int y, int w, int h, const std::vector<std::string>& marking) const {
        const std::string crop = std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(origin_x + x) + "+" +
                                 std::to_string(origin_y + y);
        std::vector<std::string> args = {"convert", shot.string(), "-crop", crop, "+repage"};
        args.insert(args.end(), marking.begin(), marking.end());
        args.insert(args.end(), {"-colorspace", "Gray", "-format", "%[fx:round(mean*w*h)]", "info:"});
        const auto r = test::run_tool(args);
        return r.exit_code == 0 ? std::stoi(r.out) : -1;
    }

    std::filesystem::path dir = test::scratch_folder("view-overlay-shots");
    std::filesystem::path black = dir / "black.png", shot = dir / "s.png";
    int origin_x = 0, origin_y = 0;
};

constexpr const char* kGuide = "#4AF2FF";
constexpr const char* kSlice = "#1A80E6";
constexpr const char* kLayerEdges = "#1F99FF";

TEST_F(ViewOverlayShots, AGuideIsOneLineAcrossTheCanvasAtItsPositionAndHidesWithTheToggle) {
    const JsonValue s = run(horizontal_guide(50));
    ASSERT_EQ(s.find("guide_lines")->as_array().size(), 1u);
    EXPECT_EQ(count(0, 50, 200, 1, kGuide), 200);  // the row of the guide, the document's width
    EXPECT_EQ(count(-40, 50, 40, 1, kGuide), 40);  // and the canvas beyond it
    EXPECT_EQ(lit(0, 49, 200, 1), 0);
    EXPECT_EQ(lit(0, 51, 200, 1), 0);
    // Vertical guides: whole columns of the canvas, the one at 27.5 in the column it
    // crosses.
    run(column_guides());
    for (const int x : {0, 27, 55, 110})
        EXPECT_EQ(count(x, -20, 1, 190, kGuide), 190) << x;
    for (const int x : {1, 26, 28, 54, 56, 100, 109})
        EXPECT_EQ(lit(x, 0, 1, 150), 0) << x;
    // View > Show > Guides off: the guides stay in the document, their lines go.
    const JsonValue hidden = run(with(with(horizontal_guide(50), column_guides()), {"--then-action", "view.show.guides"}));
    EXPECT_EQ(hidden.find("guide_lines")->as_array().size(), 17u);
    EXPECT_EQ(lit(0, 0, 200, 150), 0);
    EXPECT_EQ(count(-40, -20, 40, 190, kGuide), 0);
}

TEST_F(ViewOverlayShots, AGuideLiesOverTheSelectionsEdges) {
    // A marquee from (20, 20) to (120, 100): its ants cross the guide's row at x = 20 and 120.
    const auto at = [&](int x, int y) { return std::to_string(origin_x + x) + "," + std::to_string(origin_y + y); };
    const std::vector<std::string> marquee = {"--tool", "marquee_rect", "--drag", at(20, 20) + "," + at(120, 100)};
    run(marquee);
    ASSERT_GT(lit(17, 30, 6, 40), 0) << "no ants where the guide will cross them";
    run(with(horizontal_guide(50), marquee));
    EXPECT_EQ(count(0, 50, 200, 1, kGuide), 200);
}

TEST_F(ViewOverlayShots, SlicesOutlineTheCellsOfTheGuidesWithTheirNumbers) {
    // A horizontal guide at 50, guides hidden, slices shown: two slices, outlined on
    // their pixel edges, a number box at the top left of each.
    const std::vector<std::string> shown = {"--then-action", "view.show.guides", "--then-action", "view.show.slices"};
    run(with(horizontal_guide(50), shown));
    EXPECT_EQ(count(0, 20, 1, 100, kSlice), 100);    // the left edge
    EXPECT_EQ(count(200, 20, 1, 100, kSlice), 100);  // the right edge, just outside the last pixel
    EXPECT_EQ(count(20, 150, 160, 1, kSlice), 160);  // the bottom edge
    EXPECT_EQ(count(20, 50, 160, 1, kSlice), 160);   // the edge the two share
    EXPECT_GT(lit(3, 3, 12, 8), 60);                 // box 01 (with its white text)
    EXPECT_GT(lit(3, 53, 12, 8), 60);                // box 02
    EXPECT_EQ(lit(40, 20, 120, 25), 0);              // inside a slice: nothing
    EXPECT_EQ(lit(40, 70, 120, 60), 0);
    // Without guides the one slice has no edge at 50 and one box only.
    run({"--then-action", "view.show.slices"});
    EXPECT_GT(lit(3, 3, 12, 8), 60);
    EXPECT_EQ(lit(20, 50, 160, 1), 0);
    EXPECT_EQ(lit(3, 53, 12, 8), 0);
    // Slices hidden (the default): the guide alone.
    run(horizontal_guide(50));
    EXPECT_EQ(lit(0, 0, 200, 150), 200);  // the guide's row and nothing else
    EXPECT_EQ(count(200, 20, 1, 100, kSlice), 0);
}

TEST_F(ViewOverlayShots, LayerEdgesOutlineTheLayersContent) {
    run({"--then-action", "view.show.layer_edges"});
    EXPECT_EQ(count(0, 20, 1, 100, kLayerEdges), 100);
    EXPECT_EQ(count(20, 0, 150, 1, kLayerEdges), 150);
    EXPECT_EQ(count(200, 20, 1, 100, kLayerEdges), 100);
    EXPECT_EQ(lit(1, 1, 198, 148), 0);
    run({});
    EXPECT_EQ(lit(0, 0, 200, 150), 0);
    EXPECT_EQ(count(200, 20, 1, 100, kLayerEdges), 0);
}

TEST_F(ViewOverlayShots, TheGridDrawsEverySixteenAndSixtyFourPixelsWithinTheDocument) {
    run({"--then-action", "view.show.grid"});
    // The 64-pixel lines over the 16-pixel ones (crossings aside), each colour blended
    // straight over black: (51, 230, 102) at 51/255 gives #0A2E14, at 153/255 over that #239C45.
    EXPECT_GE(count(64, 0, 1, 150, "#239C45", "2%"), 140);
    EXPECT_GE(count(16, 0, 1, 150, "#0A2E14", "2%"), 140);
    EXPECT_EQ(count(70, 0, 1, 150, "#239C45", "2%"), 3);  // crossed by the lines at y = 0, 64 and 128 only
    EXPECT_EQ(lit(17, 17, 15, 15), 0);   // between the lines
    EXPECT_EQ(count(-30, 20, 30, 1, "#0F0F0F", "1%"), 30);  // beyond the document: the bare canvas
    run({});
    EXPECT_EQ(lit(0, 0, 200, 150), 0);
}

}  // namespace
}  // namespace orvane
