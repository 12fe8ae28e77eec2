"""Diffuse Glow written out in numpy: the glow plane (85 times the straight colour sum)
smoothed twice by the 25 x 25 box mean whose row sums are narrowed to float before
their float division, the weight from the glow and clear amounts and the grain of the
document position, and each straight channel mixed towards the background (white)."""
import numpy as np

import oracle_common as oc

F32 = oc.F32
MARGIN = 25


def box_mean(p, r):
    """Rows: a running double sum over the clamped window (gaining the difference of
    the entering and leaving samples), narrowed to f32 and divided by 2r + 1 in f32;
    columns: f32 sums of the clamped rows, divided by 2r + 1."""
    h, w = p.shape
    n = 2 * r + 1
    rows = np.zeros((h, w), dtype=F32)
    src = p.astype(np.float64)
    for y in range(h):
        s = -0.0
        for i in range(-r, r + 1):
            s += src[y, min(max(i, 0), w - 1)]
        for x in range(w):
            rows[y, x] = F32(F32(s) / F32(n))
            s += src[y, min(x + r + 1, w - 1)] - src[y, max(x - r, 0)]
    out = np.zeros((h, w), dtype=F32)
    for y in range(h):
        acc = np.zeros(w, dtype=F32)
        for j in range(-r, r + 1):
            acc = (acc + rows[min(max(y + j, 0), h - 1)]).astype(F32)
        out[y] = (acc / F32(n)).astype(F32)
    return out


def glow_factor(g):
    if g < 1:
        return 0.0
    if g == 1:
        return 3.0
    if g <= 12:
        return (g - 2) * 0.2 + 4.0
    if g <= 15:
        return (g - 12) * 0.4 + 6.0
    return (g - 16) * 2.0 + 8.0


def clear_factor(c):
    if c <= 3:
        return max(c, 0) * 0.25
    if c <= 15:
        return (c - 4) * 0.1 + 0.9
    if c == 16:
        return 2.25
    if c == 17:
        return 2.5
    return (c - 18) * 0.5 + 3.0


def diffuse_glow(layer, params):
    grain = max(float(params['graininess']), 0.0)
    glow = int(np.clip(np.floor(params['glow'] + 0.5), 0, 20))
    clear = int(np.clip(np.floor(params['clear'] + 0.5), 0, 20))
    buf = oc.padded_buffer(layer, MARGIN)
    h, w = buf.shape[:2]
    a = buf[..., 3]
    with np.errstate(divide='ignore', invalid='ignore'):
        straight = np.where(a[..., None] > 0, (buf[..., :3] / a[..., None]).astype(F32), F32(0))
    lum = np.where(a > 0, (F32(85) * ((straight[..., 0] + straight[..., 1]).astype(F32) + straight[..., 2])).astype(F32),
                   F32(0))
    blurred = box_mean(box_mean(lum, 12), 12)
    wgt = np.clip((1.0 - blurred.astype(np.float64) * glow_factor(glow) / 1024.0) * clear_factor(clear), 0.0, 1.0)
    if grain > 0:
        ys, xs = np.mgrid[0:h, 0:w]
        u = oc.coord_hash_unit(xs - MARGIN, ys - MARGIN, 0x8E27B469).astype(np.float64)
        n = np.minimum(np.floor(u * 256.0), 255.0)
        wgt = np.clip(wgt + np.trunc(grain * (128.0 - n) / 20.0) / 255.0, 0.0, 1.0)
    wgt = np.minimum(wgt + 0.00001, 1.0)
    out = buf.copy()
    for c in range(3):
        mixed = (1.0 * (1.0 - wgt) + straight[..., c].astype(np.float64) * wgt).astype(F32)
        out[..., c] = (mixed * a).astype(F32)
    return oc.back_to_layer(out, MARGIN)


OP = 'filter.distort.diffuse_glow'
CASES = [(81, OP, {'graininess': 6, 'glow': 10, 'clear': 15}),
         (82, OP, {'graininess': 0, 'glow': 3, 'clear': 9}),
         (83, OP, {'graininess': 10, 'glow': 17, 'clear': 19}),
         (84, OP, {'graininess': 2, 'glow': 13, 'clear': 5})]

if __name__ == '__main__':
    oc.main(CASES, diffuse_glow)
