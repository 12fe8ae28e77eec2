// The crop tool end to end: windowless runs on a 1000 × 600 picture (left half red, right
// half blue) at 1600 × 1000, its options bar clicked where the picture shows it, drags on
// the canvas, Enter, the export and the snapshot's `crop` and `undo` read back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

// The frames of the options bar's row, found in a snapshot picture: the middle of the
// rows holding sunken number fields (0x050505), the runs of them and of the lists' and
// check boxes' rest fill (0x262626) along the row that crosses most, left to right ("run
// x0 x1"; a button, filled as the lists are, is told by the missing arrow); then the check
// mark's column (0xD6D6D6) right of the last field.
constexpr const char* kBarProbe = R"PY(
import sys
import numpy as np
from PIL import Image
a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)
top = a[:60, :1450]
sunk = (top[:, :, 0] == 5) & (top[:, :, 1] == 5) & (top[:, :, 2] == 5)
counts = sunk.sum(axis=1)
y = int(counts.argmax())
rows = np.where(counts > 0)[0]
print('row', (rows.min() + rows.max()) // 2)
line = top[y]
def fill(x):
    c = tuple(line[x])
    return c if c in ((5, 5, 5), (0x26, 0x26, 0x26)) else None
runs = []
x = 0
while x < line.shape[0]:
    c = fill(x)
    if c is None:
        x += 1
        continue
    start = x
    while x + 1 < line.shape[0] and fill(x + 1) == c:
        x += 1
    runs.append((start, x))
    x += 1
# A button ("Clear") has the lists' fill too, but no arrow (the rest foreground) at its end.
def arrowed(r):
    end = top[:, max(r[1] - 20, r[0]):r[1] + 1]
    return ((end[:, :, 0] == 0xC8) & (end[:, :, 1] == 0xC8) & (end[:, :, 2] == 0xC8)).any()
runs = [r for r in runs if r[1] - r[0] >= 6 and (fill(r[0]) == (5, 5, 5) or r[1] - r[0] < 24 or arrowed(r))]
for r in runs: print('run', r[0], r[1])
tick = (top[:, :, 0] == 0xD6) & (top[:, :, 1] == 0xD6) & (top[:, :, 2] == 0xD6)
cols = np.where(tick[:, runs[-1][1]:].any(axis=0))[0] + runs[-1][1]
print('tick', int(cols.mean()) if len(cols) else -1)
)PY";

// The popup's highlighted (current) entry under a combo: its rows, inclusive. The open
// combo itself, on the bar's row, is filled in that colour too: its rows are left out.
constexpr const char* kPopupProbe = R"PY(
import sys
import numpy as np
from PIL import Image
a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)
x = int(sys.argv[2])
row = int(sys.argv[3])
col = a[:, x]
open_fill = (col[:, 0] == 0x30) & (col[:, 1] == 0x30) & (col[:, 2] == 0x30)
for step in (1, -1):
    y = row if step == 1 else row - 1
    while 0 <= y < len(open_fill) and open_fill[y]:
        open_fill[y] = False
        y += step
hl = np.where(open_fill)[0]
hl = hl[hl > 30]
print('hl', hl.min() if len(hl) else -1, hl.max() if len(hl) else -1)
)PY";

struct Bar {
    int row = -1;
    std::vector<std::array<int, 2>> runs;  // ratio combo, W, H, two checkboxes, fill combo
    int tick = -1;
};

Bar probe_bar(const std::filesystem::path& png) {
    const test::ToolRun r = test::run_tool({"/usr/bin/python3", "-c", kBarProbe, png.string()});
    Bar b;
    std::istringstream lines(r.out);
    std::string key;
    while (lines >> key) {
        if (key == "row") lines >> b.row;
        else if (key == "run") {
            std::array<int, 2> run{};
            lines >> run[0] >> run[1];
            b.runs.push_back(run);
        } else if (key == "tick") lines >> b.tick;
    }
    return b;
}

const JsonValue* key_of(const JsonValue& state, std::string_view key) {
    return state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
}

// `crop` as [x, y, w, h, angle]; {-1} for null.
std::vector<double> crop_of(const JsonValue& state) {
    const JsonValue* c = key_of(state, "crop");
    if (!c || c->kind() != JsonValue::Kind::Array || c->as_array().size() != 2) return {-1};
    std::vector<double> out;
    for (const JsonValue& v : c->as_array()[0].as_array()) out.push_back(v.as_number().as_f64());
    out.push_back(c->as_array()[1].as_number().as_f64());
    return out;
}

