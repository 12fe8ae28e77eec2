"""Stamp written out in numpy: the rounded-up grey and its 5 x 5 low rank, their disc
means (edge rows and columns repeated), the bright pixels pulled down past their low
value, and the soft threshold of the balance between the background (white) and the
foreground (black)."""
import math

import numpy as np

import oracle_common as oc

F32 = oc.F32


def disc_mean(p, rho):
    h, w = p.shape
    d = int(math.trunc(float(rho)))
    spans = []
    for dy in range(-d, d + 1):
        rest = max(F32(rho) * F32(rho) - F32(dy) * F32(dy), F32(0))
        spans.append((dy, int(np.trunc(np.sqrt(F32(rest))))))
    area = float(sum(2 * hw + 1 for _, hw in spans))
    prefix = np.zeros((h, w + 1))
    prefix[:, 1:] = np.cumsum(p.astype(np.float64), axis=1)
    x = np.arange(w)
    total = np.zeros((h, w))
    for dy, hw in spans:
        rows = np.clip(np.arange(h) + dy, 0, h - 1)
        pr = prefix[rows]
        lo, hi = x - hw, x + hw
        s = np.zeros((h, w))
        s = s + np.where(lo < 0, -lo, 0)[None, :] * pr[:, 1:2]
        s = s + np.where(hi >= w, hi - w + 1, 0)[None, :] * (pr[:, w:w + 1] - pr[:, w - 1:w])
        s = s + pr[:, np.minimum(hi, w - 1) + 1] - pr[:, np.maximum(lo, 0)]
        total = total + s
    return (total / area).astype(F32)


def stamp(layer, params, work=None):
    D = int(np.floor(params['light_dark'] + 0.5))
    s = F32(max(float(params['smoothness']), 1.0))
    margin = int(math.trunc(max(float(s), 20.0))) + 15
    buf = oc.padded_buffer(layer, margin)
    a = buf[..., 3]
    with np.errstate(divide='ignore', invalid='ignore'):
        lv = (buf[..., :3] / a[..., None]).astype(F32) * F32(255)
    r = np.trunc(lv) + np.sign(lv) * (np.abs(lv - np.trunc(lv)) >= 0.5)
    rounded = np.where(a[..., None] > 0, r, F32(0)).astype(F32)
    grey = np.ceil(((rounded[..., 0] + rounded[..., 1]).astype(F32) + rounded[..., 2]).astype(F32) / F32(3)).astype(F32)
    h, w = grey.shape
    b = np.trunc(np.clip(grey, 0, 255)).astype(np.int64)
    ys = np.clip(np.arange(h)[:, None] + np.arange(5)[None, :] - 2, 0, h - 1)
    xs = np.clip(np.arange(w)[:, None] + np.arange(5)[None, :] - 2, 0, w - 1)
    low = np.sort(b[ys[:, None, :, None], xs[None, :, None, :]].reshape(h, w, 25), axis=-1)[..., 4].astype(F32)
    u = F32(np.clip((F32(20) - s) / F32(10), 0, 1))
    t = F32(max(F32(8) - s, F32(2)))
    rho = F32(11) if s <= 20 else F32(F32(12) + F32(0.8) * (s - F32(20)))
    k = F32(F32(78) / s)
    if u >= 1:
        S = disc_mean(grey, rho)
    elif u <= 0:
        S = disc_mean(low, rho)
    else:
        S = ((disc_mean(low, rho) * (F32(1) - u)).astype(F32) + (disc_mean(grey, rho) * u).astype(F32)).astype(F32)
    if D <= 11:
        E = max(5 * D - 6, 0)
    elif D <= 46:
        E = 2 * D + 27
    else:
        E = {47: 124, 48: 149, 49: 199}.get(D, 256)
    c = np.floor((S + F32(0.001)).astype(F32))
    pulled = (c * (F32(1) - u)).astype(F32) + ((low - ((c - low) * t).astype(F32)).astype(F32) * u).astype(F32)
    c = np.where(c > low, pulled.astype(F32), c).astype(F32)
    e = np.ones_like(c) if E > 255 else np.clip(((F32(E) + F32(0.5) - c) * k).astype(F32) + F32(0.5), F32(0), F32(1))
    out = buf.copy()
    for ch in range(3):
        out[..., ch] = ((F32(1) + e.astype(F32) * (F32(0) - F32(1))).astype(F32) * a).astype(F32)
    return oc.back_to_layer(out, margin)


OP = 'filter.sketch.stamp'
CASES = [(211, OP, {'light_dark': 25, 'smoothness': 5}),
         (212, OP, {'light_dark': 8, 'smoothness': 1}),
         (213, OP, {'light_dark': 47, 'smoothness': 14}),
         (214, OP, {'light_dark': 30, 'smoothness': 26})]

if __name__ == '__main__':
    oc.main(CASES, stamp)
