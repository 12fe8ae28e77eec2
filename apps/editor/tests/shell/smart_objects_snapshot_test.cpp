// Smart objects and rasterizing reached from a windowless run: each `--then-action` goes
// through the dispatcher to the document-command table; the snapshot, the exported
// picture and the exported package (read with python's zipfile and json) show what they
// left, and numpy checks the stack modes.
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

// The Debian interpreter, whose numpy and PIL the install script provides.
constexpr const char* kPython = "/usr/bin/python3";

// A state that is not an object, a missing key and a JSON null all give true, so a pass does not
// prove that the key was written. The tests pair it with an undo list or another value read from
// the same run.
bool is_null_at(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v == nullptr || v->kind() == JsonValue::Kind::Null;
}

// Stricter than is_null_at: the key has to be there and hold an array without entries, so a
// missing key or a null gives false.
bool is_empty_array_at(const JsonValue& state, std::string_view key) {
    const JsonValue* v = state.kind() == JsonValue::Kind::Object ? state.find(key) : nullptr;
    return v && v->kind() == JsonValue::Kind::Array && v->as_array().empty();
}

using test::text_at;

using test::number_at;

// Trailing newlines are cut, so "0\n" comes back as "0". Output that is empty or all newlines
// comes back empty, because npos + 1 wraps to 0. A failing script yields a marker text with its
// error, which no expected value equals, so the comparison fails and shows the reason.
std::string python_out(const std::vector<std::string>& args) {
    const test::ToolRun run = test::run_tool(args);
    return run.exit_code == 0 ? run.out.substr(0, run.out.find_last_not_of('\n') + 1) : "<python failed> " + run.err;
}

// Each pixel of the layer a pattern of its own, fully opaque where `area` lies.
Layer patterned_layer(Document& doc, std::string name, int seed, Rect area, bool opaque = true) {
    Layer layer = doc.new_raster_layer(std::move(name));
    for (int32_t y = area.y; y < area.bottom(); ++y)
        for (int32_t x = area.x; x < area.right(); ++x) {
            // Each level is a whole 8-bit step: seed 0 at x = 10, y = 0, k = 1 gives (70 + 0 + 0 +
            // 90) % 256 = 160, stored as 160/255. stack_difference repeats this formula in Python,
            // so the two have to change together.
            const auto level = [&](int k) { return float((x * (7 + seed) + y * (3 + k) + seed * 40 + k * 90) % 256) / 255.f; };
            layer.tiles()->write_pixel(x, y, Rgba{level(0), level(1), level(2), opaque ? 1.f : 0.f});
        }
    return layer;
}

// Holds the scratch folder and a 64 × 48 gradient picture that the tests start from. A test either
// opens that picture or builds a Document and saves it with package(), then passes the file and
// the action ids to run() and reads the state or the exported file.
class SmartObjectShots : public ::testing::Test {
protected:
    void SetUp() override {
        ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
        ORVANE_REQUIRE_PEER(test::tool_present(kPython, "python3"));
        dir = test::scratch_folder("smart-object-shots");
        png = dir / "in.png";
        // The PNG32: prefix makes ImageMagick write 8-bit RGBA whatever the gradient would need. A
        // fatal failure here keeps GoogleTest from running the test body, so no test goes on
        // without its input.
        ASSERT_EQ(test::run_tool({"convert", "-size", "64x48", "gradient:red-blue", "-depth", "8", "PNG32:" + png.string()})
                      .exit_code,
                  0);
    }
    // The name serves both as the document's name and as the file's stem. The document is taken by
    // value because it is changed before saving.
    std::filesystem::path package(const std::string& name, Document doc) {
        doc.name = name;
        // Only a zero width brings in the default canvas; a document that has set its width keeps
        // both of its sizes.
        if (doc.width == 0) {
            doc.width = 64;
            doc.height = 48;
        }
        const auto path = dir / (name + ".orvane");
        // A non-fatal check, since the ASSERT macros return without a value and cannot stand in a
        // function that returns a path.
        EXPECT_TRUE(save_native_document(doc, path).ok());
        return path;
    }
    // Three opaque patterned layers over the whole 64 × 48 canvas.
    std::filesystem::path three_layers() {
        Document doc;
        doc.width = 64;
        doc.height = 48;
        // The index is also the pattern's seed, so the layers differ, and stack_difference
        // rebuilds them from seeds 0 to 2. The last one pushed, "Layer 3", is the top one.
        for (int i = 0; i < 3; ++i)
            doc.layers.push_back(patterned_layer(doc, "Layer " + std::to_string(i + 1), i, {0, 0, 64, 48}));
        return package("three", std::move(doc));
    }
    test::SnapshotShot run(const std::filesystem::path& in, const std::vector<std::string>& ids,
                           const std::filesystem::path& out = {}) {
        return test::snapshot_after_actions(in, ids, out);
    }
    std::filesystem::path dir, png;
};

