// Smart filters and linked contents reached from a windowless run: filters run on a
// smart object become smart filters the snapshot lists, the menu's smart-filter ids
// switch and clear them, and the linked-contents ids read, embed and place the
// contents. Packages are read back with python's zipfile and json.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/native/native_package.h"
#include "model/document.h"
#include "model/smart_object.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

// SetUp looks for this same path, so the scripts run under the interpreter that was checked for.
constexpr const char* kPython = "/usr/bin/python3";
// This filter has no parameters, so one id adds it without a dialog key to answer. That keeps the
// step counts below simple: each use adds one "Find Edges" step.
constexpr const char* kFindEdges = "filter.stylize.find_edges";

// A script that fails gives a marker and its error output in place of a result. A comparison
// against the expected text then fails and prints the reason.
std::string python_out(const std::vector<std::string>& args) {
    const test::ToolRun run = test::run_tool(args);
    // Cuts the line end that print adds: for "False\n" the last other character is at 4, so five
    // characters stay. With no output at all the search gives npos, npos + 1 wraps to 0 and the
    // result is empty.
    return run.exit_code == 0 ? run.out.substr(0, run.out.find_last_not_of('\n') + 1) : "<python failed> " + run.err;
}

// The first smart object of a package's manifest, the expression applied to it as `s`.
std::string smart_member(const std::filesystem::path& package, const std::string& expression) {
    // The expression is pasted into the script as Python source, so it can use `s`, the whole
    // manifest `m`, and a comma to print two values with a space between them. After -c the
    // package path is sys.argv[1]. A package without a smart layer makes next() raise, which comes
    // back as python_out's failure text.
    return python_out({kPython, "-c",
                       "import json, sys, zipfile\n"
                       "m = json.loads(zipfile.ZipFile(sys.argv[1]).read('manifest.json'))\n"
                       "s = next(l for l in m['layers'] if 'smart' in l)['smart']\n"
                       "print(" + expression + ")\n",
                       package.string()});
}

// Gives each test a scratch folder and a 64 × 48 picture, and two ways to a smart object:
// converting the opened picture through `run`, or opening a package built by smart_package. Edits
// made in one run reach a later one only through a file the first wrote.
class SmartFilterShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::tool_present(kPython, "python3"));
        dir = test::scratch_folder("smart-filter-shots");
        png = dir / "in.png";
        // PNG32: makes the file RGBA with 8 bits a channel whatever the colours in it. A failed
        // assertion here keeps the test body from running, so no test starts without its picture.
        ASSERT_EQ(test::run_tool({"convert", "-size", "64x48", "plasma:fractal", "-seed", "3", "-depth", "8",
                                  "PNG32:" + png.string()})
                      .exit_code,
                  0);
    }
    // `ids` run in the order given, on the document opened from `in`. Tests that look only at the
    // reported state leave `out` empty.
    test::SnapshotShot run(const std::filesystem::path& in, const std::vector<std::string>& ids,
                           const std::filesystem::path& out = {}) {
        return test::snapshot_after_actions(in, ids, out);
    }
    // A 64 × 48 package whose one layer is a smart object of the picture, linked to
    // `link` when given, placed by `quad` when given.
    std::filesystem::path smart_package(const std::string& name, std::optional<std::string> link,
                                        std::optional<Quad> quad = std::nullopt) {
        // The inner document has the size of the outer one, so without a quad the contents fill
        // the page pixel for pixel, and an export can be compared with a 64 × 48 picture.
        Document contents;
        contents.width = 64;
        contents.height = 48;
        Layer inner = contents.new_raster_layer("Picture");
        // Red runs from 0 at x = 0 to 1 at x = 63, green from 0 to 1 at y = 47. This gradient
        // differs from the plasma of in.png on purpose: a linked package that exports as in.png
        // must have read the linked file, not its embedded contents.
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x)
                inner.tiles()->write_pixel(x, y, Rgba{float(x) / 63.f, float(y) / 47.f, 0.5f, 1.f});
        contents.layers.push_back(std::move(inner));
        Document doc;
        doc.name = name;
        doc.width = 64;
        doc.height = 48;
        Layer layer = doc.new_raster_layer("Smart");
        // The smart object takes the contents over; `contents` is moved from and must not be read
        // after this line.
        layer.smart = std::make_unique<SmartObject>(SmartObject::from_document(std::move(contents)));
        // No path means an embedded object. The contents are stored in either case, so a package
        // whose link leads nowhere still has something to show and to edit.
        layer.smart->link_path = std::move(link);
        // Without a quad the placement that from_document gave stays.
        if (quad) layer.smart->quad = *quad;
        doc.layers.push_back(std::move(layer));
        // The name is also the file name, so two packages made in one test need different names or
        // the second replaces the first.
        const auto path = dir / (name + ".orvane");
        // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns a path.
        EXPECT_TRUE(save_native_document(doc, path).ok());
        return path;
    }
    std::filesystem::path dir, png;
};

