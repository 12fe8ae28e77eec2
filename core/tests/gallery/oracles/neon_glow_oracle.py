"""Neon Glow written out in numpy: the tone plane (inverted for a negative size), the
core and halo planes of its inverted bytes box-blurred two and three times, and the
glow colour mixed over the foreground (black) to background (white) duotone."""
import numpy as np

import oracle_common as oc

F32 = oc.F32
CORE = [0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 10, 11, 12, 12, 13, 13, 14]


def box_blur(p, r):
    """Window 2r + 1 of the edge-clamped plane, 32-bit sums, the quotient truncated."""
    n = 2 * r + 1
    q = np.pad(p.astype(np.uint64), r, mode='edge')
    h, w = p.shape
    rows = sum(q[:, i:i + w] for i in range(n)) & np.uint64(0xFFFFFFFF)
    cols = sum(rows[j:j + h, :] for j in range(n)) & np.uint64(0xFFFFFFFF)
    return (cols // np.uint64(n * n)).astype(np.uint64)


def glow_plane(u, r, passes):
    for _ in range(passes):
        u = box_blur(u, r)
    return (F32(1) - (u.astype(F32) / F32(255))).astype(F32)


def neon_glow(layer, params, work=None):
    z = float(params['size'])
    beta = float(params['brightness'])
    glow = [F32(float(params[k]) / 255.0) for k in ('glow_r', 'glow_g', 'glow_b')]
    margin = 4 * int(abs(z)) + 2
    buf = oc.padded_buffer(layer, margin)
    a = buf[..., 3]
    with np.errstate(divide='ignore', invalid='ignore'):
        s = ((buf[..., 0] / a).astype(F32) + (buf[..., 1] / a).astype(F32)).astype(F32) + (buf[..., 2] / a).astype(F32)
        level = np.where(a > 0, np.ceil((s.astype(F32) * F32(85)).astype(F32) - F32(0.001)), F32(-0.0)).astype(F32)
    tone = (level / F32(255)).astype(F32) if z >= 0 else (F32(1) - (level / F32(255)).astype(F32)).astype(F32)
    t = ((F32(1) - tone) * F32(255)).astype(F32)
    inverted = np.maximum(np.trunc(t) + (t - np.trunc(t) >= 0.5), 0).astype(np.uint64)
    if z != 0:
        k = int(abs(z))
        core = glow_plane(inverted, CORE[min(k, 24)], 2)
        halo = glow_plane(inverted, k, 3)
    else:
        core, halo = tone, tone
    gc, gh = F32(beta / 10.0), F32(beta * beta / 115.0)
    k = (F32(1) - tone).astype(F32)
    d = np.clip(((F32(1) - core) * gc).astype(F32), F32(0), F32(1))
    dd = (d * F32(255) + F32(0.001)).astype(F32)
    d = ((np.trunc(dd) + (dd - np.trunc(dd) >= 0.5)).astype(F32) / F32(255)).astype(F32)
    e = np.clip(((F32(1) - halo) * gh).astype(F32), F32(0), F32(1))
    fg, bg = F32(0), F32(1)
    out = buf.copy()
    for c in range(3):
        g = glow[c]
        lit = (((g * (F32(1) - k)).astype(F32) + (k * fg).astype(F32) - fg).astype(F32) * e + fg).astype(F32)
        duo = ((bg * (F32(1) - k)).astype(F32) + (k * fg).astype(F32)).astype(F32)
        out[..., c] = (((lit * (F32(1) - d)).astype(F32) + (duo * d).astype(F32)).astype(F32) * a).astype(F32)
    return oc.back_to_layer(out, margin)


OP = 'filter.artistic.neon_glow'
CASES = [(171, OP, {'size': 5, 'brightness': 15, 'glow_r': 0, 'glow_g': 0, 'glow_b': 255}),
         (172, OP, {'size': -7, 'brightness': 30, 'glow_r': 255, 'glow_g': 128, 'glow_b': 0}),
         (173, OP, {'size': 0, 'brightness': 50, 'glow_r': 20, 'glow_g': 200, 'glow_b': 90})]

if __name__ == '__main__':
    oc.main(CASES, neon_glow)
