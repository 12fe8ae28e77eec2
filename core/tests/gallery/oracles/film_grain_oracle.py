"""Film Grain written out in numpy: the value histogram of the counted pixels gives the
lower and upper highlight levels, and every pixel's value becomes its scaled value plus
the grain of its document position plus the highlight, given back to its own hue and
saturation."""
import numpy as np

import oracle_common as oc


def first_level(cumulative, test):
    hits = np.nonzero(test(cumulative))[0]
    return int(hits[0]) if len(hits) else 255


def film_grain(layer, params, work=None):
    grain = float(np.clip(oc.round_away(params['grain']), 0, 20))
    area = float(np.clip(oc.round_away(params['area']), 0, 20))
    intensity = float(np.clip(oc.round_away(params['intensity']), 0, 10))
    buf = oc.padded_buffer(layer, 0)
    h, w = buf.shape[:2]
    rgb = oc.unpremultiplied_u8(buf)
    v = rgb.max(axis=-1).astype(np.float64)
    cumulative = np.cumsum(np.bincount(v.astype(np.int64).ravel(), minlength=256)).astype(np.float64) * 10000.0
    n = float(h * w)
    q = float(np.clip(oc.round_away(6000.0 - 275.0 * area), 0, 10000))
    q2 = q + 3500.0 if q < 6500.0 else 10000.0
    lower = first_level(cumulative, lambda c: c > n * q)
    upper = first_level(cumulative, lambda c: c >= n * q2)
    ys, xs = np.mgrid[0:h, 0:w]
    level = np.floor(oc.coord_hash_unit(xs, ys, 0x3AB5C552).astype(np.float64) * 256.0)
    base = oc.round_away(v * (20.0 - grain) / 20.0)
    noise = np.ceil(level * grain / 20.0 - 0.5)
    if upper <= lower:
        high = np.where(v > lower, 255.0, 0.0)
    else:
        high = np.floor(np.minimum(upper - lower, np.maximum(v - lower, 0.0)) * 255.0 / (upper - lower) + 0.5)
    value = np.clip(oc.round_away(np.floor(high * intensity / 10.0 + 0.5) + base + noise), 0, 255)
    colour = oc.replace_hsv_value(rgb, value.astype(np.int64))
    return oc.back_to_layer(oc.planes_to_buffer(buf, [colour[..., c] for c in range(3)]), 0)


OP = 'filter.artistic.film_grain'
CASES = [(91, OP, {'grain': 4, 'area': 0, 'intensity': 10}),
         (92, OP, {'grain': 20, 'area': 20, 'intensity': 3}),
         (93, OP, {'grain': 11, 'area': 7, 'intensity': 0}),
         (94, OP, {'grain': 0, 'area': 13, 'intensity': 6})]

if __name__ == '__main__':
    oc.main(CASES, film_grain)
