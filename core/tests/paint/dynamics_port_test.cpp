// The dab dynamics checked against a second implementation: a python3 port written from
// the description of the dynamics alone (path spacing, dab keys, salted hashes, shape,
// scattering, count, colour and transfer), fed the same settings as the driver's
// brush_stroke and compared dab by dab with its dab log.
#include <gtest/gtest.h>

#include <string>

#include "support/driver_script.h"
#include "support/peer_required.h"
#include "support/run_tool.h"

namespace orvane {
namespace {

// An absolute path, so the probe below does not depend on the PATH of whoever runs the tests.
constexpr const char* kPython = "/usr/bin/python3";

// Dab i of a placement uses the key 17 · n + i, and n then grows by the number of dabs placed:
// five dabs at n = 0 take keys 0 to 4, the next placement starts at 85. Each random value hashes
// that key with a salt of its own, so adding one jitter leaves the others as they were. The masks
// imitate 32-bit wrapping, which Python integers lack, and the result is below 1. The count is
// rounded to single precision before halves are rounded, so that a borderline value falls the same
// way as in float arithmetic.
constexpr const char* kPort = R"PY(
import json, math, os, struct, subprocess, sys
DRIVER, TMP = sys.argv[1], sys.argv[2]
M32 = 0xFFFFFFFF

def f32(v):
    return struct.unpack('f', struct.pack('f', v))[0]

def unit_hash(key, salt):
    h = (key * 0x8DA6B343) & M32
    h ^= salt
    h ^= h >> 13
    h = (h * 0x5BD1E995) & M32
    return ((h & 0xFFFFFF) ^ (h >> 15)) / 16777216.0

def clamp(v, lo, hi):
    return min(max(v, lo), hi)

def hsl_to_rgb(h, s, l):
    if s == 0:
        return [l, l, l]
    q = l * (1 + s) if l < 0.5 else l + s - l * s
    p = 2 * l - q
    def hue(t):
        t = t % 1.0
        if t < 1 / 6: return p + (q - p) * 6 * t
        if t < 1 / 2: return q
        if t < 2 / 3: return p + (q - p) * (2 / 3 - t) * 6
        return p
    return [hue(h + 1 / 3), hue(h), hue(h - 1 / 3)]

DEFAULTS = dict(angle=0.0, roundness=1.0, flip_x=False, flip_y=False, shape=False, size_jitter=0.0,
                size_control=0, min_diameter=0.0, angle_jitter=0.0, angle_control=0, roundness_jitter=0.0,
                roundness_control=0, min_roundness=0.25, flip_x_jitter=False, flip_y_jitter=False,
                scattering=False, scatter=0.0, both_axes=False, scatter_control=0, count=1, count_jitter=0.0,
                color=False, per_tip=True, fg_bg_jitter=0.0, fg_bg_control=0, hue_jitter=0.0,
                saturation_jitter=0.0, brightness_jitter=0.0, purity=0.0, background=[1.0, 1.0, 1.0],
                transfer=False, opacity_jitter=0.0, opacity_control=0, flow_jitter=0.0, flow_control=0,
                fade_steps=25)
BRUSH = dict(size=10.0, opacity=1.0, flow=1.0, spacing=0.25, foreground=[0.0, 0.0, 0.0],
             size_pressure=False, flow_pressure=False)

class Stroke:
    def __init__(self, brush, dyn):
        self.b = dict(BRUSH, **brush)
        self.d = dict(DEFAULTS, **dyn)
        self.n = 0
        self.step_vector = (0.0, 0.0)
        self.initial_direction = None
        self.stroke_color = None
        self.dabs = []

    def fade(self):
        return max(1 - self.n / max(self.d['fade_steps'], 1), 0)

    def control(self, which, q):
        if which == 2: return q
        if which == 1: return self.fade()
        return 1.0