TEST_F(SmartFilterShots, AFilterOnASmartObjectBecomesASmartFilter) {
    const auto filtered = dir / "filtered.png", plain = dir / "plain.png", package = dir / "filtered.orvane";
    const test::SnapshotShot shot = run(png, {"layer.smart.convert", kFindEdges}, filtered);
    EXPECT_EQ(test::strings_at(shot.state, "smart_filters"), Names{kFindEdges});
    EXPECT_EQ(test::strings_at(shot.state, "undo"), (Names{"Convert to Smart Object", "Find Edges"}));
    // The same filter on the ordinary layer is the reference: as a smart filter it must render the
    // very same pixels.
    run(png, {kFindEdges}, plain);
    EXPECT_EQ(test::differing_pixels(plain, filtered), "0");

    run(png, {"layer.smart.convert", kFindEdges}, package);
    // Listing a dict gives its keys in the order the manifest holds them, so this pins the order
    // of the keys as well as their names. The list and the op are printed on one line with a space
    // between.
    EXPECT_EQ(smart_member(package, "[list(f) for f in s['filters']], s['filters'][0]['op']"),
              "[['op', 'params', 'enabled', 'foreground', 'background', 'mode', 'opacity']] " + std::string(kFindEdges));
}

TEST_F(SmartFilterShots, SwitchingOffShowsTheContentsAndClearingEmptiesTheList) {
    const auto off = dir / "off.png";
    // With its only filter off, the smart object shows its bare contents, which are the opened
    // picture. The export is therefore compared with in.png itself.
    const test::SnapshotShot disabled = run(png, {"layer.smart.convert", kFindEdges, "layer.smart_filter.disable"}, off);
    EXPECT_EQ(test::strings_at(disabled.state, "undo").back(), "Disable Smart Filters");
    EXPECT_EQ(test::differing_pixels(png, off), "0");

    const auto cleared = dir / "cleared.png";
    const test::SnapshotShot clear = run(png, {"layer.smart.convert", kFindEdges, "layer.smart_filter.clear"}, cleared);
    EXPECT_EQ(test::strings_at(clear.state, "smart_filters"), Names{});
    EXPECT_EQ(test::strings_at(clear.state, "undo").back(), "Clear Smart Filters");
    EXPECT_EQ(test::differing_pixels(png, cleared), "0");
    // The second clear finds an empty list. It must answer with an alert and add no step, which
    // leaves three: the convert, the filter and the first clear.
    const test::SnapshotShot again =
        run(png, {"layer.smart.convert", kFindEdges, "layer.smart_filter.clear", "layer.smart_filter.clear"});
    EXPECT_EQ(test::strings_at(again.state, "alerts"), Names{"No smart filters"});
    EXPECT_EQ(test::strings_at(again.state, "undo").size(), 3u);
}

