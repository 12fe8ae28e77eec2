// Layer styles in windowless runs: copied and pasted onto every selected layer, all
// effects hidden and shown, split into layers, rasterised; a layer effect's own dialog
// previewed and committed as one step; the packages the adjustment and fill layers save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json/json_tree.h"
#include "io/native/native_package.h"
#include "model/document.h"
#include "peer_required.h"
#include "support/frame_pixels.h"
#include "support/snapshot_shot.h"
#include "support/test_support.h"

namespace orvane {
namespace {

using Names = std::vector<std::string>;

// Used both for the check in SetUp and for running the programs, so the interpreter that was
// looked for is the one that runs.
constexpr const char* kPython = "/usr/bin/python3";

using test::text_at;

using test::number_at;

// Returns text instead of a bool so that a key that is absent or of another kind shows up as
// "<missing>" and cannot pass for false.
std::string flag_at(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    if (!v || v->kind() != JsonValue::Kind::Bool) return "<missing>";
    return v->as_bool() ? "true" : "false";
}

// Runs a python program over the package; its output without the last line break.
std::string python_on(const std::filesystem::path& package, const std::string& program) {
    // With -c the package path arrives as sys.argv[1].
    const test::ToolRun run = test::run_tool({kPython, "-c", program, package.string()});
    // If the output is empty or only line breaks, find_last_not_of gives npos, and npos + 1 wraps
    // to 0, which leaves an empty string. A failed program returns its error text, so the caller's
    // EXPECT_EQ prints the reason.
    return run.exit_code == 0 ? run.out.substr(0, run.out.find_last_not_of('\n') + 1) : "<python failed> " + run.err;
}

// The start of a program that a test completes with its own print. It leaves `layers`, a flat list
// in which a group comes before its children; `or []` covers layers whose children are absent or
// null. Siblings keep the manifest's order, bottom first.
constexpr const char* kReadManifest =
    "import json, sys, zipfile\n"
    "m = json.loads(zipfile.ZipFile(sys.argv[1]).read('manifest.json'))\n"
    "def walk(ls):\n"
    "    for l in ls:\n"
    "        yield l\n"
    "        yield from walk(l.get('children') or [])\n"
    "layers = list(walk(m['layers']))\n";

// Saves a two-layer package before each test and starts the program on it through run(). Each
// run() is a separate launch that opens the file again, so edits, history and the style clipboard
// do not carry over from one call to the next.
class LayerStyleShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::tool_present(kPython, "python3"));
        dir = test::scratch_folder("layer-style-shots");
        // M at the bottom, L on top with a Multiply drop shadow and an outer glow.
        Document doc;
        doc.name = "styles";
        doc.width = 64;
        doc.height = 48;
        Layer m = doc.new_raster_layer("M");
        Layer l = doc.new_raster_layer("L");
        // L covers x 10 to 39 and y 12 to 29. M is the same rectangle shifted by (10, 6), so it
        // reaches x 49 and y 35, inside the 64 × 48 canvas and partly covered by L.
        for (int32_t y = 12; y < 30; ++y)
            for (int32_t x = 10; x < 40; ++x) {
                m.tiles()->write_pixel(x + 10, y + 6, Rgba{0.2f, 0.6f, 0.3f, 1.f});
                l.tiles()->write_pixel(x, y, Rgba{0.9f, 0.2f, 0.1f, 1.f});
            }
        l.style.emplace();
        l.style->drop_shadow.emplace();
        // Set explicitly because the test that splits the style expects 'multiply' for the
        // shadow's layer; the glow keeps its default blend, expected there as 'screen'.
        l.style->drop_shadow->blend = BlendMode::Multiply;
        l.style->outer_glow.emplace();
        // Layers are stored bottom first, so L goes in last to be on top. It is also the active
        // layer once the file opens, and the style commands in the tests act on it without
        // selecting it.
        doc.layers.push_back(std::move(m));
        doc.layers.push_back(std::move(l));
        package = dir / "styles.orvane";
        // A fatal failure here keeps the test body from running on a package that was not written.
        ASSERT_TRUE(save_native_document(doc, package).ok());
    }
    // "key:X" presses a key, anything else runs the command.
    test::SnapshotShot run(const std::vector<std::string>& steps, const std::filesystem::path& out = {},
                           const std::filesystem::path& in = {}) {
        // An empty `in` means the fixture's own package; a path opens that file instead.
        std::vector<std::string> args{(in.empty() ? package : in).string(), "--lang", "en"};
        for (const std::string& s : steps) {
            // Drops the four characters of the prefix: "key:Enter" becomes --key Enter. Keys and
            // commands keep the order of `steps`, which matters because a key answers the dialog
            // opened by the command before it.
            if (s.starts_with("key:")) args.insert(args.end(), {"--key", s.substr(4)});
            else args.insert(args.end(), {"--then-action", s});
        }
        if (!out.empty()) args.insert(args.end(), {"--export", out.string()});
        test::SnapshotShot shot = test::snapshot_run(args);
        // A failed exit is reported without stopping, since this function has to return a shot.
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    }
    std::filesystem::path dir, package;
};

