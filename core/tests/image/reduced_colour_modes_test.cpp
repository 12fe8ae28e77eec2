// Bitmap, Indexed Color and the palettes on a flattened image: the diffusion scan
// against an independent transcription, and median cut's splits.
#include "image/reduced_colour_modes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "image/median_cut_palette.h"
#include "support/layer_commands_fixture.h"
#include "support/peer_required.h"
#include "support/python_peer.h"

namespace orvane {
namespace {

// The layer's rectangle is the canvas itself, so the pixels start at one value v with alpha 1 and
// any variation in a result comes from the conversion.
EditSession flat_grey(uint32_t w, uint32_t h, float v) {
    Document doc = test::canvas(w, h);
    doc.layers.push_back(test::solid_layer(doc, "Background", {v, v, v, 1.f}, {0, 0, int32_t(w), int32_t(h)}));
    return EditSession(std::move(doc));
}

// Reads the first layer's red channel row by row, one character per pixel and no mark between
// rows. That is the order in which the diffusion script fills its own list, so the two strings can
// be compared directly.
std::string bits_of(const EditSession& s) {
    std::string out;
    const TileMap& t = *s.document.layers.front().tiles();
    for (uint32_t y = 0; y < s.document.height; ++y)
        for (uint32_t x = 0; x < s.document.width; ++x) out += t.read_pixel(int32_t(x), int32_t(y)).r > 0.5f ? '1' : '0';
    return out;
}

// The system's interpreter, where python3-numpy installs.
constexpr const char* kPython = "/usr/bin/python3";

// The scan written out in float32 numpy over one buffer of the whole canvas.
constexpr const char* kDiffusionScript = R"(
import sys
import numpy as np
f = np.float32
w, h = int(sys.argv[1]), int(sys.argv[2])
v = f(128) / f(255)
luma = f(0.299) * v + f(0.587) * v + f(0.114) * v
buf = np.full((h, w), luma, dtype=np.float32)
out = []
for y in range(h):
    for x in range(w):
        val = buf[y, x]
        white = val >= f(0.5)
        out.append('1' if white else '0')
        e = f(val - f(1)) if white else val
        if x + 1 < w: buf[y, x + 1] += f(7.0 / 16.0) * e
        if y + 1 < h:
            if x > 0: buf[y + 1, x - 1] += f(3.0 / 16.0) * e
            buf[y + 1, x] += f(5.0 / 16.0) * e
            if x + 1 < w: buf[y + 1, x + 1] += f(1.0 / 16.0) * e
print(''.join(out))
)";

TEST(ReducedColourModes, DiffusionOfFlatGreyMatchesATranscriptionOfTheScan) {
    ORVANE_REQUIRE_PEER(test::tool_present(kPython, "python3-numpy"));
    // Wider than a tile, so the rows cross tile edges.
    for (const auto& [w, h] : {std::pair<uint32_t, uint32_t>{300, 7}, {23, 19}}) {
        // Divided in float, as the script divides f(128) by f(255), so that both scans start from
        // the same rounded value.
        EditSession s = flat_grey(w, h, 128.f / 255.f);
        ASSERT_TRUE(convert_flattened_to_bitmap(s, 2, 128).ok());
        // With -c the arguments after the script text become sys.argv[1] and sys.argv[2], which
        // the script reads as width and height.
        const auto r = test::run_tool({kPython, "-c", kDiffusionScript, std::to_string(w), std::to_string(h)});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        // Python's print ends the row of bits with a newline, which bits_of does not produce.
        EXPECT_EQ(bits_of(s) + "\n", r.out) << w << " × " << h;
    }
}

TEST(ReducedColourModes, ResultCoversExactlyTheCanvasAndIsOpaque) {
    EditSession s = flat_grey(3, 2, 0.7f);
    // Puts a pixel far outside the 3 × 2 canvas, in a tile of its own, before the conversion runs.
    // The result must not carry that tile over.
    s.document.layers.front().tiles()->write_pixel(300, 300, {0, 0, 0, 1});
    ASSERT_TRUE(convert_flattened_to_indexed(s, 2, 256, true).ok());
    const TileMap& t = *s.document.layers.front().tiles();
    EXPECT_EQ(t.tile_count(), 1u);
    EXPECT_EQ(t.read_pixel(2, 1).a, 1.f);
    // Column 3 is the first one right of the canvas but lies in the same tile as the picture, so
    // the tile count above could not reveal a spill here.
    EXPECT_EQ(t.read_pixel(3, 1).a, 0.f);
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Indexed Color");
}

TEST(ReducedColourModes, EmptyDocumentIsRefused) {
    EditSession s(test::canvas(2, 2));
    const Status refused = convert_flattened_to_bitmap(s, 0, 128);
    // An assertion, not an expectation, because the next line reads the error, which a successful
    // status would not hold.
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text(), "empty document");
}