TEST_F(SmartFilterShots, TheLayersPanelFormsSwitchOneFilterAndTargetTheMask) {
    const auto off = dir / "one-off.png";
    // The number at the end of the id is a filter's index, counted from 0.
    const test::SnapshotShot toggled =
        run(png, {"layer.smart.convert", kFindEdges, "layer.smart_filter.toggle.0"}, off);
    EXPECT_EQ(test::strings_at(toggled.state, "undo").back(), "Toggle Smart Filter");
    EXPECT_EQ(test::differing_pixels(png, off), "0");
    // One filter is there, at index 0, so index 1 is the first that does not exist.
    const test::SnapshotShot missing = run(png, {"layer.smart.convert", kFindEdges, "layer.smart_filter.delete.1"});
    EXPECT_EQ(test::strings_at(missing.state, "alerts"), Names{"No such smart filter"});

    const test::SnapshotShot masked = run(png, {"layer.smart.convert", kFindEdges, "layer.smart_filter.target_mask"});
    EXPECT_EQ(test::strings_at(masked.state, "alerts"), Names{});
    const JsonValue* target = masked.state.find("filter_mask_target");
    // Checks that the key is there and holds a string before it is read as one; on failure the
    // run's own output is printed.
    ASSERT_TRUE(target && target->kind() == JsonValue::Kind::String) << masked.run.out;
    EXPECT_EQ(target->as_string(), "Background");
}

TEST_F(SmartFilterShots, EditingAFilterFromThePanelReplacesItOnOk) {
    // The order matters: this blur opens a dialog, and the Enter after it is the OK that adds the
    // filter. The lists below extend this one, because every run starts again from the picture.
    const std::vector<std::string> added = {png.string(), "--lang", "en", "--then-action", "layer.smart.convert",
                                            "--then-action", "filter.blur.gaussian", "--key", "Enter"};
    const test::SnapshotShot first = test::snapshot_run(added);
    EXPECT_EQ(test::strings_at(first.state, "smart_filters"), Names{"filter.blur.gaussian"}) << first.run.out;
    std::vector<std::string> edited = added;
    edited.insert(edited.end(), {"--then-action", "layer.smart_filter.edit.0", "--key", "Enter"});
    const test::SnapshotShot again = test::snapshot_run(edited);
    EXPECT_EQ(test::strings_at(again.state, "smart_filters"), Names{"filter.blur.gaussian"}) << again.run.out;
    // The second "Gaussian Blur" is the edit. The history grows by a step while the filter list
    // above still holds one entry, so the edit replaced the filter and did not add another.
    EXPECT_EQ(test::strings_at(again.state, "undo"),
              (Names{"Convert to Smart Object", "Gaussian Blur", "Gaussian Blur"}));
    std::vector<std::string> blended = added;
    blended.insert(blended.end(), {"--then-action", "layer.smart_filter.blending.0", "--key", "Enter"});
    const test::SnapshotShot blending = test::snapshot_run(blended);
    EXPECT_EQ(test::strings_at(blending.state, "undo").back(), "Edit Filter Blending Options") << blending.run.out;
    EXPECT_EQ(test::strings_at(blending.state, "alerts"), Names{});
}