TEST_F(LayerStyleShots, CopyAndPasteStyleEveryLayerInOneStep) {
    const auto out = dir / "pasted.orvane";
    // The copy comes first, while L alone is the source; the selection is then widened to both
    // layers for the paste. Neither copying nor selecting layers adds an undo entry, which leaves
    // the paste as the single step.
    const test::SnapshotShot shot = run({"layer.style.copy", "select.all_layers", "layer.style.paste"}, out);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Paste Layer Style"});
    // Looks only for the presence of a 'style' key in each record, M's as well as L's.
    EXPECT_EQ(python_on(out, std::string(kReadManifest) + "print([(l['name'], 'style' in l) for l in layers])\n"),
              "[('M', True), ('L', True)]");
    // A fresh run has nothing on the style clipboard.
    const test::SnapshotShot fresh = run({"layer.style.paste"});
    // Pasting with nothing copied is refused with an alert and must leave the history empty.
    EXPECT_EQ(test::strings_at(fresh.state, "alerts"), Names{"No copied layer style"});
    EXPECT_EQ(test::strings_at(fresh.state, "undo"), Names{});
}

TEST_F(LayerStyleShots, HideAllThenShowAll) {
    // One command does both: the first call hides the effects and the second, finding them hidden,
    // shows them. The undo label tells which way it went.
    const test::SnapshotShot shot = run({"layer.style.hide_all", "layer.style.hide_all"});
    EXPECT_EQ(test::strings_at(shot.state, "undo"), (Names{"Hide All Effects", "Show All Effects"}));
    EXPECT_EQ(flag_at(shot.state, "layer_style"), "true");
}

TEST_F(LayerStyleShots, CreateLayersPutsTheShadowAndGlowBelow) {
    const auto out = dir / "created.orvane";
    const test::SnapshotShot shot = run({"layer.style.create_layer"}, out);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Create Layers"});
    EXPECT_EQ(text_at(shot.state, "active"), "L");
    // The effects now live in their own layers, so L stays active but must no longer carry a
    // style, or they would be drawn twice.
    EXPECT_EQ(flag_at(shot.state, "layer_style"), "false");
    // Listed from the bottom: the glow lies under the shadow and both sit between M and L. The
    // blend is read from 'blend_mode', or from 'blend' where that key is absent.
    EXPECT_EQ(python_on(out, std::string(kReadManifest) +
                                 "print([(l['name'], l.get('blend_mode', l.get('blend')), l.get('clipped', False)) "
                                 "for l in layers])\n"),
              "[('M', 'normal', False), (\"L's Outer Glow\", 'screen', False), "
              "(\"L's Drop Shadow\", 'multiply', False), ('L', 'normal', False)]");
}

// In Vietnamese every effect's layer is named by the Vietnamese template and label.
TEST_F(LayerStyleShots, CreateLayersNamesEveryEffectInVietnamese) {
    // Uses its own document, because the fixture's L has only a shadow and a glow. These three
    // effects are drawn over the layer, so their layers land above L instead of below it.
    Document doc;
    doc.name = "named";
    doc.width = 64;
    doc.height = 48;
    Layer l = doc.new_raster_layer("L");
    for (int32_t y = 12; y < 30; ++y)
        for (int32_t x = 10; x < 40; ++x) l.tiles()->write_pixel(x, y, Rgba{0.9f, 0.2f, 0.1f, 1.f});
    l.style.emplace();
    l.style->satin.emplace();
    l.style->color_overlay.emplace();
    l.style->pattern_overlay = PatternOverlay{};
    doc.layers.push_back(std::move(l));
    const auto in = dir / "named.orvane", out = dir / "named-out.orvane";
    ASSERT_TRUE(save_native_document(doc, in).ok());
    // Calls snapshot_run directly because run() always passes --lang en.
    const test::SnapshotShot shot = test::snapshot_run(
        {in.string(), "--lang", "vi", "--then-action", "layer.style.create_layer", "--export", out.string()});
    ASSERT_EQ(shot.run.exit_code, 0) << shot.run.err;
    EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{});
    // From the bottom: L, then the pattern overlay, the colour overlay and the satin.
    EXPECT_EQ(python_on(out, std::string(kReadManifest) + "print([l['name'] for l in layers])\n"),
              "['L', 'Phủ họa tiết của L', 'Phủ màu của L', 'Satin của L']");
}

