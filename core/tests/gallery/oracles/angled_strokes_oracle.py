"""Angled Strokes written out in numpy: lower medians along a rising and a falling
diagonal band mixed by the dark pixels around each pixel, then a sharpening."""
import numpy as np

import oracle_common as oc


def lower_median(p, length, start, step):
    h, w = p.shape
    ys, xs = np.mgrid[0:h, 0:w]
    half = length // 2
    samples = []
    for j in range(length):
        row = ys + start + j * step
        samples.append(oc.clamped_gather(p, row, xs - half + j))
        samples.append(oc.clamped_gather(p, row, xs - half + j - 1))
    return np.sort(np.stack(samples), axis=0)[length - 1]


def angled_strokes(layer, params):
    beta = oc.F32(params['balance'])
    length = int(np.clip(np.floor(params['length'] + 0.5), 3, 50))
    sharpness = int(np.clip(np.floor(params['sharpness'] + 0.5), 0, 10))
    m = length // 2 + 3
    # The threshold is taken in single precision: balance 100 gives 3 x 254.
    threshold = 3 * int(np.floor(oc.F32(oc.F32(2.55) * beta) - oc.F32(1)))
    buf = oc.padded_buffer(layer, m)
    rgb = oc.unpremultiplied_u8(buf).astype(np.int64)
    h, w = rgb.shape[:2]
    ys, xs = np.mgrid[0:h, 0:w]
    dark = (rgb.sum(axis=-1) <= threshold).astype(np.int64)
    q = sum(oc.clamped_gather(dark, ys + dy, xs + dx) for dy in (-1, 0, 1) for dx in (-1, 0, 1))
    planes = []
    for c in range(3):
        p = rgb[..., c]
        rising = np.where(q > 0, lower_median(p, length, (length - 1) // 2, -1), 0)
        falling = np.where(q < 9, lower_median(p, length, -(length // 2), 1), 0)
        v = (rising * q + falling * (9 - q) + 4) // 9
        e = np.pad(v, 1, mode='edge')
        n = e[1:-1, :-2] + e[1:-1, 2:] + e[:-2, 1:-1] + e[2:, 1:-1]
        planes.append(np.clip(v + (((4 * v - n) * sharpness + 1) >> 2), 0, 255))
    return oc.back_to_layer(oc.planes_to_buffer(buf, planes), m)


OP = 'filter.brush_strokes.angled_strokes'
CASES = [(41, OP, {'balance': 50, 'length': 15, 'sharpness': 3}),
         (42, OP, {'balance': 20, 'length': 4, 'sharpness': 10}),
         (43, OP, {'balance': 100, 'length': 50, 'sharpness': 0})]

if __name__ == '__main__':
    oc.main(CASES, angled_strokes)
