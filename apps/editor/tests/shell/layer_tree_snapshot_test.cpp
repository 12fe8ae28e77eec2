// The layer-tree, mask and Quick Mask commands reached from a windowless run: each
// `--then-action` goes through the dispatcher to the document-command table; the snapshot,
// the exported picture and the exported package (read with python's zipfile and json) show
// what they left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/native/native_package.h"
#include "model/document.h"
#include "peer_required.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

// The layer takes its id from doc but is not added to it, so the caller has to move it into
// doc.layers. right() and bottom() are exclusive: {8, 8, 40, 20} paints columns 8 to 47 and rows 8
// to 27.
Layer filled_layer(Document& doc, std::string name, Rgba colour, Rect area) {
    Layer layer = doc.new_raster_layer(std::move(name));
    for (int32_t y = area.y; y < area.bottom(); ++y)
        for (int32_t x = area.x; x < area.right(); ++x) layer.tiles()->write_pixel(x, y, colour);
    return layer;
}

// Background (red), A (blue, Multiply at 50 %, link 4) and B (green, hidden; the top
// layer, so active when opened); `b_shown` writes the same with B shown.
std::filesystem::path write_three_layers(const std::filesystem::path& dir, bool b_shown) {
    Document doc;
    doc.name = "three";
    doc.width = 64;
    doc.height = 48;
    Layer bg = filled_layer(doc, "Background", Rgba{1.f, 0.f, 0.f, 1.f}, {0, 0, 64, 48});
    Layer a = filled_layer(doc, "A", Rgba{0.2f, 0.4f, 1.f, 1.f}, {8, 8, 40, 20});
    // These three settings give the tests something to lose: a merge has to bake the opacity and
    // the blend mode into the pixels, and link 4 being taken makes the next link group 5.
    a.props.opacity = 0.5f;
    a.props.blend_mode = BlendMode::Multiply;
    a.props.link = 4;
    Layer b = filled_layer(doc, "B", Rgba{0.f, 1.f, 0.f, 0.75f}, {30, 20, 30, 24});
    b.props.visible = b_shown;
    // The list runs from bottom to top. The tests that give no selecting command act on B because
    // it is last here.
    doc.layers = {std::move(bg), std::move(a), std::move(b)};
    // Two file names let both variants lie in one folder, so writing the shown one leaves the
    // fixture's package as it was.
    const auto path = dir / (b_shown ? "shown.orvane" : "three.orvane");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns a path.
    EXPECT_TRUE(save_native_document(doc, path).ok());
    return path;
}

using test::number_at;

using test::text_at;

// A state that is no object and a key that is absent both count as null, so callers need not tell
// "written as null" from "left out".
bool is_null_at(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v == nullptr || v->kind() == JsonValue::Kind::Null;
}

// Each id gets its own flag and the order is kept, as later actions work on what earlier ones
// left: {"f"} with ids x and y becomes f --then-action x --then-action y. The arguments are taken
// by value, so the caller's list is unchanged.
std::vector<std::string> then_actions(std::vector<std::string> args, const std::vector<std::string>& ids) {
    for (const std::string& id : ids) args.insert(args.end(), {"--then-action", id});
    return args;
}

// One line per root layer of the package's manifest: the value of `key`, or "-" when the
// layer has none.
std::string manifest_values(const std::filesystem::path& package, const std::string& key) {
    // The path and the key reach the script as arguments, so neither needs quoting inside the
    // python text. json.dumps prints values as JSON does, true in lower case and strings in
    // quotes; three layers with only the top one clipped give "- - true".
    const test::ToolRun run = test::run_tool(
        {"python3", "-c",
         "import json, sys, zipfile\n"
         "m = json.loads(zipfile.ZipFile(sys.argv[1]).read('manifest.json'))\n"
         "print(' '.join(json.dumps(l[sys.argv[2]]) if sys.argv[2] in l else '-' for l in m['layers']))\n",
         package.string(), key});
    // Cuts the newline that print adds. If there is nothing but newlines, find_last_not_of gives
    // npos, which wraps to 0 when 1 is added, and the result is an empty string.
    return run.exit_code == 0 ? run.out.substr(0, run.out.find_last_not_of('\n') + 1) : "<python failed>";
}

// The largest alpha of the picture, 0 … 255.
std::string max_alpha(const std::filesystem::path& picture) {
    // The alpha channel is first turned into a grey picture, whose maxima is a fraction from 0 to
    // 1; hence the factor 255. The result stays text and is compared as text, so 128 is "128".
    const test::ToolRun run =
        test::run_tool({"convert", picture.string(), "-alpha", "extract", "-format", "%[fx:round(255*maxima)]", "info:"});
    return run.out;
}

