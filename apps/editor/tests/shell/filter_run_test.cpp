// Operations run on the active document: App::run_operation through the filter door, and
// windowless snapshot runs of the engine's document commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "image/recent_filters.h"
#include "io/flat/image_decode.h"
#include "io/flat/raster_open.h"
#include "ops/apply_op.h"
#include "ops/op_registry.h"
#include "peer_required.h"
#include "scoped_op_entry.h"
#include "support/app_fixture.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Checks what an operation leaves behind: its undo steps, the recent filter list, its alerts and
// the exported pixels. One test registers its own operation and calls run_operation on an App
// inside the test process. The others make a small picture with convert, hand it to a snapshot run
// with a list of actions, then read the run's state and its exported PNG. The expected pixels come
// from outside that run: a numpy script, a plain picture, the input itself, or the operation
// applied directly in the test process. Tests that need an outside tool ask for it before they
// make any files.
constexpr const char* kPython = "/usr/bin/python3";

// The recent filter list outlives a single App, so the test empties it first, to compare it with
// an exact list, and again at the end, to leave nothing for later tests.
TEST(RunOperation, RunsThroughTheFilterDoorOnTheActiveDocument) {
    clear_recent_filters();
    // The entry is held in a local for the whole test because run_operation finds the operation by
    // its id.
    const testing::ScopedOpEntry op(fixed_op_entry(
        testing::described_op("filter.test.red", "Red\xE2\x80\xA6", {{"level", 0.f, 1.f, 0.5f}}),
        PixelKernel([](float* rgba, size_t count, const ParamMap& p, const OpContext&) {
            // Pixels are four interleaved floats, so index 4 * i is the red of pixel i; green,
            // blue and alpha keep their values.
            for (size_t i = 0; i < count; ++i) rgba[4 * i] = p.at("level");
        })));
    App app = test::windowed_app();
    Document doc = make_new_document("doc", 8, 8, {0.f, 0.f, 1.f, 1.f}, 72.f);
    auto session = std::make_unique<CoreDocumentSession>(std::move(doc));
    // Taken before the session is moved into the view. Moving the unique_ptr hands over ownership
    // but leaves the object where it is, so the reference stays good for as long as the app keeps
    // the document.
    CoreDocumentSession& core = *session;
    app.add_document(open_document_view(std::move(session), std::nullopt));

    app.run_operation("filter.test.red", {{"level", 0.25f}});
    EXPECT_TRUE(app.messages.alerts.empty());
    EXPECT_EQ(core.session().history.undo_count(), 1u);
    // The step carries the operation's label without its trailing ellipsis.
    EXPECT_EQ(core.session().history.undo_list().back().step->name(), "Red");
    EXPECT_EQ(recent_filters_list(), (std::vector<std::string>{"filter.test.red"}));

    // A refusal of the door becomes an alert; an id the registry lacks is not available.
    core.session().document.layers.back().props.locked = true;
    // The lock was set straight on the document, not through a command, so it added no undo step
    // of its own and the count below still speaks only of operations.
    app.run_operation("filter.test.red", {});
    ASSERT_EQ(app.messages.alerts.size(), 1u);
    EXPECT_EQ(app.messages.alerts.front(), "Layer is locked");
    app.run_operation("filter.test.none", {});
    // An unknown id reports through the status text, while the refusal above went to the alerts.
    EXPECT_EQ(app.messages.status, "Not available in Orvane for Windows yet.");
    // Still the one step of the first call: neither the refused call nor the unknown id recorded
    // anything.
    EXPECT_EQ(core.session().history.undo_count(), 1u);
    clear_recent_filters();
}