    def dab_color(self, q, ck):
        d, fg = self.d, self.b['foreground']
        c = self.control(d['fg_bg_control'], q)
        m = clamp(unit_hash(ck, 0x109A35D2) * d['fg_bg_jitter'] + (1 - c), 0, 1)
        r, g, b = [fg[i] + (d['background'][i] - fg[i]) * m for i in range(3)]
        mx, mn = max(r, g, b), min(r, g, b)
        L, dd = (mx + mn) / 2, mx - mn
        if dd < 0.000001:
            H = S = 0.0
        else:
            S = dd / (2 - mx - mn) if L > 0.5 else dd / (mx + mn)
            if mx == r: H = (g - b) / dd + (6 if g < b else 0)
            elif mx == g: H = (b - r) / dd + 2
            else: H = (r - g) / dd + 4
            H /= 6
        h = math.fmod((unit_hash(ck, 0xF883FD11) - 0.5) * d['hue_jitter'] + H, 1)
        if h < 0: h += 1
        L2 = clamp(L + 0.5 * d['brightness_jitter'] * (2 * unit_hash(ck, 0xA9576C97) - 1), 0, 1)
        S2 = clamp(S + d['purity'] + d['saturation_jitter'] * (2 * unit_hash(ck, 0xC0A9A550) - 1), 0, 1)
        return hsl_to_rgb(h, S2, L2)

    def place(self, x, y, q):
        b, d, n = self.b, self.d, self.n
        s0 = b['size'] * (max(q, 0.05) if b['size_pressure'] else 1)
        s0 = max(s0, 1)
        f0 = b['flow'] * (q if b['flow_pressure'] else 1)
        count = 1
        if d['scattering']:
            c0 = max(d['count'], 1)
            v = f32(c0 - unit_hash(n, 0x504BF7DA) * d['count_jitter'] * (c0 - 1))
            count = max(int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1), 1)
        sv = self.step_vector
        dirn = math.atan2(sv[1], sv[0])
        built = []
        for i in range(count):
            k = (17 * n + i) & M32
            dab = dict(x=x, y=y, size=s0, angle=d['angle'] * 0.017453292, roundness=clamp(d['roundness'], 0.01, 1),
                       flip_x=d['flip_x'], flip_y=d['flip_y'])
            if d['shape']:
                cs, m = self.control(d['size_control'], q), d['min_diameter']
                factor = max((1 - d['size_jitter'] * unit_hash(k, 0x3871BF19)) * (m + (1 - m) * cs), m)
                dab['size'] = max(b['size'] * factor, 1)
                ac = d['angle_control']
                ctl = {1: (1 - self.fade()) * 2 * math.pi, 2: (1 - q) * 2 * math.pi,
                       3: self.initial_direction or 0.0, 4: dirn}.get(ac, 0.0)
                dab['angle'] += ctl + d['angle_jitter'] * math.pi * (2 * unit_hash(k, 0x001F6758) - 1)
                cr, mr = self.control(d['roundness_control'], q), d['min_roundness']
                value = (1 - d['roundness_jitter'] * unit_hash(k, 0xE8052E9F) * (1 - mr)) * dab['roundness'] * \
                    (mr + (1 - mr) * cr)
                dab['roundness'] = clamp(value, clamp(mr, 0.01, 1), 1)
                if d['flip_x_jitter'] and unit_hash(k, 0xB032D6DE) > 0.5: dab['flip_x'] = not dab['flip_x']
                if d['flip_y_jitter'] and unit_hash(k, 0x98D89E1D) > 0.5: dab['flip_y'] = not dab['flip_y']
            if d['scattering'] and d['scatter'] > 0:
                S = d['scatter'] * dab['size'] * self.control(d['scatter_control'], q)
                across = (2 * unit_hash(k, 0x60C6465C) - 1) * S
                along = (2 * unit_hash(k, 0x48EC0D93) - 1) * S if d['both_axes'] else 0.0
                dab['x'] = x + along * math.cos(dirn) - across * math.sin(dirn)
                dab['y'] = y + along * math.sin(dirn) + across * math.cos(dirn)
            dab['color'] = list(b['foreground'])
            if d['color']:
                if d['per_tip']:
                    dab['color'] = self.dab_color(q, k)
                else:
                    if self.stroke_color is None:
                        self.stroke_color = self.dab_color(q, 0)
                    dab['color'] = list(self.stroke_color)
            op, fl = b['opacity'], f0
            if d['transfer']:
                op *= (1 - d['opacity_jitter'] * unit_hash(k, 0x717D14D6)) * self.control(d['opacity_control'], q)
                fl *= (1 - d['flow_jitter'] * unit_hash(k, 0x596ADC15)) * self.control(d['flow_control'], q)
            dab['opacity'], dab['flow'] = clamp(op, 0, 1), clamp(fl, 0, 1)
            built.append(dab)
        self.dabs += built
        self.n += count

