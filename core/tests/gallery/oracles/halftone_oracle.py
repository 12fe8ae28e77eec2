"""Halftone Pattern (Dot and Line screens) written out in numpy: the rounded-up grey
smoothed twice, moved by the screen anchored at the work rectangle, stretched between
two percentiles of the inner pixels inside that rectangle, and mixed between the
foreground (black) and background (white) colours."""
import math

import numpy as np

import oracle_common as oc

F32 = oc.F32
MARGIN = 3
DOT = [[3, 31, 111, 220, 260, 220, 111, 71], [31, 58, 111, 205, 233, 205, 111, 85],
       [111, 111, 143, 180, 189, 180, 143, 123], [220, 205, 180, 143, 123, 143, 180, 189],
       [260, 233, 189, 123, 104, 123, 189, 208], [220, 205, 180, 143, 123, 143, 180, 189],
       [111, 111, 143, 180, 189, 180, 143, 123], [71, 85, 123, 189, 208, 189, 123, 104]]
LINE = [0, 27, 104, 216, 255, 216, 104, 66]


def box_mean(p, r):
    """Rows: a running double sum over the clamped window (gaining the difference of
    the entering and leaving samples), narrowed to f32 and divided by 2r + 1 in f32;
    columns: f32 sums of the clamped rows, divided by 2r + 1."""
    h, w = p.shape
    n = 2 * r + 1
    rows = np.zeros((h, w), dtype=F32)
    src = p.astype(np.float64)
    for y in range(h):
        s = -0.0
        for i in range(-r, r + 1):
            s += src[y, min(max(i, 0), w - 1)]
        for x in range(w):
            rows[y, x] = F32(F32(s) / F32(n))
            s += src[y, min(x + r + 1, w - 1)] - src[y, max(x - r, 0)]
    out = np.zeros((h, w), dtype=F32)
    for y in range(h):
        acc = np.zeros(w, dtype=F32)
        for j in range(-r, r + 1):
            acc = (acc + rows[min(max(y + j, 0), h - 1)]).astype(F32)
        out[y] = (acc / F32(n)).astype(F32)
    return out


def table_index(o):
    return o if o in (0, 1) else 2 + (o - 2) % 6


def fold(v, l):
    return v if v <= l else 2 * l - v


def axis_term(o, s):
    """cos(u' x pi) of one axis; the screen is a float, so u' and the angle are single
    precision and the cosine, taken in double, is rounded to single."""
    l = 2 * s + 1
    u = fold(math.fmod(max(o - s, 0), 2 * l), l)
    u2 = F32(min(l - 2, max(0, u - 1))) / F32(l - 2) if s % 2 else F32(u) / F32(l)
    return F32(math.cos(float(F32(u2 * F32(math.pi)))))


def pattern_value(s, pattern, ox, oy):
    if s == 1:
        if pattern == 1:
            return F32(DOT[table_index(oy)][table_index(ox)]) / F32(255)
        return F32(LINE[table_index(oy)]) / F32(255)
    v = axis_term(oy, s)
    if pattern == 1:
        v = min(F32(1), max(F32(-1), F32(F32(v * axis_term(ox, s)) + F32(0.04))))
    return F32(F32(0.5) - F32(F32(0.5) * v))


def halftone(layer, params, work=(0, 0, 64, 64)):
    s = int(np.clip(np.floor(params['size'] + 0.5), 1, 12))
    k = float(np.floor(params['contrast'] + 0.5))
    pattern = int(np.floor(params['pattern'] + 0.5))
    wx, wy, ww, wh = work
    buf = oc.padded_buffer(layer, MARGIN)
    h, w = buf.shape[:2]
    rgb = oc.unpremultiplied_u8(buf).astype(np.int64)
    total = rgb.sum(axis=-1)
    grey = (-(-total // 3)).astype(F32)
    grey = box_mean(box_mean(grey, 1), 1)
    screen = np.zeros((h, w), dtype=F32)
    for y in range(h):
        for x in range(w):
            screen[y, x] = F32(pattern_value(s, pattern, x - MARGIN - wx, y - MARGIN - wy))
    third = ((F32(2) * screen - F32(1)) / F32(3)).astype(F32)
    mod = (grey * (F32(1) + third)).astype(F32)
    ys, xs = np.mgrid[0:h, 0:w]
    X, Y = xs - MARGIN, ys - MARGIN
    inside = ((ys >= MARGIN) & (ys < h - MARGIN) & (xs >= MARGIN) & (xs < w - MARGIN) &
              (X >= wx) & (Y >= wy) & (X < wx + ww) & (Y < wy + wh))
    sample = np.sort(mod[inside])
    n = len(sample)
    if n:
        j = min(n // 2, int(n * min(max(k, 0.0), 50.0) / 100.0))
        lo, hi = sample[j], sample[n - 1 - j]
    else:
        lo, hi = F32(0), F32(1)
    c = np.clip((mod - lo) / np.maximum(F32(hi - lo), F32(0.001)), F32(0), F32(1)).astype(F32)
    fg, bg = F32(0), F32(1)
    colour = (fg + c * (bg - fg)).astype(F32)
    out = buf.copy()
    for ch in range(3):
        out[..., ch] = colour * buf[..., 3]
    return oc.back_to_layer(out, MARGIN)


OP = 'filter.sketch.halftone_pattern'
CASES = [(61, OP, {'size': 1, 'contrast': 5, 'pattern': 1}),
         (62, OP, {'size': 1, 'contrast': 20, 'pattern': 2}),
         (63, OP, {'size': 7, 'contrast': 0, 'pattern': 1}),
         (64, OP, {'size': 12, 'contrast': 50, 'pattern': 2}),
         (65, OP, {'size': 4, 'contrast': 12, 'pattern': 1}),
         (66, OP, {'size': 5, 'contrast': 10, 'pattern': 1}, (9, 14, 37, 29)),
         (67, OP, {'size': 1, 'contrast': 30, 'pattern': 2}, (3, 5, 20, 50))]

if __name__ == '__main__':
    oc.main(CASES, halftone)
