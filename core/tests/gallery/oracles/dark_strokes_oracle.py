"""Dark Strokes written out in numpy: a dark mask from a luminance percentile, short
falling and long rising strokes mixed by the darkness around each pixel, and a stretch
of the value between two percentiles of the work rectangle."""
import numpy as np

import oracle_common as oc

MARGIN = 9


def strokes(planes, mask, rect):
    y0, y1, x0, x1 = rect
    ys, xs = np.mgrid[y0:y1, x0:x1]
    k = sum(oc.clamped_gather(mask, ys + dy, xs + dx) for dy in (-1, 0, 1) for dx in (-1, 0, 1))
    a = (255 * k + 8) // 9
    out = []
    for p in planes:
        short = np.min(np.stack([oc.clamped_gather(p, ys + t, xs + t) for t in range(-2, 3)]), axis=0)
        band = np.stack([oc.clamped_gather(p, ys + 7 - j // 2, xs - 8 + j // 2 + j % 2) for j in range(30)])
        long_ = np.sort(band, axis=0)[15]
        out.append((a * short + (255 - a) * long_ + 127) // 255)
    return np.stack(out, -1)


def dark_strokes(layer, params):
    rd = lambda k: int(np.clip(np.floor(params[k] + 0.5), 0, 10))
    balance, black, white = rd('balance'), rd('black'), rd('white')
    buf = oc.padded_buffer(layer, MARGIN)
    u8 = oc.unpremultiplied_u8(buf).astype(np.int64)
    h, w = u8.shape[:2]
    rect = (MARGIN, h - MARGIN, MARGIN, w - MARGIN)
    y0, y1, x0, x1 = rect
    n = (y1 - y0) * (x1 - x0)
    luma = (u8[..., 0] + u8[..., 1] + u8[..., 2]) // 3
    if balance <= 9 and n > 0:
        counts = np.cumsum(np.bincount(luma[y0:y1, x0:x1].ravel(), minlength=256))
        above = np.nonzero(counts > n * balance // 10)[0]
        dark_level = max(1, int(above[0]))
    else:
        dark_level = 255
    mask = (luma < dark_level).astype(np.int64)
    stroked = strokes([u8[..., c] for c in range(3)], mask, rect)
    v = stroked.max(axis=-1)
    hist = np.bincount(v.ravel(), minlength=256)
    low_share = np.float64(black) * n * 25 / 510
    high_share = np.float64(white) * n * 25 / 510
    up = np.nonzero(np.cumsum(hist) > low_share)[0]
    lo = int(up[0]) if len(up) else 0
    down = np.nonzero(np.cumsum(hist[::-1]) > high_share)[0]
    hi = 255 - int(down[0]) if len(down) else 255
    if lo < hi:
        t = (510 * (v - lo) + (hi - lo)) // (2 * (hi - lo))
        t = np.where(t < 1, 0, np.where(t > 254, 255, t))
    else:
        t = np.zeros_like(v)
    colour = oc.replace_hsv_value(stroked, t)
    planes = [u8[..., c].copy() for c in range(3)]
    out = oc.planes_to_buffer(buf, planes)
    a = buf[y0:y1, x0:x1, 3]
    for c in range(3):
        out[y0:y1, x0:x1, c] = (colour[..., c].astype(oc.F32) / oc.F32(255)).astype(oc.F32) * a
    return oc.back_to_layer(out, MARGIN)


OP = 'filter.brush_strokes.dark_strokes'
CASES = [(21, OP, {'balance': 5, 'black': 6, 'white': 2}),
         (22, OP, {'balance': 0, 'black': 0, 'white': 10}),
         (23, OP, {'balance': 10, 'black': 10, 'white': 0})]

if __name__ == '__main__':
    oc.main(CASES, dark_strokes)