    # A straight path: the first sample places a dab where it lands, later ones step along.
    def run(self, points):
        last, carry = None, 0.0
        for p in points:
            x, y = p[0], p[1]
            pr = p[2] if len(p) > 2 else 1.0
            q = min(pr, 1.0) if pr > 0 else 1.0
            if last is None:
                self.place(x, y, q)
                last = (x, y)
                continue
            d = max(self.b['size'] * (max(0.05, q) if self.b['size_pressure'] else 1), 1)
            step = max(max(self.b['spacing'], 0.01) * d, 0.5)
            vx, vy = x - last[0], y - last[1]
            if vx == 0 and vy == 0:
                continue
            ln = math.hypot(vx, vy)
            self.step_vector = (step * vx / ln, step * vy / ln)
            if self.initial_direction is None:
                self.initial_direction = math.atan2(vy, vx)
            t = carry
            while t <= ln:
                self.place(last[0] + vx * t / ln, last[1] + vy * t / ln, q)
                t += step
            carry = t - ln
            last = (x, y)
        return self.dabs

PATH = [[40, 60, 1.0], [70, 64, 0.6], [100, 90, 0.3], [110, 120, 0.8]]
FG, BG = [0.8, 0.2, 0.1], [0.1, 0.3, 0.9]
CASES = [
    ('size jitter, pen pressure', dict(size=24, size_pressure=True),
     dict(shape=True, size_jitter=0.7, size_control=2, min_diameter=0.2)),
    ('angle jitter and fade', dict(size=20), dict(shape=True, angle=30, angle_jitter=1, angle_control=1, fade_steps=9)),
    ('angle by direction', dict(size=20), dict(shape=True, angle_control=4)),
    ('angle by initial direction', dict(size=20), dict(shape=True, angle_control=3, angle_jitter=0.2)),
    ('angle by pressure', dict(size=20), dict(shape=True, angle_control=2)),
    ('roundness', dict(size=20), dict(shape=True, roundness=0.8, roundness_jitter=0.9, roundness_control=2,
                                     min_roundness=0.3)),
    ('flips', dict(size=16), dict(shape=True, flip_x=True, flip_x_jitter=True, flip_y_jitter=True)),
    ('scatter across', dict(size=16), dict(scattering=True, scatter=1.5)),
    ('scatter both axes, fade', dict(size=16), dict(scattering=True, scatter=2.0, both_axes=True,
                                                    scatter_control=1, fade_steps=12)),
    ('count jitter', dict(size=16), dict(scattering=True, scatter=0.5, count=5, count_jitter=1.0)),
    ('count zero', dict(size=16), dict(scattering=True, count=0)),
    ('colour per tip', dict(size=16, foreground=FG), dict(color=True, fg_bg_jitter=0.5, hue_jitter=0.3,
                                                          saturation_jitter=0.4, brightness_jitter=0.6,
                                                          purity=0.1, background=BG)),
    ('colour per stroke', dict(size=16, foreground=FG), dict(color=True, per_tip=False, hue_jitter=0.5,
                                                             brightness_jitter=0.5, background=BG)),
    ('colour fade', dict(size=16, foreground=FG), dict(color=True, fg_bg_control=1, fade_steps=10, background=BG)),
    ('colour by pressure', dict(size=16, foreground=FG), dict(color=True, fg_bg_control=2, background=BG)),
    ('transfer', dict(size=16, opacity=0.9, flow=0.8, flow_pressure=True),
     dict(transfer=True, opacity_jitter=0.6, opacity_control=2, flow_jitter=0.5, flow_control=1, fade_steps=7)),
    ('everything', dict(size=30, size_pressure=True, flow_pressure=True, foreground=FG),
     dict(shape=True, size_jitter=0.3, size_control=1, angle_jitter=0.5, angle_control=4, roundness_jitter=0.4,
          flip_y_jitter=True, scattering=True, scatter=1.0, both_axes=True, count=3, count_jitter=0.5,
          color=True, hue_jitter=0.2, background=BG, transfer=True, opacity_jitter=0.3, flow_jitter=0.3,
          fade_steps=40)),
]

bad = []
for i, (name, brush, dyn) in enumerate(CASES):
    step = dict(call='brush_stroke', tool='brush', points=PATH, log_dabs=True, dynamics=dyn, **brush)
    d = os.path.join(TMP, 'case%d' % i)
    os.makedirs(d)
    script = os.path.join(d, 'steps.json')
    with open(script, 'w') as f:
        json.dump([step], f)
    r = subprocess.run([DRIVER, '--new', '160x160', '--script', script], capture_output=True, text=True)
    assert r.returncode == 0, (name, r.stderr)
    state = json.loads(r.stdout)
    assert all(s.get('ok') for s in state['steps']), (name, state['steps'])
    got = [o for o in state['outputs'] if o['call'] == 'brush_stroke'][0]['dab_log']
    want = Stroke(brush, dyn).run(PATH)
    if len(got) != len(want):
        bad.append((name, 'dab count', len(got), len(want)))
        continue
    for j, (g, w) in enumerate(zip(got, want)):
        for key in ('x', 'y', 'size', 'angle', 'roundness', 'opacity', 'flow'):
            if abs(g[key] - w[key]) > 1e-5 * max(1.0, abs(w[key])):
                bad.append((name, j, key, g[key], w[key]))
        for c in range(3):
            if abs(g['color'][c] - w['color'][c]) > 1e-5:
                bad.append((name, j, 'color', g['color'], w['color']))
        if (g['flip_x'], g['flip_y']) != (w['flip_x'], w['flip_y']):
            bad.append((name, j, 'flips', g['flip_x'], g['flip_y'], w['flip_x'], w['flip_y']))
assert not bad, bad[:12]
print('%d settings matched' % len(CASES))
)PY";