// Gives each test a three-layer package with B hidden. Every call of run opens that package again
// from disk, so actions add up within one call but not from one call to the next; a test that
// needs a longer chain repeats the whole list.
class LayerTreeSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::tool_present("python3", "python3"));
        dir = test::scratch_folder("layer-tree");
        package = write_three_layers(dir, false);
    }
    // The actions come before the extra arguments, which are mostly an --export with its path. A
    // failed run is recorded with its error text but the shot is still returned, so the caller's
    // own checks run as well.
    test::SnapshotShot run(const std::vector<std::string>& ids, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = then_actions({package.string(), "--lang", "en"}, ids);
        args.insert(args.end(), extra.begin(), extra.end());
        test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    std::filesystem::path dir, package;
};

// Names are reported from bottom to top, the hidden B among them. Selecting layers must leave the
// undo list empty, unlike selecting pixels, which MaskSnapshot shows as a "Select" entry.
TEST_F(LayerTreeSnapshot, SelectAllLayersSelectsEveryLayerWithoutHistory) {
    const test::SnapshotShot shot = run({"select.all_layers"});
    EXPECT_EQ(test::strings_at(shot.state, "selected_layers"), (Names{"Background", "A", "B"}));
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{});
}

// The count of 4 is the three layers plus the new group, so "layers" counts the members of a group
// too. One undo has to bring it back to 3, which proves that grouping is a single step.
TEST_F(LayerTreeSnapshot, GroupingAllLayersIsOneEntryThatUndoes) {
    const test::SnapshotShot grouped = run({"select.all_layers", "layer.group"});
    EXPECT_EQ(test::strings_at(grouped.state, "undo"), Names{"Group Layers"});
    EXPECT_EQ(text_at(grouped.state, "active"), "Group 1");
    EXPECT_EQ(number_at(grouped.state, "layers"), 4);
    const test::SnapshotShot undone = run({"select.all_layers", "layer.group", "edit.undo"});
    EXPECT_EQ(number_at(undone.state, "layers"), 3);
}

// The merge takes in the hidden layer as if it were visible. The reference is therefore exported
// from the variant of the package with B shown, and the two pictures may not differ in one pixel.
TEST_F(LayerTreeSnapshot, MergingAllLayersGivesThePictureWithTheHiddenLayerShown) {
    const auto out = dir / "merged.png", expected = dir / "expected.png";
    const test::SnapshotShot merged = run({"select.all_layers", "layer.merge_down"}, {"--export", out.string()});
    EXPECT_EQ(test::strings_at(merged.state, "undo"), Names{"Merge Layers"});
    EXPECT_EQ(number_at(merged.state, "layers"), 1);
    // The blending of A is in the merged pixels now, so the layer itself must be back at normal
    // and full opacity; otherwise the effect would be applied twice.
    EXPECT_EQ(text_at(merged.state, "layer_blend"), "normal");
    const JsonValue* opacity = merged.state.find("layer_opacity");
    // The kind is checked before as_number, so a missing or null opacity ends the test here with a
    // plain failure.
    ASSERT_TRUE(opacity && opacity->kind() == JsonValue::Kind::Number);
    EXPECT_EQ(opacity->as_number().as_f64(), 1.0);
    const test::SnapshotShot shown =
        test::snapshot_run({write_three_layers(dir, true).string(), "--lang", "en", "--export", expected.string()});
    ASSERT_EQ(shown.run.exit_code, 0) << shown.run.err;
    EXPECT_EQ(test::differing_pixels(out, expected), "0");
}

// The refusal is all or nothing: one alert is raised and all three layers are still there, not one
// spared and two deleted.
TEST_F(LayerTreeSnapshot, DeletingEveryLayerIsRefused) {
    const test::SnapshotShot shot = run({"select.all_layers", "layer.delete.layer"});
    EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{"The document's only layers cannot all be deleted"});
    EXPECT_EQ(number_at(shot.state, "layers"), 3);
}

