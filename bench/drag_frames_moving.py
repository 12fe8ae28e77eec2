#!/usr/bin/env python3
"""Reads a 10-fps recording of the canvas (raw grey frames of WIDTH x HEIGHT) during a drag
held from second START to second END (frame j taken as second j / 10, the recording starting
with the session's first picture) and tells, for each frame of the drag after the first
HALF second (the picture's layers made at the drag's start), whether it differs from the frame
before it inside the moving area (X0 Y0 X1 Y1 of the recording; by default its middle half) in at
least a twentieth of its pixels: a frame that does not showed no new pixels of the layer, only the
overlays over them (a Free Transform box's outline and diagonals change a few thousand pixels of
that area as it turns; the layer's pixels moved change about half of them). Prints the frames, those that moved, the still
ones and the longest run of still frames.
usage: drag_frames_moving.py FRAMES.raw WIDTH HEIGHT START END [X0 Y0 X1 Y1]"""
import sys

import numpy as np

path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
start_s, end_s = float(sys.argv[4]), float(sys.argv[5])
x0, y0, x1, y1 = (map(int, sys.argv[6:10]) if len(sys.argv) > 9 else (w // 4, h // 4, 3 * w // 4, 3 * h // 4))
SETTLE = 0.5
LEAST_SHARE = 0.05
frames = np.memmap(path, dtype=np.uint8, mode="r")
n = frames.size // (w * h)
frames = frames[: n * w * h].reshape(n, h, w)
first = int(np.ceil((start_s + SETTLE) * 10))
last = min(n - 1, int(np.floor(end_s * 10)))
if last <= first:
    sys.exit(f"the recording holds no frame of the drag ({n} frames, drag {start_s:.1f}-{end_s:.1f} s)")
moved, still, run, longest = 0, [], 0, 0
for j in range(first, last + 1):
    a, b = frames[j - 1, y0:y1, x0:x1], frames[j, y0:y1, x0:x1]
    if np.count_nonzero(a != b) < LEAST_SHARE * a.size:
        still.append(j)
        run += 1
        longest = max(longest, run)
    else:
        moved += 1
        run = 0
print(f"drag frames {first}-{last} ({first / 10:.1f}-{last / 10:.1f} s), area {x0},{y0}-{x1},{y1}")
for j in still:
    print(f"  frame {j} ({j / 10:.1f} s) shows the layer's pixels as the one before")
print(f"frames {last - first + 1} moved {moved} still {len(still)} longest_still_run {longest}")
