// Bitmap, Indexed Color and the palettes on a flattened image: the diffusion scan
// against an independent transcription, and median cut's splits.
#include "image/reduced_colour_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/median_cut_palette.h"
#include "support/layer_commands_fixture.h"
#include "support/peer_required.h"

namespace orvane {
namespace {

EditSession flat_grey(uint32_t w, uint32_t h, float v) {
    Document doc = test::canvas(w, h);
    doc.layers.push_back(test::solid_layer(doc, "Background", {v, v, v, 1.f}, {0, 0, int32_t(w), int32_t(h)}));
    return EditSession(std::move(doc));
}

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
        EditSession s = flat_grey(w, h, 128.f / 255.f);
        ASSERT_TRUE(convert_flattened_to_bitmap(s, 2, 128).ok());
        const auto r = test::run_tool({kPython, "-c", kDiffusionScript, std::to_string(w), std::to_string(h)});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(bits_of(s) + "\n", r.out) << w << " × " << h;
    }
}

TEST(ReducedColourModes, ResultCoversExactlyTheCanvasAndIsOpaque) {
    EditSession s = flat_grey(3, 2, 0.7f);
    s.document.layers.front().tiles()->write_pixel(300, 300, {0, 0, 0, 1});
    ASSERT_TRUE(convert_flattened_to_indexed(s, 2, 256, true).ok());
    const TileMap& t = *s.document.layers.front().tiles();
    EXPECT_EQ(t.tile_count(), 1u);
    EXPECT_EQ(t.read_pixel(2, 1).a, 1.f);
    EXPECT_EQ(t.read_pixel(3, 1).a, 0.f);
    EXPECT_EQ(s.history.undo_list().back().step->name(), "Indexed Color");
}

TEST(ReducedColourModes, EmptyDocumentIsRefused) {
    EditSession s(test::canvas(2, 2));
    const Status refused = convert_flattened_to_bitmap(s, 0, 128);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text(), "empty document");
}

TEST(MedianCut, SplitsTheWidestBoxAtTheMedianUntilTheCount) {
    // One colour: the first box scores 0 and is never split.
    EXPECT_EQ(median_cut_palette(std::vector<ColourSample>(10, {0.2f, 0.4f, 0.6f}), 256).size(), 1u);
    // Four samples on red: two splits give four one-sample boxes.
    const std::vector<ColourSample> reds = {{0.9f, 0, 0}, {0.1f, 0, 0}, {0.5f, 0, 0}, {0.3f, 0, 0}};
    const auto two = median_cut_palette(reds, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FLOAT_EQ(two[0][0], 0.2f);
    EXPECT_FLOAT_EQ(two[1][0], 0.7f);
    EXPECT_EQ(median_cut_palette(reds, 8).size(), 4u);
    EXPECT_EQ(uniform_palette(2).size(), 8u);
    EXPECT_EQ(uniform_palette(256).size(), 216u);
    EXPECT_EQ(uniform_palette(27).size(), 27u);
    EXPECT_EQ(web_palette().size(), 216u);
    EXPECT_EQ(subsample_colors(reds, 3).size(), 2u);
}

}  // namespace
}  // namespace orvane