// The command toggles on the state of the whole selection. At first only A has a link, so all
// three get the next number after its 4, which is 5. The second time they already share one group,
// so they are unlinked and the key vanishes from the manifest, which manifest_values prints as
// "-".
TEST_F(LayerTreeSnapshot, LinkingTwiceLinksAllToTheNextGroupThenUnlinks) {
    const auto once = dir / "once.orvane", twice = dir / "twice.orvane";
    run({"select.all_layers", "layer.link"}, {"--export", once.string()});
    EXPECT_EQ(manifest_values(once, "link"), "5 5 5");
    run({"select.all_layers", "layer.link", "layer.link"}, {"--export", twice.string()});
    EXPECT_EQ(manifest_values(twice, "link"), "- - -");
    // Without select.all_layers only B is selected, and a single layer cannot be linked.
    const test::SnapshotShot alone = run({"layer.link"});
    EXPECT_EQ(test::strings_at(alone.state, "alerts"), Names{"Select two or more layers to link"});
}

// The manifest carries "clipped" only for the layer that has it, so the two lower layers print
// "-". In the second run the same command gives two entries with different names, each chosen by
// the state before the command.
TEST_F(LayerTreeSnapshot, ClippingMaskTogglesByItsFormerState) {
    const auto clipped = dir / "clipped.orvane";
    run({"layer.clipping_mask"}, {"--export", clipped.string()});
    EXPECT_EQ(manifest_values(clipped, "clipped"), "- - true");
    const test::SnapshotShot shot = run({"layer.clipping_mask", "layer.clipping_mask"});
    EXPECT_EQ(test::strings_at(shot.state, "undo"), (Names{"Create Clipping Mask", "Release Clipping Mask"}));
}

// The number in the name counts up from the comps already there, while both undo entries have the
// same label.
TEST_F(LayerTreeSnapshot, NewLayerCompsAreNumbered) {
    const test::SnapshotShot shot = run({"layer_comps.new", "layer_comps.new"});
    EXPECT_EQ(test::strings_at(shot.state, "comps"), (Names{"Layer Comp 1", "Layer Comp 2"}));
    EXPECT_EQ(test::strings_at(shot.state, "undo"), (Names{"New Layer Comp", "New Layer Comp"}));
}

// The alpha (0 … 255) of one pixel of the picture.
std::string alpha_at(const std::filesystem::path& picture, int x, int y) {
    // In ImageMagick's fx language p{x,y} reads one pixel as a fraction, so (30, 20) asks for
    // round(255*p{30,20}). The braces are absolute coordinates of the picture.
    const std::string at = "%[fx:round(255*p{" + std::to_string(x) + "," + std::to_string(y) + "})]";
    return test::run_tool({"convert", picture.string(), "-alpha", "extract", "-format", at, "info:"}).out;
}

// The squares cover columns 0 to 39 and 20 to 59, so pixel (30, 20) lies in both. With a = 128/255
// the expected alphas are: intersect a*a = 64.25, so 64; unite 2a - a*a = 191.75, so 192; exclude
// 2a - 2a*a = 127.5 less a trace, so 127; subtract a*(1 - a) = 63.75, so 64.
TEST_F(LayerTreeSnapshot, CombiningTwoHalfTransparentSquaresByEachKeyword) {
    Document doc;
    doc.name = "squares";
    doc.width = 60;
    doc.height = 40;
    Layer back = filled_layer(doc, "back", Rgba{1.f, 0.f, 0.f, 128.f / 255.f}, {0, 0, 40, 40});
    Layer front = filled_layer(doc, "front", Rgba{0.f, 0.f, 1.f, 128.f / 255.f}, {20, 0, 40, 40});
    doc.layers = {std::move(back), std::move(front)};
    const auto squares = dir / "squares.orvane";
    ASSERT_TRUE(save_native_document(doc, squares).ok());
    struct Case {
        const char* keyword;
        const char* label;
        const char* overlap;
    };
    // Intersect and subtract agree at this pixel because the alpha is close to one half; the undo
    // label tells the two commands apart.
    for (const Case& c : {Case{"intersect", "Intersect Shape Areas", "64"}, Case{"unite", "Unite Shapes", "192"},
                          Case{"exclude", "Exclude Overlapping Shapes", "127"},
                          Case{"subtract", "Subtract Front Shape", "64"}}) {
        const auto out = dir / (std::string(c.keyword) + ".png");
        const test::SnapshotShot shot = test::snapshot_run(then_actions(
            {squares.string(), "--lang", "en", "--export", out.string()},
            {"select.all_layers", "layer.combine." + std::string(c.keyword)}));
        // Without a finished run there is no picture to measure, so this ends the test, while the
        // checks below go on to the next keyword and name the one that failed.
        ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
        EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{c.label}) << c.keyword;
        EXPECT_EQ(number_at(shot.state, "layers"), 1) << c.keyword;
        EXPECT_EQ(alpha_at(out, 30, 20), c.overlap) << c.keyword;
    }
}

