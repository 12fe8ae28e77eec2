// The canvas as a windowless snapshot shows it: the document fitted and centred, drawn
// from its display textures over the checkerboard.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Runs the editor as a separate process on pictures made with convert, then judges it by the PNG
// it writes and the JSON state it prints. snapshot_of gathers the exit code, the decoded pixels
// and the parsed state into one Shot. The pixel tests find the document inside the screenshot by
// colour or by exact match and measure from there, so no screen position of the document is
// written into them. The last test reads just the printed state. Pixels exist only after a run
// that exited with 0, which is why the tests assert the exit code before they look at the image.
constexpr uint8_t kCanvasGrey = 0x0F;

// Rows are packed without padding, three bytes a pixel: in an image 200 wide, at(5, 2) points to
// byte (2 * 200 + 5) * 3 = 1215. The coordinates are not checked, so callers stay inside width and
// height.
struct Rgb8Image {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(uint32_t x, uint32_t y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// A file that does not decode fails the running test and gives a 0 x 0 image, so a caller carries
// on and must not index into it. EXPECT is used since gtest's ASSERT macros need a function
// returning void.
Rgb8Image rgb_of(const std::filesystem::path& path) {
    auto d = decode_image_file(path);
    EXPECT_TRUE(d.ok()) << path;
    Rgb8Image out;
    if (!d.ok()) return out;
    out.width = d->width;
    out.height = d->height;
    const size_t channels = d->layout == PixelLayout::Rgba8 ? 4 : 3;
    EXPECT_TRUE(d->layout == PixelLayout::Rgba8 || d->layout == PixelLayout::Rgb8);
    // Alpha is dropped, not blended. With four channels, pixel 2 starts at byte 8: bytes 8, 9 and
    // 10 are copied and 11 is passed over.
    for (size_t i = 0; i < size_t(out.width) * out.height; ++i)
        for (size_t c = 0; c < 3; ++c) out.rgb.push_back(d->u8[i * channels + c]);
    return out;
}

// The image stays 0 x 0 unless the program exited with 0, and the state keeps its default value
// unless the output parsed as JSON.
struct Shot {
    test::ProgramRun run;
    Rgb8Image image;
    JsonValue state;
};

// The screenshot has a fixed name in `dir`, so a second call with the same folder writes to the
// same path.
Shot snapshot_of(const std::filesystem::path& file, const std::filesystem::path& dir) {
    Shot s;
    const auto shot = dir / "shot.png";
    s.run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"},
                              {file.string(), "--lang", "en", "--snapshot", shot.string()});
    if (s.run.exit_code == 0) s.image = rgb_of(shot);
    if (auto tree = parse_json<JsonValue>(s.run.out); tree) s.state = *tree;
    return s;
}

// Where `part` lies in `whole` pixel for pixel, if anywhere.
std::optional<std::pair<uint32_t, uint32_t>> find_exactly(const Rgb8Image& whole, const Rgb8Image& part) {
    if (part.width > whole.width || part.height > whole.height) return std::nullopt;
    // The bounds are sums, so nothing is subtracted from an unsigned size, and they are inclusive:
    // a part as high as the whole is still tried at y = 0. The scan goes row by row, so the
    // topmost match wins, then the leftmost.
    for (uint32_t y = 0; y + part.height <= whole.height; ++y)
        for (uint32_t x = 0; x + part.width <= whole.width; ++x) {
            bool same = true;
            // Rows are compared until the first one that differs; most positions are given up
            // after a single row.
            for (uint32_t py = 0; py < part.height && same; ++py)
                same = std::equal(part.at(0, py), part.at(0, py) + size_t(part.width) * 3, whole.at(x, y + py));
            if (same) return std::pair{x, y};
        }
    return std::nullopt;
}

// `args` leaves out the tool's name and ends with the output path. The result is false when
// convert exits with anything but 0.
bool make_image(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"convert"};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::run_tool(argv).exit_code == 0;
}

