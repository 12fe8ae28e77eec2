#!/usr/bin/env python3
"""Reads a 10-fps recording of the canvas (raw frames of WIDTH x HEIGHT, BYTES a pixel)
and prints each run of consecutive frames in which it changed: a change shown whole in
one frame is a run of 1; a picture drawn over several frames (half old, half new in
between) is a longer run.
usage: canvas_recording_runs.py FRAMES.raw WIDTH HEIGHT BYTES"""
import sys

path, w, h, bpp = sys.argv[1], *map(int, sys.argv[2:5])
x0, y0, x1, y1 = 0, 0, w, h
size = w * h * bpp
runs, run, frame, previous = [], 0, 0, None
with open(path, "rb") as f:
    while True:
        data = f.read(size)
        if len(data) < size:
            break
        rows = [data[(y * w + x0) * bpp:(y * w + x1) * bpp] for y in range(y0, y1)]
        if previous is not None:
            changed = sum(1 for a, b in zip(rows, previous) if a != b)
            if changed:
                run += 1
            elif run:
                runs.append((frame - run, run))
                run = 0
        previous = rows
        frame += 1
if run:
    runs.append((frame - run, run))
print("frames", frame)
for start, length in runs:
    print(f"change at frame {start}: {length} frame(s)")
print("longest", max((r for _, r in runs), default=0))
