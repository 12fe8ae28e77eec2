/*
 * Checks the selection modifiers against scipy's filters, against hand-worked pixel values, and
 * through edit sessions that show what reaches the undo history. For the scipy comparison, one
 * buffer from scatter takes two paths: into a mask that the modifier filters, and as text to a
 * python3 process started by ndimage. bytes_of turns the mask result into the same row-by-row list
 * of 0 to 255 values, so the two can be compared directly. The session tests look at the returned
 * error, the undo list and the document's selection together, since a refused command must leave
 * the last two alone.
 */
#include "selection/selection_modifiers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "ops/dialog_command_runner.h"
#include "selection/feather_selection.h"
#include "selection/mask_reads.h"
#include "selection/selection_dialog_commands.h"
#include "support/peer_required.h"
#include "support/run_tool.h"

namespace orvane {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Reads "w h op" and w·h bytes on stdin, prints the filtered bytes; the margin repeats
// the edge ('nearest'), as the modifiers do with the canvas-bounds box off.
constexpr const char* kNdimageScript = R"(
import sys
import numpy as np
from scipy import ndimage
data = sys.stdin.read().split()
w, h, op = int(data[0]), int(data[1]), data[2]
a = np.array([int(v) for v in data[3:]], dtype=np.uint8).reshape(h, w)
cross = np.array([[0, 1, 0], [1, 1, 1], [0, 1, 0]], dtype=bool)
if op == 'expand1':
    out = ndimage.maximum_filter(a, size=3, mode='nearest')
elif op == 'contract1':
    out = ndimage.minimum_filter(a, footprint=cross, mode='nearest')
elif op.startswith('median'):
    r = int(op[6:])
    out = ndimage.median_filter(a, size=2 * r + 1, mode='nearest')
elif op.startswith('gauss'):
    sigma = float(op[5:])
    out = np.clip(np.rint(ndimage.gaussian_filter(a.astype(np.float64), sigma, mode='nearest')), 0, 255)
print(' '.join(str(int(v)) for v in out.reshape(-1)))
)";

// Width and height differ, so a result with rows and columns swapped cannot match the row-by-row
// lists from scipy.
constexpr int32_t kW = 37, kH = 29;
const Rect kCanvas{0, 0, kW, kH};

// A deterministic scatter of values: `levels` 2 gives a 0/1 mask, 256 every byte.
std::vector<float> scatter(int32_t levels) {
    std::vector<float> v(size_t(kW) * kH);
    // The fixed seed gives the same values in every run; the unsigned arithmetic below wraps by
    // definition, so it is the same on every platform.
    uint32_t s = 12345u;
    for (float& x : v) {
        s = s * 1664525u + 1013904223u;
        // The upper bits are used because the lowest bit of this sequence flips at every step (odd
        // factor, odd increment), which would turn the two-level mask into a regular 0, 1, 0, 1
        // pattern. Dividing by levels - 1 makes the top value exactly 1, so levels must be at
        // least 2; with 256 levels, 51 becomes 51/255 = 0.2.
        x = float((s >> 16) % uint32_t(levels)) / float(levels - 1);
    }
    return v;
}

std::vector<int> bytes_of(const MaskTiles& m) {
    const std::vector<float> v = mask_values_in_rect(m, kCanvas);
    std::vector<int> out;
    // Rounding instead of truncating matters: k/255 as a float times 255 may land just under k.
    for (float x : v) out.push_back(int(std::lround(x * 255.f)));
    return out;
}

std::vector<int> ndimage(const std::vector<float>& in, const std::string& op) {
    std::ostringstream s;
    s << kW << ' ' << kH << ' ' << op;
    for (float x : in) s << ' ' << std::lround(x * 255.f);
    const auto r = test::run_tool({kPython, "-c", kNdimageScript}, test::with_input(s.str()));
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a failed run the list may be short or empty, so callers must check its size before
    // indexing it.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::istringstream o(r.out);
    std::vector<int> out;
    for (int v; o >> v;) out.push_back(v);
    return out;
}

