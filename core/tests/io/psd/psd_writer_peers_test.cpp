// Files of the PSD writer read by two independent readers, psd-tools and ImageMagick:
// the layer records and their names, keys, opacity and flags, the adjustment and fill
// blocks parsed back into our values, and merged images equal to our flatten.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "composite/compositor.h"
#include "io/core_file_services.h"
#include "io/psd/psd_writer.h"
#include "io/psd/psd_writer_fixtures.h"
#include "io/raster_export.h"
#include "support/file_bytes.h"
#include "support/fresh_run.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

using namespace orvane::test;
namespace fs = std::filesystem;

// Documents are built in memory, saved by the writer and passed to command-line tools, whose
// answers are compared with what the document should hold. read_with_peers runs the tools and
// gathers their text and pixels; lines_starting then cuts the text into fields, and
// largest_difference holds the pixels against flatten_rgba8. The print formats of the Python
// script and the strings expected in the tests form one contract, down to single spaces, so a
// change to one needs the same change in the other. Each test asks peers_present first.
const std::string kPython = "/usr/bin/python3";

// Prints one line per layer record (name, unicode name, flags, key, opacity), one per
// layer of psd-tools' tree (depth, kind, name, visible, opacity, blend mode and what an
// adjustment or fill holds), and writes the composite as raw RGBA bytes.
const char* kPsdToolsView = R"PY(
import sys
import numpy as np
from psd_tools import PSDImage
from psd_tools.constants import Tag
p = PSDImage.open(sys.argv[1])
print('header', p.channels, p.depth, p.width, p.height)
info = p._record.layer_and_mask_information.layer_info
records = info.layer_records if info is not None and info.layer_records is not None else []
print('records', len(records))
for r in records:
    luni = r.tagged_blocks.get_data(Tag.UNICODE_LAYER_NAME) if r.tagged_blocks else None
    print('record', r.name, '|', luni, '|', int(r.flags.visible is False) * 2 + (0x18 if r.tagged_blocks.get_data(Tag.SECTION_DIVIDER_SETTING) else 0), r.blend_mode.value.decode(), r.opacity)
def walk(layers, depth):
    for l in layers:
        extra = ''
        if l.kind == 'levels':
            m = l.master
            extra = 'levels %d %d %d %d %d' % (m.input_floor, m.input_ceiling, m.output_floor, m.output_ceiling, m.gamma)
        elif l.kind == 'curves':
            extra = 'curves ' + repr(l.data.data[0] if l.data.data else None)
        elif l.kind == 'huesaturation':
            extra = 'huesaturation %s' % (tuple(l.master),)
        elif l.kind == 'solidcolorfill':
            extra = 'solid ' + repr(l.data)
        elif l.kind == 'gradientfill':
            extra = 'gradient %s %.1f %d' % (l.gradient_kind, l.angle, len(l.data.get(b'Clrs')))
        elif l.kind == 'patternfill':
            extra = 'pattern %s' % (l.data.get(b'Nm  '),)
        print('layer', depth, l.kind, l.name, '|', l.visible, l.opacity, l.blend_mode.value.decode(), extra)
        if l.is_group():
            walk(l, depth + 1)
walk(p, 0)
img = np.asarray(p.composite(ignore_preview=len(sys.argv) > 3).convert('RGBA'), dtype=np.uint8)
open(sys.argv[2], 'wb').write(img.tobytes())
)PY";

// Gives the document in the layout of the peers' raw files, four bytes per pixel in the order R,
// G, B, A. Values are clamped, then rounded by adding a half before the cast cuts the fraction:
// 0.5 gives 127.5 + 0.5 = 128.
std::vector<uint8_t> flatten_rgba8(const Document& doc) {
    const DenseBuffer flat = composite_visible_layers(doc, Rect{0, 0, int32_t(doc.width), int32_t(doc.height)});
    std::vector<uint8_t> out;
    for (const Rgba& p : flat.pixels)
        for (float v : {p.r, p.g, p.b, p.a}) out.push_back(uint8_t(std::min(255.f, std::clamp(v, 0.f, 1.f) * 255.f + 0.5f)));
    return out;
}