// While a smart filter's Blending Options are open the canvas shows the filter at the
// typed opacity; Escape takes it back, Enter keeps it as one more step.
TEST_F(SmartFilterShots, BlendingOptionsShowTheirOpacityOnTheCanvasWhileOpen) {
    constexpr uint32_t kRed = 0xC8281E;  // Find Edges turns the flat page white
    const auto page = dir / "red.png";
    // 400 × 300 gives the 120,000 red pixels that the bounds below are measured against.
    ASSERT_TRUE(test::write_solid_png(page, 400, 300, kRed));
    // The steps stop with 0 typed and the dialog still open; each case adds its own ending. At
    // opacity 0 the filter contributes nothing, so the page's red shows through in place of white.
    const std::vector<std::string> blend_to_nothing = {"layer.smart.convert", kFindEdges,
                                                       "layer.smart_filter.blending.0", "key:A,c", "type:0"};
    // Both bounds are inclusive. Escape has 0 and 0, which allows not one red pixel: the filter
    // must be back at its full strength. Enter closes the dialog, so nearly the whole page has to
    // be red.
    const struct {
        const char* name;
        std::vector<std::string> last;
        size_t least_red, most_red;  // the page's colour drawn left of the dock
        std::string last_step;
    } cases[] = {
        // The dialog covers a band of the 120,000 canvas pixels; the rest shows the page again.
        {"open", {}, 40'000, 120'000, "Find Edges"},
        {"escape", {"key:Escape"}, 0, 0, "Find Edges"},
        {"enter", {"key:Return"}, 110'000, 120'000, "Edit Filter Blending Options"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {page.string(), "--lang", "en", "--size", "1280x800"};
        std::vector<std::string> steps = blend_to_nothing;
        steps.insert(steps.end(), c.last.begin(), c.last.end());
        test::append_steps(args, steps);
        const test::SnapshotShot r = test::snapshot_run_in(dir, args);
        ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
        // While the dialog is open the typed opacity is only a preview, so the last step is still
        // the one that added the filter.
        EXPECT_EQ(test::strings_at(r.state, "undo").back(), c.last_step);
        EXPECT_EQ(test::strings_at(r.state, "alerts"), Names{});
        const test::FramePixels frame = test::read_frame_pixels(r.picture);
        // A frame without pixels would count no red and so pass the escape case.
        ASSERT_GT(frame.width, 0u);
        // Counts in the left 980 of the window's 1280 columns, so red drawn in the dock cannot add
        // to the result.
        const size_t red = frame.count(kRed, 0, 0, 980, frame.height);
        EXPECT_GE(red, c.least_red);
        EXPECT_LE(red, c.most_red);
    }
}

// Pixel commands write nothing into locked pixels, nor into a smart object's: those are
// rendered from its contents, so what a command wrote went at the next render (a smart
// filter added, say) while the history kept its step. Each refuses, as the brushes do.
TEST_F(SmartFilterShots, PixelCommandsRefuseLockedPixelsAndASmartObject) {
    // Each target names the steps that make it, the history those steps leave and the one alert
    // expected. Every history begins with "Select", from the select.all that gives the commands an
    // area to work on.
    const struct {
        const char* name;
        std::vector<std::string> made;  // the target's steps after "select.all"
        Names undo;
        const char* refusal;
    } targets[] = {
        {"smart object", {"layer.smart.convert"}, {"Select", "Convert to Smart Object"},
         "Smart object: rasterize the layer before editing its pixels"},
        {"locked pixels", {"layer.new.via_copy", "layers.targets.lock.1.0"}, {"Select", "Layer Via Copy", "Layer Properties"},
         "Layer is locked"},
    };
    // Each command is tried on each target: six by two makes twelve runs, besides one reference
    // export per target. A new row here is tested against both targets.
    const struct {
        const char* id;
        std::vector<std::string> answer;  // the keys its dialog takes
    } commands[] = {{"edit.clear", {}},
                    {"edit.fill", {"key:Return"}},
                    {"edit.stroke", {"key:Return"}},
                    {"edit.content_aware_fill", {}},
                    {"image.adjust.desaturate", {}},
                    {"filter.liquify", {}}};
    for (const auto& t : targets) {
        // The target as made, exported: what every refused command leaves.
        const auto made = dir / "made.png";
        std::vector<std::string> made_args = {png.string(), "--lang", "en"};
        std::vector<std::string> made_steps = {"select.all"};
        made_steps.insert(made_steps.end(), t.made.begin(), t.made.end());
        test::append_steps(made_args, made_steps);
        made_args.insert(made_args.end(), {"--export", made.string()});
        // The reference has to exist before any command is compared with it, so a failed export
        // ends the test.
        ASSERT_EQ(test::snapshot_run(made_args).run.exit_code, 0) << t.name;
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(t.name) + ", " + c.id);
            const auto out = dir / (std::string(c.id) + ".png");
            std::vector<std::string> args = {png.string(), "--lang", "en"};
            std::vector<std::string> steps = {"select.all"};
            steps.insert(steps.end(), t.made.begin(), t.made.end());
            steps.push_back(c.id);
            steps.insert(steps.end(), c.answer.begin(), c.answer.end());
            test::append_steps(args, steps);
            args.insert(args.end(), {"--export", out.string()});
            const test::SnapshotShot r = test::snapshot_run(args);
            ASSERT_EQ(r.run.exit_code, 0) << r.run.err;
            // The whole list is compared, so a command that gives its refusal twice, or adds
            // another alert, fails too.
            EXPECT_EQ(test::strings_at(r.state, "alerts"), Names{t.refusal});
            // Compares the full history, not just its last entry: a refused command may neither
            // add a step nor drop one.
            EXPECT_EQ(test::strings_at(r.state, "undo"), t.undo);
            // Matters for filter.liquify: its refusal must also leave no liquify state behind,
            // which the alert and the history would not show.
            EXPECT_EQ(test::text_at(r.state, "liquify"), "<null>");
            EXPECT_EQ(test::differing_pixels(made, out), "0");
        }
    }
}