// Every tile member of the two packages, byte for byte ("same" or what differs).
std::string compare_package_tiles(const std::filesystem::path& a, const std::filesystem::path& b) {
    // A name missing from the second package is caught before zb.read, which would raise an error
    // for it. Two packages without tiles are not "same", since ta must hold something. Tiles found
    // only in the second package give "differ: 0 of N", because bad lists names from the first.
    const test::ToolRun run = test::run_tool(
        {"python3", "-c",
         "import sys, zipfile\n"
         "za, zb = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
         "ta = sorted(n for n in za.namelist() if n.startswith('tiles/'))\n"
         "tb = sorted(n for n in zb.namelist() if n.startswith('tiles/'))\n"
         "bad = [n for n in ta if n not in tb or za.read(n) != zb.read(n)]\n"
         "print('same' if ta == tb and ta and not bad else 'differ: %d of %d %s' % (len(bad), len(ta), bad[:3]))\n",
         a.string(), b.string()});
    return run.exit_code == 0 ? run.out.substr(0, run.out.find_last_not_of('\n') + 1) : "<python failed>";
}

// Merge, Apply Layer Mask, Combine Shapes and Grow give the same tiles on one processor as
// on all of them.
TEST_F(LayerTreeSnapshot, ResultsAreTheSameOnOneProcessorAndOnAll) {
    ORVANE_REQUIRE_PEER(test::tool_present("taskset", "util-linux"));
    // Each list runs on a freshly opened package, and its last command is the name shown on
    // failure. The selection list ends by turning the grown selection into a layer mask, as the
    // comparison looks only at tile members.
    const std::vector<std::vector<std::string>> commands = {
        {"select.all_layers", "layer.merge_down"},
        {"layer.mask.from_transparency", "layer.mask.apply"},
        {"select.all_layers", "layer.combine.exclude"},
        {"select.all", "select.grow", "layer.mask.reveal_selection"},
    };
    for (size_t i = 0; i < commands.size(); ++i) {
        // The index keeps the packages of the rounds apart. The two snapshot pictures are
        // overwritten each round, as nothing reads them.
        const auto one = dir / ("one" + std::to_string(i) + ".orvane");
        const auto all = dir / ("all" + std::to_string(i) + ".orvane");
        const std::vector<std::string> base = then_actions({package.string(), "--lang", "en"}, commands[i]);
        std::vector<std::string> on_one = base, on_all = base;
        on_one.insert(on_one.end(), {"--export", one.string(), "--snapshot", (dir / "one.png").string()});
        on_all.insert(on_all.end(), {"--export", all.string(), "--snapshot", (dir / "all.png").string()});
        // The two runs differ only in the taskset prefix, which pins the process to processor 0,
        // and in their output paths. Both variables are removed from the environment so that a
        // test script or settings folder of the caller cannot change either run.
        const test::ProgramRun single = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, on_one, "taskset -c 0");
        const test::ProgramRun every = test::run_program({"-u ORVANE_TEST_INPUT", "-u ORVANE_SETTINGS_DIR"}, on_all);
        // Both runs must have succeeded before their packages are opened; otherwise the comparison
        // would only say "<python failed>".
        ASSERT_EQ(single.exit_code, 0) << single.err;
        ASSERT_EQ(every.exit_code, 0) << every.err;
        EXPECT_EQ(compare_package_tiles(one, all), "same") << commands[i].back();
    }
}

// Starts from flat 40x30 pictures instead of a package, so each document has one layer,
// "Background". One picture is opaque red and the other is red at about half alpha.
class MaskSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::tool_present("python3", "python3"));
        dir = test::scratch_folder("layer-masks");
        opaque = dir / "opaque.png";
        half = dir / "half.png";
        // The PNG32 prefix makes ImageMagick write an alpha channel even where every pixel is
        // opaque.
        ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:red", "PNG32:" + opaque.string()}).exit_code, 0);
        ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:rgba(255,0,0,0.50196)", "PNG32:" + half.string()})
                      .exit_code,
                  0);
        // The squaring test computes from exactly 128 (0.50196 * 255 = 127.9998), so the input is
        // measured first. A fatal failure in SetUp keeps gtest from running the test body.
        ASSERT_EQ(max_alpha(half), "128");
    }
    // Works as the run of LayerTreeSnapshot does, except that the caller names the picture to
    // open.
    test::SnapshotShot run(const std::filesystem::path& in, const std::vector<std::string>& ids,
                           std::vector<std::string> extra = {}) {
        std::vector<std::string> args = then_actions({in.string(), "--lang", "en"}, ids);
        args.insert(args.end(), extra.begin(), extra.end());
        test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    std::filesystem::path dir, opaque, half;
};