TEST(SelectionModifiers, MatchTheNdimageFilters) {
    ORVANE_REQUIRE_PEER(test::tool_present(kPython, "python3-scipy"));
    const std::vector<float> binary = scatter(2), bytes = scatter(256);
    const MaskTiles bin_mask = mask_from_buffer(kCanvas, binary), byte_mask = mask_from_buffer(kCanvas, bytes);
    struct Case {
        const char* op;
        const MaskTiles* mask;
        const std::vector<float>* values;
        // A plain function pointer is enough, as the lambdas below capture nothing; kCanvas is a
        // namespace constant they can use directly.
        Result<MaskTiles> (*run)(const MaskTiles&);
    };
    // Expand is matched with the full 3 × 3 square but contract with the cross of four neighbours,
    // so at one pixel the two are not mirror images. The last flag also runs opposite ways: true
    // makes grow_or_shrink_mask agree with scipy's repeated edge, while smooth_mask needs false
    // for that.
    const Case cases[] = {
        {"expand1", &bin_mask, &binary,
         [](const MaskTiles& m) { return grow_or_shrink_mask(m, kCanvas, 1, true, true); }},
        {"contract1", &bin_mask, &binary,
         [](const MaskTiles& m) { return grow_or_shrink_mask(m, kCanvas, 1, false, true); }},
        {"median1", &byte_mask, &bytes, [](const MaskTiles& m) { return smooth_mask(m, kCanvas, 1, false); }},
        {"median3", &byte_mask, &bytes, [](const MaskTiles& m) { return smooth_mask(m, kCanvas, 3, false); }},
        {"median2", &bin_mask, &binary, [](const MaskTiles& m) { return smooth_mask(m, kCanvas, 2, false); }},
    };
    for (const Case& c : cases) {
        auto out = c.run(*c.mask);
        ASSERT_TRUE(out.ok()) << c.op;
        EXPECT_EQ(bytes_of(*out), ndimage(*c.values, c.op)) << c.op;
    }
}

TEST(SelectionModifiers, FeatherOffTheKernelGridIsAGaussianOfTheWidenedSigma) {
    ORVANE_REQUIRE_PEER(test::tool_present(kPython, "python3-scipy"));
    const std::vector<float> binary = scatter(2);
    auto out = feather_selection_mask(mask_from_buffer(kCanvas, binary), kCanvas, 5.05f, false);
    ASSERT_TRUE(out.ok());
    const std::vector<int> got = bytes_of(*out);
    // The variance grows by 0.15: sqrt(5.05² + 0.15) is about 5.0648, sent to the script as text
    // with six decimals.
    const std::vector<int> want = ndimage(binary, "gauss" + std::to_string(std::sqrt(5.05 * 5.05 + 0.15)));
    // Must stop the test on a mismatch, since the loop below indexes want by the size of got.
    ASSERT_EQ(got.size(), want.size());
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
    // Two byte steps of 255 are allowed here, unlike the exact match asked of the other filters.
    EXPECT_LE(worst, 2);
    // A tenth-pixel radius goes through the filters' kernel instead: a different result.
    auto grid = feather_selection_mask(mask_from_buffer(kCanvas, binary), kCanvas, 5.f, false);
    ASSERT_TRUE(grid.ok());
    EXPECT_NE(bytes_of(*grid), got);
}

// The probes tell the shape from its neighbours: a square of reach 10 would also hold (8, 8), and
// a diamond would leave out (7, 7). The 41 × 41 canvas leaves 20 pixels on each side of the dot,
// so its edge plays no part.
TEST(SelectionModifiers, OnePixelExpandedByTenIsAnOctagon) {
    const Rect canvas{0, 0, 41, 41};
    MaskTiles dot;
    dot.write_value(20, 20, 1.f);
    auto out = grow_or_shrink_mask(dot, canvas, 10, true, false);
    ASSERT_TRUE(out.ok());
    struct Probe {
        int32_t dx, dy;
        float want;
    };
    for (const Probe& p : {Probe{10, 0, 1.f}, {-10, 0, 1.f}, {0, 10, 1.f}, {0, -10, 1.f}, {11, 0, 0.f}, {0, -11, 0.f},
                           {7, 7, 1.f}, {-7, 7, 1.f}, {7, -7, 1.f}, {-7, -7, 1.f}, {8, 8, 0.f}, {-8, -8, 0.f}})
        EXPECT_EQ(out->read_value(20 + p.dx, 20 + p.dy), p.want) << p.dx << ", " << p.dy;
}

// Left half selected over the whole height of a 40 × 12 canvas, edge between x 19 and 20.
MaskTiles left_half() { return mask_from_buffer(Rect{0, 0, 20, 12}, std::vector<float>(240, 1.f)); }