TEST_F(SmartFilterShots, NewSmartObjectViaCopyDuplicatesTheLayerWithItsFilters) {
    const test::SnapshotShot shot = run(png, {"layer.smart.convert", kFindEdges, "layer.smart.new_via_copy"});
    EXPECT_EQ(test::strings_at(shot.state, "undo").back(), "Add Background copy");
    EXPECT_EQ(test::strings_at(shot.state, "smart_filters"), Names{kFindEdges});
    const JsonValue* layers = shot.state.find("layers");
    ASSERT_TRUE(layers && layers->kind() == JsonValue::Kind::Number);
    // In the snapshot `layers` is a count, unlike the manifest's array of that name: the original
    // and its copy make 2.
    EXPECT_EQ(layers->as_number().as_f64(), 2.0);
}

TEST_F(SmartFilterShots, UpdateModifiedContentReadsTheLinkedFile) {
    const auto out = dir / "updated.png";
    // The package opens with an empty history, so the update is its only step.
    const test::SnapshotShot shot = run(smart_package("linked", png.string()), {"layer.smart.update_modified"}, out);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Update Modified Content"});
    EXPECT_EQ(test::differing_pixels(png, out), "0");

    // The linked file does not exist. The update then changes nothing, adds no step and reports
    // the failure in exactly one alert.
    const test::SnapshotShot missing =
        run(smart_package("missing", (dir / "gone.png").string()), {"layer.smart.update_modified"});
    EXPECT_EQ(test::strings_at(missing.state, "undo"), Names{});
    EXPECT_EQ(test::strings_at(missing.state, "alerts").size(), 1u);
}

TEST_F(SmartFilterShots, RevealShowsTheLinkedFilesFolder) {
    const test::SnapshotShot linked = run(smart_package("reveal", png.string()), {"layer.smart.reveal"});
    const JsonValue* status = linked.state.find("status");
    ASSERT_TRUE(status && status->kind() == JsonValue::Kind::String);
    // The status is the folder that holds the linked file, not the path of the file.
    EXPECT_EQ(status->as_string(), dir.string());
    // An embedded smart object has no file to show: the status line says so, no message box.
    const test::SnapshotShot embedded = run(smart_package("unlinked", std::nullopt), {"layer.smart.reveal"});
    EXPECT_EQ(test::strings_at(embedded.state, "alerts"), Names{});
    EXPECT_EQ(embedded.state.find("status")->as_string(), "The smart object is embedded");
}

TEST_F(SmartFilterShots, EmbeddingDropsTheLinkAndAnEmbeddedObjectHasNone) {
    const auto out = dir / "embedded.orvane";
    const test::SnapshotShot shot = run(smart_package("tolink", png.string()), {"layer.smart.embed_linked"}, out);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Embed Linked"});
    // Asks whether the key exists at all: after embedding, the manifest must leave it out, and a
    // null value under it would fail here.
    EXPECT_EQ(smart_member(out, "'linked' in s"), "False");
    const test::SnapshotShot embedded = run(smart_package("embedded", std::nullopt), {"layer.smart.embed_linked"});
    EXPECT_EQ(test::strings_at(embedded.state, "alerts"), Names{"No linked smart object"});
}