// The mask uses up the selection, which is null afterwards, and becomes the active target.
// Applying it then deletes the mask and makes the layer active again.
TEST_F(MaskSnapshot, HidingTheSelectionMasksEverythingAndApplyingEmptiesTheLayer) {
    const auto hidden = dir / "hidden.png", applied = dir / "applied.orvane";
    const test::SnapshotShot masked =
        run(opaque, {"select.all", "layer.mask.hide_selection"}, {"--export", hidden.string()});
    EXPECT_EQ(test::strings_at(masked.state, "undo"), (Names{"Select", "Add Layer Mask"}));
    EXPECT_TRUE(is_null_at(masked.state, "selection"));
    EXPECT_EQ(text_at(masked.state, "active"), "Layer Mask");
    EXPECT_EQ(max_alpha(hidden), "0");

    const test::SnapshotShot done =
        run(opaque, {"select.all", "layer.mask.hide_selection", "layer.mask.apply"}, {"--export", applied.string()});
    EXPECT_EQ(text_at(done.state, "active"), "Background");
    // A "-" means that the only layer has no such key: wholly transparent pixels are saved as no
    // tiles at all, not as empty ones.
    EXPECT_EQ(manifest_values(applied, "tiles"), "-");
    EXPECT_EQ(manifest_values(applied, "mask"), "-");
}

// The mask starts as a copy of the layer's alpha, and applying it multiplies the two: 128 * 128 /
// 255 = 64.25, which rounds to 64.
TEST_F(MaskSnapshot, AMaskFromTransparencyAppliedSquaresTheAlpha) {
    const auto out = dir / "squared.png";
    const test::SnapshotShot shot =
        run(half, {"layer.mask.from_transparency", "layer.mask.apply"}, {"--export", out.string()});
    EXPECT_EQ(test::strings_at(shot.state, "undo"), (Names{"Add Layer Mask", "Apply Layer Mask"}));
    EXPECT_EQ(max_alpha(out), "64");
}

// The opened picture is red, so an export that is white in every pixel shows that the artboard
// covers the whole canvas. The active Background is no group, so the second command raises an
// alert and leaves no history.
TEST_F(MaskSnapshot, ANewArtboardIsWhiteAndOnlyAGroupBecomesOne) {
    const auto out = dir / "artboard.png", white = dir / "white.png";
    const test::SnapshotShot board = run(opaque, {"layer.new.artboard"}, {"--export", out.string()});
    EXPECT_EQ(test::strings_at(board.state, "undo"), Names{"New Artboard"});
    EXPECT_EQ(text_at(board.state, "active"), "Artboard 1");
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:white", "PNG32:" + white.string()}).exit_code, 0);
    EXPECT_EQ(test::differing_pixels(out, white), "0");

    const test::SnapshotShot refused = run(opaque, {"layer.new.artboard_from_group"});
    EXPECT_EQ(test::strings_at(refused.state, "alerts"), Names{"Select a group first"});
    EXPECT_EQ(test::strings_at(refused.state, "undo"), Names{});
}

// The mean of the picture's grey after composing the two black-and-white masks.
double mean_of(const std::filesystem::path& a, const std::filesystem::path& b, const char* compose) {
    // For masks of pure black and white the mean is the share of white pixels: "multiply" keeps
    // what is white in both, "lighten" what is white in either. A failed tool gives -1, a value no
    // real mean can have, so the caller's checks fail on it.
    const test::ToolRun run = test::run_tool(
        {"convert", a.string(), b.string(), "-compose", compose, "-composite", "-format", "%[fx:mean]", "info:"});
    return run.exit_code == 0 ? std::stod(run.out) : -1.0;
}