TEST(SelectionModifiers, BorderRampsLinearlyFromTheEdge) {
    const Rect canvas{0, 0, 40, 12};
    struct Case {
        float width;
        std::vector<int> inside;   // x = 19, 18, … going in
        std::vector<int> outside;  // x = 20, 21, … going out
    };
    // Width 5 drops by 43 a pixel from a single peak at x = 19, so both x = 18 and x = 20 read
    // 212. Width 4 drops by 64 and has two peaks, x = 19 and x = 20, so the ramp is even about the
    // edge itself. The last step stops at 0: 40 - 43 does not go negative.
    const Case cases[] = {
        {5.f, {255, 212, 169, 126, 83, 40, 0}, {212, 169, 126, 83, 40, 0}},
        {4.f, {255, 191, 127, 63, 0}, {255, 191, 127, 63, 0}},
    };
    for (const Case& c : cases) {
        auto out = border_mask(left_half(), canvas, c.width, false);
        ASSERT_TRUE(out.ok());
        for (size_t i = 0; i < c.inside.size(); ++i)
            EXPECT_EQ(std::lround(out->read_value(19 - int32_t(i), 6) * 255.f), c.inside[i]) << c.width << " in " << i;
        for (size_t i = 0; i < c.outside.size(); ++i)
            EXPECT_EQ(std::lround(out->read_value(20 + int32_t(i), 6) * 255.f), c.outside[i]) << c.width << " out " << i;
        // Without the canvas-bounds box the canvas edge is no edge of the selection.
        EXPECT_EQ(out->read_value(0, 0), 0.f);
    }
    // With the flag on, the canvas sides that the selection touches get a border too. Pixel (10,
    // 6) lies five rows above the bottom row and nine columns in from x = 19, past the four-pixel
    // ramp of both, so it stays 0.
    auto at_bounds = border_mask(left_half(), canvas, 4.f, true);
    ASSERT_TRUE(at_bounds.ok());
    EXPECT_EQ(at_bounds->read_value(0, 6), 1.f);
    EXPECT_EQ(at_bounds->read_value(10, 0), 1.f);
    EXPECT_EQ(at_bounds->read_value(10, 6), 0.f);
}

// Passing nullopt gives a document with no selection at all, the state the dialog commands answer
// with "nothing selected".
EditSession session_with(int32_t w, int32_t h, std::optional<MaskTiles> selection) {
    Document doc;
    doc.width = uint32_t(w);
    doc.height = uint32_t(h);
    doc.selection = std::move(selection);
    return EditSession(std::move(doc));
}

TEST(SelectionModifiers, CanvasBoundsPullContractOffTheEdge) {
    const Rect canvas{0, 0, 30, 30};
    auto kept = grow_or_shrink_mask(mask_from_buffer(canvas, std::vector<float>(900, 1.f)), canvas, 3, false, true);
    auto pulled = grow_or_shrink_mask(mask_from_buffer(canvas, std::vector<float>(900, 1.f)), canvas, 3, false, false);
    ASSERT_TRUE(kept.ok() && pulled.ok());
    EXPECT_EQ(kept->read_value(0, 15), 1.f);
    // With the flag off, everything beyond the canvas counts as unselected, so contracting by 3
    // clears columns 0 to 2 and 27 to 29 and keeps 3 to 26; rows behave alike.
    EXPECT_EQ(pulled->read_value(2, 15), 0.f);
    EXPECT_EQ(pulled->read_value(3, 15), 1.f);
    EXPECT_EQ(pulled->read_value(27, 27), 0.f);
    EXPECT_EQ(pulled->read_value(26, 26), 1.f);
    // Expand stops at the canvas.
    auto grown = grow_or_shrink_mask(mask_from_buffer(canvas, std::vector<float>(900, 1.f)), canvas, 3, true, false);
    ASSERT_TRUE(grown.ok());
    EXPECT_EQ(grown->read_value(-1, 5), 0.f);
    EXPECT_EQ(grown->read_value(30, 5), 0.f);
}

// Each dialog row: its step label, and "nothing selected" with nothing to modify.
TEST(SelectionModifiers, DialogRowsRecordSelectOrDeselect) {
    register_selection_dialog_commands();
    struct Case {
        const char* id;
        ParamMap params;
        const char* label;
    };
    MaskTiles small;  // 3 × 3 in the middle of 20 × 20
    for (int32_t y = 8; y < 11; ++y)
        for (int32_t x = 8; x < 11; ++x) small.write_value(x, y, 1.f);
    // Contract by 2 leaves nothing of the 3 × 3 square, as even its centre is only two pixels from
    // the outside. An empty result is still a success and is recorded as "Deselect".
    const Case cases[] = {
        {"select.modify.expand", {{"by", 2}}, "Select"},
        {"select.modify.contract", {{"by", 2}}, "Deselect"},
        {"select.modify.border", {{"width", 2}}, "Select"},
        {"select.modify.smooth", {{"radius", 3}}, "Deselect"},  // 9 of 49: the median is 0
        {"select.modify.feather", {{"radius", 1}}, "Select"},
    };
    for (const Case& c : cases) {
        EditSession none = session_with(20, 20, std::nullopt);
        EXPECT_EQ(run_dialog_command(none, c.id, c.params).error(), CoreError::message("nothing selected")) << c.id;
        EXPECT_TRUE(none.history.undo_list().empty());
        EditSession s = session_with(20, 20, small);
        ASSERT_TRUE(run_dialog_command(s, c.id, c.params).ok()) << c.id;
        // Stops here if no step was recorded, because back() on an empty list is undefined.
        ASSERT_EQ(s.history.undo_list().size(), 1u);
        EXPECT_EQ(s.history.undo_list().back().step->name(), c.label) << c.id;
        // A modifier that empties the mask must reset the optional, not leave a mask without
        // pixels in it.
        EXPECT_EQ(s.document.selection.has_value(), std::string(c.label) == "Select") << c.id;
    }
}

