// Load and Save Selection in windowless runs: a typed name saves the selection into a
// channel of that name, a name of spaces into the core's default name; Load without a
// selection draws the combining operations disabled and a click on one changes nothing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_page_runs.h"
#include "support/dialog_run.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// The captioned groups of the dialog (their 1-px #646464 outlines, top down) and, per
// group, the brightest text pixel of each quarter of its height: "group x0 x1 y0 y1 b0 b1
// b2 b3".
constexpr const char* kGroupProbe = R"PY(
import sys
import numpy as np
from PIL import Image
from scipy import ndimage
a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)
# The outline's colour, or its blend into the body where it falls between two pixels.
grey = (a[:, :, 0] == a[:, :, 1]) & (a[:, :, 1] == a[:, :, 2])
m = grey & (a[:, :, 0] >= 0x56) & (a[:, :, 0] <= 0x64)
labels, n = ndimage.label(m, structure=np.ones((3, 3)))
found = []
for s in ndimage.find_objects(labels):
    if s[1].stop - s[1].start >= 200 and s[0].stop - s[0].start >= 30:
        found.append((s[0].start, s[0].stop - 1, s[1].start, s[1].stop - 1))
for y0, y1, x0, x1 in sorted(found):
    inner = a[y0 + 8:y1 - 7, x0 + 8:x1 - 7].min(axis=2)
    q = inner.shape[0] / 4.0
    bright = [int(inner[int(i * q):int((i + 1) * q)].max()) for i in range(4)]
    print('group', x0, x1, y0, y1, *bright)
)PY";

struct Group {
    double x0, x1, y0, y1;
    std::vector<int> brightest;  // per quarter of the inside, top down
};

std::vector<Group> probe_groups(const std::filesystem::path& png) {
    const test::ToolRun run = test::run_tool({"/usr/bin/python3", "-c", kGroupProbe, png.string()});
    std::vector<Group> groups;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string key;
        Group g;
        in >> key >> g.x0 >> g.x1 >> g.y0 >> g.y1;
        int b;
        while (in >> b) g.brightest.push_back(b);
        if (key == "group") groups.push_back(g);
    }
    return groups;
}

class SelectionChannelSnapshot : public test::DialogPageRuns {
protected:
    void SetUp() override {
        open_grey_page("selection-channel");
    }
};

TEST_F(SelectionChannelSnapshot, SaveNamesTheChannelAsTyped) {
    const test::DialogRun open = run({"select.all", "select.save"});
    EXPECT_EQ(open.key("dialog"), "\"save_selection\"");
    // The name field has the keys as the dialog opens.
    EXPECT_EQ(run({"select.all", "select.save", "type:Mask A", "key:Enter"}).key("channels"), "[\"Mask A\"]");
    EXPECT_EQ(run({"select.all", "select.save", "type:   ", "key:Enter"}).key("channels"), "[\"Alpha 1\"]");
}

TEST_F(SelectionChannelSnapshot, LoadWithoutASelectionOffersOnlyANewSelection) {
    const std::vector<std::string> steps = {"select.all", "select.save", "type:Mask A", "key:Enter",
                                            "select.deselect", "select.load"};
    const test::DialogRun open = run(steps);
    ASSERT_EQ(open.key("dialog"), "\"load_selection\"");
    const std::vector<Group> groups = probe_groups(open.picture);
    ASSERT_EQ(groups.size(), 2u) << "the Source and Operation groups";
    const Group& operation = groups[1];
    ASSERT_EQ(operation.brightest.size(), 4u);
    // "New Selection" in the body's text colour; the other three dimmed.
    EXPECT_GE(operation.brightest[0], 0xE0);
    for (size_t i = 1; i < 4; ++i) EXPECT_LT(operation.brightest[i], 0xC8) << i;
    EXPECT_EQ(operation.x1 - operation.x0 + 1, 280.0);
    // A click on "Add to Selection" (the second radio button) leaves the first chosen.
    const double pitch = (operation.y1 - operation.y0 - 16.0) / 4.0;
    std::vector<std::string> clicked = steps;
    clicked.push_back("click:" + test::at(operation.x0 + 16.0, operation.y0 + 8.0 + pitch * 1.5));
    const test::DialogRun after = run(clicked);
    EXPECT_EQ(after.key("dialog"), "\"load_selection\"");
    EXPECT_EQ(after.value("operation"), "0");
}

TEST_F(SelectionChannelSnapshot, LoadWithASelectionTakesTheClickedOperation) {
    const std::vector<std::string> steps = {"select.all", "select.save", "type:Mask A", "key:Enter", "select.load"};
    const std::vector<Group> groups = probe_groups(run(steps).picture);
    ASSERT_EQ(groups.size(), 2u);
    const Group& operation = groups[1];
    const double pitch = (operation.y1 - operation.y0 - 16.0) / 4.0;
    std::vector<std::string> clicked = steps;
    clicked.push_back("click:" + test::at(operation.x0 + 16.0, operation.y0 + 8.0 + pitch * 1.5));
    EXPECT_EQ(run(clicked).value("operation"), "1");
}

}  // namespace
}  // namespace orvane
