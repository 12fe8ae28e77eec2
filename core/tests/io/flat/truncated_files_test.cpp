// Files cut short: a raster whose data ends before its last pixel is refused with a
// message, whichever flat format it is, and the whole file still opens. The files are
// noise pictures written by Pillow at test time; Pillow refuses every cut one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "io/flat/image_decode.h"
#include "io/flat/raster_open.h"
#include "io/raster_test_support.h"
#include "support/python_peer.h"

namespace orvane {
namespace {

using namespace orvane::test;

// Writes NAME for each "NAME:FORMAT:OPTION=VALUE,…" argument: a 64 × 48 noise picture,
// by Pillow, or for the format "STRIP" as an RGB or YCbCr TIFF whose directory comes
// before its strips (compression 1, 8 or 32773), so that a cut falls in the strip and not in the directory
// libtiff and Pillow write last.
constexpr const char* kWriteNoise = R"PY(
import struct, sys, zlib
import numpy as np
from PIL import Image
out = sys.argv[1]
rng = np.random.default_rng(5)
def packbits(raw):
    return b''.join(bytes([len(raw[i:i + 128]) - 1]) + raw[i:i + 128] for i in range(0, len(raw), 128))
def strip_tiff(path, pixels, compression, photometric=2, rows=48):
    h, w, _ = pixels.shape
    pack = {1: bytes, 8: zlib.compress, 32773: packbits}[compression]
    strips = [pack(pixels[y:y + rows].tobytes()) for y in range(0, h, rows)]
    entries = [(256, w), (257, h), (258, 8), (259, compression), (262, photometric), (273, None), (277, 3),
               (278, rows), (279, None)] + ([(530, None)] if photometric == 6 else [])
    arrays_at = 8 + 2 + 12 * len(entries) + 4
    data_at = arrays_at + 8 * len(strips)
    offsets = [data_at + sum(map(len, strips[:i])) for i in range(len(strips))]
    head = b'II*\0' + struct.pack('<IH', 8, len(entries))
    for tag, value in entries:
        if tag == 530: head += struct.pack('<HHIHH', tag, 3, 2, 1, 1)  # YCbCr samples of every pixel
        elif tag in (273, 279) and len(strips) > 1:
            head += struct.pack('<HHII', tag, 4, len(strips), arrays_at + (0 if tag == 273 else 4 * len(strips)))
        elif tag in (273, 279): head += struct.pack('<HHII', tag, 4, 1, offsets[0] if tag == 273 else len(strips[0]))
        else: head += struct.pack('<HHIHH', tag, 3, 1, value, 0)
    head += struct.pack('<I', 0)
    if len(strips) > 1: head += struct.pack('<%dI' % (2 * len(strips)), *offsets, *map(len, strips))
    open(path, 'wb').write(head.ljust(data_at, b'\0') + b''.join(strips))
for spec in sys.argv[2:]:
    name, fmt, options = spec.split(':')
    kwargs = {}
    for o in filter(None, options.split(',')):
        k, v = o.split('=')
        kwargs[k] = v == 'True' if v in ('True', 'False') else int(v) if v.isdigit() else v
    pixels = rng.integers(0, 256, (48, 64, 3), dtype=np.uint8)
    if fmt == 'STRIP':
        strip_tiff(out + '/' + name, pixels, kwargs['compression'], kwargs.get('photometric', 2), kwargs.get('rows', 48))
        continue
    picture = Image.fromarray(pixels, 'RGB')
    if fmt == 'GIF': picture = picture.quantize(256)
    picture.save(out + '/' + name, fmt, **kwargs)
)PY";

struct CutCase {
    const char* name;
    const char* spec;     // format and Pillow's options
    const char* message;  // a part of the refusal
};

std::vector<uint8_t> write_cut(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes,
                               size_t keep) {
    const fs::path path = dir.file("cut-" + name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(keep));
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep));
}

