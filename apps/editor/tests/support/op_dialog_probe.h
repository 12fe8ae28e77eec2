#pragma once
// The operation dialog's parts found in a snapshot picture by python3 with numpy, PIL
// and scipy: the preview pane's outline, the zoom-in magnifier under it, the sliders'
// bars, the check boxes (ticked and not) and the curve canvas, so that tests read where
// the page put them and click them there.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace orvane::test {

inline constexpr const char* kOpDialogProbe = R"PY(
import sys
import numpy as np
from PIL import Image
from scipy import ndimage
a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)
def mask(h):
    return (a[:, :, 0] == (h >> 16) & 255) & (a[:, :, 1] == (h >> 8) & 255) & (a[:, :, 2] == h & 255)
def near(h, d):
    return np.abs(a - np.array([(h >> 16) & 255, (h >> 8) & 255, h & 255])).sum(axis=2) <= d
def boxes(m, lo, hi):
    labels, _ = ndimage.label(m, structure=np.ones((3, 3)))
    out = []
    for s in ndimage.find_objects(labels):
        w, h = s[1].stop - s[1].start, s[0].stop - s[0].start
        if lo <= w <= hi and lo <= h <= hi:
            out.append((s[1].start, s[1].stop - 1, s[0].start, s[0].stop - 1))
    return sorted(out, key=lambda b: (b[2], b[0]))
# The pane: the 1-px outline's long rows and columns.
m = mask(0x4D4D4D)
rows = np.where(m.sum(axis=1) >= 150)[0]
cols = np.where(m.sum(axis=0) >= 150)[0]
if len(rows) and len(cols):
    l, r, t, b = cols.min(), cols.max(), rows.min(), rows.max()
    print('pane', l, r, t, b)
    glyph = np.argwhere(mask(0xEDEDED)[b + 1:b + 40, (l + r) // 2 + 20:r + 1])
    if len(glyph):
        print('zoom_in', glyph[:, 1].mean() + (l + r) // 2 + 20, glyph[:, 0].mean() + b + 1)
# The sliders' bars: 2-px rows of #757575 at least 200 px long (the longest run of the
# row: a stray pixel of that grey elsewhere in the frame is no part of it).
bar = mask(0x757575)
for y in np.where(bar.sum(axis=1) >= 200)[0]:
    if not bar[y - 1].sum() >= 200:
        xs = np.where(bar[y])[0]
        xs = max(np.split(xs, np.where(np.diff(xs) > 1)[0] + 1), key=len)
        print('bar', xs.min(), xs.max(), y)
for box in boxes(near(0x9E9E9E, 100), 12, 15):
    print('box', *box)
for box in boxes(mask(0xD9D9D9), 12, 15):
    print('ticked', *box)
c = mask(0x282828)
rows = np.where(c.sum(axis=1) >= 100)[0]
cols = rows
if len(rows):
    # The tallest block of such rows, across the grid's one-row lines: a disabled button
    # elsewhere in the frame has the same fill.
    rows = max(np.split(rows, np.where(np.diff(rows) > 4)[0] + 1), key=len)
    cols = np.where(c[rows.min():rows.max() + 1].sum(axis=0) >= 100)[0]
if len(rows) and len(cols):
    print('canvas', cols.min(), cols.max(), rows.min(), rows.max())
)PY";

// Each printed key's lists of numbers, in the order printed.
inline std::map<std::string, std::vector<std::vector<double>>> probe_op_dialog(const std::filesystem::path& png) {
    const ToolRun run = run_tool({"/usr/bin/python3", "-c", kOpDialogProbe, png.string()});
    std::map<std::string, std::vector<std::vector<double>>> out;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        std::vector<double> values;
        double v;
        while (in >> v) values.push_back(v);
        out[key].push_back(values);
    }
    return out;
}

}  // namespace orvane::test