TEST_F(LayerStyleShots, RasterizeLayerStyleLeavesPlainPixelsAtFullFill) {
    const test::SnapshotShot shot = run({"layer.rasterize.layer_style"});
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Rasterize Layer Style"});
    EXPECT_EQ(flag_at(shot.state, "layer_style"), "false");
    EXPECT_EQ(number_at(shot.state, "fill"), 100.0);
}

TEST_F(LayerStyleShots, ADropShadowDialogCommitsOneStepNamedAfterIt) {
    // L already has a drop shadow, so the dialog opens on existing values.
    const test::SnapshotShot shot = run({"layer.style.drop_shadow", "key:Enter"});
    EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{});
    // Opened on the layer's own values and confirmed unchanged: nothing to record.
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{});
    // On a layer without a style the dialog's values make its drop shadow, one step.
    const auto png = dir / "plain.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x24", "xc:rgb(200,40,30)", "PNG32:" + png.string()}).exit_code, 0);
    // The empty second argument skips the export, so that the plain picture can be passed as the
    // file to open.
    const test::SnapshotShot made = run({"layer.style.drop_shadow", "key:Enter"}, {}, png);
    EXPECT_EQ(test::strings_at(made.state, "undo"), Names{"Drop Shadow"});
    EXPECT_EQ(test::strings_at(made.state, "style_effects"), Names{"layer.style.drop_shadow"});
    // Unlike the unchanged drop shadow, confirming this dialog on its opening values still records
    // a step.
    const test::SnapshotShot scaled = run({"layer.style.scale", "key:Enter"});
    EXPECT_EQ(test::strings_at(scaled.state, "undo"), Names{"Scale Effects"});
}

TEST_F(LayerStyleShots, TheLayerStyleDialogOpensOnTheEffectAndCancelPutsTheLayerBack) {
    // No key follows the command, so the snapshot is taken with the dialog still open.
    const test::SnapshotShot open = run({"layer.style.inner_glow"});
    EXPECT_EQ(text_at(open.state, "dialog"), "layer_style");
    // Turns a whole state value into compact JSON text, so that nested arrays can be compared in
    // one expectation, order included.
    const auto compact = [&](std::string_view key) {
        const JsonValue* v = open.state.kind() == JsonValue::Kind::Object ? open.state.find(key) : nullptr;
        return v ? json_tree_text(*v, JsonStyle::Compact) : std::string("<missing>");
    };
    // First the page shown, then each effect with its switch. Outer glow and drop shadow are on
    // from L's own style; inner glow is on because its command opened the dialog.
    EXPECT_EQ(compact("style_dialog"),
              "[\"layer.style.inner_glow\",[[\"layer.style.bevel_emboss\",false],[\"layer.style.stroke\",false],"
              "[\"layer.style.inner_shadow\",false],[\"layer.style.inner_glow\",true],[\"layer.style.satin\",false],"
              "[\"layer.style.color_overlay\",false],[\"layer.style.gradient_overlay\",false],"
              "[\"layer.style.pattern_overlay\",false],[\"layer.style.outer_glow\",true],"
              "[\"layer.style.drop_shadow\",true]]]");
    // Show All Effects as the setting first holds it: every effect listed.
    EXPECT_EQ(compact("style_list").substr(0, 6), "[true,");
    const JsonValue* values = open.state.kind() == JsonValue::Kind::Object ? open.state.find("dialog_values") : nullptr;
    ASSERT_TRUE(values && values->kind() == JsonValue::Kind::Object) << open.run.out;
    EXPECT_EQ(number_at(*values, "size"), 5.0);  // the glow's page
    // The preview shows the switched-on glow on the layer, without history.
    EXPECT_EQ(test::strings_at(open.state, "style_effects"),
              (Names{"layer.style.inner_glow", "layer.style.outer_glow", "layer.style.drop_shadow"}));
    EXPECT_EQ(test::strings_at(open.state, "undo"), Names{});
    // Escape must take the previewed inner glow off again and leave L's own two effects, with no
    // undo entry.
    const test::SnapshotShot cancelled = run({"layer.style.inner_glow", "key:Escape"});
    EXPECT_EQ(text_at(cancelled.state, "dialog"), "<null>");
    EXPECT_EQ(test::strings_at(cancelled.state, "style_effects"), (Names{"layer.style.outer_glow", "layer.style.drop_shadow"}));
    EXPECT_EQ(test::strings_at(cancelled.state, "undo"), Names{});
    // The same dialog confirmed with Enter makes one step, named after the effect and not after
    // the dialog.
    const test::SnapshotShot ok = run({"layer.style.inner_glow", "key:Enter"});
    EXPECT_EQ(test::strings_at(ok.state, "undo"), Names{"Inner Glow"});
    // The blending page confirmed without a change records nothing.
    const test::SnapshotShot blending = run({"layer.style.blending_options", "key:Enter"});
    EXPECT_EQ(test::strings_at(blending.state, "undo"), Names{});
}

