/*
 * Checks the View menu's commands at two levels. Some tests start the editor windowless on a small
 * generated picture, pass commands on its command line, and read the JSON state it prints or the
 * pixels of its snapshot. Others build an App in the test process, give it a document when one is
 * needed, and call the command functions directly, then read zoom, pan and flags. Each program run
 * is a fresh process opening the same file, so nothing carries over from one run to the next, and
 * a command's effect must be produced again in the run that looks for it.
 */
#include "app/view_commands.h"

#include <gtest/gtest.h>

#include "base/json/json_record.h"
#include "base/json/json_value.h"
#include "canvas/core_session.h"
#include "commands/core_startup.h"
#include "io/flat/image_decode.h"
#include "peer_required.h"
#include "support/app_fixture.h"
#include "support/frame_pixels.h"
#include "support/test_support.h"

namespace orvane {
namespace {

// Runs the actions in the given order in one process and returns the strings under "view" in the
// state printed on standard output. A non-zero exit is recorded without stopping the test. Output
// that is not a JSON object, or that has no "view" array, gives an empty list, which then fails
// against any expected list with entries.
std::vector<std::string> view_key_after(const std::filesystem::path& file, const std::vector<std::string>& actions) {
    const auto dir = test::scratch_folder("view-commands");
    std::vector<std::string> args{file.string(), "--lang", "en", "--snapshot", (dir / "s.png").string()};
    for (const std::string& a : actions) {
        args.push_back("--then-action");
        args.push_back(a);
    }
    // Both variables are unset for the child, so an input script or settings folder from the
    // caller's environment cannot change which switches start on.
    const test::ProgramRun run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> out;
    auto tree = parse_json<JsonValue>(run.out);
    if (!tree || tree->kind() != JsonValue::Kind::Object) return out;
    if (const JsonValue* v = tree->find("view"); v && v->kind() == JsonValue::Kind::Array)
        for (const JsonValue& e : v->as_array()) out.push_back(e.as_string());
    return out;
}

TEST(ViewCommands, SnapshotListsTheTogglesThatAreOn) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    // The picture lies in a different folder from the one view_key_after asks for on each call, so
    // it does not depend on what those calls do there.
    const auto png = test::scratch_folder("view-fixture") / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:gray", png.string()}).exit_code, 0);
    using List = std::vector<std::string>;
    // The lists are compared as whole vectors, so the order of the entries counts as well as their
    // presence. The grid, rulers, flip and proof_colors are missing here because they start off;
    // proof.cmyk is listed even so, since the chosen proof is separate from the switch that shows
    // it.
    const List defaults{"extras", "show.selection_edges", "show.target_path", "show.smart_guides",
                        "show.artboard_names", "show.brush_preview", "show.guides", "show.canvas_guides",
                        "show.pixel_grid", "show.count", "snap", "snap_to.guides", "snap_to.layers",
                        "snap_to.document_bounds", "proof.cmyk"};
    struct Case {
        List actions;
        List expected;
    };
    // Each row lists the complete result, not the difference from the defaults. Hiding everything
    // and then showing everything does not lead back to the defaults: show.grid comes on as well.
    // In the last row choosing protanopia replaces proof.cmyk and turns proof_colors on, while
    // slices shown and then cleared leave no entry.
    const Case cases[] = {
        {{}, defaults},
        // One switch behind two ids: either checks both entries.
        {{"view.show.canvas_guides"},
         {"extras", "show.selection_edges", "show.target_path", "show.smart_guides", "show.artboard_names",
          "show.brush_preview", "show.pixel_grid", "show.count", "snap", "snap_to.guides", "snap_to.layers",
          "snap_to.document_bounds", "proof.cmyk"}},
        {{"view.show.none", "view.show.all"},
         {"extras", "show.selection_edges", "show.target_path", "show.smart_guides", "show.artboard_names",
          "show.brush_preview", "show.grid", "show.guides", "show.canvas_guides", "show.pixel_grid", "show.count",
          "snap", "snap_to.guides", "snap_to.layers", "snap_to.document_bounds", "proof.cmyk"}},
        // Snapping to guides and the document bounds stays.
        {{"view.snap_to.none"},
         {"extras", "show.selection_edges", "show.target_path", "show.smart_guides", "show.artboard_names",
          "show.brush_preview", "show.guides", "show.canvas_guides", "show.pixel_grid", "show.count", "snap",
          "snap_to.guides", "snap_to.document_bounds", "proof.cmyk"}},
        {{"view.proof.protanopia", "view.flip_horizontal", "view.rulers", "view.show.slices", "slices.clear"},
         {"extras", "show.selection_edges", "show.target_path", "show.smart_guides", "show.artboard_names",
          "show.brush_preview", "show.guides", "show.canvas_guides", "show.pixel_grid", "show.count", "rulers",
          "snap", "snap_to.guides", "snap_to.layers", "snap_to.document_bounds", "flip_horizontal", "proof_colors",
          "proof.protanopia"}},
    };
    for (const Case& c : cases) {
        // The first row has no actions, and front() on an empty vector is undefined, so it gets a
        // fixed label.
        SCOPED_TRACE(c.actions.empty() ? std::string("defaults") : c.actions.front());
        EXPECT_EQ(view_key_after(png, c.actions), c.expected);
    }
}

TEST(ViewCommands, FlipAndProofChangeWhatTheCanvasShows) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("view-flip");
    const auto png = dir / "halves.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x20", "xc:red", "-fill", "blue", "-draw", "rectangle 20,0 39,19",
                              png.string()})
                  .exit_code,
              0);
    // Takes a snapshot after the given actions and decodes it before returning, so the next call
    // can write over the same s.png.
    auto shot = [&](const std::vector<std::string>& actions) {
        const auto out = dir / "s.png";
        std::vector<std::string> args{png.string(), "--lang", "en", "--snapshot", out.string()};
        for (const std::string& a : actions) args.insert(args.end(), {"--then-action", a});
        EXPECT_EQ(test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args).exit_code, 0);
        auto image = decode_image_file(out);
        EXPECT_TRUE(image.ok());
        return image.ok() ? std::move(*image) : DecodedImage{};
    };
    // The leftmost document column on the screen's middle row of the document; the canvas
    // only, left of the dock's 300 points (whose colour field holds red and blue too).
    auto first_colour = [](const DecodedImage& image) {
        // The pixel stride follows the decoded layout: four bytes with alpha, otherwise three.
        const size_t channels = image.layout == PixelLayout::Rgba8 ? 4 : 3;
        // Rows are read from the top and each row from the left, so the answer comes from the
        // leftmost match in the topmost row that has one. Adding 300 to x, where subtracting it
        // from the unsigned width could wrap, leaves a picture narrower than the dock with nothing
        // to scan.
        for (uint32_t y = 0; y < image.height; ++y)
            for (uint32_t x = 0; x + 300 < image.width; ++x) {
                const uint8_t* p = &image.u8[(size_t(y) * image.width + x) * channels];
                // One channel must be strong and the other two weak, so greys, whites and the dark
                // interface never match.
                const bool red = p[0] > 200 && p[1] < 60 && p[2] < 60, blue = p[2] > 200 && p[0] < 60 && p[1] < 60;
                if (red) return std::string("red");
                if (blue) return std::string("blue");
            }
        return std::string("none");
    };
    EXPECT_EQ(first_colour(shot({})), "red");
    // Blue fills columns 20 to 39 of the file, so it can come first from the left only when the
    // view is mirrored.
    EXPECT_EQ(first_colour(shot({"view.flip_horizontal"})), "blue");

    // White through the working CMYK proof.
    const auto white = dir / "white.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x20", "xc:white", white.string()}).exit_code, 0);
    const auto out = dir / "proof.png";
    ASSERT_EQ(test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"},
                                {white.string(), "--lang", "en", "--snapshot", out.string(), "--then-action",
                                 "view.proof.cmyk"})
                  .exit_code,
              0);
    auto image = decode_image_file(out);
    ASSERT_TRUE(image.ok());
    const size_t channels = image->layout == PixelLayout::Rgba8 ? 4 : 3;
    // The document is the one bright area mid-screen.
    const uint8_t* centre = nullptr;
    // The search starts a third of the way down and keeps to the middle half of the width, away
    // from bright text in the menus and panels. Both loop conditions test centre, so the first
    // bright pixel ends the whole search.
    for (uint32_t y = image->height / 3; y < image->height && !centre; ++y)
        for (uint32_t x = image->width / 4; x < image->width * 3 / 4 && !centre; ++x) {
            const uint8_t* p = &image->u8[(size_t(y) * image->width + x) * channels];
            if (p[0] > 200) centre = p;
        }
    ASSERT_TRUE(centre);
    // Unproofed white would read 255 in every channel, outside the tolerance of 1, so these values
    // appear only if the proof was applied.
    EXPECT_NEAR(centre[0], 245, 1);
    EXPECT_NEAR(centre[1], 245, 1);
    EXPECT_NEAR(centre[2], 240, 1);
}

