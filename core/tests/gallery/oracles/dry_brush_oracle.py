"""Dry Brush written out in numpy: per pixel the grey tone window's sum against its median
chooses the low or the high rank, and each channel takes that rank of its paint window
(both windows clamped to the buffer), with the pixel's own alpha."""
import numpy as np

import oracle_common as oc


def windows(p, n):
    """Every pixel's n x n window, rows and columns from -(n div 2), clamped."""
    h, w = p.shape
    ys = np.clip(np.arange(h)[:, None] + np.arange(n)[None, :] - n // 2, 0, h - 1)
    xs = np.clip(np.arange(w)[:, None] + np.arange(n)[None, :] - n // 2, 0, w - 1)
    return p[ys[:, None, :, None], xs[None, :, None, :]].reshape(h, w, n * n)


def dry_brush(layer, params, work=None):
    size = int(np.clip(np.floor(params['size'] + 0.5), 0, 10))
    detail = int(np.clip(np.floor(params['detail'] + 0.5), 0, 10))
    texture = int(np.clip(np.floor(params['texture'] + 0.5), 1, 3))
    margin = size // 2 + 10
    buf = oc.padded_buffer(layer, margin)
    rgb = oc.unpremultiplied_u8(buf).astype(np.int64)
    grey = (rgb[..., 0] + rgb[..., 1] + rgb[..., 2] + 2) // 3
    w1, w2 = size + 5, max(1, 15 - detail)
    lo = max(0, ((3 - texture) * w2 * w2 + 9) // 10 - 1)
    hi = ((7 + texture) * w2 * w2 + 9) // 10 - 1
    tone = windows(grey, w1)
    median = np.sort(tone, axis=-1)[..., (w1 * w1 - 1) // 2]
    rank = np.where(tone.sum(axis=-1) < w1 * w1 * median, hi, lo)
    out = buf.copy()
    a = buf[..., 3]
    for c in range(3):
        paint = np.sort(windows(rgb[..., c], w2), axis=-1)
        v = np.take_along_axis(paint, rank[..., None], axis=-1)[..., 0]
        out[..., c] = (v.astype(oc.F32) / oc.F32(255)).astype(oc.F32) * a
    return oc.back_to_layer(out, margin)


OP = 'filter.artistic.dry_brush'
CASES = [(131, OP, {'size': 2, 'detail': 8, 'texture': 1}),
         (132, OP, {'size': 10, 'detail': 0, 'texture': 3}),
         (133, OP, {'size': 0, 'detail': 10, 'texture': 2}),
         (134, OP, {'size': 7, 'detail': 4, 'texture': 1})]

if __name__ == '__main__':
    oc.main(CASES, dry_brush)
