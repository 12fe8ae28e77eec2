/*
 * Builds image fixtures and their expected pixels from one embedded Python program. Its closing
 * loop looks each requested name up in a table of makers; the maker draws random samples, writes
 * the file and returns either reference pixels or None. The peer named in the pair then replaces
 * that reference with its own decoding, or leaves it alone. All makers draw from one generator
 * with a fixed seed, so a fixture's contents depend on which pairs ran before it. A missing peer
 * tool or an unknown fixture name raises an exception and ends the run.
 */
#pragma once
// The python3 program that makes the TIFF and GIF fixtures of the layout tests and their
// reference pixels. Arguments: a folder, then NAME:PEER pairs. For each pair it writes
// NAME.tif or NAME.gif and NAME.ref: "W H\n", then W × H straight RGBA float32 samples
// (little-endian) as the peer decodes the file: "pil" (Pillow), "pil_float" (Pillow's
// float grey samples), "magick" (ImageMagick at 16 bits), "rgba" (libtiff's RGBA reader
// through tiff2rgba) or "samples" (computed here from the samples written, for the kinds
// where the peers disagree).
//
// The TIFF files are written byte by byte here (uncompressed, one strip per plane), so
// any depth, sample format and plane layout can be made; "_tiled" and "_lzw" copies are
// made by tiffcp.

