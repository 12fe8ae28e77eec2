"""Paint Daubs written out in numpy: each channel's byte plane rank-filtered over the
size x size window (rank four fifths of the window, less one), sharpened by its four
edge neighbours, and written back with the pixel's alpha."""
import numpy as np

import oracle_common as oc

F32 = oc.F32


def rank_plane(p, n, r):
    h, w = p.shape
    ys = np.clip(np.arange(h)[:, None] + np.arange(n)[None, :] - n // 2, 0, h - 1)
    xs = np.clip(np.arange(w)[:, None] + np.arange(n)[None, :] - n // 2, 0, w - 1)
    win = p[ys[:, None, :, None], xs[None, :, None, :]].reshape(h, w, n * n)
    return np.partition(win, r, axis=-1)[..., r]


def paint_daubs(layer, params, work=None):
    size = int(np.clip(np.floor(params['size'] + 0.5), 1, 50))
    sharp = int(np.clip(np.floor(params['sharpness'] + 0.5), 0, 40))
    margin = size // 2 + 2
    buf = oc.padded_buffer(layer, margin)
    rgb = oc.unpremultiplied_u8(buf).astype(np.int64)
    out = buf.copy()
    a = buf[..., 3]
    for c in range(3):
        b = rank_plane(rgb[..., c], size, max(size * size * 4 // 5 - 1, 0))
        e = np.pad(b, 1, mode='edge')
        n = e[1:-1, :-2] + e[1:-1, 2:] + e[:-2, 1:-1] + e[2:, 1:-1]
        v = b + (((4 * b - n) * sharp + 1) >> 2)
        v = np.where(v <= 0, 0, np.minimum(v, 255))
        out[..., c] = (v.astype(F32) / F32(255)).astype(F32) * a
    return oc.back_to_layer(out, margin)


OP = 'filter.artistic.paint_daubs'
CASES = [(201, OP, {'size': 8, 'sharpness': 7}),
         (202, OP, {'size': 1, 'sharpness': 0}),
         (203, OP, {'size': 13, 'sharpness': 40}),
         (204, OP, {'size': 4, 'sharpness': 19})]

if __name__ == '__main__':
    oc.main(CASES, paint_daubs)
