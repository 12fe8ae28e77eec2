"""Spatter written out in numpy: two offset planes of document-position noise scaled by
the spray amplitude, smoothed by the window box mean and its gain and shift when the
smoothness is above 1, and every pixel copied from its offset position clamped to the
work rectangle."""
import math

import numpy as np

import oracle_common as oc


def amplitude(r):
    return 1.27 * r if r <= 20 else [32.0, 38.0, 44.3, 50.6, 63.4][min(r, 25) - 21]


def box_mean(p, n):
    """Direct sums from -0.0 over n samples from n div 2 before, rows then columns, each
    divided by n, positions clamped."""
    h, w = p.shape
    before = n // 2
    xs = np.clip(np.arange(w)[:, None] + np.arange(n)[None, :] - before, 0, w - 1)
    ys = np.clip(np.arange(h)[:, None] + np.arange(n)[None, :] - before, 0, h - 1)
    rows = np.full((h, w), -0.0)
    for i in range(n):
        rows = rows + p[:, xs[:, i]]
    rows = rows / n
    out = np.full((h, w), -0.0)
    for j in range(n):
        out = out + rows[ys[:, j], :]
    return out / n


def spatter(layer, params, work=None):
    r = int(np.clip(np.floor(params['radius'] + 0.5), 0, 25))
    m = int(np.clip(np.floor(params['smoothness'] + 0.5), 1, 15))
    A = amplitude(r)
    margin = m + int(math.trunc(1.7 * A)) + 2
    buf = oc.padded_buffer(layer, margin)
    h, w = buf.shape[:2]
    ys, xs = np.mgrid[0:h, 0:w]
    dx = A * (2.0 * oc.coord_hash_unit(xs - margin, ys - margin, 0x59CE8688).astype(np.float64) - 1.0)
    dy = A * (2.0 * oc.coord_hash_unit(xs - margin, ys - margin, 0x24E939A7).astype(np.float64) - 1.0)
    if m > 1:
        g = 1.66 - 0.66 / m ** 1.3
        c = -A / (2 * m) if m % 2 == 0 else 0.0
        dx = box_mean(dx, m) * g + c
        dy = box_mean(dy, m) * g + c
    col = np.clip(xs + oc.round_away(dx).astype(np.int64), margin, margin + 63)
    row = np.clip(ys + oc.round_away(dy).astype(np.int64), margin, margin + 63)
    return oc.back_to_layer(buf[row, col], margin)


OP = 'filter.brush_strokes.spatter'
CASES = [(141, OP, {'radius': 10, 'smoothness': 5}),
         (142, OP, {'radius': 3, 'smoothness': 1}),
         (143, OP, {'radius': 23, 'smoothness': 8}),
         (144, OP, {'radius': 0, 'smoothness': 2})]

if __name__ == '__main__':
    oc.main(CASES, spatter)