TEST(SelectionModifiers, SmoothFillsAHoleAndKeepsAHalfSelection) {
    const Rect canvas{0, 0, 9, 9};
    std::vector<float> v(81, 1.f);
    v[4 * 9 + 4] = 0.f;
    auto filled = smooth_mask(mask_from_buffer(canvas, v), canvas, 1, false);
    ASSERT_TRUE(filled.ok());
    // Eight of the nine values in the window are 1, so the median closes the hole.
    EXPECT_EQ(filled->read_value(4, 4), 1.f);
    auto half = smooth_mask(mask_from_buffer(canvas, std::vector<float>(81, 0.5f)), canvas, 2, false);
    ASSERT_TRUE(half.ok());
    // Smoothing gives byte steps: 0.5 × 255 = 127.5 rounds up to 128, so the half comes back
    // slightly above 0.5.
    EXPECT_EQ(half->read_value(4, 4), 128.f / 255.f);
}

TEST(SelectionModifiers, CanvasPastTheBufferLimitChangesNothing) {
    MaskTiles dot;
    dot.write_value(1, 1, 1.f);
    // Each side fits in int32_t, but the area is 4 × 10^18 pixels, so the refusal has to come
    // before a buffer of that size is asked for.
    const Rect huge{0, 0, 2000000000, 2000000000};
    EXPECT_EQ(grow_or_shrink_mask(dot, huge, 1, true, false).error(),
              CoreError::message("the area is too large to process"));
    EXPECT_EQ(border_mask(dot, huge, 3.f, true).error(), CoreError::message("the area is too large to process"));
    EXPECT_EQ(smooth_mask(dot, huge, 1, false).error(), CoreError::message("the area is too large to process"));
    EditSession s = session_with(2000000000, 2000000000, dot);
    EXPECT_EQ(expand_or_contract_selection(s, 1, true, false).error(),
              CoreError::message("the area is too large to process"));
    EXPECT_TRUE(s.history.undo_list().empty());
    EXPECT_EQ(s.document.selection->read_value(1, 1), 1.f);
}

TEST(SelectionModifiers, StashKeepsTheFirstSelectionAndClearsWithoutAStep) {
    MaskTiles dot;
    dot.write_value(1, 1, 1.f);
    EditSession s = session_with(10, 10, dot);
    stash_and_clear_selection(s);
    EXPECT_FALSE(s.document.selection.has_value());
    ASSERT_TRUE(s.quick_select_start.has_value());
    EXPECT_EQ((*s.quick_select_start)->read_value(1, 1), 1.f);
    // An empty mask as the second selection makes an overwrite visible: the probe at (1, 1) would
    // no longer read 1.
    s.document.selection = MaskTiles{};
    stash_and_clear_selection(s);  // the slot keeps the first
    EXPECT_EQ((*s.quick_select_start)->read_value(1, 1), 1.f);
    EXPECT_TRUE(s.history.undo_list().empty());
}

TEST(SelectionModifiers, SameResultOnOneThreadAndOnThePool) {
    const Rect canvas{0, 0, 300, 280};  // past one tile, so the lines cross tiles
    std::vector<float> v(size_t(300) * 280);
    uint32_t s = 7u;
    for (float& x : v) {
        s = s * 1664525u + 1013904223u;
        // The top four bits run from 0 to 15, so about 6 in 16 pixels are selected, scattered
        // enough to give edges everywhere.
        x = (s >> 28) < 6 ? 1.f : 0.f;
    }
    const MaskTiles mask = mask_from_buffer(canvas, v);
    auto all = [&] {
        std::vector<std::vector<float>> out;
        for (auto r : {grow_or_shrink_mask(mask, canvas, 7, true, false), grow_or_shrink_mask(mask, canvas, 4, false, true),
                       border_mask(mask, canvas, 3.f, true), smooth_mask(mask, canvas, 2, false),
                       feather_selection_mask(mask, canvas, 2.5f, false)}) {
            EXPECT_TRUE(r.ok());
            out.push_back(mask_values_in_rect(*r, canvas));
        }
        return out;
    };
    const auto pooled = all();
    std::vector<std::vector<float>> single;
    {
        // Lives only inside these braces, so the pool size is limited for the second run alone.
        const ScopedPoolSize one(1);
        single = all();
    }
    // The floats are compared exactly: how the work is split among threads may not change even the
    // last bit.
    EXPECT_EQ(pooled, single);
}

}  // namespace
}  // namespace orvane