// The largest difference of two RGBA byte images; 256 when their sizes differ.
int largest_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // No two bytes differ by more than 255, so 256 fails any tolerance, and a short or missing
    // output cannot pass on the part that matches.
    if (a.size() != b.size()) return 256;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

// The space added to the word is what separates "record Lower" from "records 15"; asking for
// "record" would otherwise return both. Word and space are cut off, so "header 4 8 64 40" comes
// back as "4 8 64 40".
std::vector<std::string> lines_starting(const std::string& text, const std::string& word) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(word + " ")) found.push_back(line.substr(word.size() + 1));
    return found;
}

// The script's standard output, and the raw RGBA bytes that psd-tools and ImageMagick each made
// from the same file.
struct PeerView {
    std::string text;
    std::vector<uint8_t> composite;
    std::vector<uint8_t> imagemagick;
};

// Both tools write their pixels next to the PSD, so the file must lie in a folder the test may
// write to. Failures are recorded with EXPECT, since ASSERT cannot be used in a function that
// returns a value; the caller still gets a view, perhaps with empty parts.
PeerView read_with_peers(const fs::path& psd, bool recomposite = false) {
    PeerView v;
    const fs::path raw = psd.string() + ".rgba";
    std::vector<std::string> argv = {kPython, "-c", kPsdToolsView, psd.string(), raw.string()};
    // The script looks at the number of arguments, not at this word. Under "-c" sys.argv holds
    // "-c" and the two paths, three entries; a fourth turns ignore_preview on, and psd-tools then
    // blends the layers itself instead of taking the merged image stored in the file.
    if (recomposite) argv.push_back("layers");
    const ToolRun r = run_tool(argv);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    v.text = r.out;
    v.composite = read_bytes(raw);
    const fs::path magick = psd.string() + ".im.rgba";
    // Index 0 of a PSD is its merged image in ImageMagick; the layers follow it. The depth of 8
    // brings 16-bit files down to bytes, so they can be compared with flatten_rgba8.
    const ToolRun c = run_tool({"/usr/bin/convert", psd.string() + "[0]", "-depth", "8", "rgba:" + magick.string()});
    EXPECT_EQ(c.exit_code, 0) << c.err;
    v.imagemagick = read_bytes(magick);
    return v;
}

::testing::AssertionResult peers_present() {
    if (!on_path("/usr/bin/convert")) return tool_missing("/usr/bin/convert", "imagemagick");
    // A bare import is enough of a probe: it ends with a nonzero code if either module is absent,
    // and the script needs both.
    const ToolRun r = run_tool({kPython, "-c", "import psd_tools, numpy"});
    if (r.exit_code != 0) return ::testing::AssertionFailure() << "psd-tools is missing (Debian package python3-psd-tools)";
    return ::testing::AssertionSuccess();
}

class PsdWriterPeers : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so the services are installed repeatedly in one
    // process.
    void SetUp() override { install_core_file_services(); }
};

