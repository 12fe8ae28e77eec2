"""Note Paper written out in numpy: dark pixels (grey by the factor 0.333 below the
balance threshold) pressed into a paper plane of 179 and 255 grained by the document
position, the relief of the rows above and below (ties to even), and the value given to
the foreground (black) or background (white) colour."""
import numpy as np

import oracle_common as oc

MARGIN = 2
RELIEF = [0.0, 15.2, 30.4, 38.0, 45.6, 53.5, 60.8, 68.6, 76.0, 83.8, 91.0, 99.0, 106.4, 114.0, 130.0, 152.0,
          190.0, 228.0, 266.1, 304.0, 380.0, 456.0, 532.0, 608.0, 684.0, 760.0]


def note_paper(layer, params, work=None):
    balance = float(np.clip(oc.round_away(params['balance']), 0, 50))
    grain = float(np.clip(oc.round_away(params['graininess']), 0, 20))
    relief = int(np.clip(oc.round_away(params['relief']), 0, 25))
    buf = oc.padded_buffer(layer, MARGIN)
    h, w = buf.shape[:2]
    rgb = oc.unpremultiplied_u8(buf).astype(np.float64)
    t = np.floor(balance * 5.1) - 1
    dark = np.floor((rgb[..., 2] + (rgb[..., 1] + rgb[..., 0])) * 0.333) < t
    p = np.where(dark, 179.0, 255.0)
    if grain > 0:
        k = grain / 100.0
        ys, xs = np.mgrid[0:h, 0:w]
        n = np.floor(oc.coord_hash_unit(xs - MARGIN, ys - MARGIN, 0x3723B73B) * np.float32(256)).astype(np.float64)
        p = np.floor(np.minimum(n, 255.0) * k + 0.5) + np.floor(p * (1.0 - k) + 0.5 - 0.000000001)
    f = RELIEF[relief]
    d = np.pad((255.0 - p) / 76.0, 1, mode='edge')
    above = np.rint((d[:-2, :-2] + d[:-2, 1:-1] + d[:-2, 2:]) * f)
    below = np.rint((d[2:, :-2] + d[2:, 1:-1] + d[2:, 2:]) * f)
    v = np.clip(above + p - below, 0, 255).astype(np.int64)
    ink = np.zeros(rgb.shape, dtype=np.int64)
    sheet = np.full(rgb.shape, 255, dtype=np.int64)
    colour = np.where(dark[..., None], oc.replace_hsv_value(ink, v), oc.replace_hsv_value(sheet, v))
    return oc.back_to_layer(oc.planes_to_buffer(buf, [colour[..., c] for c in range(3)]), MARGIN)


OP = 'filter.sketch.note_paper'
CASES = [(101, OP, {'balance': 25, 'graininess': 10, 'relief': 11}),
         (102, OP, {'balance': 50, 'graininess': 0, 'relief': 25}),
         (103, OP, {'balance': 9, 'graininess': 20, 'relief': 3}),
         (104, OP, {'balance': 0, 'graininess': 7, 'relief': 0})]

if __name__ == '__main__':
    oc.main(CASES, note_paper)
