// New Document in windowless runs: its grid and button column in the picture, Enter
// making the white 1920 × 1080 document, "Transparent" one empty "Layer 1", a width typed
// past the limit held at 30000, and Escape making nothing.
#include <gtest/gtest.h>

#include <algorithm>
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

class NewDocumentSnapshot : public test::DialogPageRuns {
protected:
    void SetUp() override {
        open_grey_page("new-document");
    }
    // The dialog's fields top down: name, width, height, resolution, background.
    std::vector<std::vector<double>> fields_of_open_dialog() {
        const test::DialogRun r = run({"file.new"});
        EXPECT_EQ(r.key("dialog"), "\"new_document\"");
        return test::whole_fields(test::probe_frame(r.picture).fields);
    }
};

TEST_F(NewDocumentSnapshot, TheGridStandsLeftOfTheButtonColumn) {
    const test::DialogRun r = run({"file.new"});
    const test::Frame f = test::probe_frame(r.picture);
    ASSERT_TRUE(f.found());
    const auto fields = test::whole_fields(f.fields);
    ASSERT_EQ(fields.size(), 5u);
    ASSERT_EQ(f.pills.size(), 2u);  // OK above Cancel
    double fields_right = 0.0, fields_left = 1e9;
    for (const auto& field : fields) {
        fields_right = std::max(fields_right, field[1]);
        fields_left = std::min(fields_left, field[0]);
    }
    for (const auto& pill : f.pills) {
        EXPECT_EQ(pill[1] - pill[0] + 1, 96.0);
        EXPECT_GE(pill[0], fields_right + 14.0);  // 14 px between the grid and the column
    }
    EXPECT_LT(f.pills[0][2], f.pills[1][2]);
    // Every field in the second column, the labels left of them.
    for (const auto& field : fields) EXPECT_EQ(field[0], fields_left);
    EXPECT_EQ(fields[0][1] - fields[0][0] + 1, 200.0);  // the name field
    EXPECT_GT(fields_left, f.band(0) + 14.0 + 40.0);
}

TEST_F(NewDocumentSnapshot, EnterMakesAWhiteDocumentOfTheDefaultSize) {
    const auto out = dir / "new.png";
    const test::DialogRun r = run({"file.new", "key:Enter", "arg:--export", "arg:" + out.string()});
    EXPECT_EQ(r.key("documents"), "2");
    EXPECT_EQ(r.key("width"), "1920");
    EXPECT_EQ(r.key("height"), "1080");
    EXPECT_EQ(r.key("layers"), "1");
    EXPECT_EQ(r.key("selected_layers"), "[\"Background\"]");
    const test::ToolRun pixel = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGBA')\n"
         "print(im.size, im.getpixel((0, 0)), im.getpixel((1919, 1079)))",
         out.string()});
    EXPECT_EQ(pixel.out, "(1920, 1080) (255, 255, 255, 255) (255, 255, 255, 255)\n") << pixel.err;
}

TEST_F(NewDocumentSnapshot, TransparentMakesOneEmptyLayer) {
    const auto fields = fields_of_open_dialog();
    ASSERT_EQ(fields.size(), 5u);
    const auto& combo = fields[4];
    const double x = (combo[0] + combo[1]) / 2, y = (combo[2] + combo[3]) / 2;
    // The list opens below the box, one entry per line: "Transparent" is the fourth.
    const test::DialogRun listed = run({"file.new", "click:" + test::at(x, y)});
    const double line = combo[3] - combo[2];
    const auto out = dir / "new.png";
    const test::DialogRun r = run({"file.new", "click:" + test::at(x, y),
                                   "click:" + test::at(x, combo[3] + line * 3.8), "key:Enter", "arg:--export",
                                   "arg:" + out.string()});
    EXPECT_EQ(r.key("documents"), "2") << listed.key("dialog_values");
    EXPECT_EQ(r.key("layers"), "1");
    EXPECT_EQ(r.key("selected_layers"), "[\"Layer 1\"]");
    const test::ToolRun alpha = test::run_tool(
        {"/usr/bin/python3", "-c",
         "import sys\nfrom PIL import Image\nprint(Image.open(sys.argv[1]).convert('RGBA').getextrema()[3])",
         out.string()});
    EXPECT_EQ(alpha.out, "(0, 0)\n") << alpha.err;
}

TEST_F(NewDocumentSnapshot, AWidthTypedPastTheLimitIsHeldAtTheLimit) {
    const auto fields = fields_of_open_dialog();
    ASSERT_EQ(fields.size(), 5u);
    const auto& width = fields[1];
    const test::DialogRun r =
        run({"file.new", "dclick:" + test::at((width[0] + width[1]) / 2, (width[2] + width[3]) / 2), "type:40000"});
    EXPECT_EQ(r.value("width"), "30000");
    EXPECT_EQ(r.value("height"), "1080");
}

TEST_F(NewDocumentSnapshot, EscapeMakesNothing) {
    const test::DialogRun r = run({"file.new", "key:Escape"});
    EXPECT_EQ(r.key("documents"), "1");
    EXPECT_EQ(r.key("dialog"), "null");
}

}  // namespace
}  // namespace orvane