TEST_F(SmartFilterShots, ResetTransformRoundsAHalfPixelCentreAwayFromZero) {
    // Contents 64 × 48 shrunk into a quad centred on (20.5, 10.5).
    const Quad quad{Point2f{10.5f, 5.5f}, Point2f{30.5f, 5.5f}, Point2f{30.5f, 15.5f}, Point2f{10.5f, 15.5f}};
    // The quad's centre is (10.5 + 30.5) / 2 = 20.5 across and (5.5 + 15.5) / 2 = 10.5 down. Reset
    // brings back the 64 × 48 size around that centre, so the right edge is −12 + 64 = 52 and the
    // bottom −14 + 48 = 34. Rounding halves upwards would give −11 and −13 for the left and top.
    const auto out = dir / "reset.orvane";
    const test::SnapshotShot shot = run(smart_package("placed", std::nullopt, quad), {"layer.smart.reset_transform"}, out);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Reset Transform"});
    // 20.5 − 32 = −11.5 → −12; 10.5 − 24 = −13.5 → −14.
    EXPECT_EQ(smart_member(out, "[round(c) for p in s['quad'] for c in (p if isinstance(p, list) else (p['x'], p['y']))]"),
              "[-12, -14, 52, -14, 52, 34, -12, 34]");
}

TEST_F(SmartFilterShots, ExportContentsWritesWhereTheDialogAnswers) {
    const auto contents = dir / "contents.png";
    test::SnapshotShot shot;
    {
        // Stands in for the user's choice in the save dialog. The block ends its life before the
        // second run, which has to find no answer and so takes the cancelled path.
        const test::ScopedEnv answer("ORVANE_SAVE_PATH", contents.string());
        shot = run(png, {"layer.smart.convert", "layer.smart.export"});
    }
    // Exporting changes nothing in the document, so the convert stays the only step.
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Convert to Smart Object"});
    EXPECT_EQ(test::differing_pixels(png, contents), "0");
    EXPECT_EQ(shot.state.find("status")->as_string(), "Exported contents.png");
    const test::SnapshotShot cancelled = run(png, {"layer.smart.convert", "layer.smart.export"});
    // Cancelling is not an error: the status line mentions it and no alert appears.
    EXPECT_EQ(test::strings_at(cancelled.state, "alerts"), Names{});
    EXPECT_EQ(cancelled.state.find("status")->as_string(), "Cancelled: no file chosen");
}

TEST_F(SmartFilterShots, ExportingToAPsbWritesAFilePsdToolsOpensAtTheContentsSize) {
    const auto psb = dir / "x.psb";
    test::SnapshotShot shot;
    {
        const test::ScopedEnv answer("ORVANE_SAVE_PATH", psb.string());
        shot = run(smart_package("to-psb", std::nullopt), {"layer.smart.export"});
    }
    EXPECT_EQ(shot.state.find("status")->as_string(), "Exported x.psb");
    // A reader independent of the editor opens the file. Version 2 in the header marks a PSB,
    // where a PSD has 1, so this also shows that the extension chose the large format. Without the
    // psd_tools module the import fails and the comparison shows python_out's failure text.
    EXPECT_EQ(python_out({kPython, "-c",
                          "import sys\nfrom psd_tools import PSDImage\np = PSDImage.open(sys.argv[1])\n"
                          "print(p.version, p.width, p.height)\n",
                          psb.string()}),
              "2 64 48");
}