// Desaturate transcribed in numpy on the 8-bit pixels, written back as a PNG.
bool numpy_desaturate(const std::filesystem::path& in, const std::filesystem::path& out) {
    // The raw files sit beside the input under fixed names, so each test needs a scratch folder of
    // its own.
    const auto raw = in.parent_path() / "in.rgba", done = in.parent_path() / "out.rgba";
    if (test::run_tool({"convert", in.string(), "-depth", "8", "rgba:" + raw.string()}).exit_code != 0) return false;
    // The small amount taken off the mean decides ties. With max 200 and min 101 the mean is 150.5
    // levels; less about 0.0005 of a level, rounding gives 150 where a plain mean would give 151.
    // The maximum with 0 keeps black from going negative. Alpha is copied unchanged.
    const std::string script =
        "import numpy as np, sys\n"
        "p = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(-1, 4).astype(np.float32) / np.float32(255)\n"
        "rgb = p[:, :3]\n"
        "l = np.maximum(np.float32(0), (rgb.max(1) + rgb.min(1)) * np.float32(0.5) - np.float32(0.000002))\n"
        "out = p.copy(); out[:, 0] = out[:, 1] = out[:, 2] = l\n"
        "np.floor(np.clip(out, 0, 1) * 255 + 0.5).astype(np.uint8).tofile(sys.argv[2])\n";
    if (test::run_tool({kPython, "-c", script, raw.string(), done.string()}).exit_code != 0) return false;
    // Raw RGBA has no header, so the size must be told to convert. It is fixed here, which ties
    // this helper to 64x48 inputs.
    return test::run_tool({"convert", "-size", "64x48", "-depth", "8", "rgba:" + done.string(), "PNG32:" + out.string()})
               .exit_code == 0;
}

TEST(FilterSnapshotRun, DesaturateExportsTheNumpyTranscriptionAndRecordsOneStep) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::tool_present(kPython, "python3-numpy"));
    const auto dir = test::scratch_folder("desaturate");
    const auto in = dir / "in.png", out = dir / "out.png", expected = dir / "expected.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "64x48", "gradient:red-blue", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    ASSERT_TRUE(numpy_desaturate(in, expected));
    // "filter.last" with nothing recorded adds no step.
    test::SnapshotShot r = test::snapshot_run({in.string(), "--lang", "en", "--action", "image.adjust.desaturate", "--action",
                           "filter.last", "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Desaturate"}));
    // Desaturate does not enter the recent filters, which is why the filter.last after it finds
    // nothing to repeat.
    EXPECT_EQ(test::strings_at(r.state, "recent_filters"), std::vector<std::string>{});
    EXPECT_EQ(test::differing_pixels(expected, out).substr(0, 1), "0");
}

// 8-bit content desaturates in whole levels: grey = floor((max + min) / 2) of the bytes.
bool numpy_floor_desaturate(const std::filesystem::path& in, const std::filesystem::path& out, const std::string& size) {
    const auto raw = in.parent_path() / "floor_in.rgba", done = in.parent_path() / "floor_out.rgba";
    if (test::run_tool({"convert", in.string(), "-depth", "8", "rgba:" + raw.string()}).exit_code != 0) return false;
    // The bytes are widened to int32 before the sum, since in uint8 200 + 101 would wrap to 45. As
    // integers 301 // 2 gives 150, with no float rounding involved.
    const std::string script =
        "import numpy as np, sys\n"
        "p = np.fromfile(sys.argv[1], dtype=np.uint8).reshape(-1, 4).astype(np.int32)\n"
        "l = (p[:, :3].max(1) + p[:, :3].min(1)) // 2\n"
        "p[:, 0] = p[:, 1] = p[:, 2] = l\n"
        "p.astype(np.uint8).tofile(sys.argv[2])\n";
    if (test::run_tool({kPython, "-c", script, raw.string(), done.string()}).exit_code != 0) return false;
    return test::run_tool({"convert", "-size", size, "-depth", "8", "rgba:" + done.string(), "PNG32:" + out.string()})
               .exit_code == 0;
}