TEST_F(SmartObjectShots, ConvertingAPictureIsOneStepThatKeepsItsPixels) {
    const auto out = dir / "out.png";
    const test::SnapshotShot shot = run(png, {"layer.smart.convert"}, out);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Convert to Smart Object"});
    // An empty list, not null, is what a smart object without filters reports; after rasterizing
    // the same key is null.
    EXPECT_TRUE(is_empty_array_at(shot.state, "smart_filters")) << shot.run.out;
    EXPECT_EQ(test::differing_pixels(png, out), "0");
    // Converting what is already a smart object adds no second undo step and raises no alert.
    const test::SnapshotShot again = run(png, {"layer.smart.convert", "layer.smart.convert"});
    EXPECT_EQ(test::strings_at(again.state, "undo"), Names{"Convert to Smart Object"});
    EXPECT_EQ(test::strings_at(again.state, "alerts"), Names{});
}

// The package's first smart object: its quad and the nested package's size.
std::string smart_record(const std::filesystem::path& package) {
    // The script finds the first layer with a 'smart' entry and opens its nested package from
    // memory by the layer's id. Corners are read as pairs or as x/y objects and rounded. It prints
    // the eight numbers, then the nested width, height and layer count. Without a smart layer,
    // next() raises and python_out returns its failure marker.
    return python_out(
        {kPython, "-c",
         "import io, json, sys, zipfile\n"
         "z = zipfile.ZipFile(sys.argv[1])\n"
         "m = json.loads(z.read('manifest.json'))\n"
         "l = next(l for l in m['layers'] if 'smart' in l)\n"
         "q = [round(c) for p in l['smart']['quad'] for c in (p if isinstance(p, list) else (p['x'], p['y']))]\n"
         "n = json.loads(zipfile.ZipFile(io.BytesIO(z.read('smart/%d.orvane' % l['id']))).read('manifest.json'))\n"
         "print(q, n['width'], n['height'], len(n['layers']))\n",
         package.string()});
}

TEST_F(SmartObjectShots, TheQuadIsTheContentBoundsUnclippedByTheCanvas) {
    Document doc;
    doc.width = 64;
    doc.height = 48;
    // The area starts ten pixels left of the canvas, so clipped bounds would differ from the full
    // ones.
    doc.layers.push_back(patterned_layer(doc, "Edge", 1, {-10, 5, 30, 20}));
    const auto in = package("edge", std::move(doc)), out = dir / "edge-out.orvane";
    const test::SnapshotShot shot = run(in, {"layer.smart.convert"}, out);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Convert to Smart Object"});
    // From x = -10, y = 5 and a size of 30 × 20 the corners run clockwise from the top left: (-10,
    // 5), (20, 5), (20, 25), (-10, 25). A quad clipped to the canvas would start at 0 and be 20
    // wide.
    EXPECT_EQ(smart_record(out), "[-10, 5, 20, 5, 20, 25, -10, 25] 30 20 1");
}

TEST_F(SmartObjectShots, AllLayersBecomeOneNamedLikeTheTopOne) {
    const auto out = dir / "all.orvane";
    const test::SnapshotShot shot = run(three_layers(), {"select.all_layers", "layer.smart.convert"}, out);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Convert to Smart Object"});
    EXPECT_EQ(number_at(shot.state, "layers"), 1);
    EXPECT_EQ(text_at(shot.state, "active"), "Layer 3");
    // The last number shows that the three layers are kept apart inside the nested package, not
    // merged into one.
    EXPECT_EQ(smart_record(out), "[0, 0, 64, 0, 64, 48, 0, 48] 64 48 3");
}

TEST_F(SmartObjectShots, HiddenLayersAloneLeaveNothingToConvert) {
    Document doc;
    doc.width = 64;
    doc.height = 48;
    for (int i = 0; i < 2; ++i) {
        doc.layers.push_back(patterned_layer(doc, "Hidden " + std::to_string(i), i, {0, 0, 20, 20}));
        doc.layers.back().props.visible = false;
    }
    const test::SnapshotShot shot = run(package("hidden", std::move(doc)), {"select.all_layers", "layer.smart.convert"});
    // The refusal comes as an alert, and the empty undo list shows that no step was recorded for
    // it.
    EXPECT_EQ(test::strings_at(shot.state, "alerts"), Names{"Nothing to convert"});
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{});
}

TEST_F(SmartObjectShots, RasterizingAndConvertingToLayersKeepThePixels) {
    const auto rasterized = dir / "rasterized.png", layered = dir / "layered.png";
    const test::SnapshotShot r = run(png, {"layer.smart.convert", "layer.smart.rasterize"}, rasterized);
    // The extra parentheses are needed: the preprocessor does not see braces as grouping, so the
    // comma inside them would split the macro's arguments.
    EXPECT_EQ(test::strings_at(r.state, "undo"), (Names{"Convert to Smart Object", "Rasterize Layer"}));
    EXPECT_TRUE(is_null_at(r.state, "smart_filters"));
    EXPECT_EQ(test::differing_pixels(png, rasterized), "0");
    const test::SnapshotShot g = run(png, {"layer.smart.convert", "layer.smart.to_layers"}, layered);
    EXPECT_EQ(test::strings_at(g.state, "undo"), (Names{"Convert to Smart Object", "Convert to Layers"}));
    EXPECT_EQ(text_at(g.state, "active"), "Background");
    // Converting back leaves one entry more than the single layer the picture opened with; the
    // pixel comparison shows that this changes nothing in the export.
    EXPECT_EQ(number_at(g.state, "layers"), 2);
    EXPECT_EQ(test::differing_pixels(png, layered), "0");
}

