"""Shared plumbing of the gallery oracles: a seeded 64 x 64 RGBA fixture, a run of
orvane-core, and the tile driver's steps around a filter routine (premultiplied
buffer grown by the margin with edge pixels repeated, the result divided by alpha
again and cut back to the layer)."""
import json
import os
import subprocess
import sys

import numpy as np
from PIL import Image

F32 = np.float32
# The exit code of a script whose filter this build does not have yet.
NOT_BUILT = 77


def fixture(tmp, seed):
    """A 64 x 64 RGBA PNG of seeded random bytes (some pixels transparent, some
    half-transparent) and the layer's float pixels as the driver reads them."""
    rng = np.random.default_rng(seed)
    pic = rng.integers(0, 256, size=(64, 64, 4), dtype=np.uint8)
    pic[..., 3][rng.random((64, 64)) < 0.08] = 0
    pic[..., 3][rng.random((64, 64)) < 0.3] = 255
    path = os.path.join(tmp, 'in%d.png' % seed)
    Image.fromarray(pic, 'RGBA').save(path)
    _, layer = drive(path, tmp, [], 'load%d' % seed)
    return path, layer


def drive(src, tmp, steps, name):
    d = os.path.join(tmp, name)
    os.makedirs(d, exist_ok=True)
    script = os.path.join(d, 'steps.json')
    with open(script, 'w') as f:
        json.dump(steps, f)
    r = subprocess.run([DRIVER, src, '--script', script, '--dump', d], capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    state = json.loads(r.stdout)
    for s in state['steps']:
        if 'has no implementation' in s.get('error', ''):
            print('not in this build:', s['error'])
            sys.exit(NOT_BUILT)
        assert s.get('ok', True) and 'error' not in s, s
    return state, np.load(os.path.join(d, 'active.npy'))


def padded_buffer(layer, m):
    """The filter buffer: straight floats premultiplied (float32), the target edges
    repeated over the margin."""
    buf = layer.astype(F32).copy()
    buf[..., :3] = buf[..., :3] * buf[..., 3:4]
    return np.pad(buf, ((m, m), (m, m), (0, 0)), mode='edge')


def unpremultiplied_u8(buf):
    """Per channel round(c / a * 255) half away from zero, clamped; 0 where a <= 0."""
    a = buf[..., 3:4].astype(np.float64)
    with np.errstate(divide='ignore', invalid='ignore'):
        v = np.where(a > 0, buf[..., :3].astype(np.float64) / a * 255.0, 0.0)
    v = np.floor(v + 0.5)
    return np.clip(v, 0, 255).astype(np.int32)


def back_to_layer(result, m):
    """The driver's return: colour divided by alpha (times 1/a in float32, clamped),
    alpha capped at 1, transparent zeros where alpha <= 0, margin cut off."""
    r = result[m:result.shape[0] - m, m:result.shape[1] - m].astype(F32)
    a = r[..., 3:4]
    out = np.zeros_like(r)
    vis = a[..., 0] > 0
    with np.errstate(divide='ignore', invalid='ignore'):
        inv = (F32(1) / a).astype(F32)
        col = np.clip((r[..., :3] * inv).astype(F32), F32(0), F32(1))
    out[..., :3] = np.where(vis[..., None], col, F32(0))
    out[..., 3] = np.where(vis, np.minimum(a[..., 0], F32(1)), F32(0))
    return out


def planes_to_buffer(buf, planes):
    """Integer channel planes written back as P / 255 * alpha (float32), alpha kept."""
    out = buf.copy()
    a = buf[..., 3]
    for c in range(3):
        out[..., c] = (planes[c].astype(F32) / F32(255)).astype(F32) * a
    return out


def fully_selected(under, over):
    """The selection's blend at weight 1: premultiplied mix of the unfiltered and the
    filtered pixel, divided by the mixed alpha again (float32)."""
    oa, pa = under[..., 3:4], over[..., 3:4]
    a = ((pa - oa) * F32(1) + oa).astype(F32)
    with np.errstate(divide='ignore', invalid='ignore'):
        col = (((over[..., :3] * pa - under[..., :3] * oa) * F32(1) + under[..., :3] * oa) / a).astype(F32)
    out = np.empty_like(under)
    out[..., :3] = np.where(a > 0, col, F32(0))
    out[..., 3:] = a
    return out


def compare(name, ours, peer):
    if ours.shape != peer.shape:
        print(name, 'shapes differ', ours.shape, peer.shape)
        return False
    diff = np.argwhere(ours.view(np.uint32) != peer.view(np.uint32))
    if len(diff) == 0:
        return True
    y, x, c = diff[0]
    print('%s: %d floats differ; first at x %d y %d channel %d: dump %r oracle %r' %
          (name, len(diff), x, y, c, float(ours[y, x, c]), float(peer[y, x, c])))
    return False


def main(cases, routine):
    """cases: (seed, op, params) or (seed, op, params, (x, y, w, h)) with a rectangle
    selected first; routine(layer, params[, work=rect]) -> the expected layer pixels,
    which the selection then limits (inside it the filter's pixels, outside the layer's)."""
    global DRIVER
    DRIVER, tmp = sys.argv[1], sys.argv[2]
    ok = True
    for i, case in enumerate(cases):
        seed, op, params = case[:3]
        src, layer = fixture(tmp, seed)
        steps = [{'call': 'filter', 'op': op, 'params': params}]
        if len(case) > 3:
            x, y, w, h = case[3]
            steps.insert(0, {'call': 'rect', 'x': x, 'y': y, 'w': w, 'h': h})
            expected = layer.copy()
            inner = routine(layer, params, work=case[3])[y:y + h, x:x + w]
            expected[y:y + h, x:x + w] = fully_selected(layer[y:y + h, x:x + w], inner)
        else:
            expected = routine(layer, params)
        dump = drive(src, tmp, steps, 'case%d' % i)[1]
        ok = compare('%s %r seed %d %s' % (op, params, seed, case[3:]), dump, expected) and ok
    sys.exit(0 if ok else 1)


DRIVER = None


def clamped_gather(p, ys, xs):
    """p at rows ys and columns xs (arrays), each clamped to the plane."""
    h, w = p.shape
    return p[np.clip(ys, 0, h - 1), np.clip(xs, 0, w - 1)]


def replace_hsv_value(rgb, v):
    """The colour rgb (int planes, ... x 3) given the value v, in 32-bit integer steps
    with divisions truncating toward zero."""
    r, g, b = (rgb[..., i].astype(np.int64) for i in range(3))
    v = np.broadcast_to(np.asarray(v, dtype=np.int64), r.shape)
    mx = np.maximum(np.maximum(r, g), b)
    mn = np.minimum(np.minimum(r, g), b)
    d = mx - mn
    grey = mx == mn
    mxs = np.where(mx == 0, 1, mx)
    ds = np.where(d == 0, 1, d)
    s = (255 * d + mxs // 2) // mxs

    def tdiv(a, b):
        q = np.abs(a) // b
        return np.where(a < 0, -q, q)

    h = np.where(r == mx, tdiv(43 * (g - b), ds),
                 np.where(g == mx, tdiv(43 * (b - r), ds) + 85, tdiv(43 * (r - g), ds) + 170))
    h = h & 0xFF
    sector = h // 43
    f = (h % 43) * 6
    p = ((255 - s) * v) >> 8
    q = (v * (65535 - f * s)) >> 16
    t = (v * (65535 - (255 - f) * s)) >> 16
    table = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)]
    out = np.zeros(r.shape + (3,), dtype=np.int64)
    for k, (a0, a1, a2) in enumerate(table):
        sel = sector == k
        out[sel, 0], out[sel, 1], out[sel, 2] = a0[sel], a1[sel], a2[sel]
    out[grey] = v[grey][:, None]
    return out


