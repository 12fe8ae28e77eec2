"""Ink Outlines written out in numpy: lower medians of two-pixel-wide diagonals of the
value plane mixed by the bright count of the 3 x 3 box, sharpened, stretched between
the dark and light ranks of the inset's histogram, and given back to each pixel's own
hue and saturation."""
import numpy as np

import oracle_common as oc


def diagonal(v, L, start, step):
    """Rank L - 1 of the 2L samples V(c_j, r_j) and V(c_j - 1, r_j), r_j = y + start +
    j * step, c_j = x + j - L div 2, all clamped."""
    h, w = v.shape
    j = np.arange(L)
    rows = np.clip(np.arange(h)[:, None] + start + j[None, :] * step, 0, h - 1)
    cols = np.arange(w)[:, None] + j[None, :] - L // 2
    a = v[rows[:, None, :], np.clip(cols, 0, w - 1)[None, :, :]]
    b = v[rows[:, None, :], np.clip(cols - 1, 0, w - 1)[None, :, :]]
    return np.sort(np.concatenate([a, b], axis=-1), axis=-1)[..., L - 1]


def ink_outlines(layer, params, work=None):
    L = int(np.clip(np.floor(params['length'] + 0.5), 1, 50))
    dark = float(np.clip(np.floor(params['dark'] + 0.5), 0, 50))
    light = float(np.clip(np.floor(params['light'] + 0.5), 0, 50))
    m = L // 2 + 3
    buf = oc.padded_buffer(layer, m)
    h, w = buf.shape[:2]
    rgb = oc.unpremultiplied_u8(buf).astype(np.int64)
    v = rgb.max(axis=-1)
    e = np.pad(v, 1, mode='edge')
    n = sum((e[1 + dy:1 + dy + h, 1 + dx:1 + dx + w] >= 106).astype(np.int64) for dy in (-1, 0, 1) for dx in (-1, 0, 1))
    rising = diagonal(v, L, (L - 1) // 2, -1)
    falling = diagonal(v, L, -(L // 2), 1)
    falling = np.where(n == 9, 0, falling)
    s = (n * rising + (9 - n) * falling + 4) // 9
    p = np.pad(s, 1, mode='edge')
    edge = np.clip(5 * s - p[1:-1, :-2] - p[1:-1, 2:] - p[:-2, 1:-1] - p[2:, 1:-1], 0, 255)
    counted = edge[m:h - m, m:w - m].ravel()
    hist = np.cumsum(np.bincount(counted, minlength=256))
    total = len(counted)
    last = max(total - 1, 0)

    def level(q):
        hits = np.nonzero(hist > q)[0]
        return int(hits[0]) if len(hits) else 255

    lo = level(min(int(np.floor(dark * total / 100.0)), last))
    hi = level(min(int(np.floor((100.0 - light) * total / 100.0)), last))
    if lo >= hi:
        t = np.zeros_like(edge)
    else:
        t = np.clip(np.floor((edge - lo) * 255.0 / (hi - lo) + 0.5), 0, 255).astype(np.int64)
    colour = oc.replace_hsv_value(rgb, t)
    return oc.back_to_layer(oc.planes_to_buffer(buf, [colour[..., c] for c in range(3)]), m)


OP = 'filter.brush_strokes.ink_outlines'
CASES = [(161, OP, {'length': 4, 'dark': 20, 'light': 10}),
         (162, OP, {'length': 1, 'dark': 0, 'light': 0}),
         (163, OP, {'length': 17, 'dark': 50, 'light': 35}),
         (164, OP, {'length': 50, 'dark': 5, 'light': 50})]

if __name__ == '__main__':
    oc.main(CASES, ink_outlines)