// The gradient runs downwards, so its rows are of one colour each; the off-centre rectangle gives
// the columns a difference too, and a mirrored picture would not match. An exact match rules out
// scaling and blending at zoom 1.
TEST(CanvasSnapshot, ASmallOpaquePictureShowsAtFullSizeByteForByte) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("canvas-small");
    const auto png = dir / "small.png";
    ASSERT_TRUE(make_image({"-size", "200x150", "gradient:#204080-#f0c010", "-fill", "#10a030", "-draw",
                            "rectangle 20,30 90,70", "-depth", "8", "PNG24:" + png.string()}));
    const Shot s = snapshot_of(png, dir);
    ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
    EXPECT_NE(s.run.out.find("\"zoom\":1.0"), std::string::npos);
    const auto at = find_exactly(s.image, rgb_of(png));
    EXPECT_TRUE(at.has_value()) << "the picture is not on the canvas pixel for pixel";
}

// The cells are 8 pixels wide and alternate between 255 and 204 by the parity of dx / 8 + dy / 8,
// counted from the document's corner. At (8, 0) the sum is 1, hence 204; at (8, 8) it is 2, hence
// 255.
TEST(CanvasSnapshot, TransparencyShowsTheCheckerboardFromTheDocumentCorner) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("canvas-checker");
    const auto png = dir / "clear.png";
    // A transparent picture with one opaque red column at its left edge.
    ASSERT_TRUE(make_image({"-size", "64x48", "xc:none", "-fill", "red", "-draw", "rectangle 0,0 0,47", "-depth", "8",
                            "PNG32:" + png.string()}));
    const Shot s = snapshot_of(png, dir);
    ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
    // The document's left edge: the red column.
    std::optional<std::pair<uint32_t, uint32_t>> corner;
    // The scan runs from the top row down, so the first pure red pixel is the top of the red
    // column, which is document pixel (0, 0). This relies on nothing before it on the screen being
    // exactly 255, 0, 0.
    for (uint32_t y = 0; y < s.image.height && !corner; ++y)
        for (uint32_t x = 0; x < s.image.width && !corner; ++x) {
            const uint8_t* p = s.image.at(x, y);
            if (p[0] == 255 && p[1] == 0 && p[2] == 0) corner = std::pair{x, y};
        }
    ASSERT_TRUE(corner.has_value());
    const auto [x0, y0] = *corner;
    // Green alone tells the two cell colours apart. The probes start at dx = 1 because column 0 is
    // the red one.
    auto grey = [&](uint32_t dx, uint32_t dy) { return int(s.image.at(x0 + dx, y0 + dy)[1]); };
    EXPECT_EQ(grey(1, 0), 255);
    EXPECT_EQ(grey(7, 7), 255);
    EXPECT_EQ(grey(8, 0), 204);
    EXPECT_EQ(grey(1, 8), 204);
    EXPECT_EQ(grey(8, 8), 255);
    // The last document pixel: 63 / 8 = 7 and 47 / 8 = 5 add up to 12, an even sum, so 255 is
    // expected.
    EXPECT_EQ(grey(63, 47), (63 / 8 + 47 / 8) % 2 ? 204 : 255);
    EXPECT_EQ(grey(64, 47), kCanvasGrey);  // past the document: the canvas
}

