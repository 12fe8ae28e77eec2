// The PSD reader beside independent readers: psd-tools' layer view and composite, and
// ImageMagick's and Little CMS's reading of merged images, on files written here with python3's struct
// (groups, masks, hidden and clipped layers, Latin-1 and Unicode names, 16 and 32 bits
// with ZIP prediction, Lab, Bitmap and PSB).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "composite/flatten_documents.h"
#include "io/psd/psd_keys.h"
#include "io/psd/psd_open.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// An absolute path, so that a different python3 found earlier on PATH is not used.
constexpr const char* kPython = "/usr/bin/python3";

// Writes the fixtures into the folder given as its argument.
constexpr const char* kMakeFixtures = R"PY(import struct, zlib, sys, os, json

out = sys.argv[1]

def be16(v): return struct.pack('>H', v & 0xFFFF)
def be32(v): return struct.pack('>I', v & 0xFFFFFFFF)
def be64(v): return struct.pack('>Q', v)

def packbits(row):
    out = b''
    i = 0
    while i < len(row):
        run = 1
        while i + run < len(row) and run < 128 and row[i + run] == row[i]: run += 1
        if run >= 2:
            out += bytes([257 - run, row[i]]); i += run
        else:
            j = i
            while j < len(row) and j - i < 128 and not (j + 1 < len(row) and row[j + 1] == row[j]): j += 1
            if j == i: j = i + 1
            out += bytes([j - i - 1]) + bytes(row[i:j]); i = j
    return out

def predict(plane, w, h, depth):
    rb = (w * depth + 7) // 8
    res = bytearray()
    for r in range(h):
        row = bytearray(plane[r * rb:(r + 1) * rb])
        if depth == 16:
            vals = [struct.unpack('>H', row[2*k:2*k+2])[0] for k in range(w)]
            d = [vals[0]] + [(vals[k] - vals[k-1]) & 0xFFFF for k in range(1, w)]
            res += b''.join(be16(v) for v in d)
            continue
        if depth == 32:
            row = bytearray(b''.join(bytes(row[4*k + b] for k in range(w)) for b in range(4)))
        d = bytearray([row[0]]) + bytearray((row[k] - row[k-1]) & 0xFF for k in range(1, len(row)))
        res += d
    return bytes(res)

def channel(plane, w, h, depth, comp, psb=False):
    rb = (w * depth + 7) // 8
    if w == 0 or h == 0: return be16(0)
    if comp == 0: return be16(0) + plane
    if comp == 1:
        rows = [packbits(plane[r * rb:(r + 1) * rb]) for r in range(h)]
        counts = b''.join((be32 if psb else be16)(len(x)) for x in rows)
        return be16(1) + counts + b''.join(rows)
    if comp == 2: return be16(2) + zlib.compress(plane)
    return be16(3) + zlib.compress(predict(plane, w, h, depth))

def pascal(name):
    b = bytes([len(name)]) + name
    while len(b) % 4: b += b'\0'
    return b

def block(key, data, psb=False, long=False):
    return b'8BIM' + key + (be64(len(data)) if (psb and long) else be32(len(data))) + data