// A box scores the square root of its sample count times its widest channel range, and the best
// box is sorted on that channel and cut at half its length. The palette entry of a box is the mean
// of its samples.
TEST(MedianCut, SplitsTheWidestBoxAtTheMedianUntilTheCount) {
    // One colour: the first box scores 0 and is never split.
    EXPECT_EQ(median_cut_palette(std::vector<ColourSample>(10, {0.2f, 0.4f, 0.6f}), 256).size(), 1u);
    // Four samples on red: two splits give four one-sample boxes.
    const std::vector<ColourSample> reds = {{0.9f, 0, 0}, {0.1f, 0, 0}, {0.5f, 0, 0}, {0.3f, 0, 0}};
    // Sorted on red the samples are 0.1, 0.3, 0.5, 0.9. The cut after two gives means of 0.2 and
    // 0.7, with the lower half first.
    const auto two = median_cut_palette(reds, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FLOAT_EQ(two[0][0], 0.2f);
    EXPECT_FLOAT_EQ(two[1][0], 0.7f);
    // The target of 8 is an upper limit: once each box holds a single sample its range is 0, no
    // box scores above 0 and the splitting stops at four.
    EXPECT_EQ(median_cut_palette(reds, 8).size(), 4u);
    // The sizes are cubes, one number of levels for the three channels. 256 gives 6 × 6 × 6 = 216,
    // since 7 cubed is 343; 27 is met exactly; 2 still gives two levels per channel, so the result
    // can exceed the target.
    EXPECT_EQ(uniform_palette(2).size(), 8u);
    EXPECT_EQ(uniform_palette(256).size(), 216u);
    EXPECT_EQ(uniform_palette(27).size(), 27u);
    EXPECT_EQ(web_palette().size(), 216u);
    // The limit is not filled up: four samples under a limit of 3 come back as two, as a step of 2
    // through the list would leave them.
    EXPECT_EQ(subsample_colors(reds, 3).size(), 2u);
}

// Median cut and the mapping of Indexed Color written out in float32 numpy. Standard
// input: a line of target counts, then one "r g b" line per sample in scan order. For
// each target: the palette's size, its colours, then every sample's palette index.
constexpr const char* kMedianCutScript = R"(
import sys
import numpy as np
f = np.float32
lines = sys.stdin.read().split('\n')
targets = [int(t) for t in lines[0].split()]
samples = [tuple(f(float(t)) for t in l.split()) for l in lines[1:] if l.strip()]

def widest(box):
    lo = [min(s[c] for s in box) for c in range(3)]
    hi = [max(s[c] for s in box) for c in range(3)]
    r, g, b = (f(hi[c] - lo[c]) for c in range(3))
    ch = 2 if (b > r and b > g) else (1 if g > r else 0)
    return ch, f(np.sqrt(f(len(box)))) * (r, g, b)[ch]

def median_cut(samples, c):
    boxes = [list(samples)]
    while len(boxes) < c:
        best, best_score, best_ch = 0, None, 0
        for i, box in enumerate(boxes):
            ch, score = widest(box) if box else (0, f(0))
            if best_score is None or score >= best_score:
                best, best_score, best_ch = i, score, ch
        if not best_score > 0 or len(boxes[best]) < 2:
            break
        box = boxes[best]
        last = boxes.pop()
        if best < len(boxes):
            boxes[best] = last
        box = sorted(box, key=lambda s: s[best_ch])
        half = len(box) // 2
        boxes.append(box[:half])
        boxes.append(box[half:])
    palette = []
    for box in boxes:
        if not box:
            continue
        sums = [f(0), f(0), f(0)]
        for s in box:
            sums = [f(sums[c] + s[c]) for c in range(3)]
        palette.append([f(sums[c] / f(len(box))) for c in range(3)])
    return palette

def level(v):
    v = min(max(v, f(0)), f(1))
    return min(int(np.floor(f(v * f(31)) + f(0.5))), 31)

for c in targets:
    palette = median_cut(samples, c)
    print(len(palette))
    for p in palette:
        print(' '.join('%.9g' % float(v) for v in p))
    cache = {}
    out = []
    for s in samples:
        key = tuple(level(v) for v in s)
        if key not in cache:
            q = [f(f(k) / f(31)) for k in key]
            best, best_d = 0, None
            for i, p in enumerate(palette):
                d = [f(q[j] - p[j]) for j in range(3)]
                dist = f(f(f(d[0] * d[0]) + f(d[1] * d[1])) + f(d[2] * d[2]))
                if best_d is None or dist < best_d:
                    best, best_d = i, dist
            cache[key] = best
        out.append(str(cache[key]))
    print(' '.join(out))
)";