namespace orvane::test {

// A raw string, so that Python escapes such as the zero byte in the TIFF magic reach the
// interpreter untouched; the text must not contain the closing delimiter. The loop picks the
// extension from the name, so a new GIF maker's name has to begin with "gif" and a TIFF maker's
// must not. Makers that return None (float CMYK, untagged float grey and the GIFs) need a peer
// that decodes, as the reference's shape is read straight afterwards. "samples" works by matching
// no branch, which keeps the maker's reference.
inline constexpr const char* kPeerLayoutsScript = R"PY(
import os, struct, subprocess, sys
import numpy as np

out = sys.argv[1]
W, H = 37, 23

def pack_rows(samples, bps):
    # (rows, n) unsigned values: whole bytes little-endian, other depths a bit stream most
    # significant bit first, each row starting on a byte
    if bps == 8: return samples.astype(np.uint8).tobytes()
    if bps == 16: return samples.astype('<u2').tobytes()
    if bps == 32: return samples.astype('<u4').tobytes()
    rows = []
    for r in samples:
        bits = np.unpackbits(r.astype('>u4').view(np.uint8).reshape(-1, 4), axis=1)[:, 32 - bps:]
        rows.append(np.packbits(bits.reshape(-1)).tobytes())
    return b''.join(rows)

def write_tiff(path, bps, spp, photometric, planes, fmt=1, planar=1, extra=None, colormap=None):
    entries = [(256, 4, [W]), (257, 4, [H]), (258, 3, [bps] * spp), (259, 3, [1]), (262, 3, [photometric]),
               (273, 4, [0] * len(planes)), (277, 3, [spp]), (278, 4, [H]), (279, 4, [len(p) for p in planes]),
               (284, 3, [planar]), (339, 3, [fmt] * spp)]
    if photometric is None: entries = [e for e in entries if e[0] != 262]
    if colormap is not None: entries.append((320, 3, [int(v) for v in colormap.reshape(-1)]))
    if extra is not None: entries.append((338, 3, extra))
    entries.sort()
    pos = 8 + 2 + 12 * len(entries) + 4
    far = {}
    for tag, typ, vals in entries:
        n = (2 if typ == 3 else 4) * len(vals)
        if n > 4: far[tag] = pos; pos += n + (n & 1)
    starts = []
    for p in planes: starts.append(pos); pos += len(p) + (len(p) & 1)
    head = bytearray(b'II*\0' + struct.pack('<IH', 8, len(entries)))
    tail = bytearray()
    for tag, typ, vals in entries:
        if tag == 273: vals = starts
        raw = struct.pack('<' + ('H' if typ == 3 else 'I') * len(vals), *vals)
        if len(raw) <= 4: head += struct.pack('<HHI', tag, typ, len(vals)) + raw + bytes(4 - len(raw))
        else:
            head += struct.pack('<HHII', tag, typ, len(vals), far[tag])
            tail += raw + bytes(len(raw) & 1)
    head += struct.pack('<I', 0) + tail
    for p in planes: head += p + bytes(len(p) & 1)
    open(path, 'wb').write(head)

rng = np.random.default_rng(7)
def values(bps, spp=1):
    return rng.integers(0, 1 << bps, (H, W, spp), dtype=np.uint64)
def contig(v, bps): return [pack_rows(v.reshape(H, -1), bps)]
def separate(v, bps): return [pack_rows(v[:, :, s], bps) for s in range(v.shape[2])]

M = np.array([[3.1345849, -1.6173280, -0.4908960], [-0.9789570, 1.9162190, 0.0335610],
              [0.0720990, -0.2290770, 1.4053560]])
def lab_to_srgb(L, a, b):
    fy = (L + 16) / 116; fx = fy + a / 500; fz = fy - b / 200
    f = lambda t: np.where(t > 6 / 29, t ** 3, (t - 4 / 29) * 108 / 841)
    lin = np.clip(np.stack([0.9642 * f(fx), f(fy), 0.8249 * f(fz)], -1) @ M.T, 0, 1)
    return np.where(lin <= 0.0031308, 12.92 * lin, 1.055 * lin ** (1 / 2.4) - 0.055)

ONE = np.ones((H, W, 1))
def grey(g): return np.concatenate([g, g, g, ONE], -1)

# Each maker writes its file and returns the reference from the samples written (or None).
def tiff_grey(name, bps, photometric):
    v = values(bps)
    write_tiff(name, bps, 1, photometric, contig(v, bps))
    g = v / ((1 << bps) - 1)
    return grey(1 - g if photometric == 0 else g)
def tiff_palette(name, bps):
    v = values(bps); cmap = rng.integers(0, 65536, (3, 1 << bps), dtype=np.uint64)
    write_tiff(name, bps, 1, 3, contig(v, bps), colormap=cmap)
    c = np.floor(cmap / 256) / 255 if bps <= 8 else cmap / 65535
    i = v[:, :, 0].astype(np.int64)
    return np.concatenate([np.stack([c[0][i], c[1][i], c[2][i]], -1), ONE], -1)
def tiff_signed(name, bps):
    v = values(bps)
    write_tiff(name, bps, 1, 1, contig(v, bps), fmt=2)
    # the most negative value black, the largest white
    return grey((v ^ np.uint64(1 << (bps - 1))) / ((1 << bps) - 1))
def tiff_planar_rgb(name, bps, alpha=False, associated=False):
    v = values(bps, 4 if alpha else 3); top = (1 << bps) - 1
    # associated without alpha: an ExtraSamples tag with no sample to spare, ignored
    extra = [1 if associated else 2] if alpha else [1] if associated else None
    write_tiff(name, bps, v.shape[2], 2, separate(v, bps), planar=2, extra=extra)
    if alpha and associated:
        # premultiplied colours straightened: c × top / alpha, rounded, at most top
        a = v[:, :, 3:4].astype(np.float64)
        straight = np.where(a > 0, np.minimum(np.floor(v[:, :, :3] * top / np.maximum(a, 1) + 0.5), top), v[:, :, :3])
        return np.concatenate([straight / top, a / top], -1)
    return np.concatenate([v / top] + ([] if alpha else [ONE]), -1)
def tiff_cmyk(name, bps, alpha):
    v = values(bps, 5 if alpha else 4); top = (1 << bps) - 1
    write_tiff(name, bps, v.shape[2], 5, contig(v, bps), extra=[2] if alpha else None)
    k = top - v[:, :, 3:4]
    rgb = np.floor(k * (top - v[:, :, :3]) / top) / top
    return np.concatenate([rgb, v[:, :, 4:5] / top if alpha else ONE], -1)
def tiff_lab(name, bps, photometric=8):
    v = values(bps, 3)
    write_tiff(name, bps, 3, photometric, contig(v, bps))
    L = v[:, :, 0] * 100 / ((1 << bps) - 1)
    ab = v[:, :, 1:3].astype(np.int64)
    # ICC L*a*b* offsets a* and b* by half the range; CIE L*a*b* stores them signed
    ab = ab - (1 << (bps - 1)) if photometric == 9 else (ab ^ (1 << (bps - 1))) - (1 << (bps - 1))
    a, b = ab[:, :, 0] / (1 << (bps - 8)), ab[:, :, 1] / (1 << (bps - 8))
    return np.concatenate([lab_to_srgb(L, a, b), ONE], -1)
def tiff_grey_u32(name):
    v = values(32)
    write_tiff(name, 32, 1, 1, contig(v, 32))
    return grey(v / 4294967295)
def tiff_grey_f32(name):
    v = (rng.random((H, W, 1), dtype=np.float32) * 1.2 - 0.1).astype('<f4')
    write_tiff(name, 32, 1, 1, [v.tobytes()], fmt=3)
    return grey(np.clip(v.astype(np.float64), 0, 1))
def tiff_cmyk_f32(name):
    v = rng.random((H, W, 4), dtype=np.float32).astype('<f4')
    write_tiff(name, 32, 4, 5, [v.tobytes()], fmt=3)
    return None
def tiff_grey_f32_untagged(name):
    v = rng.random((H, W, 1), dtype=np.float32).astype('<f4')
    write_tiff(name, 32, 1, None, [v.tobytes()], fmt=3)
    return None
def tiff_rgb_float(name, bps, planar=1):
    v = rng.random((H, W, 3)) * 1.2 - 0.1
    kind = {16: '<f2', 32: '<f4', 64: '<f8'}[bps]
    planes = [v.astype(kind).tobytes()] if planar == 1 else [v[:, :, s].astype(kind).tobytes() for s in range(3)]
    write_tiff(name, bps, 3, 2, planes, fmt=3, planar=planar)
    return np.concatenate([np.clip(v.astype(kind).astype(np.float64), 0, 1), ONE], -1)
def tiffcp(maker, *options):
    def make(name):
        ref = maker(name + '.src')
        subprocess.run(['tiffcp', *options, name + '.src', name], check=True)
        return ref
    return make

def lzw(indices, code_size):
    clear = 1 << code_size
    table = {(i,): i for i in range(clear)}
    nxt, size, codes, w = clear + 2, code_size + 1, [(clear, code_size + 1)], ()
    for k in indices:
        if w + (k,) in table: w = w + (k,); continue
        codes.append((table[w], size))
        if nxt < 4096:
            table[w + (k,)] = nxt; nxt += 1
            if nxt > (1 << size) and size < 12: size += 1
        w = (k,)
    codes += [(table[w], size), (clear + 1, size)]
    acc = bits = 0; data = bytearray()
    for c, s in codes:
        acc |= c << bits; bits += s
        while bits >= 8: data.append(acc & 255); acc >>= 8; bits -= 8
    if bits: data.append(acc)
    return bytes(data)
def gif(name, colours=None, code_size=2, end=b'\0;'):
    idx = rng.integers(0, 4, W * H)
    table_bits = (len(colours) // 3).bit_length() - 2 if colours else 1
    screen = struct.pack('<HHBBB', W, H, 0xF0 | table_bits if colours else 0x01, 0, 0)
    table = bytes(colours or b'')
    data = lzw(idx.tolist(), code_size)
    blocks = b''.join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    image = b',' + struct.pack('<HHHHB', 0, 0, W, H, 0) + bytes([code_size]) + blocks
    open(name, 'wb').write(b'GIF89a' + screen + table + image + end)
    return None
COLOURS = bytes([10, 20, 30, 200, 40, 40, 40, 200, 40, 250, 250, 250])
# 256 colours, of which LZW codes of the smaller sizes reach only the first
COLOURS_256 = COLOURS + bytes(np.random.default_rng(11).integers(0, 256, 768 - len(COLOURS), dtype=np.uint8))
def gif_by(writer, interlace=True, transparency=None):
    # 120 x 90 of 256 random colours: the code table fills up and is cleared
    def make(name):
        from PIL import Image
        picture = Image.fromarray(rng.integers(0, 256, (90, 120), dtype=np.uint8), 'P')
        picture.putpalette(rng.integers(0, 256, 768, dtype=np.uint8).tobytes())
        if writer == 'pil':
            options = {} if transparency is None else {'transparency': transparency}
            picture.save(name, interlace=interlace, **options)
        else:
            picture.save(name + '.png')
            subprocess.run(['/usr/bin/convert', name + '.png', '(', '+clone', '-rotate', '90', ')', name], check=True)
        return None
    return make

makers = {
    'grey1': lambda n: tiff_grey(n, 1, 1), 'grey1_white': lambda n: tiff_grey(n, 1, 0),
    'grey2': lambda n: tiff_grey(n, 2, 1), 'grey2_white': lambda n: tiff_grey(n, 2, 0),
    'grey4': lambda n: tiff_grey(n, 4, 1), 'grey4_white': lambda n: tiff_grey(n, 4, 0),
    'grey12': lambda n: tiff_grey(n, 12, 1), 'grey16_white': lambda n: tiff_grey(n, 16, 0),
    'grey_u32': tiff_grey_u32, 'grey_f32': tiff_grey_f32, 'grey_f32_untagged': tiff_grey_f32_untagged,
    'cmyk_f32': tiff_cmyk_f32,
    'rgb_f16': lambda n: tiff_rgb_float(n, 16), 'rgb_f64': lambda n: tiff_rgb_float(n, 64),
    'planar_rgb_f32': lambda n: tiff_rgb_float(n, 32, 2),
    'grey1_white_tiled': tiffcp(lambda n: tiff_grey(n, 1, 0), '-t', '-w', '16', '-l', '16'),
    'palette1': lambda n: tiff_palette(n, 1), 'palette2': lambda n: tiff_palette(n, 2),
    'palette4': lambda n: tiff_palette(n, 4), 'palette8': lambda n: tiff_palette(n, 8),
    'palette16': lambda n: tiff_palette(n, 16),
    'palette4_tiled': tiffcp(lambda n: tiff_palette(n, 4), '-t', '-w', '16', '-l', '16'),
    'palette8_lzw': tiffcp(lambda n: tiff_palette(n, 8), '-c', 'lzw'),
    'signed8': lambda n: tiff_signed(n, 8), 'signed16': lambda n: tiff_signed(n, 16),
    'signed32': lambda n: tiff_signed(n, 32),
    'signed16_lzw': tiffcp(lambda n: tiff_signed(n, 16), '-c', 'lzw'),
    'planar_rgb8': lambda n: tiff_planar_rgb(n, 8), 'planar_rgb16': lambda n: tiff_planar_rgb(n, 16),
    'planar_rgba8': lambda n: tiff_planar_rgb(n, 8, True),
    'planar_rgba16_associated': lambda n: tiff_planar_rgb(n, 16, True, True),
    'planar_rgb16_no_room_for_alpha': lambda n: tiff_planar_rgb(n, 16, False, True),
    'planar_rgb16_tiled': tiffcp(lambda n: tiff_planar_rgb(n, 16), '-t', '-w', '16', '-l', '16'),
    'cmyk8': lambda n: tiff_cmyk(n, 8, False), 'cmyk16': lambda n: tiff_cmyk(n, 16, False),
    'cmyk8_lzw': tiffcp(lambda n: tiff_cmyk(n, 8, False), '-c', 'lzw'),
    'cmyk_alpha8': lambda n: tiff_cmyk(n, 8, True), 'cmyk_alpha16': lambda n: tiff_cmyk(n, 16, True),
    'lab8': lambda n: tiff_lab(n, 8), 'lab16': lambda n: tiff_lab(n, 16), 'icclab8': lambda n: tiff_lab(n, 8, 9),
    'lab8_lzw': tiffcp(lambda n: tiff_lab(n, 8), '-c', 'lzw'),
    'gif_no_colour_table': lambda n: gif(n),
    'gif_no_block_end': lambda n: gif(n, COLOURS, end=b''),
    'gif_trailer_without_block_end': lambda n: gif(n, COLOURS, end=b';'),
    'gif_code_size_9': lambda n: gif(n, COLOURS, code_size=9),
    'gif_code_size_11': lambda n: gif(n, COLOURS, code_size=11),
    'gif_code_size_2_table_256': lambda n: gif(n, COLOURS_256, code_size=2),
    'gif_pillow_interlaced': gif_by('pil'), 'gif_pillow_transparent': gif_by('pil', False, 7),
    'gif_magick_two_frames': gif_by('magick'),
}

def pil(path):
    from PIL import Image
    return np.asarray(Image.open(path).convert('RGBA'), dtype=np.float64) / 255
def magick(path):
    r = subprocess.run(['/usr/bin/convert', path + '[0]', '-depth', '16', 'rgba:-'], capture_output=True, check=True)
    size = subprocess.run(['/usr/bin/identify', '-format', '%w %h', path + '[0]'], capture_output=True, check=True)
    w, h = map(int, size.stdout.split())
    return np.frombuffer(r.stdout, '<u2').reshape(h, w, 4) / 65535
def pil_float(path):
    # Pillow's own 32-bit float samples ("F"), not its 8-bit conversion
    from PIL import Image
    g = np.clip(np.asarray(Image.open(path), dtype=np.float64)[:, :, None], 0, 1)
    return np.concatenate([g, g, g, np.ones_like(g)], -1)
def rgba(path):
    subprocess.run(['tiff2rgba', path, path + '.rgba'], check=True)
    from PIL import Image
    return np.asarray(Image.open(path + '.rgba').convert('RGBA'), dtype=np.float64) / 255

for pair in sys.argv[2:]:
    name, peer = pair.split(':')
    path = os.path.join(out, name + ('.gif' if name.startswith('gif') else '.tif'))
    reference = makers[name](path)
    if peer == 'pil': reference = pil(path)
    elif peer == 'magick': reference = magick(path)
    elif peer == 'pil_float': reference = pil_float(path)
    elif peer == 'rgba': reference = rgba(path)
    with open(os.path.join(out, name + '.ref'), 'wb') as f:
        f.write(b'%d %d\n' % (reference.shape[1], reference.shape[0]) +
                np.ascontiguousarray(reference, dtype='<f4').tobytes())
)PY";

}  // namespace orvane::test
