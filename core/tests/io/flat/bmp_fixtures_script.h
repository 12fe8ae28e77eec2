/*
 * Holds a Python program as one C++ string, so a test can hand it to python3 with -c and needs no
 * script file beside the binary. The program works in two passes over its arguments. It first
 * writes the named bitmaps into the folder, then opens the paths after "--read" with Pillow and
 * puts a .pil file beside each. A failed read is caught and becomes a "refused:" line, so one bad
 * bitmap does not stop the others. An unknown fixture name is not caught: it ends the program
 * before the reading starts.
 */
#pragma once
// The python3 script of the BMP tests. Arguments: a folder, then NAME for each fixture to
// write there as NAME.bmp (built byte by byte below, or written by Pillow for the names
// that begin with "pil_"), then "--read" and the BMP files to read: for each, Pillow's
// picture goes to FILE.pil as "W H MODE\n" and its RGBA bytes, or as "refused: MESSAGE".
namespace orvane::test {

// The raw literal hands escapes such as '\0' to Python as typed; an ordinary literal would put a
// real NUL there and cut the argument short. The script must not contain the closing delimiter.
// Under -c, sys.argv[1] is the folder and the names start at sys.argv[2]. A new fixture needs an
// entry in `made`, or a "pil_" name whose rest is a Pillow mode. Rows are padded to four bytes: 13
// pixels of 24 bits take 39 bytes, and -39 % 4 adds one. The run-length rows must add up to W: 2 +
// 3 + 4 + (13 - 9) = 13.
inline constexpr const char* kBmpFixturesScript = R"PY(
import struct, sys
from PIL import Image

W, H = 13, 7  # rows of 13 pixels need padding at every depth

def bmp(bits, compression, data, palette=None, colours=0, top_down=False, header=40, masks=None,
        offset=None, width=W, height=H):
    """A BMP with a Windows header of `header` bytes (12: OS/2, 3-byte palette entries)."""
    entry = 3 if header == 12 else 4
    pal = b''.join(bytes((b, g, r) + ((0,) if entry == 4 else ())) for r, g, b in (palette or []))
    if header == 12:
        head = struct.pack('<IHHHH', 12, width, height, 1, bits)
        extra = b''
    else:
        head = struct.pack('<IiiHHIIiiII', header, width, -height if top_down else height, 1, bits, compression,
                           len(data), 2835, 2835, colours, 0)
        extra = b''
        if header >= 52:
            m = list(masks or (0, 0, 0, 0)) + [0]
            head += struct.pack('<III', *m[:3]) + (struct.pack('<I', m[3]) if header >= 56 else b'')
            head += b'\0' * (header - len(head))
        elif masks:
            extra = struct.pack('<III', *masks[:3])
    start = 14 + len(head) + len(extra) + len(pal)
    at = start if offset is None else offset
    return b'BM' + struct.pack('<IHHI', start + len(data), 0, 0, at) + head + extra + pal + data

def rows(bits, value):
    """Stored rows of the pattern value(x, y), padded to whole 32-bit words."""
    out = b''
    for y in range(H):
        if bits < 8:
            per = 8 // bits
            row = bytearray((W * bits + 7) // 8)
            for x in range(W):
                row[x // per] |= value(x, y) << (8 - bits * (x % per + 1))
        else:
            row = b''.join(value(x, y).to_bytes(bits // 8, 'little') for x in range(W))
        out += bytes(row) + b'\0' * (-len(row) % 4)
    return out

def colours(n):
    return [((37 * i + 11) % 256, (91 * i + 5) % 256, (53 * i + 200) % 256) for i in range(n)]

grey = [(i, i, i) for i in range(256)]
spread = lambda x, y: (x * 7 + y * 13) % 256

def rle8(top_down=False, end=True):
    """Each row: a run, a literal group of odd and of even length, a run to the end, end of line."""
    out = b''
    for y in range(H):
        odd, even = bytes([y, y + 1, y + 2]), bytes([40 + y, 41 + y, 42 + y, 43 + y])
        out += bytes([2, 200 + y]) + bytes([0, 3]) + odd + b'\0' + bytes([0, 4]) + even + bytes([W - 9, 7 * y])
        out += b'\0\0'
    return bmp(8, 1, out + (b'\0\1' if end else b''), colours(256), top_down=top_down)

def rle4():
    out = b''
    for y in range(H):
        out += bytes([3, 0x12 + y]) + bytes([0, 4, 0x9A, 0xBC]) + bytes([W - 7, 0xF0 | y]) + b'\0\0'
    return bmp(4, 2, out + b'\0\1', colours(16))

def pillow(mode):
    data = bytes((x * 29 + y * 71 + c * 13) % 256 for y in range(H) for x in range(W) for c in range(4))
    im = Image.frombytes('RGBA', (W, H), data)
    return im.convert(mode) if mode != 'P' else im.convert('RGB').quantize(40)

made = {
    'pal1_bw': lambda: bmp(1, 0, rows(1, lambda x, y: (x + y) % 2), [(0, 0, 0), (255, 255, 255)]),
    'pal1_colour': lambda: bmp(1, 0, rows(1, lambda x, y: (x * y) % 2), colours(2)),
    'pal4': lambda: bmp(4, 0, rows(4, lambda x, y: (x + 3 * y) % 16), colours(16)),
    'pal4_top_down': lambda: bmp(4, 0, rows(4, lambda x, y: (x + 3 * y) % 16), colours(16), top_down=True),
    'pal8': lambda: bmp(8, 0, rows(8, spread), colours(256)),
    'pal8_grey': lambda: bmp(8, 0, rows(8, spread), grey),
    'pal8_short_palette': lambda: bmp(8, 0, rows(8, spread), colours(20), colours=20),
    'pal8_offset_0': lambda: bmp(8, 0, rows(8, spread), colours(256), offset=0),
    'pal8_offset_at_header': lambda: bmp(8, 0, rows(8, spread), colours(256), offset=54),
    'rgb555': lambda: bmp(16, 0, rows(16, lambda x, y: (x * 2731 + y * 977) % 32768)),
    'bitfields565': lambda: bmp(16, 3, rows(16, lambda x, y: (x * 4973 + y * 1237) % 65536),
                                masks=(0xF800, 0x7E0, 0x1F)),
    'bitfields555': lambda: bmp(16, 3, rows(16, lambda x, y: (x * 2731 + y * 977) % 32768),
                                masks=(0x7C00, 0x3E0, 0x1F)),
    'rgb24': lambda: bmp(24, 0, rows(24, lambda x, y: (x * 0x10203 + y * 0x70605) % (1 << 24))),
    'rgb24_top_down': lambda: bmp(24, 0, rows(24, lambda x, y: (x * 0x10203 + y * 0x70605) % (1 << 24)),
                                  top_down=True),
    'bgrx32': lambda: bmp(32, 0, rows(32, lambda x, y: (x * 0x1020304 + y * 0x8070605) % (1 << 32))),
    'bitfields32_40': lambda: bmp(32, 3, rows(32, lambda x, y: (x * 0x1020304 + y * 0x8070605) % (1 << 32)),
                                  masks=(0xFF0000, 0xFF00, 0xFF)),
    'bitfields32_v4_bgra': lambda: bmp(32, 3, rows(32, lambda x, y: (x * 0x1020304 + y * 0x8070605) % (1 << 32)),
                                       header=108, masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
    'bitfields32_v5_rgba': lambda: bmp(32, 3, rows(32, lambda x, y: (x * 0x1020304 + y * 0x8070605) % (1 << 32)),
                                       header=124, masks=(0xFF, 0xFF00, 0xFF0000, 0xFF000000)),
    'bitfields32_v5_xbgr': lambda: bmp(32, 3, rows(32, lambda x, y: (x * 0x1020304 + y * 0x8070605) % (1 << 32)),
                                       header=124, masks=(0xFF000000, 0xFF0000, 0xFF00, 0)),
    'bitfields32_no_masks': lambda: bmp(32, 3, rows(32, lambda x, y: (x * 0x1020304 + y * 0x8070605) % (1 << 32)),
                                        header=124, masks=(0, 0, 0, 0)),
    'os2_rgb24': lambda: bmp(24, 0, rows(24, lambda x, y: (x * 0x30201 + y * 0x50607) % (1 << 24)), header=12),
    'os2_pal8': lambda: bmp(8, 0, rows(8, spread), colours(256), header=12),
    'rle8': lambda: rle8(),
    'rle8_top_down': lambda: rle8(top_down=True),
    'rle8_no_end_packet': lambda: rle8(end=False),
    'rle4': lambda: rle4(),
    'rle8_ends_early': lambda: bmp(8, 1, bytes([W, 1, 0, 0, W, 2, 0, 0, 0, 1]), colours(256)),
    'rle8_cut': lambda: rle8()[:-40],
    'jpeg_compression': lambda: bmp(24, 4, rows(24, lambda x, y: 0)),
    'two_bit': lambda: bmp(2, 0, rows(2, lambda x, y: x % 4), colours(4)),
}

args = sys.argv[2:]
split = args.index('--read') if '--read' in args else len(args)
for name in args[:split]:
    path = sys.argv[1] + '/' + name + '.bmp'
    if name.startswith('pil_'):
        pillow(name[4:]).save(path, 'BMP')
    else:
        open(path, 'wb').write(made[name]())
for path in args[split + 1:]:
    try:
        with Image.open(path) as im:
            im.load()
            out = ('%d %d %s\n' % (im.width, im.height, im.mode)).encode() + im.convert('RGBA').tobytes()
    except Exception as e:
        out = ('refused: %s\n' % e).encode()
    open(path + '.pil', 'wb').write(out)
)PY";

}  // namespace orvane::test