// The noise has a fixed seed, so repeated runs of the test work on the same picture.
TEST(FilterSnapshotRun, DesaturateOfEightBitPixelsIsTheFlooredMeanOfMaxAndMin) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    ORVANE_REQUIRE_PEER(test::tool_present(kPython, "python3-numpy"));
    const auto dir = test::scratch_folder("desaturate-floor");
    const auto in = dir / "in.png", out = dir / "out.png", expected = dir / "expected.png";
    // Noise gives every parity of max + min; half the pixels are translucent.
    ASSERT_EQ(test::run_tool({"convert", "-seed", "7", "-size", "96x64", "xc:", "+noise", "Random", "(", "-size",
                              "96x64", "gradient:white-#808080", ")", "-alpha", "off", "-compose", "copy_opacity",
                              "-composite", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    ASSERT_TRUE(numpy_floor_desaturate(in, expected, "96x64"));
    test::SnapshotShot r = test::snapshot_run({in.string(), "--lang", "en", "--action", "image.adjust.desaturate", "--export",
                                    out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Desaturate"}));
    EXPECT_EQ(test::differing_pixels(expected, out), "0");
    // Guards the check above: the input must really differ from its grey version, or a run that
    // did nothing could pass.
    EXPECT_NE(test::differing_pixels(in, out), "0");
}

TEST(FilterSnapshotRun, ClearOnTheBackgroundPaintsTheBackgroundColourAndUndoGivesThePixelsBack) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("clear");
    const auto in = dir / "in.png", out = dir / "out.png", white = dir / "white.png", back = dir / "back.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "gradient:red-blue", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:white", "-depth", "8", "PNG32:" + white.string()})
                  .exit_code,
              0);
    test::SnapshotShot r = test::snapshot_run({in.string(), "--lang", "en", "--action", "select.all", "--action", "edit.clear",
                                    "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    // Selecting is an undo step too, so Clear is the second one.
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Select", "Clear"}));
    EXPECT_EQ(test::differing_pixels(white, out), "0");
    // A run of its own from the untouched input. The single undo takes back Clear, the latest
    // step; the selection step before it changes no pixels.
    test::SnapshotShot undone = test::snapshot_run({in.string(), "--lang", "en", "--action", "select.all", "--action",
                                         "edit.clear", "--action", "edit.undo", "--export", back.string()});
    ASSERT_EQ(undone.run.exit_code, 0) << undone.run.err;
    EXPECT_EQ(test::differing_pixels(in, back), "0");
}

TEST(FilterSnapshotRun, ARecentFilterThatIsNotThereIsAnAlertAndNoStep) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("recent");
    const auto in = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "16x16", "xc:#336699", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    test::SnapshotShot r = test::snapshot_run({in.string(), "--lang", "en", "--action", "filter.recent.+0"});
    // A refused action does not fail the run: the exit code stays 0 and the refusal shows only in
    // the alerts.
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "alerts"), (std::vector<std::string>{"No such recent filter"}));
    EXPECT_EQ(test::strings_at(r.state, "undo"), std::vector<std::string>{});
}

