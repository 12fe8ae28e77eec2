"""Crosshatch written out in numpy: two diagonal rank passes, a quad average and a
sharpening, repeated strength times per channel."""
import numpy as np

import oracle_common as oc


def rank_diagonals(p, length):
    before = length // 2
    after = length - 1 - before
    k = (length - 2) // 2
    h, w = p.shape
    pad = max(before, after)
    q = np.pad(p, pad, mode='edge')
    ys, xs = np.mgrid[0:h, 0:w]
    falling = np.stack([q[ys + j - before + pad, xs + j - before + pad] for j in range(length)])
    rising = np.stack([q[ys + after - j + pad, xs + j - before + pad] for j in range(length)])
    first = np.sort(falling, axis=0)[k]
    second = np.sort(rising, axis=0)[k]
    return (first + second) >> 1


def quad_average(d):
    q = np.pad(d, ((1, 0), (1, 0)), mode='edge')
    return (q[:-1, :-1] + q[:-1, 1:] + q[1:, :-1] + q[1:, 1:]) >> 2


def sharpen(q, sharpness):
    e = np.pad(q, 1, mode='edge')
    n = e[1:-1, :-2] + e[1:-1, 2:] + e[:-2, 1:-1] + e[2:, 1:-1]
    p = q + (((4 * q - n) * sharpness) >> 1)
    return np.clip(p, 0, 255)


def crosshatch(layer, params):
    length = int(np.clip(np.floor(params['length'] + 0.5), 3, 50))
    sharpness = int(np.clip(np.floor(params['sharpness'] + 0.5), 0, 20))
    strength = int(np.clip(np.floor(params['strength'] + 0.5), 1, 3))
    m = (length // 2 + 3) * strength + 1
    buf = oc.padded_buffer(layer, m)
    u8 = oc.unpremultiplied_u8(buf)
    planes = []
    for c in range(3):
        p = u8[..., c].astype(np.int64)
        for _ in range(strength):
            p = sharpen(quad_average(rank_diagonals(p, length)), sharpness)
        planes.append(p)
    return oc.back_to_layer(oc.planes_to_buffer(buf, planes), m)


OP = 'filter.brush_strokes.crosshatch'
CASES = [(11, OP, {'length': 9, 'sharpness': 6, 'strength': 1}),
         (12, OP, {'length': 4, 'sharpness': 0, 'strength': 3}),
         (13, OP, {'length': 50, 'sharpness': 20, 'strength': 2})]

if __name__ == '__main__':
    oc.main(CASES, crosshatch)