TEST_F(SmartFilterShots, EditContentsOfAMissingLinkOpensTheEmbeddedCopy) {
    const test::SnapshotShot shot = run(smart_package("gone-link", (dir / "gone.png").string()), {"layer.smart.edit_contents"});
    // The package and the contents opened from it make two documents.
    EXPECT_EQ(shot.state.find("documents")->as_number().as_f64(), 2.0);
    EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{});
    // The status line tells which source was opened: it speaks of the smart object for the
    // embedded copy and of the linked layers for the linked file.
    EXPECT_EQ(shot.state.find("status")->as_string(), "Save (Ctrl+S) to update the smart object");
    // A link that is there opens the file itself.
    const test::SnapshotShot linked = run(smart_package("kept-link", png.string()), {"layer.smart.edit_contents"});
    EXPECT_EQ(linked.state.find("status")->as_string(), "Save (Ctrl+S) to update the linked layers");
}

TEST_F(SmartFilterShots, ToggleTakesAPlusSignedIndexAndIgnoresOneThatDoesNotParse) {
    // Three filters make 0 to 2 the valid indexes, so "+2" below reaches the last one and 1 is an
    // index that exists.
    const std::vector<std::string> three{"layer.smart.convert", kFindEdges, kFindEdges, kFindEdges};
    // Copies the base steps on every call, so the ids tried do not pile up from one run to the
    // next.
    auto with = [&](const char* id) {
        std::vector<std::string> ids = three;
        ids.emplace_back(id);
        return run(png, ids);
    };
    EXPECT_EQ(test::strings_at(with("layer.smart_filter.toggle.+2").state, "undo").back(), "Toggle Smart Filter");
    // An id whose numbers do not read does nothing: no step and no alert.
    for (const char* id : {"layer.smart_filter.toggle.x", "layer.smart_filter.toggle.", "layer.smart_filter.toggle.-1",
                           "layer.smart_filter.copy.1.", "layer.smart_filter.move.x.1", "layer.smart_filter.delete.1x"}) {
        const test::SnapshotShot shot = with(id);
        // The step that added the third filter must still be the last. For "delete.1x" this shows
        // the number has to be read whole: taking just the leading 1 would delete a filter that is
        // there.
        EXPECT_EQ(test::strings_at(shot.state, "undo").back(), "Find Edges") << id;
        EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{}) << id;
    }
    // Editing a filter that has no parameters opens nothing and says nothing.
    const test::SnapshotShot edited = with("layer.smart_filter.edit.0");
    EXPECT_EQ(test::key_text(edited.state, "dialog"), "null");
    EXPECT_EQ(edited.state.find("status")->as_string(), "");
    EXPECT_EQ(test::strings_at(edited.state, "alerts"), Names{});
}

TEST_F(SmartFilterShots, ConvertToLinkedAndRelinkTakeTheDialogsAnswers) {
    const auto contents = dir / "contents.orvane", linked = dir / "linked.orvane", other = dir / "other.png";
    // The new target differs from the first contents in size, colour and file type.
    ASSERT_EQ(test::run_tool({"convert", "-size", "20x10", "xc:green", "PNG32:" + other.string()}).exit_code, 0);
    {
        // Converting to linked asks where to write the contents, and this path is the answer.
        const test::ScopedEnv answer("ORVANE_SAVE_PATH", contents.string());
        const test::SnapshotShot shot = run(png, {"layer.smart.convert", "layer.smart.convert_to_linked"}, linked);
        EXPECT_EQ(test::strings_at(shot.state, "undo"), (Names{"Convert to Smart Object", "Convert to Linked"}));
    }
    EXPECT_EQ(smart_member(linked, "s['linked']"), contents.string());
    // The link alone is not enough: the contents must have been written to the path it names.
    EXPECT_TRUE(std::filesystem::is_regular_file(contents));
    const auto relinked = dir / "relinked.orvane";
    {
        const test::ScopedEnv answer("ORVANE_OPEN_PATH", other.string());
        // Starts from the package the first block wrote, so the order of the blocks matters.
        // Opened afresh, it has none of the earlier steps in its history.
        const test::SnapshotShot shot = run(linked, {"layer.smart.relink"}, relinked);
        EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Relink to File"});
    }
    EXPECT_EQ(smart_member(relinked, "s['linked']"), other.string());
}

