"""Grain of the Sprinkles kind written out in numpy: pixels whose document-position noise
falls below the density take the background colour (white) with their own alpha, then
every pixel is stretched by the contrast gain around 128, keeping its hue."""
import numpy as np

import oracle_common as oc

F32 = oc.F32


def gain(c):
    if c <= 50:
        return max(c, 4.0) / 50.0
    return 50.0 / (100.0 - c) if c < 100 else 1e9


def sprinkles(layer, params, work=None):
    intensity = float(np.clip(np.floor(params['intensity'] + 0.5), 0, 100))
    kappa = gain(float(np.clip(np.floor(params['contrast'] + 0.5), 0, 100)))
    buf = oc.padded_buffer(layer, 0)
    h, w = buf.shape[:2]
    ys, xs = np.mgrid[0:h, 0:w]
    u = oc.coord_hash_unit(xs, ys, 0x127CABF5).astype(np.float64)
    out = buf.copy()
    a = buf[..., 3]
    hit = intensity / 100.0 > u
    for c in range(3):
        out[..., c] = np.where(hit, np.where(a > 0, F32(1) * a, F32(0)), out[..., c])
    out[..., 3] = np.where(hit & ~(a > 0), F32(0), out[..., 3])
    if kappa != 1.0:
        a = out[..., 3]
        with np.errstate(divide='ignore', invalid='ignore'):
            lv = out[..., :3].astype(np.float64) / a[..., None].astype(np.float64) * 255.0
        lv = np.where(a[..., None] > 0, np.floor(lv + 0.5), 0.0)
        E = lv.max(axis=-1)
        F = np.floor(np.clip(kappa * (E - 128.0) + 128.0, 0, 255) + 0.5)
        with np.errstate(divide='ignore', invalid='ignore'):
            scaled = np.where(E[..., None] > 0, np.floor(lv * F[..., None] / E[..., None] + 1e-9), F[..., None])
        for c in range(3):
            out[..., c] = (scaled[..., c].astype(F32) / F32(255)).astype(F32) * a
    return oc.back_to_layer(out, 0)


OP = 'filter.texture.grain'
CASES = [(231, OP, {'grain': 2, 'intensity': 40, 'contrast': 50}),
         (232, OP, {'grain': 2, 'intensity': 15, 'contrast': 75}),
         (233, OP, {'grain': 2, 'intensity': 100, 'contrast': 20}),
         (234, OP, {'grain': 2, 'intensity': 0, 'contrast': 0})]

if __name__ == '__main__':
    oc.main(CASES, sprinkles)