TEST(ViewCommands, GuidesFromShapeAndClearingThemAreOneStepEach) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const auto dir = test::scratch_folder("view-guides");
    const auto png = dir / "shape.png";
    // Content five pixels wide at x = 10, 16 high at y = 5.
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:none", "-fill", "red", "-draw", "rectangle 10,5 14,20",
                              "PNG32:" + png.string()})
                  .exit_code,
              0);
    // Returns the state as raw text. The searches below therefore depend on its exact spelling,
    // including the lack of spaces and the ".0" on whole numbers.
    auto state_after = [&](const std::vector<std::string>& actions) {
        std::vector<std::string> args{png.string(), "--lang", "en", "--snapshot", (dir / "s.png").string()};
        for (const std::string& a : actions) args.insert(args.end(), {"--then-action", a});
        const test::ProgramRun run = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        return run.out;
    };
    const std::string shaped = state_after({"view.guides.from_shape"});
    // True marks a vertical guide, false a horizontal one. Columns 10 to 14 give edges 10 and 15
    // with the middle 12.5 rounded to 13; rows 5 to 20 give edges 5 and 21 with the middle exactly
    // 13.
    EXPECT_NE(shaped.find("\"guide_lines\":[[true,10.0],[true,13.0],[true,15.0],[false,5.0],[false,13.0],[false,21.0]]"),
              std::string::npos)
        << shaped;
    EXPECT_NE(shaped.find("\"undo\":[\"New Guides From Shape\"]"), std::string::npos);
    const std::string cleared = state_after({"view.guides.from_shape", "view.clear_guides", "view.clear_guides"});
    // Clearing guides that are already gone records nothing.
    EXPECT_NE(cleared.find("\"undo\":[\"New Guides From Shape\",\"Clear Guides\"]"), std::string::npos) << cleared;
    EXPECT_NE(cleared.find("\"guides\":0"), std::string::npos);
}