// A 48 × 40 picture of 8-bit colours from a fixed generator: smooth ramps with a
// scatter of stray colours, so that several channels win splits.
std::vector<ColourSample> test_picture() {
    std::vector<ColourSample> out;
    uint32_t state = 12345;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 48; ++x) {
            // Unsigned arithmetic wraps modulo 2^32 by definition, so the picture is the same on
            // every platform and in both tests that build it.
            state = state * 1103515245u + 12345u;
            // Takes bits 16 to 23, because the lowest bits of a generator of this kind repeat
            // after very short periods.
            const uint32_t noise = (state >> 16) & 255u;
            // 20 of the 256 possible noise values make a stray. The others follow ramps: red
            // reaches 47 × 5 = 235, green 39 × 6 = 234, and blue wraps only in the last corner,
            // where 86 × 3 = 258 becomes 2.
            const bool stray = noise < 20;
            const uint32_t r = stray ? noise * 12 % 256 : uint32_t(x * 5);
            const uint32_t g = stray ? (noise * 37) % 256 : uint32_t(y * 6);
            const uint32_t b = stray ? 255 - noise : uint32_t((x + y) * 3 % 256);
            out.push_back({float(r) / 255.f, float(g) / 255.f, float(b) / 255.f});
        }
    return out;
}

// The answer for one target. The palette may hold fewer colours than asked for; mapping holds one
// palette index per sample, in the order the samples were sent.
struct PeerPalette {
    std::vector<ColourSample> palette;
    std::vector<size_t> mapping;
};

// One run of the interpreter serves the whole list of targets, and the answers are read back in
// the order the targets were written.
std::vector<PeerPalette> peer_median_cut(const std::vector<ColourSample>& samples, const std::vector<size_t>& targets) {
    std::ostringstream input;
    // Nine significant digits bring a float back exactly, and the script prints with as many. The
    // stream's default of six would change the samples and break the exact comparisons in the
    // callers.
    input.precision(9);
    for (size_t t : targets) input << t << ' ';
    input << '\n';
    for (const ColourSample& s : samples) input << s[0] << ' ' << s[1] << ' ' << s[2] << '\n';
    test::ToolOptions options;
    options.input = input.str();
    const test::ToolRun peer = test::run_tool({test::kSystemPython, "-c", kMedianCutScript}, options);
    // ASSERT_EQ returns without a value, so it cannot be used in a function with a result. After a
    // failure here the code below runs on, and must cope with empty output.
    EXPECT_EQ(peer.exit_code, 0) << peer.err;
    std::istringstream in(peer.out);
    // Sized from the targets, not from the answer, so callers may index it by target even when the
    // peer failed.
    std::vector<PeerPalette> out(targets.size());
    for (PeerPalette& p : out) {
        // Once the stream has failed, extraction leaves its operand untouched, and this 0 is what
        // the resize below then sees.
        size_t n = 0;
        in >> n;
        p.palette.resize(n);
        for (ColourSample& c : p.palette) in >> c[0] >> c[1] >> c[2];
        p.mapping.resize(samples.size());
        for (size_t& i : p.mapping) in >> i;
    }
    // A failed read stays recorded in the stream, so this one check covers the reads above.
    EXPECT_TRUE(in) << "the peer answered less than asked";
    return out;
}

// Compares floats for equality, not nearness. That makes the order of summation matter: the script
// adds up a box in its sorted order, and Python's sort keeps samples with equal keys in their
// earlier order, so ties ordered differently could change the last bit of a mean.
TEST(MedianCut, PaletteValuesAndOrderMatchATranscriptionOfTheSplits) {
    ORVANE_REQUIRE_PEER(test::numpy_present());
    const std::vector<ColourSample> samples = test_picture();
    const std::vector<size_t> targets = {2, 3, 5, 8, 13, 64};
    const std::vector<PeerPalette> peer = peer_median_cut(samples, targets);
    for (size_t k = 0; k < targets.size(); ++k) {
        const std::vector<ColourSample> palette = median_cut_palette(samples, targets[k]);
        ASSERT_EQ(palette.size(), peer[k].palette.size()) << targets[k];
        for (size_t i = 0; i < palette.size(); ++i)
            for (size_t c = 0; c < 3; ++c)
                EXPECT_EQ(palette[i][c], peer[k].palette[i][c]) << "target " << targets[k] << ", entry " << i;
    }
}