TEST_F(LayerStyleShots, AdjustmentAndFillLayersSaveTheirRecords) {
    const auto png = dir / "in.png";
    ASSERT_EQ(test::run_tool({"convert", "-size", "40x24", "xc:rgb(200,40,30)", "PNG32:" + png.string()}).exit_code, 0);
    const auto levels = dir / "levels.orvane";
    // The command runs twice to show that the names count up, "Levels 1" then "Levels 2", and that
    // both layers save equal parameters. The shot is not needed: run() checks the exit code and
    // the rest is read from the package.
    run({"layer.adjust.levels", "layer.adjust.levels"}, levels, png);
    EXPECT_EQ(python_on(levels, std::string(kReadManifest) +
                                    "a = [l for l in layers if 'adjustment' in l]\n"
                                    "p = a[0]['adjustment']['params']\n"
                                    "print([l['name'] for l in a], [l['adjustment']['op'] for l in a],\n"
                                    "      p == a[1]['adjustment']['params'], p['in_black'], p['in_white'], p['gamma'],\n"
                                    "      p['out_white'])\n"),
              "['Levels 1', 'Levels 2'] ['image.adjust.levels', 'image.adjust.levels'] True 0.0 255.0 1.0 255.0");
    const auto solid = dir / "solid.orvane";
    run({"layer.fill.solid"}, solid, png);
    // A layer's 'fill' can be something other than a fill record, so only dictionaries count. With
    // none, [0] raises and python_on returns the error text. The keys are sorted so that their
    // order in the manifest does not matter.
    EXPECT_EQ(python_on(solid, std::string(kReadManifest) +
                                   "f = [l for l in layers if 'fill' in l and isinstance(l['fill'], dict)][0]\n"
                                   "print(f['name'], sorted(f['fill'].keys()), f['fill']['kind'], f['fill']['color'])\n"),
              "Color Fill 1 ['background', 'color', 'foreground', 'kind', 'params'] solid [0.0, 0.0, 0.0]");
}