def luni(text):
    units = text.encode('utf-16-be')
    return block(b'luni', be32(len(units) // 2) + units)

def section(kind, key=None):
    return block(b'lsct', be32(kind) + ((b'8BIM' + key) if key else b''))

class L:
    def __init__(self, name, rect=(0, 0, 0, 0), planes=None, key=b'norm', opacity=255, clipping=0, hidden=False,
                 blocks=b'', mask=None, uname=None):
        self.name, self.rect, self.planes, self.key = name, rect, planes or {}, key
        self.opacity, self.clipping, self.hidden, self.blocks, self.mask, self.uname = opacity, clipping, hidden, blocks, mask, uname

def psd(path, w, h, depth, mode, nchan, layers, merged, comp=1, psb=False, mode_data=b'', resources=b''):
    ver = 2 if psb else 1
    head = b'8BPS' + be16(ver) + b'\0' * 6 + be16(nchan) + be32(h) + be32(w) + be16(depth) + be16(mode)
    body = be32(len(mode_data)) + mode_data + be32(len(resources)) + resources
    recs = b''
    data = b''
    for l in layers:
        t, le, b, r = l.rect
        chans = []
        for cid, plane in l.planes.items():
            if cid == -2:
                mt, ml, mb, mr = l.mask[0]
                c = channel(plane, mr - ml, mb - mt, depth if depth != 1 else 8, comp, psb)
            else:
                c = channel(plane, r - le, b - t, depth, comp, psb)
            chans.append((cid, c))
        rec = struct.pack('>iiii', t, le, b, r) + be16(len(chans))
        for cid, c in chans: rec += struct.pack('>h', cid) + (be64(len(c)) if psb else be32(len(c)))
        rec += b'8BIM' + l.key + bytes([l.opacity, l.clipping, 2 if l.hidden else 0, 0])
        extra = b''
        if l.mask:
            (mt, ml, mb, mr), default, flags = l.mask
            extra += be32(20) + struct.pack('>iiii', mt, ml, mb, mr) + bytes([default, flags]) + b'\0\0'
        else:
            extra += be32(0)
        extra += be32(0)
        extra += pascal(l.name)
        if l.uname: extra += luni(l.uname)
        extra += l.blocks
        rec += be32(len(extra)) + extra
        recs += rec
        data += b''.join(c for _, c in chans)
    info = struct.pack('>h', len(layers)) + recs + data if layers else b''
    if len(info) % 2: info += b'\0'
    lm = (be64(len(info)) if psb else be32(len(info))) + info + be32(0)
    body += (be64(len(lm)) if psb else be32(len(lm))) + lm
    rb = (w * depth + 7) // 8
    if comp == 1 and depth in (8, 16):
        rows = [packbits(p[r * rb:(r + 1) * rb]) for p in merged for r in range(h)]
        body += be16(1) + b''.join((be32 if psb else be16)(len(x)) for x in rows) + b''.join(rows)
    else:
        body += be16(0) + b''.join(merged)
    open(os.path.join(out, path), 'wb').write(head + body)

def plane8(w, h, f): return bytes(f(x, y) & 0xFF for y in range(h) for x in range(w))
def plane16(w, h, f): return b''.join(be16(f(x, y)) for y in range(h) for x in range(w))
def plane32(w, h, f): return b''.join(struct.pack('>f', f(x, y)) for y in range(h) for x in range(w))

W, H = 40, 30
bg = {0: plane8(W, H, lambda x, y: x * 6), 1: plane8(W, H, lambda x, y: y * 8), 2: plane8(W, H, lambda x, y: 90)}
def rgba_planes(w, h, r, g, b, a):
    return {-1: plane8(w, h, a), 0: plane8(w, h, r), 1: plane8(w, h, g), 2: plane8(w, h, b)}
layers = [
    L(b'Background', (0, 0, H, W), dict(bg)),
    L(b'</Layer group>', blocks=section(3)),
    L(b'Caf\xe9', (5, 5, 20, 25), rgba_planes(20, 15, lambda x, y: 200, lambda x, y: 40, lambda x, y: x * 10,
                                          lambda x, y: 255 if x < 15 else 128),
      mask=((6, 6, 16, 16), 255, 0)),
    L(b'Hidden', (0, 0, 10, 10), rgba_planes(10, 10, lambda x, y: 0, lambda x, y: 0, lambda x, y: 0, lambda x, y: 255),
      hidden=True),
    L(b'Clipped', (8, 8, 18, 30), rgba_planes(22, 10, lambda x, y: 30, lambda x, y: 220, lambda x, y: 60,
                                            lambda x, y: 255), key=b'mul ', clipping=1),
    L(b'Group', opacity=200, blocks=section(1, b'norm')),
    L(b'?bauche', (2, 20, 28, 38), rgba_planes(18, 26, lambda x, y: 250, lambda x, y: 250, lambda x, y: 10,
                                             lambda x, y: 255), key=b'scrn', opacity=128,
      mask=((2, 20, 12, 30), 0, 2), uname='\u00c9bauche'),
]
layers[2].planes[-2] = plane8(10, 10, lambda x, y: 0 if x < 5 else 255)
layers[6].planes[-2] = plane8(10, 10, lambda x, y: 255)
merged = [bg[0], bg[1], bg[2]]
psd('groups.psd', W, H, 8, 3, 3, layers, merged)
psd('groups.psb', W, H, 8, 3, 3, layers, merged, psb=True)

# 16 bits, ZIP with prediction.
l16 = [L(b'Deep', (0, 0, H, W), {0: plane16(W, H, lambda x, y: x * 1600), 1: plane16(W, H, lambda x, y: y * 2000),
                                  2: plane16(W, H, lambda x, y: 40000), -1: plane16(W, H, lambda x, y: 65535)})]
psd('zip16.psd', W, H, 16, 3, 3, l16, [plane16(W, H, lambda x, y: 0)] * 3, comp=3)

# 32 bits, ZIP with prediction.
l32 = [L(b'Float', (0, 0, H, W), {0: plane32(W, H, lambda x, y: x / 40.0), 1: plane32(W, H, lambda x, y: 0.25),
                                   2: plane32(W, H, lambda x, y: y / 30.0), -1: plane32(W, H, lambda x, y: 1.0)})]
psd('float32.psd', W, H, 32, 3, 3, l32, [plane32(W, H, lambda x, y: 0.0)] * 3, comp=3)

# Lab and Bitmap, merged image only.
psd('lab.psd', W, H, 8, 9, 3, [], [plane8(W, H, lambda x, y: 60 + x * 4), plane8(W, H, lambda x, y: 128 + y),
                                    plane8(W, H, lambda x, y: 100)], comp=0)
psd('bitmap.psd', W, H, 1, 0, 1, [], [bytes(((x * 37 + y * 11) & 0xFF) for y in range(H) for x in range((W + 7) // 8))],
    comp=0)
)PY";

// Prints psd-tools' layer tree (pre-order, bottom first) and writes its composite as RGB
// bytes; for a 32-bit file the first layer's floats encoded with the sRGB curve.
constexpr const char* kPsdToolsView = R"PY(import sys, json
from psd_tools import PSDImage
from psd_tools.constants import Tag

def name_of(l):
    try:
        return l.tagged_blocks.get_data(Tag.UNICODE_LAYER_NAME).rstrip('\0') if l.tagged_blocks.get_data(Tag.UNICODE_LAYER_NAME) is not None else l._record.name.encode('macroman').decode('latin-1')
    except Exception:
        return l.name

def walk(group, depth, out):
    for l in group:
        key = l.blend_mode.value.decode('latin-1')
        mask = '%d,%d' % (l.mask.background_color, 1 if l.mask.disabled else 0) if l.mask else '-'
        out.append('%d|%s|%s|%d|%d|%s|%d|%s' % (depth, name_of(l), 'group' if l.is_group() else 'layer',
                                               1 if l.visible else 0, l.opacity, key, 1 if l.clipping_layer else 0, mask))
        if l.is_group(): walk(l, depth + 1, out)

path, raw = sys.argv[1], sys.argv[2]
p = PSDImage.open(path)
tree = []
walk(p, 0, tree)
if p.depth == 32:
    import numpy as np
    a = p[0].numpy()[:, :, :3]
    a = np.clip(a, 0, 1)
    enc = np.where(a <= 0.0031308, 12.92 * a, 1.055 * np.power(a, 1 / 2.4) - 0.055)
    open(raw, 'wb').write(np.floor(enc * 255 + 0.5).astype(np.uint8).tobytes())
else:
    open(raw, 'wb').write(p.composite(force=True).convert('RGB').tobytes())
print('\n'.join(tree))
)PY";

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector,
// which largest_difference reports as 256, so a missing peer output fails the comparison instead
// of passing it.
std::vector<uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Builds the same text the psd-tools script prints, one line per layer: depth, name, kind,
// visible, opacity, blend key, clipped, mask. The fixture's "Clipped" layer gives
// "1|Clipped|layer|1|255|mul |1|-", where the space after "mul" belongs to the key. A change of
// field order here needs the same change in the script.
void collect_tree(const LayerChildren& list, int depth, std::vector<std::string>& out) {
    for (const Layer& l : list) {
        // A dash stands for no mask, which keeps it distinct from a mask whose default is 0.
        std::string mask = "-";
        // The second number means disabled, the reverse of the field enabled. The top layer's mask
        // has default 0 and flag 2, so it reads "0,1"; the one inside the group, with default 255
        // and no flags, reads "255,0".
        if (l.mask)
            mask = std::to_string(int(std::lround(l.mask->default_value * 255))) + "," + (l.mask->enabled ? "0" : "1");
        // Opacity is held as a fraction and goes back to the file's byte: 128 / 255 times 255 may
        // fall just beside 128 in floating point, and lround brings it back.
        out.push_back(std::to_string(depth) + "|" + l.props.name + "|" + (l.is_group() ? "group" : "layer") + "|" +
                      (l.props.visible ? "1" : "0") + "|" + std::to_string(int(std::lround(l.props.opacity * 255))) +
                      "|" + std::string(psd_key_for_blend_mode(l.props.blend_mode)) + "|" + (l.props.clipped ? "1" : "0") +
                      "|" + mask);
        // Children follow the line of their group, one level deeper, so the result is in pre-order
        // like the script's walk.
        if (const LayerChildren* c = l.children()) collect_tree(*c, depth + 1, out);
    }
}

// Empty lines are dropped because print ends its output with a newline and an empty tree would
// print one blank line. Trailing spaces within a line stay, as blend keys can end in one.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

uint8_t to_byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// The largest channel difference between the tiles (over the canvas, as RGB) and the bytes.
int largest_difference(const TileMap& tiles, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb) {
    int worst = 0;
    // 256 is larger than two bytes can differ, so a short buffer exceeds whatever tolerance the
    // caller allows, and the loop below never reads past its end. The product is formed in size_t;
    // for the 40 × 30 fixtures it is 3600 bytes.
    if (rgb.size() < size_t(width) * height * 3) return 256;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Alpha is left out of the comparison, since the peers deliver plain RGB.
            const Rgba p = tiles.read_pixel(int32_t(x), int32_t(y));
            // The bytes are tightly packed rows of three. At width 40, pixel (1, 2) starts at (2 *
            // 40 + 1) * 3 = 243.
            const uint8_t* q = rgb.data() + (size_t(y) * width + x) * 3;
            // Both bytes are promoted to int before the subtraction, so a negative difference
            // reaches abs without wrapping.
            worst = std::max({worst, std::abs(to_byte(p.r) - q[0]), std::abs(to_byte(p.g) - q[1]), std::abs(to_byte(p.b) - q[2])});
        }
    return worst;
}

// Each test gets its own folder with freshly written fixtures, so the tests can run alone or in
// any order.
class PsdPeers : public ::testing::Test {
protected:
    void SetUp() override {
        // The assertions in SetUp are fatal on purpose: googletest then skips the test body, which
        // would otherwise report missing files rather than the real cause.
        ASSERT_TRUE(dir.ok());
        const fs::path script = dir.file("make.py");
        // The temporary stream is closed at the end of the statement, so the script is complete
        // before Python starts.
        std::ofstream(script) << kMakeFixtures;
        // The folder is the script's only argument and becomes the place for its output. The
        // script imports nothing beyond Python's standard library, so the peer checks can wait
        // until the tests that need them.
        const test::ToolRun made = test::run_tool({kPython, script.string(), dir.path().string()});
        ASSERT_EQ(made.exit_code, 0) << made.err;
    }
    test::TempDir dir;
};

TEST_F(PsdPeers, LayerTreeAndCompositeEqualPsdTools) {
    // psd-tools is a Python module, not a program, so its presence is tested by importing it with
    // the same interpreter that will run the script.
    ORVANE_REQUIRE_PEER(test::tool_answers({kPython, "-c", "import psd_tools"}, "python3-psd-tools"));
    const fs::path view = dir.file("view.py");
    std::ofstream(view) << kPsdToolsView;
    // The two groups files share their layers and differ in the width of their length fields. The
    // 16 and 32 bit files have one layer each, stored as ZIP with prediction, and a merged image
    // of zeros, so reading that instead of the layer would show up as black.
    for (const char* name : {"groups.psd", "groups.psb", "zip16.psd", "float32.psd"}) {
        const fs::path file = dir.file(name);
        // The output is named after the fixture, so one file's pixels cannot be mistaken for the
        // next one's.
        const fs::path raw = dir.file(std::string(name) + ".rgb");
        // The script answers in two ways: the layer tree on standard output and the pixels in the
        // raw file.
        const test::ToolRun seen = test::run_tool({kPython, view.string(), file.string(), raw.string()});
        ASSERT_EQ(seen.exit_code, 0) << name << ": " << seen.err;
        Result<PsdRead> read = open_psd_document(file);
        ASSERT_TRUE(read) << name << ": " << read.error().fmt();
        std::vector<std::string> ours;
        collect_tree(read->document.layers, 0, ours);
        // For the groups files this is six lines: Background, Group, its three members, then the
        // layer with the Unicode name. The divider record has no line of its own.
        EXPECT_EQ(ours, lines_of(seen.out)) << name;
        const Document& doc = read->document;
        // For 32 bits the script writes the first layer's samples through the sRGB curve instead
        // of a composite, so our side uses that layer's tiles too. The constant green plane of
        // 0.25 becomes about 0.537, which is byte 137.
        const TileMap flat = std::string(name) == "float32.psd" ? *doc.layers[0].tiles() : flatten_document_to_tile_map(doc);
        // One step of tolerance leaves room for two compositors that round at different points.
        EXPECT_LE(largest_difference(flat, doc.width, doc.height, read_bytes(raw)), 1) << name;
    }
}

TEST_F(PsdPeers, BitmapMergedImageEqualsImageMagick) {
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    const fs::path file = dir.file("bitmap.psd");
    const fs::path raw = dir.file("bitmap.rgb");
    // "[0]" picks the first image of the PSD, the merged one. The "rgb:" output has no header,
    // just three bytes per pixel, which is the layout largest_difference expects.
    const test::ToolRun converted = test::run_tool({"convert", file.string() + "[0]", "-depth", "8", "rgb:" + raw.string()});
    ASSERT_EQ(converted.exit_code, 0) << converted.err;
    Result<PsdRead> read = open_psd_document(file);
    ASSERT_TRUE(read) << read.error().fmt();
    const Document& doc = read->document;
    // A file without layer records opens as one layer made from the merged image.
    ASSERT_EQ(doc.layers.size(), 1u);
    // No tolerance, because each pixel is plain black or white. A set bit is black: the second
    // byte of row 0 is 37, binary 00100101, so pixels 10, 13 and 15 are black.
    EXPECT_EQ(largest_difference(*doc.layers[0].tiles(), doc.width, doc.height, read_bytes(raw)), 0);
}

// Lab is relative to D50; Little CMS converts it to sRGB as a colour management system
// does (ImageMagick takes Lab as relative to D65 and disagrees on saturated colours).
TEST_F(PsdPeers, LabMergedImageEqualsLittleCms) {
    ORVANE_REQUIRE_PEER(test::tool_present("transicc", "liblcms2-utils"));
    const fs::path file = dir.file("lab.psd");
    Result<PsdRead> read = open_psd_document(file);
    ASSERT_TRUE(read) << read.error().fmt();
    const Document& doc = read->document;
    // The fixture's planes: L = 60 + 4x, a = 128 + y, b = 100 (bytes).
    std::string input;
    // Row by row, the order in which the answers are compared. L goes from 0..255 to 0..100, while
    // a and b lose their offset of 128. Pixel (10, 5) holds the bytes 100, 133 and 100 and is sent
    // as 39.215686, 5 and -28.
    for (uint32_t y = 0; y < doc.height; ++y)
        for (uint32_t x = 0; x < doc.width; ++x)
            input += std::to_string(100.0 * (60 + 4 * x) / 255.0) + " " + std::to_string(int(y)) + " -28\n";
    // The colours go in on standard input, from the built-in Lab profile to the built-in sRGB one.
    // Intent 1 is relative colorimetric, and -n asks for terse output that is simple to parse.
    const test::ToolRun converted = test::run_tool({"transicc", "-i", "*Lab", "-o", "*sRGB", "-t", "1", "-n"}, test::with_input(input));
    ASSERT_EQ(converted.exit_code, 0) << converted.err;
    std::vector<uint8_t> rgb;
    std::istringstream values(converted.out);
    for (std::string line; std::getline(values, line);) {
        std::istringstream fields(line);
        double r = 0, g = 0, b = 0;
        // A line that does not start with three numbers is no pixel and is skipped. If pixels were
        // missing as a result, the buffer would be too short and the comparison would give 256.
        if (!(fields >> r >> g >> b)) continue;
        // The printed values may have fractions, so they are rounded the same way as in to_byte.
        for (double v : {r, g, b}) rgb.push_back(uint8_t(std::lround(std::clamp(v, 0.0, 255.0))));
    }
    // Both sides compute in floating point and round to bytes, so a difference of one step is
    // accepted.
    EXPECT_LE(largest_difference(*doc.layers[0].tiles(), doc.width, doc.height, rgb), 1);
}

}  // namespace
}  // namespace orvane
