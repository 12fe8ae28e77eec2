"""Palette Knife written out in numpy: repeated window modes of the value, the
window's mean colour given that value, and an optional cross softening."""
import numpy as np

import oracle_common as oc


def mode_pass(v, size):
    before, after = size // 2, size - 1 - size // 2
    counts = np.stack([oc.window_sums((v == b).astype(np.int64), before, after) for b in range(256)])
    return counts.argmax(axis=0)  # the first highest count: the smallest value wins ties


def soften(p, s):
    e = np.pad(p, ((1, 1), (1, 1), (0, 0)), mode='edge')
    return (e[1:-1, :-2] + e[1:-1, 2:] + e[:-2, 1:-1] + (11 - s) * p + e[2:, 1:-1]) // (15 - s)


def palette_knife(layer, params):
    rd = lambda k, lo, hi: int(np.clip(np.floor(params[k] + 0.5), lo, hi))
    size, detail, softness = rd('stroke_size', 1, 50), rd('stroke_detail', 1, 3), rd('softness', 0, 10)
    m = (4 - detail) * (size // 2 + 1) + 2
    buf = oc.padded_buffer(layer, m)
    t = oc.unpremultiplied_u8(buf).astype(np.int64)
    v = t.max(axis=-1)
    for _ in range(4 - detail):
        v = mode_pass(v, size)
    before, after = size // 2, size - 1 - size // 2
    mean = np.stack([oc.window_sums(t[..., c], before, after) // (size * size) for c in range(3)], -1)
    paint = oc.replace_hsv_value(mean, v)
    if softness > 0:
        paint = soften(paint, softness)
    return oc.back_to_layer(oc.planes_to_buffer(buf, [paint[..., c] for c in range(3)]), m)


OP = 'filter.artistic.palette_knife'
CASES = [(31, OP, {'stroke_size': 25, 'stroke_detail': 3, 'softness': 0}),
         (32, OP, {'stroke_size': 4, 'stroke_detail': 1, 'softness': 10}),
         (33, OP, {'stroke_size': 11, 'stroke_detail': 2, 'softness': 3})]

if __name__ == '__main__':
    oc.main(CASES, palette_knife)
