#!/usr/bin/env python3
"""Reads a 10-fps recording of the canvas (raw grey frames of WIDTH x HEIGHT) around a filter's
OK and finds the frames after the OK that show the picture of before the filter: a frame a second
before second BEFORE (the dialog's opening) is that picture, a frame half a second before second
END (the session's end) the result. A frame from a second before second OK on shows the old
picture where at least 8 of its 32-pixel blocks are nearer the old picture than half their
distance from the result (mean absolute difference; a picture at another texture level or a
reduced first picture is not byte for byte either; blocks the filter changed by less than 4
levels count for neither). Frame j is taken as second j / 10 (the recording
starts with the session's first picture). Prints those frames, their count, and the frames from
the OK to the first one showing the result whole.
usage: stack_frames_unfiltered.py FRAMES.raw WIDTH HEIGHT BEFORE OK END"""
import sys

import numpy as np

path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
before_s, ok_s, end_s = float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6])
B = 32
LEAST = 8
bw, bh = w // B, h // B


def blocks(frame):
    return frame[: bh * B, : bw * B].reshape(bh, B, bw, B).transpose(0, 2, 1, 3).reshape(bh, bw, B * B)


frames = np.memmap(path, dtype=np.uint8, mode="r")
n = frames.size // (w * h)
frames = frames[: n * w * h].reshape(n, h, w)
# The dialog stays over the canvas until the OK: from a second before it the frames count.
first_ok = max(0, int(ok_s * 10) - 10)
old_at = max(0, int(before_s * 10) - 10)
result_at = min(n - 1, int(end_s * 10) - 5)
if result_at <= first_ok:
    sys.exit(f"the recording ends before the OK ({n} frames)")
old, result = blocks(frames[old_at]).astype(np.int16), blocks(frames[result_at]).astype(np.int16)


def distance(a, b):
    return np.mean(np.abs(a - b), axis=2)


changed = distance(old, result) >= 4
print(f"frames {n}, the old picture at frame {old_at}, counted from frame {first_ok}, the result at frame {result_at}; "
      f"{int(np.sum(changed))} of {bw * bh} blocks changed by the filter")
shown = []
whole = None
for j in range(first_ok, result_at + 1):
    b = blocks(frames[j]).astype(np.int16)
    as_old = (distance(b, old) * 2 < distance(b, result)) & changed
    if int(np.sum(as_old)) >= LEAST:
        shown.append((j, int(np.sum(as_old))))
    if whole is None and np.array_equal(frames[j], frames[result_at]):
        whole = j
for j, count in shown:
    print(f"  frame {j} ({j / 10:.1f} s) shows the old picture in {count} blocks")
if whole is not None:
    print(f"the first frame equal to the result (a preview may be): {whole} (about {whole / 10 - ok_s:.1f} s after the OK)")
print("frames showing the old picture after the OK", len(shown))
