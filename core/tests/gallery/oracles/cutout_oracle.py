"""Cutout written out in plain Python and numpy: brightness levels, the bridging
rule, region labelling with the diagonal rule, the heap merge of small regions, the
bottom band, half-weighted border colour, region means and the 1-4-1 smoothing."""
import heapq

import numpy as np

import oracle_common as oc

F32 = oc.F32


def colours(buf):
    a = buf[..., 3:4]
    with np.errstate(divide='ignore', invalid='ignore'):
        v = np.where(a > 0, buf[..., :3].astype(np.float64) / a.astype(np.float64) * 255.0, 0.0)
    return np.where(v >= 0, np.floor(v + 0.5), -np.floor(-v + 0.5)).astype(F32)


def level_map(c, levels):
    step = int(np.floor(256 / levels + 0.5))
    s = np.maximum(c[..., 0] + c[..., 1] + c[..., 2], 0).astype(np.int64)
    g = -(-s // 3)
    return np.minimum(g // step, levels - 1)


def bridge(q):
    h, w = q.shape
    b = q.copy()
    for y in range(h - 1):
        for x in range(w):
            below = q[y + 1, x]
            if x > 0 and q[y + 1, x - 1] == below:
                b[y, x] = min(q[y + 1, x - 1], q[y, x])
            elif x + 1 < w and q[y + 1, x + 1] == below:
                b[y, x] = min(q[y + 1, x + 1], q[y, x])
            else:
                b[y, x] = q[y, x]
    b[h - 1, :] = 0
    return b


def label(v):
    h, w = v.shape
    lab = -np.ones((h, w), dtype=np.int64)
    n = 0
    for y0 in range(h):
        for x0 in range(w):
            if lab[y0, x0] >= 0:
                continue
            val = v[y0, x0]
            lab[y0, x0] = n
            stack = [(y0, x0)]
            while stack:
                y, x = stack.pop()
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        if dx == 0 and dy == 0:
                            continue
                        ny, nx = y + dy, x + dx
                        if not (0 <= ny < h and 0 <= nx < w) or lab[ny, nx] >= 0 or v[ny, nx] != val:
                            continue
                        if dx != 0 and dy != 0:
                            va, vb = v[y, x + dx], v[y + dy, x]
                            if va == vb and val < va:
                                continue
                        lab[ny, nx] = n
                        stack.append((ny, nx))
            n += 1
    return lab, n


def find(parent, i):
    while parent[i] != i:
        parent[i] = parent[parent[i]]
        i = parent[i]
    return i


def merge(lab, n, simplicity):
    h, w = lab.shape
    area = [0.0] * n
    for i in lab.ravel():
        area[i] += 1.0
    nbrs = [dict() for _ in range(n)]
    for y in range(h):
        for x in range(w):
            a = lab[y, x]
            for ny, nx in ((y, x + 1), (y + 1, x)):
                if ny < h and nx < w and lab[ny, nx] != a:
                    b = lab[ny, nx]
                    nbrs[a][b] = nbrs[a].get(b, 0) + 1
                    nbrs[b][a] = nbrs[b].get(a, 0) + 1
    parent = list(range(n))
    if n <= 1:
        return parent
    t_area = (2.0 ** (min(simplicity, 8) - 1) + 0.5) ** 2 if simplicity >= 4 else 30.25
    heap = [(int(area[i]), i) for i in range(n)]
    heapq.heapify(heap)
    while heap:
        e, a = heapq.heappop(heap)
        if area[a] > t_area or parent[a] != a:
            continue
        if e != int(area[a]):
            heapq.heappush(heap, (int(area[a]), a))
            continue
        old, nbrs[a] = nbrs[a], {}
        by_root = {}
        for lbl, k in old.items():
            r = find(parent, lbl)
            if r != a:
                by_root[r] = by_root.get(r, 0) + k
        if not by_root:
            continue
        t = max(by_root, key=lambda r: (by_root[r], r))
        parent[a] = t
        area[t] += area[a]
        for r, k in by_root.items():
            if r != t:
                nbrs[t][r] = nbrs[t].get(r, 0) + k
                nbrs[r][t] = nbrs[r].get(t, 0) + k
        nbrs[t].pop(a, None)
        heapq.heappush(heap, (int(area[t]), t))
    return parent


def smooth_141(p, axis):
    p = np.moveaxis(p, axis, -1)
    left = np.concatenate([p[..., :1], p[..., :-1]], -1)
    right = np.concatenate([p[..., 1:], p[..., -1:]], -1)
    out = ((F32(4) * p + left).astype(F32) + right).astype(F32) / F32(6)
    return np.moveaxis(out.astype(F32), -1, axis)


def cutout(layer, params):
    levels = int(np.clip(np.floor(params['levels'] + 0.5), 2, 8))
    simplicity = int(np.floor(params['simplicity'] + 0.5))
    buf = oc.padded_buffer(layer, 0)
    h, w = buf.shape[:2]
    c = colours(buf)
    b = bridge(level_map(c, levels))
    v = b.copy()
    v[h - 1, :] = 255
    lab, n = label(v)
    parent = merge(lab, n, simplicity)
    if h >= 2:
        value_of = {}
        for y in range(h):
            for x in range(w):
                value_of.setdefault(lab[y, x], v[y, x])
        bottom = find(parent, lab[h - 1, 0])
        for x in range(w):
            if b[h - 2, x] == 0:
                r = find(parent, lab[h - 2, x])
                if r != bottom and value_of[r] == 0:
                    parent[r] = bottom
    region = np.array([find(parent, i) for i in range(n)], dtype=np.int64)[lab]
    count = np.bincount(region.ravel(), minlength=n)
    sums = np.zeros((n, 3))
    weight = np.zeros(n)
    cd = c.astype(np.float64)
    for y in range(h):
        for x in range(w):
            a = region[y, x]
            sums[a] += cd[y, x]
            weight[a] += 1.0
            for ny, nx in ((y, x + 1), (y + 1, x)):
                if ny < h and nx < w and region[ny, nx] != a:
                    o = region[ny, nx]
                    na, nb = count[a], count[o]
                    if 2 * na < nb and b[y, x] < b[ny, nx]:
                        sums[a] += 0.5 * cd[ny, nx]
                        weight[a] += 0.5
                    if 2 * nb < na and b[ny, nx] < b[y, x]:
                        sums[o] += 0.5 * cd[y, x]
                        weight[o] += 0.5
    out = buf.copy()
    for ch in range(3):
        plane = (sums[:, ch] / np.maximum(weight, 1.0)).astype(F32)[region]
        plane = smooth_141(smooth_141(plane, 1), 0)
        q = np.floor(plane + F32(0.5)).astype(F32)
        out[..., ch] = (q / F32(255)).astype(F32) * buf[..., 3]
    return oc.back_to_layer(out, 0)


OP = 'filter.artistic.cutout'
CASES = [(51, OP, {'levels': 4, 'simplicity': 4, 'fidelity': 2}),
         (52, OP, {'levels': 2, 'simplicity': 0, 'fidelity': 1}),
         (53, OP, {'levels': 8, 'simplicity': 6, 'fidelity': 3})]

if __name__ == '__main__':
    oc.main(CASES, cutout)