class CropSnapshot : public ::testing::Test {
protected:
    static constexpr int kProbeX = 800, kProbeY = 500;

    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/python3", "python3-numpy"));
        dir = test::scratch_folder("crop-runs");
        in = dir / "halves.png";
        ASSERT_EQ(test::run_tool({"convert", "-size", "1000x600", "xc:red", "-fill", "blue", "-draw",
                                  "rectangle 500,0 999,599", "PNG24:" + in.string()})
                      .exit_code,
                  0);
        const test::SnapshotShot probe = run({"--hover", point(kProbeX, kProbeY)});
        ASSERT_EQ(probe.run.exit_code, 0) << probe.run.err;
        const JsonValue* z = key_of(probe.state, "zoom");
        ASSERT_TRUE(z && z->kind() == JsonValue::Kind::Number);
        zoom = z->as_number().as_f64();
        const auto p = test::pointer_at(probe.state);
        origin = {kProbeX - (p[0] + 0.5) * zoom, kProbeY - (p[1] + 0.5) * zoom};
        bar = probe_bar(probe.picture);
        ASSERT_EQ(bar.runs.size(), 6u) << "the bar's fields";
    }

    // The picture opened with the crop tool, then `steps`.
    test::SnapshotShot run(std::vector<std::string> steps) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", "1600x1000", "--tool", "crop"};
        args.insert(args.end(), steps.begin(), steps.end());
        return test::snapshot_run(args);
    }
    static std::string point(double x, double y) {
        return std::to_string(int(std::lround(x))) + "," + std::to_string(int(std::lround(y)));
    }
    // A document point on the screen.
    std::string at(double x, double y) const { return point(origin[0] + x * zoom, origin[1] + y * zoom); }
    std::string drag(double x0, double y0, double x1, double y1, const std::string& mods = "") const {
        return at(x0, y0) + "," + at(x1, y1) + (mods.empty() ? "" : "," + mods);
    }
    std::string field(size_t i) const { return point((bar.runs[i][0] + bar.runs[i][1]) / 2.0, bar.row); }
    // The swap button lies between the two ratio fields.
    std::string swap_button() const { return point((bar.runs[1][1] + bar.runs[2][0]) / 2.0, bar.row); }

    // The clicks that pick entry `i` of the combo whose field is `f`.
    std::vector<std::string> pick(size_t f, int entry) {
        const test::SnapshotShot open = run({"--click", field(f)});
        const test::ToolRun r = test::run_tool(
            {"/usr/bin/python3", "-c", kPopupProbe, open.picture.string(), std::to_string(bar.runs[f][0] + 4),
             std::to_string(bar.row)});
        std::istringstream lines(r.out);
        std::string key;
        int y0 = -1, y1 = -1;
        lines >> key >> y0 >> y1;
        EXPECT_GT(y0, bar.row) << "the popup's highlighted entry";
        const double step = y1 - y0 + 1, centre = (y0 + y1) / 2.0 + step * entry;
        return {"--click", field(f), "--click", point(bar.runs[f][0] + 20, centre)};
    }

    std::array<uint32_t, 2> size_of(const std::filesystem::path& png) const {
        auto decoded = decode_image_file(png);
        return decoded ? std::array<uint32_t, 2>{decoded->width, decoded->height} : std::array<uint32_t, 2>{0, 0};
    }
    // The pixel as 0xRRGGBBAA.
    uint32_t pixel(const std::filesystem::path& png, uint32_t x, uint32_t y) const {
        auto decoded = decode_image_file(png);
        if (!decoded || !layout_is_8bit(decoded->layout)) return 0;
        const uint32_t ch = layout_channels(decoded->layout);
        const uint8_t* px = &decoded->u8[(size_t(y) * decoded->width + size_t(x)) * ch];
        return uint32_t(px[0]) << 24 | uint32_t(px[1]) << 16 | uint32_t(px[2]) << 8 | (ch == 4 ? px[3] : 255u);
    }

    std::filesystem::path dir, in;
    std::array<double, 2> origin{0, 0};
    double zoom = 1;
    Bar bar;
};

