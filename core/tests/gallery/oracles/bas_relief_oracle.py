"""Bas Relief written out in numpy: the rounded-up grey box-blurred by 16 - detail, then
either the slope plane of a light straight from the left or the top (smoothed by the
float box mean) or the unsigned height plane of the (turned) light box-blurred by the
smoothness, mixed from the foreground (black) to the background (white)."""
import math

import numpy as np

import oracle_common as oc

F32 = oc.F32
STEPS = [(0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1), (1, 0), (1, 1)]
SLOPE = [191, 217, 228, 235, 238, 241, 243, 244, 245, 247, 247, 248, 249, 249, 249, 249, 249, 250, 250, 250, 250,
         251, 251, 251, 251, 251, 251, 252, 252, 252, 252, 252, 252, 252, 252, 252, 252, 252, 253, 253, 253, 253,
         253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253, 253]
WORK = (0, 0, 64, 64)


def box_blur_u32(p, before, after):
    """Row sums over the clamped window, then the column sum of those divided by the
    window's area, 32-bit sums, the quotient truncated."""
    h, w = p.shape
    n = before + after + 1
    q = np.pad(p.astype(np.uint64), ((0, 0), (before, after)), mode='edge')
    rows = sum(q[:, i:i + w] for i in range(n)) & np.uint64(0xFFFFFFFF)
    r = np.pad(rows, ((before, after), (0, 0)), mode='edge')
    cols = sum(r[j:j + h, :] for j in range(n)) & np.uint64(0xFFFFFFFF)
    return cols // np.uint64(n * n)


def blur_twice(p, n):
    if n < 2:
        return p
    for _ in range(2):
        p = box_blur_u32(p, n // 2, n - 1 - n // 2)
    return p


def box_mean_f64(p, n):
    h, w = p.shape
    before = n // 2
    xs = np.clip(np.arange(w)[:, None] + np.arange(n)[None, :] - before, 0, w - 1)
    ys = np.clip(np.arange(h)[:, None] + np.arange(n)[None, :] - before, 0, h - 1)
    rows = np.full((h, w), -0.0)
    for i in range(n):
        rows = rows + p[:, xs[:, i]]
    rows = rows / n
    out = np.full((h, w), -0.0)
    for j in range(n):
        out = out + rows[ys[:, j], :]
    return out / n


def slope_plane(b, lx, ly, x0, y0):
    h, w = b.shape
    horizontal = lx != 0
    k = lx if horizontal else ly
    o, e = (WORK[0], WORK[2]) if horizontal else (WORK[1], WORK[3])
    L = float(max(e - 1, 255))
    out = np.zeros((h, w))
    bi = b.astype(np.int64)
    for y in range(h):
        for x in range(w):
            if horizontal:
                d = k * (bi[y, x] - bi[y, x - 1]) if x >= 1 else 0
                pos = x0 + x - o
            else:
                d = k * (bi[y, x] - bi[y - 1, x]) if y >= 1 else 0
                pos = y0 + y - o
            if d != 0:
                out[y, x] = math.atan(d) * 81.16902097686662 + 127.5
            else:
                up = min(max(pos, 0), int(L)) / L * 255.0
                out[y, x] = up if k > 0 else 255.0 - up
    return out


def ramp(pos, length, sign):
    up = (F32(min(max(pos, 0), int(length))) / F32(length)).astype(F32) * F32(255)
    return F32(up) if sign > 0 else F32(F32(255) - F32(up))


def relief_u32(b, lx, ly, x0, y0, rounding):
    h, w = b.shape
    E = F32(max(WORK[2] - 1, 255))
    Fv = F32(max(WORK[3] - 1, 255))
    k = F32(0) if lx == 0 else (F32(1) if ly == 0 else F32(E / (E + Fv)))
    bi = b.astype(np.int64)
    out = np.zeros((h, w), dtype=np.uint64)
    for y in range(h):
        for x in range(w):
            total = F32(0)
            if lx != 0:
                d = lx * (bi[y, x] - bi[y, x - 1]) if x > 0 else 0
                t = ramp(x0 + x - WORK[0], E, lx) if d == 0 else F32(
                    (SLOPE[abs(d) - 1] if abs(d) <= 63 else 254) if d > 0 else 254 - (SLOPE[abs(d) - 1] if abs(d) <= 63 else 254))
                total = F32(total + F32(k * t))
            if ly != 0:
                d = ly * (bi[y, x] - bi[y - 1, x]) if y > 0 else 0
                t = ramp(y0 + y - WORK[1], Fv, ly) if d == 0 else F32(
                    (SLOPE[abs(d) - 1] if abs(d) <= 63 else 254) if d > 0 else 254 - (SLOPE[abs(d) - 1] if abs(d) <= 63 else 254))
                total = F32(total + F32(F32(F32(1) - k) * t))
            v = np.floor(F32(total + F32(0.5)) if rounding else total)
            out[y, x] = int(v) if v > 0 else 0
    return out


def bas_relief(layer, params, work=None):
    detail = int(np.clip(np.floor(params['detail'] + 0.5), 1, 15))
    smooth = int(np.clip(np.floor(params['smoothness'] + 0.5), 1, 15))
    light = int(np.clip(np.floor(params['light'] + 0.5), 0, 7))
    margin = smooth - detail + 18
    buf = oc.padded_buffer(layer, margin)
    rgb = oc.unpremultiplied_u8(buf).astype(np.int64)
    grey = -(-(rgb.sum(axis=-1)) // 3)
    b = blur_twice(grey.astype(np.uint64), 16 - detail)
    lx, ly = STEPS[light]
    flip = smooth >= 2 and (lx < 0 or (lx == 0 and ly < 0))
    tx, ty = (-lx, -ly) if flip else (lx, ly)
    if smooth >= 2 and (lx, ly) in ((-1, 0), (0, -1)):
        s = slope_plane(b, lx, ly, -margin, -margin)
        for _ in range(2):
            s = box_mean_f64(s, smooth)
        o = WORK[3] if (lx, ly) == (0, -1) else WORK[2]
        u = 255.0 / max(o - 1.0, 255.0)
        amount = (np.clip(np.floor(s + u), 0.0, 254.0).astype(F32) / F32(255)).astype(F32)
    else:
        hp = blur_twice(relief_u32(b, tx, ty, -margin, -margin, smooth > 1), smooth).astype(np.int64)
        c = np.maximum(254 - hp, 0) if flip else hp
        amount = (c.astype(F32) / F32(255)).astype(F32)
    out = buf.copy()
    for ch in range(3):
        out[..., ch] = (F32(0) + amount * (F32(1) - F32(0))).astype(F32) * buf[..., 3]
    return oc.back_to_layer(out, margin)


OP = 'filter.sketch.bas_relief'
CASES = [(181, OP, {'detail': 13, 'smoothness': 3, 'light': 0}),
         (182, OP, {'detail': 5, 'smoothness': 1, 'light': 2}),
         (183, OP, {'detail': 15, 'smoothness': 4, 'light': 2}),
         (184, OP, {'detail': 9, 'smoothness': 6, 'light': 3}),
         (185, OP, {'detail': 2, 'smoothness': 2, 'light': 4}),
         (186, OP, {'detail': 11, 'smoothness': 8, 'light': 7})]

if __name__ == '__main__':
    oc.main(CASES, bas_relief)
