// The toolkit's own controls of a dialog in the drawn frame of a windowless run: Select and
// Mask's size field, check box, slider and list box, each outlined 20 px tall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "peer_required.h"
#include "python_peer.h"
#include "support/dialog_frame_probe.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Every outlined control under the band (the controls' 1-px outline at rest, hovered or
// holding the keyboard), as "x0 x1 y0 y1" lines (inclusive).
constexpr const char* kOutlines = R"PY(
import sys
import numpy as np
from PIL import Image
from scipy import ndimage
a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)
top = int(sys.argv[2])
def mask(h):
    return (a[:, :, 0] == (h >> 16) & 255) & (a[:, :, 1] == (h >> 8) & 255) & (a[:, :, 2] == h & 255)
m = mask(0x6B6B6B) | mask(0x8C8C8C) | mask(0x4585D9)
m[:top + 1, :] = False
# The rounded corners blend the outline's colour away: its four edges are joined over them.
labels, count = ndimage.label(ndimage.binary_dilation(m, structure=np.ones((3, 3))), structure=np.ones((3, 3)))
for i in range(1, count + 1):
    ys, xs = np.where((labels == i) & m)
    if xs.max() - xs.min() >= 15 and ys.max() - ys.min() >= 9:
        print(xs.min(), xs.max(), ys.min(), ys.max())
)PY";

struct Outline {
    int x0, x1, y0, y1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

std::vector<Outline> outlines(const std::filesystem::path& png, double band_bottom) {
    const test::ToolRun run =
        test::run_tool({"/usr/bin/python3", "-c", kOutlines, png.string(), std::to_string(int(band_bottom))});
    std::vector<Outline> out;
    std::istringstream lines(run.out);
    Outline o{};
    while (lines >> o.x0 >> o.x1 >> o.y0 >> o.y1) out.push_back(o);
    return out;
}

TEST(WidgetHeightSnapshot, TheDialogsToolkitControlsAreTwentyTall) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::numpy_pil_and_scipy());
    const auto dir = test::scratch_folder("widget-height");
    const auto in = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:#808080", "PNG24:" + in.string()}).exit_code, 0);
    const auto shot = dir / "s.png";
    const auto run = [&](std::vector<std::string> steps) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", "1280x800", "--then-action", "select.all",
                                      "--then-action", "select.select_and_mask"};
        args.insert(args.end(), steps.begin(), steps.end());
        args.insert(args.end(), {"--snapshot", shot.string()});
        const test::ProgramRun r = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const test::Frame f = test::probe_frame(shot);
        EXPECT_TRUE(f.found());
        return outlines(shot, f.band(3));
    };
    // Closed: the size field (80 wide), the check box and the Output To list (200 wide).
    const std::vector<Outline> closed = run({});
    const Outline* box = nullptr;
    for (const Outline& o : closed)
        if (o.width() < 24) box = &o;
    ASSERT_NE(box, nullptr) << "no check box outlined";
    const std::string centre = std::to_string((box->x0 + box->x1) / 2) + "," + std::to_string((box->y0 + box->y1) / 2);
    // The check box on: the Amount slider (160 wide) joins them.
    const std::vector<Outline> open = run({"--click", centre});
    std::vector<int> widths;
    for (const Outline& o : open) {
        widths.push_back(o.width());
        EXPECT_EQ(o.height(), 20) << "the control " << o.width() << " wide at " << o.x0 << "," << o.y0;
    }
    for (int w : {80, 20, 160, 200})
        EXPECT_NE(std::find(widths.begin(), widths.end(), w), widths.end()) << "no control " << w << " wide";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