TEST_F(SmartFilterShots, EditContentsNamesItsDocumentAfterTheLayer) {
    const test::SnapshotShot shot = run(png, {"layer.smart.convert", "layer.smart.edit_contents"});
    const JsonValue* name = shot.state.find("document");
    ASSERT_TRUE(name && name->kind() == JsonValue::Kind::String) << shot.run.out;
    // The name is the layer's, "Background", with .psb added. That `document` gives it shows the
    // contents are now the document in front.
    EXPECT_EQ(name->as_string(), "Background.psb");
    EXPECT_EQ(shot.state.find("documents")->as_number().as_f64(), 2.0);
}

TEST_F(SmartFilterShots, EditContentsOpensTheContentsAndSavingWritesThemBack) {
    const auto out = dir / "written-back.png", negated = dir / "negated.png";
    // The expected picture comes from another program. Limiting the negation to RGB leaves alpha
    // alone; inverting that too would make the opaque picture transparent.
    ASSERT_EQ(test::run_tool({"convert", png.string(), "-channel", "RGB", "-negate", "PNG32:" + negated.string()}).exit_code, 0);
    // The contents inverted in their own document, saved back, that document closed.
    const test::SnapshotShot shot = run(
        png, {"layer.smart.convert", "layer.smart.edit_contents", "image.adjust.invert", "file.save", "file.close"}, out);
    EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{}) << shot.run.out;
    // The invert belongs to the history of the contents' own document, which is closed by now. The
    // document that holds the smart object gets a single step for the save.
    EXPECT_EQ(test::strings_at(shot.state, "undo"), (Names{"Convert to Smart Object", "Edit Contents"}));
    EXPECT_EQ(test::differing_pixels(negated, out), "0");
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// A gallery smart filter opens the gallery again on its stack; OK changes that filter.
TEST_F(SmartFilterShots, EditingAGalleryFilterOpensTheGalleryAndOkChangesThatFilter) {
    // A filter of the gallery is run by its own id here but is stored as "filter.gallery", the
    // name the list below must show.
    const std::vector<std::string> added = {png.string(), "--lang", "en", "--then-action", "layer.smart.convert",
                                            "--then-action", "filter.sketch.photocopy", "--key", "Enter"};
    const test::SnapshotShot first = test::snapshot_run(added);
    // Stops here if the filter was not added, since the later runs edit index 0 and would have
    // nothing to open.
    ASSERT_EQ(test::strings_at(first.state, "smart_filters"), Names{"filter.gallery"}) << first.run.out;
    std::vector<std::string> opened = added;
    // No key follows the edit, so the snapshot is taken with the gallery still open.
    opened.insert(opened.end(), {"--then-action", "layer.smart_filter.edit.0"});
    const test::SnapshotShot gallery = test::snapshot_run(opened);
    EXPECT_EQ(gallery.state.find("dialog")->as_string(), "filter.gallery") << gallery.run.out;
    EXPECT_EQ(test::strings_at(gallery.state, "alerts"), Names{});
    std::vector<std::string> edited = opened;
    // Changes the gallery's stack before Enter confirms it; the list must still hold one smart
    // filter afterwards.
    edited.insert(edited.end(), {"--then-action", "gallery.new", "--key", "Enter"});
    const test::SnapshotShot done = test::snapshot_run(edited);
    EXPECT_EQ(test::strings_at(done.state, "smart_filters"), Names{"filter.gallery"}) << done.run.out;
    const Names undo = test::strings_at(done.state, "undo");
    // Must come before undo[1] is read, which needs at least two entries. Three are expected: the
    // convert, the filter added and the filter edited.
    ASSERT_EQ(undo.size(), 3u);
    // The edit's step carries the same name as the step that added the filter, whatever that name
    // is.
    EXPECT_EQ(undo.back(), undo[1]);
}

}  // namespace
}  // namespace orvane
