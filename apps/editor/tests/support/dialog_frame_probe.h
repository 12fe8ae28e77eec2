#pragma once
// The dialog frame found in a snapshot's picture by python3 with numpy, PIL and scipy
// (Debian's python3-numpy, python3-pil, python3-scipy): the band, the pixels below it,
// the title's and the text's extents and the push buttons' pills, so that tests read
// where the frame put its parts and click them there.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace orvane::test {

// Finds the dialog frame in a snapshot picture and prints "key value" lines: the band's
// rectangle (inclusive), the pixels below it, the title's, text's and pills' extents.
inline constexpr const char* kFrameProbe = R"PY(
import sys
import numpy as np
from PIL import Image
a = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)
def mask(h):
    return (a[:, :, 0] == (h >> 16) & 255) & (a[:, :, 1] == (h >> 8) & 255) & (a[:, :, 2] == h & 255)
def hexat(y, x):
    return '%02X%02X%02X' % tuple(a[y, x])
band = mask(0xD6D6D6)
rows = np.where(band.sum(axis=1) >= 60)[0]
if len(rows) == 0:
    print('band none'); sys.exit(0)
# Every band on screen (a dialog over its opener shows two): its runs of rows.
print('bands', 1 + int((np.diff(rows) > 1).sum()))
y0 = rows[0]; y1 = y0
while y1 + 1 < a.shape[0] and band[y1 + 1].sum() >= 60: y1 += 1
cols = np.where(band[(y0 + y1) // 2])[0]
# The band is the row's largest stretch (gaps of a title's letters bridged): text of the
# same grey elsewhere on the row, in the dock, is not it.
runs = np.split(cols, np.where(np.diff(cols) > 40)[0] + 1)
longest = max(runs, key=len)
x0, x1 = longest[0], longest[-1]
print('band', x0, x1, y0, y1)
print('below_edge', hexat(y1 + 5, x0))
print('below_body', hexat(y1 + 5, x0 + 5))
# The window's bottom: the outline's last row in the middle column.
xm = (x0 + x1) // 2
outline = np.where(mask(0x383838)[:, xm])[0]
bottom = outline[outline > y1].max() if (outline > y1).any() else -1
print('bottom', bottom)
title = np.argwhere(mask(0x333333)[y0:y1 + 1, x0:x1 + 1])
print('title', len(title), (title[:, 1].min() + title[:, 1].max()) / 2 + x0 if len(title) else -1)
inside = np.zeros(band.shape, bool)
inside[y1 + 1:bottom, x0:x1 + 1] = True
# Each pill apart: its outline's ring (edges blended into the body included), taller than
# any line of text; its straight top edge holds the outline's own colour.
from scipy import ndimage
drawn = (np.abs(a - 0x53).sum(axis=2) > 24) & inside
labels, count = ndimage.label(drawn, structure=np.ones((3, 3)))
pills = []
for s in ndimage.find_objects(labels):
    if s[1].stop - s[1].start >= 40 and s[0].stop - s[0].start >= 20:
        top = mask(0x9E9E9E)[s[0].start, s[1].start:s[1].stop].sum()
        if top >= 40:
            pills.append((s[1].start, s[1].stop - 1, s[0].start, s[0].stop - 1, top))
for p in sorted(pills):
    print('pill', *p)
# The toolkit's own fields: their 1-px outline in #6B6B6B at rest, #8C8C8C under the
# pointer, #4585D9 around the one holding the keyboard.
field = (mask(0x6B6B6B) | mask(0x8C8C8C) | mask(0x4585D9)) & inside
labels, count = ndimage.label(field, structure=np.ones((3, 3)))
for s in ndimage.find_objects(labels):
    if s[1].stop - s[1].start >= 40:
        print('field', s[1].start, s[1].stop - 1, s[0].start, s[0].stop - 1)
# The text: its exact colour, and the extent of its bright pixels above the buttons.
above = inside.copy()
if pills: above[min(p[2] for p in pills):, :] = False
exact = np.argwhere(mask(0xEBEBEB) & above)
bright = np.argwhere((a.min(axis=2) >= 0xB0) & above)
print('text', len(exact), bright[:, 1].min() if len(bright) else -1, bright[:, 1].max() if len(bright) else -1)
)PY";

struct Frame {
    std::map<std::string, std::vector<double>> keys;
    std::vector<std::vector<double>> pills;   // left, right, top, bottom (inclusive), outline pixels on top
    std::vector<std::vector<double>> fields;  // left, right, top, bottom (inclusive)
    std::string below_edge, below_body;
    bool found() const { return keys.count("band") && keys.at("band").size() == 4; }
    double band(size_t i) const { return found() ? keys.at("band")[i] : -1.0; }
};

inline Frame probe_frame(const std::filesystem::path& png) {
    const test::ToolRun run = test::run_tool({"/usr/bin/python3", "-c", kFrameProbe, png.string()});
    Frame f;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "below_edge") in >> f.below_edge;
        else if (key == "below_body") in >> f.below_body;
        else {
            std::vector<double> values;
            double v;
            while (in >> v) values.push_back(v);
            if (key == "pill") f.pills.push_back(values);
            else if (key == "field") f.fields.push_back(values);
            else f.keys[key] = values;
        }
    }
    return f;
}

// The centre of pill `i` (left to right, top to bottom) as "x,y"; "" without it.
inline std::string pill_centre(const Frame& f, size_t i) {
    if (i >= f.pills.size() || f.pills[i].size() < 4) return "";
    const std::vector<double>& p = f.pills[i];
    return std::to_string(int((p[0] + p[1]) / 2)) + "," + std::to_string(int((p[2] + p[3]) / 2));
}

}  // namespace orvane::test