TEST(FilterSnapshotRun, AParameterlessFilterAndItsRepeatAreTwoStepsAndOneRecentFilter) {
    // The registry is asked in the test process, so the core is started here before the lookup.
    start_core(CoreServices{});
    if (!find_filter_op_spec("filter.blur.average"))
        GTEST_SKIP() << "the operation registry does not describe filter.blur.average yet";
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("average");
    const auto in = dir / "in.png", out = dir / "out.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "64x48", "xc:#336699", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    // No key follows the action, as the filter has no dialog to confirm.
    test::SnapshotShot r = test::snapshot_run({in.string(), "--lang", "en", "--action", "filter.blur.average", "--action", "filter.last",
                           "--export", out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Average", "Average"}));
    // Running the same filter twice leaves its id in the list once.
    EXPECT_EQ(test::strings_at(r.state, "recent_filters"), (std::vector<std::string>{"filter.blur.average"}));
    EXPECT_EQ(test::differing_pixels(in, out).substr(0, 1), "0");  // a flat picture stays as it is
}

// The picture's 8-bit RGBA run through the operation here, as the snapshot's export writes it.
std::vector<uint8_t> applied_here(const std::filesystem::path& png, const char* op) {
    // The checks here are EXPECTs because ASSERT cannot be used in a function that returns a
    // value. On failure, or for a layout other than Rgba8, the result is empty, which then fails
    // the caller's comparison with the exported bytes.
    auto decoded = decode_image_file(png);
    EXPECT_TRUE(decoded.ok());
    if (!decoded.ok() || decoded->layout != PixelLayout::Rgba8) return {};
    const TileMap tiles = tiles_from_rgba8(decoded->width, decoded->height, decoded->u8);
    OpContext context;
    // The rectangle covers the whole picture, with its origin at the top left pixel.
    context.rect = Rect{0, 0, int32_t(decoded->width), int32_t(decoded->height)};
    ApplyOpResult result = apply_op(op, tiles, nullptr, {}, context);
    EXPECT_TRUE(result.ok());
    std::vector<uint8_t> out;
    if (!result.ok()) return out;
    // Rows run from the top and pixels from the left, the order of the decoded export, so the two
    // buffers can be compared byte by byte.
    for (uint32_t y = 0; y < decoded->height; ++y)
        for (uint32_t x = 0; x < decoded->width; ++x) {
            const Rgba p = result.value().read_pixel(int32_t(x), int32_t(y));
            // Clamping comes first because a value such as 1.2 would give 306.5, which does not
            // fit a byte. Adding 0.5 makes the cast round to nearest: 0.5 becomes 127.5, then 128.
            for (float c : {p.r, p.g, p.b, p.a}) out.push_back(uint8_t(std::clamp(c, 0.f, 1.f) * 255.f + 0.5f));
        }
    return out;
}

TEST(FilterSnapshotRun, FindEdgesExportsWhatTheOperationGivesAndRepeats) {
    // The expected pixels are computed in this process, so it needs a started core as well as the
    // snapshot run.
    start_core(CoreServices{});
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    clear_recent_filters();
    const auto dir = test::scratch_folder("find-edges");
    const auto in = dir / "in.png", out = dir / "out.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "64x48", "gradient:#204060-#e0a030", "-fill", "#10c040", "-draw",
                              "circle 32,24 32,10", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    test::SnapshotShot r = test::snapshot_run({in.string(), "--lang", "en", "--action", "filter.stylize.find_edges", "--export",
                                    out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Find Edges"}));
    EXPECT_EQ(test::strings_at(r.state, "recent_filters"), (std::vector<std::string>{"filter.stylize.find_edges"}));
    auto exported = decode_image_file(out);
    ASSERT_TRUE(exported.ok());
    // An opaque result is exported without its alpha.
    std::vector<uint8_t> expected = applied_here(in, "filter.stylize.find_edges");
    if (exported->layout == PixelLayout::Rgb8) {
        std::vector<uint8_t> rgb;
        // Copies three of every four bytes; the end of the range is exclusive, so byte i + 3, the
        // alpha, is left out. For 64x48 this turns 12288 bytes into 9216.
        for (size_t i = 0; i < expected.size(); i += 4) rgb.insert(rgb.end(), expected.begin() + i, expected.begin() + i + 3);
        expected = rgb;
    }
    // Compared without tolerance: both sides must agree in every byte and in length.
    EXPECT_EQ(exported->u8, expected);

    // Repeating needs both actions in one run, because filter.last relies on the filter recorded
    // just before it.
    test::SnapshotShot twice = test::snapshot_run({in.string(), "--lang", "en", "--action", "filter.stylize.find_edges",
                                        "--action", "filter.last"});
    EXPECT_EQ(test::strings_at(twice.state, "undo"), (std::vector<std::string>{"Find Edges", "Find Edges"}));
}

TEST(FilterSnapshotRun, DespeckleOfAFlatPictureIsOneStepThatChangesNothing) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("despeckle");
    const auto in = dir / "in.png", out = dir / "out.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:#507090", "-depth", "8", "PNG32:" + in.string()})
                  .exit_code,
              0);
    test::SnapshotShot r = test::snapshot_run({in.string(), "--lang", "en", "--action", "filter.noise.despeckle", "--export",
                                    out.string()});
    ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
    // The step is recorded even though the filter leaves every pixel of a flat picture as it was.
    EXPECT_EQ(test::strings_at(r.state, "undo"), (std::vector<std::string>{"Despeckle"}));
    EXPECT_EQ(test::differing_pixels(in, out).substr(0, 1), "0");
}

}  // namespace
}  // namespace orvane