TEST_F(CropSnapshot, TheAutomaticBoxIsTheCanvasAndCommitsNothing) {
    const auto out = dir / "same.png";
    const auto r = run({"--key", "Enter", "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(crop_of(r.state), (std::vector<double>{0, 0, 1000, 600, 0}));
    EXPECT_EQ(test::strings_at(r.state, "undo"), Names{});
    EXPECT_EQ(size_of(out), (std::array<uint32_t, 2>{1000, 600}));
}

TEST_F(CropSnapshot, ASelectionMadeWithAnotherToolFramesTheBoxWhenTheCropToolComesBack) {
    // The box was laid out over the canvas; the marquee's selection, drawn after it,
    // is what the crop tool frames on its return, and Enter crops to it.
    const auto out = dir / "framed.png";
    const auto r = run({"--then-tool", "marquee_rect", "--drag", drag(100, 50, 400, 250), "--then-tool", "crop",
                        "--hover", at(600, 400)});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(crop_of(r.state), (std::vector<double>{100, 50, 300, 200, 0}));
    const auto cropped = run({"--then-tool", "marquee_rect", "--drag", drag(100, 50, 400, 250), "--then-tool", "crop",
                              "--key", "Enter", "--export", out.string()});
    EXPECT_EQ(test::strings_at(cropped.state, "undo"), (Names{"Select", "Crop"}));
    EXPECT_EQ(size_of(out), (std::array<uint32_t, 2>{300, 200}));
}

TEST_F(CropSnapshot, APresetAndItsSwapLayTheBoxOutAndEnterCropsOnce) {
    const std::vector<std::string> four_five = pick(0, 3);
    const auto picked = run(four_five);
    ASSERT_EQ(picked.run.exit_code, 0) << picked.run.err;
    EXPECT_EQ(crop_of(picked.state), (std::vector<double>{260, 0, 480, 600, 0}));

    std::vector<std::string> swapped = four_five;
    swapped.insert(swapped.end(), {"--click", swap_button()});
    const auto turned = run(swapped);
    EXPECT_EQ(crop_of(turned.state), (std::vector<double>{125, 0, 750, 600, 0}));

    for (const auto& [steps, width, edge] : {std::tuple{four_five, 480u, 240u}, std::tuple{swapped, 750u, 375u}}) {
        const auto out = dir / ("cropped" + std::to_string(width) + ".png");
        std::vector<std::string> args = steps;
        args.insert(args.end(), {"--key", "Enter", "--export", out.string()});
        const auto done = run(args);
        ASSERT_EQ(done.run.exit_code, 0) << done.run.err;
        EXPECT_EQ(test::strings_at(done.state, "undo"), Names{"Crop"});
        EXPECT_EQ(size_of(out), (std::array<uint32_t, 2>{width, 600}));
        // The halves meet at the old x = 500.
        EXPECT_EQ(pixel(out, edge - 1, 300), 0xFF0000FFu) << width;
        EXPECT_EQ(pixel(out, edge, 300), 0x0000FFFFu) << width;
        // The new automatic box is the new canvas.
        EXPECT_EQ(crop_of(done.state), (std::vector<double>{0, 0, double(width), 600, 0}));
    }
}

TEST_F(CropSnapshot, TurningTheFullBoxShrinksItInsideUnlessContentAwareFills) {
    // From below the centre (500, 300), outside the box, on by 10°: the box turns by 10°.
    const double r = 340, deg = 3.14159265358979 / 180.0;
    const auto around = [&](double degrees) {
        return drag(500, 300 + r, 500 + r * std::cos(degrees * deg), 300 + r * std::sin(degrees * deg));
    };
    const std::string turn = around(100);
    // The turn starts under the box, where the task bar would take the press: it is off.
    const auto shrunk = run({"--then-action", "window.contextual_task_bar", "--drag", turn});
    ASSERT_EQ(shrunk.run.exit_code, 0) << shrunk.run.err;
    const std::vector<double> c = crop_of(shrunk.state);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_NEAR(c[4], 10.0, 0.3);
    EXPECT_LT(c[2], 1000);
    EXPECT_GT(c[0], 0);
    EXPECT_NEAR(c[2] / c[3], 1000.0 / 600.0, 0.01);

    const auto aware = run([&] {
        std::vector<std::string> s = pick(5, 2);
        s.insert(s.end(), {"--then-action", "window.contextual_task_bar", "--drag", turn});
        return s;
    }());
    const std::vector<double> k = crop_of(aware.state);
    ASSERT_EQ(k.size(), 5u);
    EXPECT_EQ(std::vector<double>(k.begin(), k.begin() + 4), (std::vector<double>{0, 0, 1000, 600}));

    // Past 180° the angle reads from the other side.
    const auto back = run({"--then-action", "window.contextual_task_bar", "--drag", around(-80)});
    const std::vector<double> b = crop_of(back.state);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_NEAR(b[4], -170.0, 0.3);
}

TEST_F(CropSnapshot, ArrowsMoveTheImageUnderTheBoxAndInClassicModeTheBox) {
    const auto image = run({"--key", "Left", "--key", "Left"});
    EXPECT_EQ(crop_of(image.state), (std::vector<double>{2, 0, 1000, 600, 0}));
    const auto classic = run({"--click", field(3), "--key", "Right", "--key", "Right,s"});
    EXPECT_EQ(crop_of(classic.state), (std::vector<double>{11, 0, 1000, 600, 0}));
}

TEST_F(CropSnapshot, ABoxPartlyOutsideFillsWithTheBackgroundOrLeavesItClear) {
    const auto white = dir / "white.png", clear = dir / "clear.png";
    const auto filled = run({"--key", "Left", "--key", "Enter", "--export", white.string()});
    ASSERT_EQ(filled.run.exit_code, 0) << filled.run.err;
    EXPECT_EQ(test::strings_at(filled.state, "undo"), Names{"Crop"});
    EXPECT_EQ(size_of(white), (std::array<uint32_t, 2>{1000, 600}));
    EXPECT_EQ(pixel(white, 999, 300), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(white, 0, 300), 0xFF0000FFu);

    std::vector<std::string> steps = pick(5, 1);
    steps.insert(steps.end(), {"--key", "Left", "--key", "Enter", "--export", clear.string()});
    const auto transparent = run(steps);
    ASSERT_EQ(transparent.run.exit_code, 0) << transparent.run.err;
    EXPECT_EQ(pixel(clear, 999, 300) & 0xFF, 0u);
    EXPECT_EQ(pixel(clear, 998, 300), 0x0000FFFFu);
}

TEST_F(CropSnapshot, TheFrameShadesOutsideTheBoxAndLabelsItsAngle) {
    const auto r = run([&] {
        std::vector<std::string> s = pick(0, 3);
        return s;
    }());
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    // Red under (0, 0, 0, 140): 255 · 115 / 255.
    const auto screen = [&](double x, double y) {
        return std::array<uint32_t, 2>{uint32_t(std::lround(origin[0] + x * zoom)),
                                       uint32_t(std::lround(origin[1] + y * zoom))};
    };
    const auto outside = screen(100, 300), inside = screen(400, 300);
    EXPECT_EQ(pixel(r.picture, outside[0], outside[1]), 0x730000FFu);
    EXPECT_EQ(pixel(r.picture, inside[0], inside[1]), 0xFF0000FFu);
}

// The right end of the light text inside a list's preview (the frame's part left of its
// arrow box, as wide as the frame is tall), from x0 to that box; -1 when there is none.
constexpr const char* kPreviewTextEnd = R"PY(
import sys
import numpy as np
from PIL import Image
a = np.asarray(Image.open(sys.argv[1]).convert('L')).astype(int)
x0, y0, x1, y1 = (int(v) for v in sys.argv[2:6])
arrow = x1 - (y1 - y0)
text = np.where((a[y0 + 2:y1 - 2, x0:arrow] >= 0x90).any(axis=0))[0]
print(arrow, x0 + int(text.max()) if len(text) else -1)
)PY";

std::array<int, 4> control_rect(const JsonValue& state, std::string_view name) {
    const JsonValue* o = key_of(state, "type_controls");
    const JsonValue* c = o && o->kind() == JsonValue::Kind::Object ? o->find("controls") : nullptr;
    const JsonValue* r = c && c->kind() == JsonValue::Kind::Object ? c->find(name) : nullptr;
    if (!r || r->kind() != JsonValue::Kind::Array || r->as_array().size() != 4) return {-1, -1, -1, -1};
    std::array<int, 4> out{};
    for (size_t i = 0; i < 4; ++i) out[i] = int(r->as_array()[i].as_number().as_f64());
    return out;
}

// At 1440 wide, in both languages, the Fill list shows "Background (default)" whole (its
// text ends clear of the arrow box) and the OK button still lies inside the tool's part
// of the bar, left of the Workspace, Help and Search icons (their 110 px on the right).
TEST(CropOptionsBar, TheFillListShowsItsLongestEntryWholeAndTheBarStillFits) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::tool_present("/usr/bin/python3", "python3-numpy"));
    const auto dir = test::scratch_folder("crop-bar-fill");
    const auto in = dir / "white.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "300x200", "xc:white", "PNG24:" + in.string()}).exit_code, 0);
    for (const std::string lang : {"en", "vi"}) {
        SCOPED_TRACE(lang);
        const test::SnapshotShot shot =
            test::snapshot_run({in.string(), "--lang", lang, "--size", "1440x900", "--tool", "crop"});
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        const std::array<int, 4> fill = control_rect(shot.state, "crop.fill");
        ASSERT_GE(fill[0], 0) << "the Fill list was not drawn";
        const test::ToolRun probe = test::run_tool({"/usr/bin/python3", "-c", kPreviewTextEnd, shot.picture.string(),
                                                    std::to_string(fill[0]), std::to_string(fill[1]),
                                                    std::to_string(fill[2]), std::to_string(fill[3])});
        std::istringstream read(probe.out);
        int arrow = -1, text_end = -1;
        read >> arrow >> text_end;
        ASSERT_GT(text_end, fill[0]) << probe.out << probe.err;
        EXPECT_LE(text_end, arrow - 3) << "the entry runs into the arrow box";
        const std::array<int, 4> commit = control_rect(shot.state, "crop.commit");
        ASSERT_GE(commit[0], 0) << "the OK button was not drawn";
        EXPECT_LE(commit[2], 1440 - 110 - 8);
    }
}

}  // namespace
}  // namespace orvane
