"""Sponge written out in numpy: the 5 x 5 median of the value plane, lifted by a coarse
and a fine wrapping-blurred, standardised noise plane over the work rectangle, and
given back to each pixel's own hue and saturation (float arithmetic as in the row)."""
import numpy as np

import oracle_common as oc

F32 = oc.F32


def mix32(x):
    m = np.uint64(0xFFFFFFFF)
    x = x ^ (x >> np.uint64(15))
    x = (x * np.uint64(0x2C1B3C6D)) & m
    x = x ^ (x >> np.uint64(12))
    x = (x * np.uint64(0x297A2D39)) & m
    return x ^ (x >> np.uint64(15))


def round_away(t):
    """Halves away from zero, exactly (no float addition of 0.5)."""
    r = np.trunc(t)
    return r + np.sign(t) * (np.abs(t - r) >= 0.5)


def wrapping_pass(line, r):
    n = len(line)
    d = F32(2 * r + 1)
    s = F32(0)
    for i in range(-r, r + 1):
        s = F32(s + line[i % n])
    out = np.empty(n, dtype=F32)
    for x in range(n):
        out[x] = F32(s / d)
        s = F32(s + line[(x + r + 1) % n])
        s = F32(s - line[(x - r) % n])
    return out


def noise_plane(w, h, sigma, seed):
    m = np.uint64(0xFFFFFFFF)
    ys, xs = np.mgrid[0:h, 0:w]
    word = ((xs.astype(np.uint64) * np.uint64(0x9E3779B1)) & m) ^ np.uint64((seed * 0xC2B2AE3D) & 0xFFFFFFFF) ^ \
        ((ys.astype(np.uint64) * np.uint64(0x85EBCA77)) & m)
    p = (mix32(word).astype(np.float64) * 2.0 ** -32).astype(F32)
    sig = F32(sigma)
    r = max(int(round_away(F32(0.5) * (np.sqrt(F32(12) * sig * sig / F32(3) + F32(1)) - F32(1)))), 1)
    for _ in range(3):
        for y in range(h):
            p[y] = wrapping_pass(p[y].copy(), r)
        for x in range(w):
            p[:, x] = wrapping_pass(p[:, x].copy(), r)
    mean = p.astype(np.float64).sum() / p.size
    sd = max(np.sqrt(((p.astype(np.float64) - mean) ** 2).sum() / p.size), 1e-6)
    return ((p.astype(np.float64) - mean) / sd).astype(F32)


def sponge(layer, params, work=None):
    s = F32(np.clip(np.floor(params['brush_size'] + 0.5), 0, 10))
    d = F32(np.clip(np.floor(params['definition'] + 0.5), 0, 25))
    m = F32(np.clip(np.floor(params['smoothness'] + 0.5), 1, 15))
    buf = oc.padded_buffer(layer, 0)
    h, w = buf.shape[:2]
    rgb = oc.unpremultiplied_u8(buf).astype(np.int64)
    v = rgb.max(axis=-1)
    ys = np.clip(np.arange(h)[:, None] + np.arange(-2, 3)[None, :], 0, h - 1)
    xs = np.clip(np.arange(w)[:, None] + np.arange(-2, 3)[None, :], 0, w - 1)
    median = np.sort(v[ys[:, None, :, None], xs[None, :, None, :]].reshape(h, w, 25), axis=-1)[..., 12]
    coarse = F32(0.32) * m + F32(0.85)
    n1 = noise_plane(w, h, np.sqrt(F32(0.16) * s * s + coarse * coarse), 21)
    n2 = noise_plane(w, h, 1.2, 22)
    f = F32(0.8) * d + F32(3)
    c = (np.clip(F32(6) * n1, F32(-1), F32(1)) * f).astype(F32)
    t = (n2 * F32(2.5) + ((median.astype(F32) * F32(0.82) + F32(22)).astype(F32) + c)).astype(F32)
    value = np.clip(round_away(t), 0, 255).astype(np.int64)
    colour = oc.replace_hsv_value(rgb, value)
    return oc.back_to_layer(oc.planes_to_buffer(buf, [colour[..., k] for k in range(3)]), 0)


OP = 'filter.artistic.sponge'
CASES = [(151, OP, {'brush_size': 2, 'definition': 12, 'smoothness': 5}),
         (152, OP, {'brush_size': 10, 'definition': 25, 'smoothness': 15}),
         (153, OP, {'brush_size': 0, 'definition': 0, 'smoothness': 1})]

if __name__ == '__main__':
    oc.main(CASES, sponge)
