#!/usr/bin/env python3
"""Reads a 10-fps recording of the canvas (raw grey frames of WIDTH x HEIGHT) and finds the
frames that show a mixed picture: within each run of consecutive changing frames, the
picture before the run is the old one and the run's last frame the new one; a frame inside
the run that has some 32-pixel blocks equal to the old picture only and others equal to the
new one only shows part old, part new. Blocks equal to neither (a dialog opening, the
marching ants, a first picture at the shown level) count for neither side; a side of fewer
than 8 blocks (a quarter of a canvas chunk at fit zoom: a field's blinking caret over the
canvas) does not count. IGNORE, a file of lines "T0 T1 X0 Y0 X1 Y1", leaves out the blocks
meeting a rectangle of the recording from second T0 to T1 (a dialog over the canvas, whose
own controls fill in over several frames).
usage: stack_frames_mixed.py FRAMES.raw WIDTH HEIGHT [IGNORE]"""
import sys

import numpy as np

path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
ignored = []
if len(sys.argv) > 4:
    for line in open(sys.argv[4]):
        if line.strip():
            t0, t1, *rect = map(float, line.split())
            ignored.append((t0, t1, rect))
B = 32
LEAST = 8
bw, bh = w // B, h // B


def blocks(frame):
    return frame[: bh * B, : bw * B].reshape(bh, B, bw, B).transpose(0, 2, 1, 3).reshape(bh, bw, B * B)


def counted(j):
    keep = np.ones((bh, bw), dtype=bool)
    for t0, t1, (x0, y0, x1, y1) in ignored:
        if t0 <= j / 10 <= t1:
            keep[max(0, int(y0) // B):int(y1) // B + 1, max(0, int(x0) // B):int(x1) // B + 1] = False
    return keep


def same_blocks(a, b):
    return np.all(blocks(a) == blocks(b), axis=2)


frames = np.memmap(path, dtype=np.uint8, mode="r")
n = frames.size // (w * h)
frames = frames[: n * w * h].reshape(n, h, w)
runs, start = [], None
for i in range(1, n):
    changed = not np.array_equal(frames[i], frames[i - 1])
    if changed and start is None:
        start = i
    if not changed and start is not None:
        runs.append((start, i - 1))
        start = None
if start is not None:
    runs.append((start, n - 1))
mixed = 0
print("frames", n, "changes", len(runs))
for s, e in runs:
    old, new = frames[s - 1], frames[e]
    worst = None
    for j in range(s, e):
        keep = counted(j)
        as_old, as_new = same_blocks(frames[j], old) & keep, same_blocks(frames[j], new) & keep
        only_old = int(np.sum(as_old & ~as_new))
        only_new = int(np.sum(as_new & ~as_old))
        if only_old >= LEAST and only_new >= LEAST:
            mixed += 1
            worst = worst or (j, only_old, only_new)
    note = f", mixed at frame {worst[0]}: {worst[1]} blocks old, {worst[2]} new" if worst else ""
    print(f"change at frame {s} ({s / 10:.1f} s): {e - s + 1} frame(s){note}")
print("mixed frames", mixed)