def window_sums(p, before, after):
    """Sums of p over the (before + after + 1)-square window of every pixel, positions
    clamped to the plane (each clamped sample counted for every place it stands for)."""
    q = np.pad(p.astype(np.int64), ((before, after), (before, after)), mode='edge')
    c = np.zeros((q.shape[0] + 1, q.shape[1] + 1), dtype=np.int64)
    c[1:, 1:] = q.cumsum(0).cumsum(1)
    n = before + after + 1
    h, w = p.shape
    return c[n:n + h, n:n + w] - c[:h, n:n + w] - c[n:n + h, :w] + c[:h, :w]


# The lattice hash of a document position as a unit float (the gallery's noise).
def coord_hash_unit(x, y, seed):
    m = np.uint64(0xFFFFFFFF)
    xs = x.astype(np.int64).astype(np.uint64) & m
    ys = y.astype(np.int64).astype(np.uint64) & m
    v = ((ys * np.uint64(0xD8163841)) & m) ^ ((xs * np.uint64(0x8DA6B343)) & m) ^ np.uint64(seed)
    v = v ^ (v >> np.uint64(13))
    v = (v * np.uint64(0x5BD1E995)) & m
    return (((v & np.uint64(0xFFFFFF)) ^ (v >> np.uint64(15))).astype(np.float64) * 2.0 ** -24).astype(F32)


def round_away(x):
    return np.sign(x) * np.floor(np.abs(x) + 0.5)