// The painted block is 200 × 100 with its centre at (150, 100). The 840 × 640 canvas less 20 px on
// each side leaves 800 × 600, so the zoom is the smaller of 800/200 = 4 and 600/100 = 6. The pan
// puts the block's centre mid-canvas: 420 - 150 · 4 = -180 and 320 - 100 · 4 = -80.
TEST(ViewCommands, FitLayersFitsTheContentWithItsMargin) {
    App app = test::windowed_app();
    auto made = new_document_view("doc", 400, 300, {0, 0, 0, 0}, 72.f);
    DocView view = std::move(std::get<DocView>(made));
    auto& core = static_cast<CoreDocumentSession&>(*view.session);
    TileMap& tiles = *core.session().document.layers[0].tiles();
    for (int32_t y = 50; y < 150; ++y)
        for (int32_t x = 50; x < 250; ++x) tiles.write_pixel(x, y, Rgba{1.f, 0.f, 0.f, 1.f});
    core.session().active_layer = core.session().document.layers[0].id;
    app.add_document(std::move(view));
    // No frame is drawn in this test, so the canvas size the fit works from is set by hand.
    app.layout.canvas_size = {840.f, 640.f};
    run_view_command(app, "view.fit_layers");
    const DocView* v = app.active_view();
    EXPECT_FLOAT_EQ(v->zoom, 4.f);
    EXPECT_FLOAT_EQ(v->pan.x, -180.f);
    EXPECT_FLOAT_EQ(v->pan.y, -80.f);
    EXPECT_FALSE(v->needs_fit);
}

// Fit Layer(s) on Screen, Fit Artboard on Screen and New Guides From Shape are offered
// while there is content (or an artboard) to measure, and only then.
TEST(ViewCommands, FittingAndGuidesFromShapeAreOfferedWhileThereIsContent) {
    start_core(CoreServices{});  // the layer-level verdict asks the core's tables
    App app = test::windowed_app();
    const char* ids[] = {"view.fit_layers", "view.guides.from_shape", "view.fit_artboard"};
    for (const char* id : ids) EXPECT_FALSE(is_command_enabled(app, id, true)) << id << " without a document";
    auto made = new_document_view("doc", 40, 30, {0, 0, 0, 0}, 72.f);
    DocView view = std::move(std::get<DocView>(made));
    auto& core = static_cast<CoreDocumentSession&>(*view.session);
    core.session().active_layer = core.session().document.layers[0].id;
    app.add_document(std::move(view));
    for (const char* id : ids) EXPECT_FALSE(is_command_enabled(app, id, true)) << id << " on an empty layer";
    // The view was moved into the app, so its session is reached again through the active view.
    auto& live = static_cast<CoreDocumentSession&>(*app.active_view()->session);
    live.session().document.layers[0].tiles()->write_pixel(5, 6, Rgba{1.f, 0.f, 0.f, 1.f});
    EXPECT_TRUE(is_command_enabled(app, "view.fit_layers", true));
    EXPECT_TRUE(is_command_enabled(app, "view.guides.from_shape", true));
    EXPECT_FALSE(is_command_enabled(app, "view.fit_artboard", true)) << "no artboard";
    // The same command was enabled a moment ago with true; a false last argument overrules the
    // content.
    EXPECT_FALSE(is_command_enabled(app, "view.fit_layers", false)) << "a catalogue item built unavailable";
}

