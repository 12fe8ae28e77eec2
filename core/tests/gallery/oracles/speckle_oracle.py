"""Grain of the Speckle kind written out in numpy: the value sharpened, eroded over
the 2 x 2 block toward the upper left, stretched by the contrast gain when a contrast
is set, and given back to each pixel's own hue and saturation."""
import numpy as np

import oracle_common as oc

MARGIN = 2


def contrast_gain(c):
    r = np.fmod(c, 2.0)
    c2 = c + r if c < 50 else c - r
    return 100.0 / (100.0 - c2) if c2 < 100 else 1e9


def speckle(layer, params):
    intensity = float(np.clip(np.floor(params['intensity'] + 0.5), 0, 100))
    contrast = float(np.clip(np.floor(params['contrast'] + 0.5), 0, 100))
    buf = oc.padded_buffer(layer, MARGIN)
    rgb = oc.unpremultiplied_u8(buf).astype(np.int64)
    v = rgb.max(axis=-1).astype(np.float64)
    k = intensity / 20.0 + 1.0
    e = np.pad(v, 1, mode='edge')
    n = e[1:-1, :-2] + e[1:-1, 2:] + e[:-2, 1:-1] + e[2:, 1:-1]
    s = np.clip((4 * v - n) * k + v, 0, 255)
    t = np.pad(s, ((1, 0), (1, 0)), mode='edge')
    low = np.minimum(np.minimum(t[1:, 1:], t[1:, :-1]), np.minimum(t[:-1, 1:], t[:-1, :-1]))
    if contrast > 0:
        g = contrast_gain(contrast)
        value = np.ceil(np.clip((np.floor(low) - 64) * g + 128, 0, 255) - 0.5)
    else:
        value = np.floor(low)
    colour = oc.replace_hsv_value(rgb, value.astype(np.int64))
    out = buf.copy()
    alpha = np.maximum(buf[..., 3], oc.F32(0))
    for c in range(3):
        out[..., c] = (colour[..., c].astype(oc.F32) / oc.F32(255)).astype(oc.F32) * alpha
    out[..., 3] = alpha
    return oc.back_to_layer(out, MARGIN)


OP = 'filter.texture.grain'
CASES = [(71, OP, {'grain': 9, 'intensity': 40, 'contrast': 50}),
         (72, OP, {'grain': 9, 'intensity': 70, 'contrast': 0}),
         (73, OP, {'grain': 9, 'intensity': 100, 'contrast': 33}),
         (74, OP, {'grain': 9, 'intensity': 5, 'contrast': 99})]

if __name__ == '__main__':
    oc.main(CASES, speckle)
