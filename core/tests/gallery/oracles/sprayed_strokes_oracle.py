"""Sprayed Strokes written out in numpy: per pixel the noise of the document positions
along a short two-pixel-wide line in the chosen direction, summed, normalised and
scaled by the spread of the spray radius, gives the offset of the pixel copied there
(clamped to the work rectangle)."""
import numpy as np

import oracle_common as oc

MARGIN = 160
CURVE = [(0, 1.52), (1, 1.52), (3, 2.24), (7, 3.79), (10, 4.95), (15, 6.86), (18, 9.77), (20, 13.29), (22, 18.95),
         (24, 37.29), (25, 46.2)]
STEPS = [(1, -1, 1, 0), (1, 0, 0, 1), (1, 1, 1, 0), (0, 1, 1, 0)]


def curve(r):
    """The segment ending at the first point whose radius is not below r (the first
    segment at 0, the last one extended past 25)."""
    i = next((k for k, (x, _) in enumerate(CURVE) if x >= r), len(CURVE) - 1)
    i = max(i, 1)
    (x0, y0), (x1, y1) = CURVE[i - 1], CURVE[i]
    return y0 + (r - x0) * (y1 - y0) / (x1 - x0)


def sprayed_strokes(layer, params, work=None):
    L = int(np.clip(np.floor(params['length'] + 0.5), 0, 20))
    r = float(np.clip(np.floor(params['radius'] + 0.5), 0, 25))
    d = int(np.clip(np.floor(params['direction'] + 0.5), 0, 3))
    spread = np.sqrt(3.0 / (L + 3)) * curve(r)
    m, o, hh, ll = STEPS[d]
    samples = []
    for k in range(L + 3):
        t = k - (L + 3) // 2
        samples += [(t * m, t * o), (t * m + hh, t * o + ll)]
    norm = np.sqrt(len(samples) / 3.0)
    buf = oc.padded_buffer(layer, MARGIN)
    ys, xs = np.mgrid[MARGIN - 1:MARGIN + 65, MARGIN - 1:MARGIN + 65]
    sx = np.zeros(xs.shape)
    sy = np.zeros(xs.shape)
    for dx, dy in samples:
        sx = sx + (2.0 * oc.coord_hash_unit(xs - MARGIN + dx, ys - MARGIN + dy, 0x0566D8EF).astype(np.float64) - 1.0)
        sy = sy + (2.0 * oc.coord_hash_unit(xs - MARGIN + dx, ys - MARGIN + dy, 0xD0818C0E).astype(np.float64) - 1.0)
    col = np.clip(xs + oc.round_away(sx / norm * spread).astype(np.int64), MARGIN, MARGIN + 63)
    row = np.clip(ys + oc.round_away(spread * (sy / norm)).astype(np.int64), MARGIN, MARGIN + 63)
    out = buf.copy()
    out[MARGIN - 1:MARGIN + 65, MARGIN - 1:MARGIN + 65] = buf[row, col]
    return oc.back_to_layer(out, MARGIN)


OP = 'filter.brush_strokes.sprayed_strokes'
CASES = [(221, OP, {'length': 12, 'radius': 7, 'direction': 0}),
         (222, OP, {'length': 0, 'radius': 0, 'direction': 1}),
         (223, OP, {'length': 20, 'radius': 25, 'direction': 2}),
         (224, OP, {'length': 5, 'radius': 19, 'direction': 3})]

if __name__ == '__main__':
    oc.main(CASES, sprayed_strokes)
