"""De-Interlace written out in numpy: the rows of the eliminated field rebuilt from the
kept one, by duplication or by the two- and four-tap interpolation with its tail rule
for a kept last row, on the straight 8-bit values, alpha kept."""
import numpy as np

import oracle_common as oc


def de_interlace(layer, params, work=None):
    even = np.floor(params['eliminate'] + 0.5) >= 1
    interpolate = np.floor(params['create'] + 0.5) >= 1
    buf = oc.padded_buffer(layer, 0)
    n = buf.shape[0]
    v = oc.unpremultiplied_u8(buf).astype(np.int64)
    kept = (lambda r: r % 2 == 0) if even else (lambda r: r % 2 == 1)
    last = n - 1 if kept(n - 1) else n - 2
    tail = interpolate and n > 3 and kept(n - 1)
    out = buf.copy()
    a = np.maximum(buf[..., 3], oc.F32(0))
    for r in range(n):
        tail_row = tail and r == n - 1
        if kept(r) and not tail_row:
            continue
        if tail_row:
            c = np.clip((11 * v[n - 1] - v[n - 3] + 5) // 10, 0, 255)
        elif not interpolate:
            c = v[r - 1] if even else (v[r + 1] if r + 1 < n else v[r])
        elif r == 0:
            c = v[1]
        elif r <= 2:
            c = (v[r - 1] + v[r + 1] + 1) // 2 if r + 1 < n else v[r - 1]
        else:
            c = np.clip((6 * (v[r - 1] + v[min(r + 1, last)]) - v[r - 3] - v[min(r + 3, last)] + 5) // 10, 0, 255)
        for ch in range(3):
            out[r, :, ch] = np.where(a[r] > 0, (c[:, ch].astype(oc.F32) / oc.F32(255)).astype(oc.F32) * a[r], oc.F32(0))
        out[r, :, 3] = a[r]
    return oc.back_to_layer(out, 0)


OP = 'filter.video.de_interlace'
CASES = [(111, OP, {'eliminate': 0, 'create': 0}),
         (112, OP, {'eliminate': 1, 'create': 0}),
         (113, OP, {'eliminate': 0, 'create': 1}),
         (114, OP, {'eliminate': 1, 'create': 1})]

if __name__ == '__main__':
    oc.main(CASES, de_interlace)