TEST(MedianCut, EqualScoresSplitTheLaterBoxAndTheLastBoxTakesTheSplitOnesPlace) {
    // One split gives {0, 0.25} and {0.75, 1}, both scoring sqrt(2) × 0.25: the later is
    // split next and, being last, leaves the first box in place.
    const std::vector<ColourSample> four = {{1.f, 0, 0}, {0.25f, 0, 0}, {0.75f, 0, 0}, {0.f, 0, 0}};
    const auto three = median_cut_palette(four, 3);
    ASSERT_EQ(three.size(), 3u);
    // The values here are binary fractions, so the means are exact and plain equality holds.
    EXPECT_EQ(three[0][0], 0.125f);
    EXPECT_EQ(three[1][0], 0.75f);
    EXPECT_EQ(three[2][0], 1.f);
    // Three boxes, the first split next: the last box moves into its place.
    const std::vector<ColourSample> skewed = {{0.f, 0, 0}, {0.5f, 0, 0}, {0.6f, 0, 0}, {0.9f, 0, 0}, {1.f, 0, 0}};
    // Split 1 on red: {0, 0.5} | {0.6, 0.9, 1}; scores 0.707 and 0.693: the first box
    // splits, the second moves to the front: {0.6, 0.9, 1}, {0}, {0.5}.
    const auto again = median_cut_palette(skewed, 3);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_FLOAT_EQ(again[0][0], (0.6f + 0.9f + 1.f) / 3.f);
    EXPECT_EQ(again[1][0], 0.f);
    EXPECT_EQ(again[2][0], 0.5f);
    // The widest channel: blue only when it beats both, green when it beats red, ties red.
    const std::vector<ColourSample> tie = {{0.f, 0.f, 0.f}, {0.4f, 0.4f, 0.4f}};
    // Red spans 0.6 against 0.4 for green and blue, so red is the channel to sort on.
    const auto by_red = median_cut_palette({{0.f, 0.f, 0.f}, {0.2f, 0.f, 0.f}, {0.4f, 0.4f, 0.4f}, {0.6f, 0.4f, 0.4f}}, 2);
    ASSERT_EQ(by_red.size(), 2u);
    EXPECT_FLOAT_EQ(by_red[0][0], 0.1f);  // sorted on red: {0, 0.2} | {0.4, 0.6}
    EXPECT_FLOAT_EQ(by_red[1][0], 0.5f);
    // Green spans 0.9, blue 0.4 and red 0.1. The input is not in green order, so the means below
    // also depend on the sort.
    const auto by_green = median_cut_palette({{0.f, 0.5f, 0.f}, {0.f, 0.f, 0.4f}, {0.1f, 0.9f, 0.1f}, {0.f, 0.2f, 0.2f}}, 2);
    ASSERT_EQ(by_green.size(), 2u);
    EXPECT_FLOAT_EQ(by_green[0][1], 0.1f);  // sorted on green: {0, 0.2} | {0.5, 0.9}
    EXPECT_FLOAT_EQ(by_green[1][1], 0.7f);
    EXPECT_EQ(median_cut_palette(tie, 2).size(), 2u);
}

// Colours are mapped through a 32-level key per channel, so neighbours can share an entry: 5/255
// and 10/255 both round to level 1, and the entry nearest to 1/31 serves both. Picking the entry
// nearest to the pixel itself could therefore differ from the peer.
TEST(ReducedColourModes, IndexedColorMapsEveryPixelToThePeersPaletteEntry) {
    ORVANE_REQUIRE_PEER(test::numpy_present());
    const std::vector<ColourSample> samples = test_picture();
    Document doc = test::canvas(48, 40);
    Layer layer = doc.new_raster_layer("Background");
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 48; ++x) {
            const ColourSample& c = samples[size_t(y) * 48 + size_t(x)];
            layer.tiles()->write_pixel(x, y, Rgba{c[0], c[1], c[2], 1.f});
        }
    doc.layers.push_back(std::move(layer));
    const std::vector<size_t> targets = {6, 16};
    const std::vector<PeerPalette> peer = peer_median_cut(samples, targets);
    for (size_t k = 0; k < targets.size(); ++k) {
        // The conversion rewrites the layer, so each target gets its own copy of the unconverted
        // picture.
        EditSession s{doc.clone()};
        ASSERT_TRUE(convert_flattened_to_indexed(s, 0, uint32_t(targets[k]), false).ok());
        const TileMap& out = *s.document.layers.front().tiles();
        size_t wrong = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 48; ++x) {
                // at() throws on an index beyond the palette, so an empty answer from the peer
                // ends the test here instead of reading outside the vector.
                const ColourSample& want = peer[k].palette.at(peer[k].mapping[size_t(y) * 48 + size_t(x)]);
                const Rgba got = out.read_pixel(x, y);
                // The counter advances only on a mismatch, because && skips it otherwise. It goes
                // on counting after the first five have been printed, so the final check sees the
                // full number.
                if (got != Rgba{want[0], want[1], want[2], 1.f} && wrong++ < 5)
                    ADD_FAILURE() << "target " << targets[k] << " at (" << x << ", " << y << "): " << got.r << " "
                                  << got.g << " " << got.b << " against " << want[0] << " " << want[1] << " " << want[2];
            }
        EXPECT_EQ(wrong, 0u) << "target " << targets[k];
    }
}

}  // namespace
}  // namespace orvane