::testing::AssertionResult python3_present() {
    test::ToolOptions o;
    // Folds the error stream into the captured text; a failed import reports there, and the
    // failure message below prints that text.
    o.merge_err = true;
    // Imports two of the port's modules instead of just starting the interpreter, so a Python with
    // a broken library is found here and not halfway through the comparison. The others the port
    // uses are also from the standard library, so no package has to be installed.
    const test::ToolRun r = test::run_tool({kPython, "-c", "import json, struct"}, o);
    if (r.exit_code == 0) return ::testing::AssertionSuccess();
    // Carries the interpreter's own words, so the reader can tell a missing module from other
    // trouble.
    return ::testing::AssertionFailure() << "python3 is needed: " << r.out;
}

// The script sends the driver just the settings a case names, while the port fills the rest from
// DEFAULTS and BRUSH. Those tables must therefore equal the driver's defaults: change one there
// and cases that never mention it can fail. Spacing, traced for size 16: the step is 0.25 · 16 = 4
// and the first leg is 30.27 long. The first sample places a dab, then the leg places eight at 0,
// 4, ... 28, the one at 0 on the start point again but with the second sample's pressure. The
// carry is 32 - 30.27 = 1.73, where the next leg begins.
TEST(DabDynamicsPort, LoggedDabsMatchAnIndependentPortForATableOfSettings) {
    // Runs before the port, so that trouble with the interpreter is reported as such and is not
    // mistaken for a difference in the dynamics.
    ORVANE_REQUIRE_PEER(python3_present());
    // The port reads the driver's path and a directory from its arguments. It makes case0, case1
    // and so on there and stops if one exists, so the directory must be fresh for each run. A
    // driver error ends the script at once, while differences are gathered over the table and the
    // first twelve shown. Numbers may differ by 1e-5, scaled up for values above 1: at x = 100
    // that allows 0.001. Angles are compared as they stand, so being off by a full turn counts as
    // a difference. If the dab counts differ, the case's dabs are not compared one by one.
    test::expect_driver_script_passes(kPort, "orvane-dynamics");
}

}  // namespace
}  // namespace orvane