// The pattern fill names a pattern no library holds: patterns registered by other tests
// stay for the process, so the document is written in a fresh run.
TEST_F(PsdWriterPeers, LayeredDocumentAsPsdToolsAndImageMagickSeeIt) {
    ORVANE_REQUIRE_PEER(peers_present());
    // The body below runs only where in_fresh_run() is true; elsewhere the call stands in for the
    // whole test.
    if (!test::in_fresh_run()) {
        test::expect_passes_in_fresh_run();
        return;
    }
    Document doc = blank_document(64, 40);
    doc.layers.push_back(colour_layer(doc, "Paper", Rect{0, 0, 64, 40}, Rgba{0.9f, 0.85f, 0.7f, 1.f}));
    Layer lower = colour_layer(doc, "Lower", Rect{4, 4, 20, 20}, Rgba{0.2f, 0.4f, 0.8f, 1.f});
    // Overlaps Lower in part and mixes pixel alpha 0.75 with layer opacity 0.6 and Multiply, so
    // the merged images depend on all three being combined correctly.
    Layer upper = colour_layer(doc, "Upper", Rect{14, 10, 20, 20}, Rgba{0.9f, 0.1f, 0.1f, 0.75f});
    upper.props.blend_mode = BlendMode::Multiply;
    upper.props.opacity = 0.6f;
    doc.layers.push_back(group_of(doc, "Pair", {std::move(lower), std::move(upper)}));
    // The literal is split because a hex escape takes every hex digit that follows: the "ba" of
    // "bauche" would otherwise become part of \x89.
    Layer sketch = colour_layer(doc, "\xC3\x89" "bauche", Rect{30, 2, 30, 30}, Rgba{0.1f, 0.7f, 0.3f, 1.f});
    sketch.props.blend_mode = BlendMode::Screen;
    sketch.props.opacity = 0.5f;
    doc.layers.push_back(std::move(sketch));
    Layer tucked = colour_layer(doc, "Tucked", Rect{0, 30, 64, 10}, Rgba{0.f, 0.f, 0.f, 1.f});
    Layer hidden = group_of(doc, "Hidden", {std::move(tucked)});
    // Hiding the group must take its child along: Tucked is opaque black over the bottom ten rows
    // and would show in the merged image.
    hidden.props.visible = false;
    doc.layers.push_back(std::move(hidden));
    Layer solid = colour_layer(doc, "Solid", Rect{50, 30, 14, 10}, Rgba{0.f, 0.5f, 1.f, 1.f});
    solid.fill = FillSource{};
    solid.fill->kind = "solid";
    solid.fill->color = Rgb{0.f, 0.5f, 1.f};
    doc.layers.push_back(std::move(solid));
    doc.layers.push_back(adjustment_layer(doc, "Levels", "image.adjust.levels",
                                          {{"in_black", 10.f}, {"in_white", 240.f}, {"gamma", 1.25f}, {"out_white", 250.f}}));
    doc.layers.push_back(adjustment_layer(doc, "Curves", "image.adjust.curves", {{"p50", 160.f}}));
    doc.layers.push_back(adjustment_layer(doc, "Hue", "image.adjust.hue_saturation",
                                          {{"hue", 30.f}, {"saturation", -20.f}, {"lightness", 10.f}}));
    // The grey pixels do not match the gradient. The layer is hidden further down, so this cannot
    // disturb the comparison of merged images; only the fill block is under test.
    Layer ramp = colour_layer(doc, "Ramp", Rect{0, 0, 8, 8}, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    ramp.fill = FillSource{};
    ramp.fill->kind = "gradient";
    ramp.fill->gradient = Gradient{"Custom", "", {GradientStop{0.f, 0.5f, 0, Rgb{1.f, 0.f, 0.f}},
                                                 GradientStop{1.f, 0.5f, 0, Rgb{0.f, 0.f, 1.f}}}, {}, 1.f};
    ramp.fill->params["angle"] = 45.f;
    ramp.props.visible = false;
    doc.layers.push_back(std::move(ramp));
    Layer tiles = colour_layer(doc, "Tiles", Rect{0, 0, 8, 8}, Rgba{0.5f, 0.5f, 0.5f, 1.f});
    tiles.fill = FillSource{};
    tiles.fill->kind = "pattern";
    tiles.fill->pattern = "Bubbles";
    tiles.props.visible = false;
    doc.layers.push_back(std::move(tiles));

    TempDir dir;
    const fs::path out = dir.file("out.psd");
    ASSERT_TRUE(export_document_default(doc, out));
    const PeerView v = read_with_peers(out);
    const ToolRun identified = run_tool({"/usr/bin/identify", "-format", "%m %wx%h %z\n", out.string() + "[0]"});
    EXPECT_EQ(identified.out, "PSD 64x40 8\n") << identified.err;

    EXPECT_EQ(lines_starting(v.text, "header"), std::vector<std::string>{"4 8 64 40"});
    // A group costs two records, its closing divider and itself. Pair takes 4 with its two
    // children, Hidden takes 3 with one, and the eight other layers take one each: 4 + 3 + 8 = 15.
    // The tree printed further down leaves out the two dividers, hence 13.
    EXPECT_EQ(lines_starting(v.text, "records"), std::vector<std::string>{"15"});
    const std::vector<std::string> records = lines_starting(v.text, "record");
    ASSERT_EQ(records.size(), 15u) << v.text;
    // The 24 is the 0x18 the script adds for any record with a section divider block; it is not
    // read from the flags byte of the file.
    EXPECT_EQ(records[1], "</Layer group> | </Layer group> | 24 norm 255");
    EXPECT_EQ(records[2], "Lower | Lower | 0 norm 255");
    // Opacity is 0.6 · 255 = 153. Blend keys are four characters padded with spaces, so "mul " and
    // the separator give two spaces.
    EXPECT_EQ(records[3], "Upper | Upper | 0 mul  153");
    EXPECT_EQ(records[4], "Pair | Pair | 24 pass 255");
    // The first name is the record's older byte string, where the accented letter becomes "?"; the
    // Unicode block keeps it. Opacity 0.5 is 127.5, rounded up to 128.
    EXPECT_EQ(records[5], "?bauche | \xC3\x89" "bauche | 0 scrn 128");
    // 24 for the group's divider block plus 2 for being hidden.
    EXPECT_EQ(records[8], "Hidden | Hidden | 26 pass 255");

    const std::vector<std::string> layers = lines_starting(v.text, "layer");
    ASSERT_EQ(layers.size(), 13u) << v.text;
    // The trailing space comes from print, which puts a separator before the empty extra text.
    EXPECT_EQ(layers[1], "0 group Pair | True 255 pass ");
    EXPECT_EQ(layers[2], "1 pixel Lower | True 255 norm ");
    EXPECT_EQ(layers[3], "1 pixel Upper | True 153 mul  ");
    EXPECT_EQ(layers[4], "0 pixel \xC3\x89" "bauche | True 128 scrn ");
    EXPECT_EQ(layers[5], "0 group Hidden | False 255 pass ");
    // Descriptor colours are floating point numbers on a scale of 255, so 0.5 stays 127.5 and is
    // not rounded.
    EXPECT_EQ(layers[7], "0 solidcolorfill Solid | True 255 norm solid {b'Rd  ': 0.0, b'Grn ': 127.5, b'Bl  ': 255.0}");
    // Input floor and ceiling, output floor and ceiling, then gamma in hundredths: 1.25 is stored
    // as 125. The output floor was not set and shows its default, 0.
    EXPECT_EQ(layers[8], "0 levels Levels | True 255 norm levels 10 240 0 250 125");
    EXPECT_NE(layers[9].find("curves"), std::string::npos);
    // A curve point lists its output before its input: p50 = 160 lifts the middle input, 128, to
    // 160.
    EXPECT_NE(layers[9].find("(160, 128)"), std::string::npos) << layers[9];
    EXPECT_EQ(layers[11], "0 gradientfill Ramp | False 255 norm gradient Linear 45.0 2");
    // Descriptor texts keep their terminating zero, which psd-tools shows.
    EXPECT_EQ(layers[12], "0 patternfill Tiles | False 255 norm pattern 'Bubbles\\x00'");
    EXPECT_EQ(layers[10], "0 huesaturation Hue | True 255 norm huesaturation (30, -20, 10)");

    const std::vector<uint8_t> ours = flatten_rgba8(doc);
    // One step of tolerance leaves room for a tool that rounds differently.
    EXPECT_LE(largest_difference(v.composite, ours), 1);
    EXPECT_LE(largest_difference(v.imagemagick, ours), 1);
}

// The other tests compare the merged image, which would match even if the layers were wrong. Here
// psd-tools blends the layer records, so their pixels, positions and opacity must be right by
// themselves.
TEST_F(PsdWriterPeers, LayersRecompositedByPsdToolsMatchOurFlatten) {
    ORVANE_REQUIRE_PEER(peers_present());
    Document doc = blank_document(48, 32);
    doc.layers.push_back(colour_layer(doc, "Paper", Rect{0, 0, 48, 32}, Rgba{0.8f, 0.8f, 0.6f, 1.f}));
    Layer a = colour_layer(doc, "A", Rect{5, 5, 30, 20}, Rgba{0.1f, 0.3f, 0.9f, 1.f});
    // A is made translucent by its opacity and B by the alpha of its pixels, which reach the file
    // by different fields.
    a.props.opacity = 0.7f;
    doc.layers.push_back(std::move(a));
    doc.layers.push_back(colour_layer(doc, "B", Rect{20, 10, 20, 20}, Rgba{1.f, 0.5f, 0.f, 0.5f}));
    TempDir dir;
    const fs::path out = dir.file("layers.psd");
    ASSERT_TRUE(save_psd_document(doc, out));
    const PeerView v = read_with_peers(out, true);
    EXPECT_LE(largest_difference(v.composite, flatten_rgba8(doc)), 1);
}

// Each case starts as a copy of the one before and changes one thing, so the order matters: the
// transparent pixel stays from the second case on, and the last case is still a 32-bit document.
TEST_F(PsdWriterPeers, DocumentFormsAndDepths) {
    ORVANE_REQUIRE_PEER(peers_present());
    TempDir dir;
    struct Case {
        const char* label;
        Document doc;
        const char* file;
        const char* header;
        const char* records;
    };
    std::vector<Case> cases;
    cases.push_back({"background only", blank_document(16, 8), "bg.psd", "3 8 16 8", "0"});
    cases.back().doc.layers.push_back(colour_layer(cases.back().doc, "Background", Rect{0, 0, 16, 8}, Rgba{0.3f, 0.6f, 0.9f, 1.f}));
    cases.push_back({"one transparent pixel", cases.back().doc, "hole.psd", "4 8 16 8", "1"});
    // The first case expects 3 channels and no records, so this write must not show through in the
    // document it was copied from.
    cases.back().doc.layers[0].tiles()->write_pixel(2, 2, Rgba{});
    cases.push_back({"16-bit", cases.back().doc, "deep.psd", "4 16 16 8", "1"});
    cases.back().doc.bit_depth = 16;
    // A 32-bit document is written at depth 8, as the expected header says.
    cases.push_back({"32-bit", cases.back().doc, "float.psd", "4 8 16 8", "1"});
    cases.back().doc.bit_depth = 32;
    // The suffix of the file name selects the format. The depth is still 32 from the case before,
    // which explains the 8 in the header.
    cases.push_back({"large document format", cases.back().doc, "big.psb", "4 8 16 8", "1"});
    for (const Case& c : cases) {
        const fs::path out = dir.file(c.file);
        ASSERT_TRUE(save_psd_document(c.doc, out)) << c.label;
        const PeerView v = read_with_peers(out);
        EXPECT_EQ(lines_starting(v.text, "header"), std::vector<std::string>{c.header}) << c.label;
        EXPECT_EQ(lines_starting(v.text, "records"), std::vector<std::string>{c.records}) << c.label;
        EXPECT_LE(largest_difference(v.composite, flatten_rgba8(c.doc)), 1) << c.label;
        EXPECT_LE(largest_difference(v.imagemagick, flatten_rgba8(c.doc)), 1) << c.label;
    }
    // 16-bit samples are round(v · 65535): 0.3 → 19661 in the merged red plane.
    const std::vector<uint8_t> deep = read_bytes(dir.file("deep.psd"));
    // Needs deep.psd from the loop above. The byte comparison there cannot see the low half of a
    // sample, so this reads pixel (0, 0) at full precision; int() cuts the fraction, hence the
    // added 0.5.
    const ToolRun r = run_tool({"/usr/bin/convert", dir.file("deep.psd").string() + "[0]", "-depth", "16",
                                "-format", "%[fx:int(65535*p{0,0}.r+0.5)]", "info:"});
    EXPECT_EQ(r.out, "19661") << r.err;
    EXPECT_FALSE(deep.empty());
}

}  // namespace
}  // namespace orvane
