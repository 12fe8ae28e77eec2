"""Craquelure written out in numpy: the hashed network of dashed main and secondary crack
lines, crossings and small cells over the work rectangle, pressed into the median value
plane by depth and brightness and shaded as a relief (row below minus row above plus
the centre), each pixel keeping its hue and saturation."""
import math

import numpy as np

import oracle_common as oc

G, M = 0x9E3779B1, 0x85EBCA77
MASK32 = 0xFFFFFFFF


def H(x):
    x &= MASK32
    x ^= x >> 15
    x = (x * 0x2C1B3C6D) & MASK32
    x ^= x >> 12
    x = (x * 0x297A2D39) & MASK32
    x ^= x >> 15
    return x


def U(x):
    return H(x) * 2.0 ** -32


def trunc32(v):
    return int(max(min(math.trunc(v), 2 ** 31 - 1), -2 ** 31))


def draw_line(mask, p, horizontal, extent, secondary):
    h, w = mask.shape
    d = ((p * G) & MASK32) ^ (0xE312D919 if horizontal else 0x20602ADC)
    g = -trunc32(U(d ^ 0x7A143589) * 20)
    drawing = U(d ^ 0xF4286B12) < 0.6
    thickness = 2 if secondary and U(d ^ 0x6E3CA09B) < 0.7 else 1
    t = 0
    while g < extent:
        f = -12.0 if drawing else (-14.0 if secondary else -4.0)
        length = trunc32(math.log(1.0 - U(d ^ ((t * M) & MASK32))) * f) + 1
        if drawing:
            for a in range(max(g, 0), min(extent, g + length)):
                for k in range(thickness):
                    x, y = (a, p + k) if horizontal else (p + k, a)
                    if 0 <= x < w and 0 <= y < h:
                        mask[y, x] = 1
        drawing = not drawing
        g += length
        t += 1


def crack_mask(w, h, spacing):
    mask = np.zeros((h, w), dtype=np.uint8)
    if spacing <= 3:
        mask[:] = 1
        return mask
    m = max(w, h)
    s = 0.8 * spacing
    cracks = [(k * spacing + 2, False) for k in range(m // spacing + 1)]
    e = 0.21180117 * s
    k = 1
    while trunc32(e) < m:
        cracks.append((trunc32(e), True))
        e += max(2.0, (U(((k * G) & MASK32) ^ 0x5DAD7C9F) * 1.2 + 0.4) * s)
        k += 1
    for pos, sec in cracks:
        draw_line(mask, pos, True, w, sec)
        draw_line(mask, pos, False, h, sec)
    for r, sa in cracks:
        if r >= h:
            continue
        for c, sb in cracks:
            if c >= w or (not sa and not sb):
                continue
            u = ((c * G) & MASK32) ^ ((r * M) & MASK32)
            if U(u ^ 0x68783593) < 0.7 and mask[r, c] == 1:
                q = H(u ^ 0x2B2AE3D0) % 3 + 1
                for dy in range(-q, q + 1):
                    for dx in range(-q, q + 1):
                        if abs(dx) + abs(dy) <= q and 0 <= c + dx < w and 0 <= r + dy < h:
                            mask[r + dy, c + dx] = 1

    def bounds(extent):
        return sorted({0, extent} | {p for p, _ in cracks if 0 < p < extent})

    rows, cols = bounds(h), bounds(w)
    for r0, r1 in zip(rows, rows[1:]):
        if r1 - r0 > 4:
            continue
        for c0, c1 in zip(cols, cols[1:]):
            if c1 - c0 > 4:
                continue
            if U(((c0 * G) & MASK32) ^ ((r0 * M) & MASK32) ^ 0xEDDD920D) < 0.6:
                mask[r0:r1, c0:c1] = 1
    return mask


def craquelure(layer, params, work=None):
    spacing = int(np.clip(np.floor(params['spacing'] + 0.5), 2, 100))
    depth = float(np.clip(np.floor(params['depth'] + 0.5), 0, 10))
    bright = float(np.clip(np.floor(params['brightness'] + 0.5), 0, 10))
    buf = oc.padded_buffer(layer, 0)
    h, w = buf.shape[:2]
    mask = crack_mask(w, h, spacing)
    rgb = oc.unpremultiplied_u8(buf).astype(np.int64)
    v = rgb.max(axis=-1)
    # The bordered pixel's buffer position is clamped to the buffer first; its median is
    # that of the 5 x 5 window there, whose samples are clamped too.
    my = np.clip(np.arange(-1, h + 1), 0, h - 1)
    mx = np.clip(np.arange(-1, w + 1), 0, w - 1)
    ys = np.clip(my[:, None] + np.arange(-2, 3)[None, :], 0, h - 1)
    xs = np.clip(mx[:, None] + np.arange(-2, 3)[None, :], 0, w - 1)
    med = np.sort(v[ys[:, None, :, None], xs[None, :, None, :]].reshape(h + 2, w + 2, 25), axis=-1)[..., 12]
    cracked = mask[my[:, None], mx[None, :]] == 1
    medf = med.astype(np.float64)
    pressed = medf - np.ceil((1.0 - medf * bright / 2550.0) * medf * depth / 10.0)
    P = np.trunc(np.where(cracked, pressed, medf)).astype(np.int64)
    e = (P[2:, :-2] + P[2:, 1:-1] + P[2:, 2:] + P[1:-1, 1:-1] - P[:-2, :-2] - P[:-2, 1:-1] - P[:-2, 2:])
    e = np.where(e < 1, 0, np.minimum(e, 255))
    colour = oc.replace_hsv_value(rgb, e)
    return oc.back_to_layer(oc.planes_to_buffer(buf, [colour[..., c] for c in range(3)]), 0)


OP = 'filter.texture.craquelure'
CASES = [(191, OP, {'spacing': 15, 'depth': 6, 'brightness': 9}),
         (192, OP, {'spacing': 3, 'depth': 10, 'brightness': 0}),
         (193, OP, {'spacing': 7, 'depth': 2, 'brightness': 5}),
         (194, OP, {'spacing': 40, 'depth': 0, 'brightness': 10})]

if __name__ == '__main__':
    oc.main(CASES, craquelure)