// An inner shadow is drawn from the transparent pixels around the layer; split into a
// layer or rasterised, the canvas and the exported picture stay as they were.
TEST_F(LayerStyleShots, AnInnerShadowSplitOrRasterisedLooksTheSame) {
    // Paper is opaque white over the whole canvas. L covers x 16 to 47 and y 10 to 37, which
    // leaves transparent pixels on all four sides for the inner shadow to be drawn from.
    Document doc;
    doc.name = "inner";
    doc.width = 64;
    doc.height = 48;
    Layer paper = doc.new_raster_layer("Paper");
    Layer l = doc.new_raster_layer("L");
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            paper.tiles()->write_pixel(x, y, Rgba{1.f, 1.f, 1.f, 1.f});
            if (x >= 16 && x < 48 && y >= 10 && y < 38) l.tiles()->write_pixel(x, y, Rgba{0.9f, 0.8f, 0.2f, 1.f});
        }
    l.style.emplace();
    l.style->inner_shadow.emplace();
    doc.layers.push_back(std::move(paper));
    doc.layers.push_back(std::move(l));
    const auto in = dir / "inner.orvane";
    ASSERT_TRUE(save_native_document(doc, in).ok());
    // An empty id runs no command and gives the picture to compare against. The window size is
    // fixed so that a frame position means the same place in every shot.
    auto shot_of = [&](const std::string& id, const std::filesystem::path& out) {
        std::vector<std::string> args{in.string(), "--lang", "en", "--size", "1280x800"};
        if (!id.empty()) args.insert(args.end(), {"--then-action", id});
        args.insert(args.end(), {"--export", out.string()});
        const test::SnapshotShot shot = test::snapshot_run(args);
        EXPECT_EQ(shot.run.exit_code, 0) << shot.run.err;
        return shot;
    };
    const auto styled_png = dir / "styled.png";
    const test::SnapshotShot styled = shot_of("", styled_png);
    const test::FramePixels before = test::read_frame_pixels(styled.picture);
    // The loops below read up to x = 899 and y = 599, so the frame has to be larger than that.
    ASSERT_GT(before.width, 900u);
    ASSERT_GT(before.height, 600u);
    for (const std::string id : {"layer.style.create_layer", "layer.rasterize.layer_style"}) {
        const auto out = dir / (id + ".png");
        const test::SnapshotShot shot = shot_of(id, out);
        EXPECT_EQ(flag_at(shot.state, "layer_style"), "false") << id;
        // Splitting adds one layer for the shadow, 2 to 3; rasterising draws it into L and keeps
        // the count at 2.
        EXPECT_EQ(number_at(shot.state, "layers"), id == "layer.style.create_layer" ? 3.0 : 2.0) << id;
        // AE counts the pixels that differ, so "0" means equal pictures. compare prints the metric
        // on the error stream, hence cmp.err below; "null:" discards the difference image.
        const test::ToolRun cmp = test::run_tool({"compare", "-metric", "AE", styled_png.string(), out.string(), "null:"});
        EXPECT_EQ(cmp.err, "0") << id;
        // The document area of the frame, left of the dock.
        const test::FramePixels after = test::read_frame_pixels(shot.picture);
        size_t differing = 0;
        // Checks 850 × 520 pixels of the canvas view. Panels outside this area may change, since
        // the layer list and the history differ after the command.
        for (uint32_t y = 80; y < 600; ++y)
            for (uint32_t x = 50; x < 900; ++x) differing += before.at(x, y) != after.at(x, y);
        EXPECT_EQ(differing, 0u) << id;
    }
}

// Saved as PSD, a style the file cannot carry (its pattern is not in the library) is
// drawn into the layer; its inner shadow comes back when the file is opened again.
TEST_F(LayerStyleShots, AnInnerShadowDrawnIntoASavedPsdComesBack) {
    Document doc;
    doc.name = "drawn";
    doc.width = 64;
    doc.height = 48;
    Layer l = doc.new_raster_layer("L");
    for (int32_t y = 10; y < 38; ++y)
        for (int32_t x = 16; x < 48; ++x) l.tiles()->write_pixel(x, y, Rgba{1.f, 1.f, 1.f, 1.f});
    l.style.emplace();
    // The pattern's name, "Nowhere", is what forces the drawing: without a pattern the library
    // lacks, the style would not have to be drawn into the pixels.
    l.style->pattern_overlay = PatternOverlay{BlendMode::Normal, 1.f, "Nowhere", 1.f};
    l.style->inner_shadow.emplace();
    doc.layers.push_back(std::move(l));
    const auto in = dir / "drawn.orvane";
    ASSERT_TRUE(save_native_document(doc, in).ok());
    const auto psd = dir / "drawn.psd";
    // The save goes to the .psd path through the ordinary Save As command; the next run then opens
    // that file instead of the package.
    const test::SnapshotShot saved =
        test::snapshot_saving_to(dir, psd.string(), {in.string(), "--lang", "en", "--then-action", "file.save_as"});
    ASSERT_EQ(saved.run.exit_code, 0) << saved.run.err;
    EXPECT_EQ(text_at(saved.state, "status"), "Saved " + psd.string()) << saved.run.out;
    const auto out = dir / "reopened.png";
    const test::SnapshotShot reopened = run({}, out, psd);
    // The shadow returns as pixels, not as an editable effect, so the reopened layer reports no
    // style.
    EXPECT_EQ(flag_at(reopened.state, "layer_style"), "false");
    // The top edge's rows darkened by the shadow, the middle white.
    const std::string pixels = python_on(out, "from PIL import Image\nimport sys\n"
                                              "a = Image.open(sys.argv[1]).convert('RGBA')\n"
                                              "print(a.getpixel((30, 11))[0] < 150, a.getpixel((30, 25))[0])\n");
    EXPECT_EQ(pixels, "True 255");
}

}  // namespace
}  // namespace orvane