// Through the drawn View menu of a 1280 × 800 windowless run: the row "Fit Layer(s) on
// Screen" (the fourth of the zoom group, y 219) is drawn in the enabled text colour over
// a picture and a click on it fits the picture (400 × 300 into the 932 × 701 canvas less
// 20 px margins: 2.2); over a new empty layer it is drawn dim and the click does nothing.
TEST(ViewCommands, FitLayersInTheViewMenuFitsThePicture) {
    const auto dir = test::scratch_folder("view-fit-menu");
    const auto png = dir / "in.png";
    ASSERT_TRUE(test::write_solid_png(png, 400, 300, 0x4080C0));
    struct Case {
        const char* name;
        std::vector<std::string> before;
        double zoom;
        bool bright;
    };
    // Height decides the first zoom: 661/300 is about 2.203 against 892/400 = 2.23, and the row
    // expects 2.2, not the plain quotient. The second stays at 1.0, the zoom before the click.
    const Case cases[] = {
        {"a picture", {}, 2.2, true},
        {"an empty new layer", {"--then-action", "layer.new.layer"}, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's own steps go ahead of the clicks, so the new layer exists before the menu
        // opens. Unreadable output gives an empty value, which the check on zoom below turns into
        // a failure.
        auto run = [&](const std::vector<std::string>& steps, const std::filesystem::path& shot) {
            std::vector<std::string> args{png.string(), "--lang", "en", "--size", "1280x800"};
            args.insert(args.end(), c.before.begin(), c.before.end());
            args.insert(args.end(), steps.begin(), steps.end());
            args.insert(args.end(), {"--snapshot", shot.string()});
            const test::ProgramRun r = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, args);
            EXPECT_EQ(r.exit_code, 0) << r.err;
            auto tree = parse_json<JsonValue>(r.out);
            return tree ? *tree : JsonValue();
        };
        run({"--click", "357,10"}, dir / "menu.png");
        const test::FramePixels menu = test::read_frame_pixels(dir / "menu.png");
        // The coordinates here are fixed pixels and hold only at this window size.
        ASSERT_EQ(menu.width, 1280u);
        // The rectangle encloses the point (420, 207) clicked below, so the colour and the click
        // are tested on the same row.
        const size_t lit = menu.count_brighter(0xC0, 367, 200, 490, 215);
        if (c.bright) EXPECT_GT(lit, 40u);
        else EXPECT_EQ(lit, 0u);
        const JsonValue state = run({"--click", "357,10", "--click", "420,207"}, dir / "after.png");
        const JsonValue* zoom = state.kind() == JsonValue::Kind::Object ? state.find("zoom") : nullptr;
        ASSERT_TRUE(zoom);
        EXPECT_NEAR(zoom->as_number().as_f64(), c.zoom, 1e-6);
    }
}

// The answer 2 is not given to everything when no document is open: the grid's switch still
// reports a plain 0.
TEST(ViewCommands, ChecksOfTheViewAnswerTwoWithoutADocument) {
    App app = test::windowed_app();
    EXPECT_EQ(view_menu_check_state(app, "view.flip_horizontal"), 2);
    EXPECT_EQ(view_menu_check_state(app, "view.proof.cmyk"), 2);
    EXPECT_EQ(view_menu_check_state(app, "view.show.grid"), 0);
    EXPECT_EQ(view_menu_check_state(app, "view.show.all"), 2);
    // The other proof ids do nothing without a document; the slices hide all the same.
    app.canvas.flags.show_slices = true;
    run_view_command(app, "view.clear_slices");
    EXPECT_FALSE(app.canvas.flags.show_slices);
    // Snap is a setting of the app and not of a document, so the command switches it off here too.
    run_view_command(app, "view.snap");
    EXPECT_FALSE(app.run.settings.view.snap);
}

}  // namespace
}  // namespace orvane
