"""Patchwork written out in numpy: squares anchored at the work rectangle, each with the
float sums of its pixels' straight colours and its float record (means, level, relief
scale), shaded across rows and columns by the size's profiles with a hashed jitter."""
import numpy as np

import oracle_common as oc

F32 = oc.F32
SIZES = [
    (5, 209.1, [0.952, 0.952, 0.985, 1.0, 0.985], [-0.099, 0.083, 0.126, -0.003, -0.145]),
    (6, 191.9, [1.0, 0.991, 0.841, 0.991, 1.0, 1.0], [-0.027, -0.479, 0.001, 0.359, 0.027, 0.001]),
    (7, 194.3, [0.994, 0.985, 0.835, 0.984, 0.994, 1.0, 1.0], [-0.046, -0.476, -0.001, 0.349, 0.045, 0.02, -0.02]),
    (8, 198.9, [0.989, 0.98, 0.981, 0.989, 0.996, 1.0, 1.0, 0.995],
     [-0.044, -0.025, 0.025, 0.044, 0.033, 0.014, -0.013, -0.032]),
    (9, 190.0, [0.919, 0.919, 0.993, 0.997, 1.0, 1.0, 1.0, 0.997, 0.993],
     [-0.22, 0.22, 0.232, 0.022, 0.01, 0.0, -0.011, -0.022, -0.233]),
    (10, 190.2, [0.993, 0.919, 0.919, 0.993, 0.996, 1.0, 1.0, 1.0, 1.0, 0.996],
     [-0.233, -0.223, 0.219, 0.233, 0.023, 0.01, -0.001, -0.001, -0.011, -0.022]),
    (11, 190.9, [0.99, 0.917, 0.917, 0.99, 0.994, 0.997, 1.0, 1.0, 1.0, 0.997, 0.994],
     [-0.232, -0.221, 0.22, 0.233, 0.022, 0.018, 0.008, 0.0, -0.008, -0.018, -0.022]),
    (12, 189.5, [0.996, 0.954, 0.878, 0.954, 0.996, 0.998, 1.0, 1.0, 1.0, 1.0, 1.0, 0.998],
     [-0.131, -0.355, 0.001, 0.351, 0.132, 0.013, 0.006, 0.001, 0.001, 0.001, -0.005, -0.012]),
    (13, 190.5, [0.994, 0.952, 0.877, 0.953, 0.995, 0.997, 0.998, 1.0, 1.0, 1.0, 1.0, 0.998, 0.996],
     [-0.132, -0.354, 0.001, 0.35, 0.131, 0.012, 0.011, 0.006, 0.001, 0.001, -0.005, -0.011, -0.013]),
    (14, 193.1, [0.995, 0.993, 0.952, 0.952, 0.993, 0.995, 0.997, 0.998, 1.0, 1.0, 1.0, 1.0, 0.998, 0.997],
     [-0.012, -0.131, -0.123, 0.127, 0.132, 0.013, 0.012, 0.011, 0.005, 0.001, 0.001, -0.004, -0.009, -0.011]),
    (15, 188.3, [0.971, 0.917, 0.843, 0.917, 0.970, 0.997, 0.999, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.999, 0.998],
     [-0.239, -0.384, 0.0, 0.383, 0.240, 0.085, 0.008, 0.004, 0.001, 0.001, 0.001, 0.001, -0.003, -0.008, -0.084]),
]
TONE = [14.0, 34.7, 60.6, 87.0, 112.6, 134.0, 155.5, 174.0, 190.6, 206.0, 218.2, 229.0, 238.0, 244.7, 249.3, 252.2,
        253.5]


def mix32(x):
    m = 0xFFFFFFFF
    x ^= x >> 15
    x = (x * 0x2C1B3C6D) & m
    x ^= x >> 12
    x = (x * 0x297A2D39) & m
    x ^= x >> 15
    return x


def patch_noise(col, row, seed):
    v = mix32(((col * 0x9E3779B1) & 0xFFFFFFFF) ^ ((row * 0x85EBCA77) & 0xFFFFFFFF) ^ seed)
    return 2.0 * ((v & 1023) + ((v >> 10) & 1023) + ((v >> 20) & 1023)) / 1023.0 - 3.0


def relief_factor(r):
    for x0, y0, x1, y1 in ((16, 2.47, 25, 4.2), (8, 1.0, 16, 2.47), (4, 0.6, 8, 1.0), (1, 0.2, 4, 0.6), (0, 0.0, 1, 0.2)):
        if r >= x0:
            return (r - x0) * (y1 - y0) / (x1 - x0) + y0


def patchwork(layer, params, work=None):
    s = int(np.clip(np.floor(params['square_size'] + 0.5), 0, 10))
    r = float(np.clip(np.floor(params['relief'] + 0.5), 0, 25))
    c, lam, P, Q = SIZES[s]
    buf = oc.padded_buffer(layer, 0)
    h, w = buf.shape[:2]
    cols, rows = -(-w // c), -(-h // c)
    sums = np.zeros((rows, cols, 4), dtype=F32)
    for y in range(h):
        for x in range(w):
            cell = sums[y // c, x // c]
            a = buf[y, x, 3]
            if a > 0:
                for ch in range(3):
                    cell[ch] = F32(cell[ch] + F32(F32(buf[y, x, ch] / a) * F32(255)))
            cell[3] = F32(cell[3] + F32(1))
    records = np.zeros((rows, cols, 5), dtype=F32)
    for cy in range(rows):
        for cx in range(cols):
            su = sums[cy, cx]
            d = max(su[3], F32(1))
            means = [F32(su[ch] / d) for ch in range(3)]
            light = float(max(means))
            m = min(max(0.0625 * light, 0.0), 15.999)
            i = int(m)
            tau = TONE[i] + (m - i) * (TONE[i + 1] - TONE[i])
            alpha = max(4.6 - 0.027 * max(light - 100.0, 0.0), 0.4)
            lw = min(max(tau + min(tau / 188.3, (255.0 - tau) / 63.6) * (lam - 188.3) +
                         alpha * patch_noise(cx, cy, 0x48180AB7), 0.0), 255.0)
            k = (0.3175 * light + 4.0) * lam / 44.6
            records[cy, cx] = [means[0], means[1], means[2], lw, k]
    f = relief_factor(r)
    out = buf.copy()
    for y in range(h):
        for x in range(w):
            cx, cy, px, py = x // c, y // c, x % c, y % c
            rec = records[cy, cx]
            D = float(max(rec[0], rec[1], rec[2]))
            e = 0.0
            if D > 0:
                q = Q[py]
                jitter = 1.0 + 0.2 * patch_noise(cx, cy, 0x0ACAB8F4 if q > 0 else 0xCD7D6731)
                hh = jitter * q * float(rec[4]) * f + (P[px] + P[py] - 1.0) * float(rec[3])
                e = oc.np.floor(min(max(hh, 0.0), 255.0) + 0.5) / D
            for ch in range(3):
                out[y, x, ch] = F32(min(np.floor(float(rec[ch]) * e + 0.5) / 255.0, 1.0)) * buf[y, x, 3]
    return oc.back_to_layer(out, 0)


OP = 'filter.texture.patchwork'
CASES = [(121, OP, {'square_size': 4, 'relief': 8}),
         (122, OP, {'square_size': 0, 'relief': 0}),
         (123, OP, {'square_size': 10, 'relief': 25}),
         (124, OP, {'square_size': 7, 'relief': 3})]

if __name__ == '__main__':
    oc.main(CASES, patchwork)