TEST_F(MaskSnapshot, MaskAllObjectsMasksTheSubjectAndAUniformPictureRecordsNothing) {
    const auto subject = dir / "subject.png", out = dir / "masked.png";
    const auto alpha = dir / "alpha.png", ellipse = dir / "ellipse.png";
    // The ellipse has radii 120 and 80, about 30,160 of the 240,000 pixels, and stands on an even
    // grey.
    ASSERT_EQ(test::run_tool({"convert", "-size", "600x400", "xc:rgb(128,128,128)", "-fill", "rgb(20,90,30)", "-draw",
                              "ellipse 300,200 120,80 0,360", "PNG32:" + subject.string()})
                  .exit_code,
              0);
    const test::SnapshotShot masked = run(subject, {"layer.mask_all_objects"}, {"--export", out.string()});
    EXPECT_EQ(test::strings_at(masked.state, "undo"), Names{"Mask All Objects"});
    // Soft mask edges are cut at half so that the picture is pure black and white, as mean_of
    // needs.
    ASSERT_EQ(test::run_tool({"convert", out.string(), "-alpha", "extract", "-threshold", "50%", alpha.string()})
                  .exit_code,
              0);
    // Drawn with the same ellipse as the subject, so it is the ideal mask to compare with.
    ASSERT_EQ(test::run_tool({"convert", "-size", "600x400", "xc:black", "-fill", "white", "-draw",
                              "ellipse 300,200 120,80 0,360", ellipse.string()})
                  .exit_code,
              0);
    const double overlap = mean_of(alpha, ellipse, "multiply"), either = mean_of(alpha, ellipse, "lighten");
    // Guards the division below. The quotient is intersection over union: 1 for a perfect mask,
    // and lower both for missed parts and for background taken in.
    ASSERT_GT(either, 0.0);
    EXPECT_GE(overlap / either, 0.95);

    // A picture of one colour has no subject, and the command must then report that without
    // leaving a mask or an undo entry.
    const test::SnapshotShot uniform = run(opaque, {"layer.mask_all_objects"});
    EXPECT_EQ(test::strings_at(uniform.state, "alerts"), Names{"No subject found"});
    EXPECT_EQ(test::strings_at(uniform.state, "undo"), Names{});
}

// The new mask is white and active, so inverting turns it black and hides everything. With no mask
// the same command works on the pixels, and red (255, 0, 0) becomes cyan (0, 255, 255).
TEST_F(MaskSnapshot, InvertWithTheMaskActiveInvertsTheMaskElseThePixels) {
    const auto hidden = dir / "hidden.png", inverted = dir / "inverted.png", cyan = dir / "cyan.png";
    const test::SnapshotShot masked =
        run(opaque, {"layer.mask.reveal_all", "image.adjust.invert"}, {"--export", hidden.string()});
    EXPECT_EQ(test::strings_at(masked.state, "undo"), (Names{"Add Layer Mask", "Invert"}));
    EXPECT_EQ(max_alpha(hidden), "0");

    run(opaque, {"image.adjust.invert"}, {"--export", inverted.string()});
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x30", "xc:cyan", "PNG32:" + cyan.string()}).exit_code, 0);
    EXPECT_EQ(test::differing_pixels(inverted, cyan), "0");
}

TEST_F(MaskSnapshot, QuickMaskInAndOut) {
    const test::SnapshotShot in = run(opaque, {"select.quick_mask"});
    const JsonValue* on = in.state.find("quick_mask");
    ASSERT_TRUE(on && on->kind() == JsonValue::Kind::Bool);
    EXPECT_TRUE(on->as_bool());
    EXPECT_EQ(text_at(in.state, "active"), "Quick Mask");

    // Going in and out without a selection must end with no selection again, not with one of the
    // whole canvas or an empty one. Both steps are in the history, and the layer is active again.
    const test::SnapshotShot out = run(opaque, {"select.quick_mask", "select.quick_mask"});
    EXPECT_FALSE(out.state.find("quick_mask")->as_bool());
    EXPECT_TRUE(is_null_at(out.state, "selection"));
    EXPECT_EQ(test::strings_at(out.state, "undo"), (Names{"Quick Mask", "Exit Quick Mask"}));
    EXPECT_EQ(text_at(out.state, "active"), "Background");

    // With everything selected first, the round trip through the mask has to give back the full
    // 40x30 area.
    const test::SnapshotShot all = run(opaque, {"select.all", "select.quick_mask", "select.quick_mask"});
    const JsonValue* selection = all.state.find("selection");
    ASSERT_TRUE(selection && selection->kind() == JsonValue::Kind::Array);
    std::vector<int64_t> rect;
    for (const JsonValue& v : selection->as_array()) rect.push_back(int64_t(v.as_number().as_f64()));
    EXPECT_EQ(rect, (std::vector<int64_t>{0, 0, 40, 30}));
}

}  // namespace
}  // namespace orvane