// The three layers' pixels as numpy combines them, against the export; prints the
// largest difference in 8-bit levels.
std::string stack_difference(const std::filesystem::path& layers_package, const std::filesystem::path& picture,
                             const std::string& mode) {
    // Rebuilds the three patterns from the formula in patterned_layer, combines them along the
    // layer axis and compares with the exported RGB. Rounding up keeps a fraction visible: a mean
    // of 100.33 exported as 100 differs by 0.33 and prints 1.
    return python_out(
        {kPython, "-c",
         "import sys, numpy as np\n"
         "from PIL import Image\n"
         "h, w = 48, 64\n"
         "y, x = np.mgrid[0:h, 0:w]\n"
         "def level(seed, k): return ((x * (7 + seed) + y * (3 + k) + seed * 40 + k * 90) % 256).astype(np.float64)\n"
         "stack = np.stack([np.stack([level(s, k) for k in range(3)], -1) for s in range(3)])\n"
         "want = {'median': np.median, 'maximum': np.max, 'mean': np.mean}[sys.argv[2]](stack, axis=0)\n"
         "got = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(np.float64)\n"
         "print(int(np.ceil(np.abs(got - want).max())))\n",
         picture.string(), mode});
}

TEST_F(SmartObjectShots, StackModesMatchNumpy) {
    const auto in = three_layers();
    struct Case {
        const char* mode;
        int most;  // largest difference allowed, in levels
    };
    // The median and the maximum of three whole levels are themselves whole, so they have to match
    // exactly. A mean can end in a third, which the 8-bit export has to round, hence one level of
    // leeway.
    for (const Case c : {Case{"median", 0}, Case{"maximum", 0}, Case{"mean", 1}}) {
        SCOPED_TRACE(c.mode);
        const auto out = dir / (std::string(c.mode) + ".png");
        const test::SnapshotShot shot =
            run(in, {"select.all_layers", "layer.smart.convert", std::string("layer.smart.stack.") + c.mode}, out);
        EXPECT_EQ(test::strings_at(shot.state, "undo"), (Names{"Convert to Smart Object", "Stack Mode"}));
        const std::string diff = stack_difference(in, out, c.mode);
        // std::stoi would throw on the marker text that python_out returns for a failed script, so
        // anything but digits ends the test here with that text shown.
        ASSERT_FALSE(diff.empty() || diff.find_first_not_of("0123456789") != std::string::npos) << diff;
        EXPECT_LE(std::stoi(diff), c.most);
    }
}

TEST_F(SmartObjectShots, RasterizingTypeDropsTheTextRecord) {
    Document doc;
    doc.width = 64;
    doc.height = 48;
    doc.layers.push_back(patterned_layer(doc, "Hello", 2, {8, 8, 30, 12}));
    // The record has to exist before its fields are set. The pixels stay the pattern, not drawn
    // letters, so the test is about the record and not about how text is drawn.
    doc.layers.back().text = TextMeta{};
    doc.layers.back().text->text = "Hello";
    doc.layers.back().text->size = 12.f;
    const auto in = package("typed", std::move(doc)), before = dir / "typed.png", after = dir / "typed-out.png";
    // A run without actions gives the picture to compare with, and shows that the text record
    // survived saving and loading; otherwise the null check after rasterizing would prove nothing.
    const test::SnapshotShot plain = run(in, {}, before);
    EXPECT_FALSE(is_null_at(plain.state, "text"));
    const test::SnapshotShot shot = run(in, {"layer.rasterize.type"}, after);
    EXPECT_EQ(test::strings_at(shot.state, "undo"), Names{"Rasterize Type"});
    EXPECT_TRUE(is_null_at(shot.state, "text"));
    EXPECT_EQ(test::differing_pixels(before, after), "0");
}

TEST_F(SmartObjectShots, RasterizingPixelsIsRefused) {
    // The two commands refuse with different words: one speaks of the active layer, the other of
    // the whole document.
    const test::SnapshotShot one = run(png, {"layer.rasterize.type"});
    EXPECT_EQ(test::strings_at(one.state, "alerts"), Names{"The layer is already pixels"});
    const test::SnapshotShot all = run(png, {"layer.rasterize.all"});
    EXPECT_EQ(test::strings_at(all.state, "alerts"), Names{"No type layers or smart objects"});
    EXPECT_EQ(test::strings_at(all.state, "undo"), Names{});
    // Calls the runner directly in order to pass a language, and checks that the alert follows the
    // interface language.
    const test::SnapshotShot vi =
        test::snapshot_run_in(dir, {png.string(), "--lang", "vi", "--then-action", "layer.rasterize.all"});
    EXPECT_EQ(test::strings_at(vi.state, "alerts"), Names{"Không có lớp văn bản hoặc đối tượng thông minh"});
}

}  // namespace
}  // namespace orvane