// The run-length TGA of the report: the first 157 bytes opened with most pixels black.
TEST(TruncatedFiles, RunLengthTgaCutShortIsRefused) {
    ORVANE_REQUIRE_PEER(numpy_and_pil());
    TempDir dir;
    const ToolRun made = run_tool({kSystemPython, "-c", kWriteNoise, dir.path().string(), "noise.tga:TGA:compression=tga_rle"});
    ASSERT_TRUE(succeeded(made, "writing the TGA")) << made.out;
    const std::vector<uint8_t> whole = read_bytes(dir.file("noise.tga"));
    ASSERT_GT(whole.size(), 157u);
    ASSERT_TRUE(decode_image_bytes(whole).ok());
    write_cut(dir, "noise.tga", whole, 157);
    auto opened = open_raster_image(dir.file("cut-noise.tga"));
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().fmt(), "image error: TGA: the image data ends before the image");
}

// Every flat format, cut inside its pixel data at a few places: refused as an image error
// that says so, through the byte decoder and the document opener alike.
TEST(TruncatedFiles, EveryFlatFormatCutInsideItsDataIsRefused) {
    ORVANE_REQUIRE_PEER(numpy_and_pil());
    const std::vector<CutCase> cases = {
        {"plain.bmp", "BMP:", "the image data is too short for 64 x 48 pixels"},
        {"plain.tga", "TGA:compression=none", "the image data is too short for 64 x 48 pixels"},
        {"rle.tga", "TGA:compression=tga_rle", "TGA: the image data ends before the image"},
        {"plain.tif", "TIFF:", "the image data is too short for 64 x 48 pixels"},
        {"strip.tif", "STRIP:compression=1", "the image data is too short for 64 x 48 pixels"},
        {"deflate.tif", "STRIP:compression=8", "TIFF: TIFFFillStrip: Read error"},
        {"packbits.tif", "STRIP:compression=32773", "TIFF: TIFFFillStrip: Read error"},
        // YCbCr goes through libtiff's RGBA reader
        {"ycbcr.tif", "STRIP:compression=8,photometric=6", "TIFF: TIFFFillStrip: Read error"},
        {"ycbcr_strips.tif", "STRIP:compression=8,photometric=6,rows=16", "TIFF: TIFFFillStrip: Read error"},
        {"deflate_strips.tif", "STRIP:compression=8,rows=16", "TIFF: TIFFFillStrip: Read error"},
        {"baseline.jpg", "JPEG:quality=90", "JPEG: the image data ends before the image"},
        {"progressive.jpg", "JPEG:quality=90,progressive=True", "JPEG: the image data ends before the image"},
        {"plain.png", "PNG:", "PNG: the chunk 'IDAT' claims"},
        {"interlaced.png", "PNG:interlace=1", "PNG: the chunk 'IDAT' claims"},
        {"lossless.webp", "WEBP:lossless=True", "WebP: the image data ends before the image"},
        {"lossy.webp", "WEBP:quality=90", "WebP: the image data ends before the image"},
        {"noise.gif", "GIF:", "GIF: the image data ends before the image"},
    };
    TempDir dir;
    std::vector<std::string> argv = {kSystemPython, "-c", kWriteNoise, dir.path().string()};
    for (const CutCase& c : cases) argv.push_back(std::string(c.name) + ":" + c.spec);
    const ToolRun made = run_tool(argv);
    ASSERT_TRUE(succeeded(made, "writing the files")) << made.out;
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> whole = read_bytes(dir.file(c.name));
        auto full = decode_image_bytes(whole);
        ASSERT_TRUE(full.ok()) << full.error().fmt();
        EXPECT_EQ(full->width, 64u);
        // The pixel data of these files is most of them: a half and nine tenths cut into it.
        for (const size_t keep : {whole.size() / 2, whole.size() * 9 / 10}) {
            SCOPED_TRACE(keep);
            const std::vector<uint8_t> cut = write_cut(dir, c.name, whole, keep);
            auto decoded = decode_image_bytes(cut);
            ASSERT_FALSE(decoded.ok());
            EXPECT_EQ(decoded.error().kind(), CoreError::Kind::Image) << decoded.error().fmt();
            auto opened = open_raster_image(dir.file(std::string("cut-") + c.name));
            ASSERT_FALSE(opened.ok());
            EXPECT_EQ(opened.error().kind(), CoreError::Kind::Image) << opened.error().fmt();
            EXPECT_NE(opened.error().text().find(c.message), std::string::npos) << opened.error().fmt();
            std::printf("%-16s %6zu of %6zu bytes: %s\n", c.name, keep, whole.size(), opened.error().fmt().c_str());
        }
    }
}

}  // namespace
}  // namespace orvane