TEST(CanvasSnapshot, ALargePhotoIsFittedAndCentred) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("canvas-fit");
    const auto jpg = dir / "quadrants.jpg";
    ASSERT_TRUE(make_image({"-size", "4000x3000", "xc:#c03020", "-fill", "#20a040", "-draw", "rectangle 2000,0 3999,1499",
                            "-fill", "#3050d0", "-draw", "rectangle 0,1500 1999,2999", "-fill", "#e0e0a0", "-draw",
                            "rectangle 2000,1500 3999,2999", "-quality", "95", jpg.string()}));
    const Shot s = snapshot_of(jpg, dir);
    ASSERT_EQ(s.run.exit_code, 0) << s.run.err;
    // Output that did not parse leaves a state that is not an object; the pointer is then null and
    // the next line ends the test.
    const JsonValue* zoom_value = s.state.kind() == JsonValue::Kind::Object ? s.state.find("zoom") : nullptr;
    ASSERT_TRUE(zoom_value);
    const double zoom = zoom_value->as_number().as_f64();
    ASSERT_LT(zoom, 1.0);

    // The canvas along the middle row and the middle column of the screen.
    auto is_canvas = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = s.image.at(x, y);
        return p[0] == kCanvasGrey && p[1] == kCanvasGrey && p[2] == kCanvasGrey;
    };
    const uint32_t my = s.image.height / 2;
    // The c values bound the canvas, the d values the document within it, both ends included. 0
    // means not found yet, so the measuring relies on both starting past column 0.
    uint32_t cx0 = 0, cx1 = 0, dx0 = 0, dx1 = 0;
    for (uint32_t x = 0; x < s.image.width; ++x)
        if (is_canvas(x, my)) {
            if (!cx0) cx0 = x;
            cx1 = x;
        }
    // Inside the canvas's span, whatever is not canvas grey counts as the document.
    for (uint32_t x = cx0; x <= cx1; ++x)
        if (!is_canvas(x, my)) {
            if (!dx0) dx0 = x;
            dx1 = x;
        }
    // A column near the picture's left edge, clear of the task bar centred under it.
    const uint32_t mx = dx0 + 4;
    uint32_t cy0 = 0, cy1 = 0, dy0 = 0, dy1 = 0;
    for (uint32_t y = 0; y < s.image.height; ++y)
        if (is_canvas(mx, y)) {
            if (!cy0) cy0 = y;
            cy1 = y;
        }
    for (uint32_t y = cy0; y <= cy1; ++y)
        if (!is_canvas(mx, y)) {
            if (!dy0) dy0 = y;
            dy1 = y;
        }
    const double doc_w = dx1 - dx0 + 1, doc_h = dy1 - dy0 + 1;
    const double canvas_w = cx1 - cx0 + 1, canvas_h = cy1 - cy0 + 1;
    EXPECT_NEAR(doc_w, std::round(4000.0 * zoom), 1.0);
    EXPECT_NEAR((dx0 - cx0) - (cx1 - dx1), 0.0, 2.0);  // centred: ±1 on each side
    EXPECT_NEAR((dy0 - cy0) - (cy1 - dy1), 0.0, 2.0);
    // The tighter side fills 96 % of the canvas.
    EXPECT_NEAR(std::max(doc_w / canvas_w, doc_h / canvas_h), 0.96, 0.003);

    // Each quadrant's centre within 2 of the decoded file.
    const Rgb8Image file = rgb_of(jpg);
    // The points are the middles of the quadrants, far from the borders at 2000 and 1500, so
    // shrinking mixes pixels of one colour. At zoom 0.2, (1000, 750) would be looked up 200 right
    // of and 150 below the document's corner.
    for (auto [fx, fy] : {std::pair{1000u, 750u}, {3000u, 750u}, {1000u, 2250u}, {3000u, 2250u}}) {
        const uint32_t sx = dx0 + uint32_t(std::lround(fx * zoom)), sy = dy0 + uint32_t(std::lround(fy * zoom));
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(s.image.at(sx, sy)[c], file.at(fx, fy)[c], 2) << fx << "," << fy;
    }
}

// The gesture adds two to the brush size for each point dragged: 30 + 2 * 50 = 130. The last
// check, with no brush tool chosen, shows the starting 30 untouched.
TEST(CanvasSnapshot, PointerAndTheBrushGestureThroughTheFrame) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("canvas-input");
    const auto png = dir / "small.png";
    ASSERT_TRUE(make_image({"-size", "200x150", "xc:#336699", png.string()}));
    // Each call starts the program anew, so the steps of one check do not carry over into the
    // next.
    auto state_after = [&](const std::vector<std::string>& steps) {
        std::vector<std::string> args{png.string(), "--lang", "en", "--snapshot", (dir / "s.png").string()};
        args.insert(args.end(), steps.begin(), steps.end());
        const test::ProgramRun run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        return run.out;
    };
    // Off the canvas (over the menu bar) there is no pointer.
    EXPECT_NE(state_after({"--hover", "300,5"}).find("\"pointer\":null"), std::string::npos);
    EXPECT_NE(state_after({"--hover", "600,480"}).find("\"pointer\":["), std::string::npos);
    // Alt + right-drag 50 points right at zoom 1 grows the brush by 100.
    EXPECT_NE(state_after({"--then-tool", "brush", "--right-drag", "600,480,650,480,a"}).find("\"brush\":[130.0,1.0]"),
              std::string::npos);
    // Without a brush tool the gesture does nothing.
    EXPECT_NE(state_after({"--right-drag", "600,480,650,480,a"}).find("\"brush\":[30.0,1.0]"), std::string::npos);
}

}  // namespace
}  // namespace orvane
