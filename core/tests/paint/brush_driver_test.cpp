// Scripted strokes through the core driver (orvane-core) and its .npy dumps, checked with
// numpy: the stroke table, the opacity ceiling, labels and history, and identical bytes
// from run to run and from one pool size to another.
#include <gtest/gtest.h>

#include <string>

#include "support/driver_script.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/python_peer.h"

namespace orvane {
namespace {


// drive(steps) runs the driver with a dump and returns (state, folder); active(d) loads
// the active layer; stroke(**fields) builds one brush_stroke step.
constexpr const char* kPreamble = R"PY(
import json, os, subprocess, sys
import numpy as np
DRIVER, TMP = sys.argv[1], sys.argv[2]
RUNS = [0]
def drive(steps, size='64x64', threads=None, ok=True):
    RUNS[0] += 1
    d = os.path.join(TMP, 'run%d' % RUNS[0])
    os.makedirs(d)
    script = os.path.join(d, 'steps.json')
    with open(script, 'w') as f:
        json.dump(steps, f)
    args = [DRIVER, '--new', size, '--script', script, '--dump', d]
    if threads:
        args += ['--threads', str(threads)]
    r = subprocess.run(args, capture_output=True, text=True)
    assert r.returncode == 0, (args, r.stderr)
    state = json.loads(r.stdout)
    if ok:
        for s in state['steps']:
            assert s.get('ok'), (steps, s)
    return state, d
def active(d):
    return np.load(os.path.join(d, 'active.npy'))
def stroke(points, **fields):
    step = {'call': 'brush_stroke', 'tool': 'brush', 'points': points}
    step.update(fields)
    return step
def out(state, i=0):
    return [o for o in state['outputs'] if o['call'] == 'brush_stroke'][i]
)PY";

// The script runs as the tail of the preamble, in one module, so it can use the helpers and np
// without importing anything. argv[1] must be the driver binary and argv[2] a writable folder.
// RUNS gives each drive call a folder of its own, which it needs because os.makedirs fails on one
// that exists.
void run_check(const std::string& script) {
    // This has to come before the script starts: the preamble imports numpy at its top, so without
    // numpy a script would end in an import error before its first assert.
    ORVANE_REQUIRE_PEER(test::numpy_present());
    test::expect_driver_script_passes(std::string(kPreamble) + script, "orvane-paint");
}

// A segment lays its first dab on its own start point, so 20 to 21 at size 10 gives a second dab
// at x = 20, not 21. The same rule explains the 22 dabs of the last case: one for the first point,
// then 21 from 0 to 10 in steps of 0.5, which is why the differences are taken from xs[1:].
TEST(BrushDriver, TheStrokeTable) {
    // A repeated point adds a dab only with build_up. With lazy_distance 10, the points (25, 25)
    // and (27, 27) lie about 7.1 and 9.9 px from the start, still inside the slack, so both report
    // empty rects. Smoothing 1 must act like 0.95, and a pressure of 0, null, 1.7 or -2 must count
    // as full pressure.
    run_check(R"PY(
def dabs(points, **f):
    s, _ = drive([stroke(points, log_dabs=True, **f)])
    return out(s)
o = dabs([[20, 20, 1]], size=10)
assert o['dabs'] == 1 and (o['dab_log'][0]['x'], o['dab_log'][0]['y']) == (20, 20), o
o = dabs([[20, 20, 1], [21, 20, 1]], size=10)
assert o['dabs'] == 2 and o['dab_log'][1]['x'] == 20, o
assert dabs([[20, 20, 1], [20, 20, 1]], size=10)['dabs'] == 1
assert dabs([[20, 20, 1], [20, 20, 1]], size=10, dynamics={'build_up': True})['dabs'] == 2
o = dabs([[20, 20, 1], [25, 25, 1], [27, 27, 1]], size=10, lazy_distance=10)
assert o['dabs'] == 1 and o['rects'][1:] == [[0, 0, 0, 0], [0, 0, 0, 0]], o
a = dabs([[10, 20, 1], [50, 20, 1]], size=10, smoothing=1)
b = dabs([[10, 20, 1], [50, 20, 1]], size=10, smoothing=0.95)
assert a['dab_log'] == b['dab_log'], (a, b)
for q in [0, None, 1.7, -2]:
    o = dabs([[20, 20, q]], size=30, size_pressure=True, flow_pressure=True)
    assert o['dab_log'][0]['size'] == 30 and o['dab_log'][0]['flow'] == 1, (q, o)
o = dabs([[0, 20, 1], [10, 20, 1]], size=10, spacing=0)
xs = [d['x'] for d in o['dab_log']]
assert np.allclose(np.diff(xs[1:]), 0.5) and len(xs) == 22, xs
)PY");
}

// The repeated point makes n dabs inside one stroke, and build_up is needed for the repeats to
// count. At flow 1 the first dab already reaches the 0.5 ceiling and stays there. At flow 0.5 each
// dab closes half of what is left: 0.5, 0.75, 0.875.
TEST(BrushDriver, CeilingFlowAndTheEraser) {
    // The Eraser takes alpha to 0 and leaves the colour in place, so the check reads all four
    // channels of a fully transparent pixel. The stroke at (-100, -100) still counts its dab, but
    // reports an empty rect and leaves the layer blank.
    run_check(R"PY(
for flow, opacity, want in [(1, 0.5, [0.5, 0.5, 0.5]), (0.5, 1, [0.5, 0.75, 0.875])]:
    got = []
    for n in range(1, 4):
        s, d = drive([stroke([[32, 32, 1]] * n, size=40, flow=flow, opacity=opacity, foreground=[0, 0, 1],
                             dynamics={'build_up': True})])
        got.append(float(active(d)[32, 32, 3]))
    assert np.allclose(got, want, atol=1e-6), (flow, opacity, got)
s, d = drive([stroke([[32, 32, 1]], size=20, foreground=[0.2, 0.4, 0.6]),
              stroke([[32, 32, 1]], tool='eraser', size=10)])
a = active(d)
assert a[32, 32, 3] == 0 and np.allclose(a[32, 32, :3], [0.2, 0.4, 0.6]), a[32, 32]
assert s['undo'] == ['Brush', 'Eraser'], s['undo']
s, d = drive([stroke([[-100, -100, 1]], size=10)])
assert out(s)['dabs'] == 1 and out(s)['rects'] == [[0, 0, 0, 0]] and not active(d).any()
)PY");
}

// Undo must move the label from one list to the other and clear the paint. The heal and spot_heal
// tools share one label, so the history cannot tell them apart. A numeric kind wins over the tool
// name: stroke() fills in 'brush', yet kind 4 is recorded as Healing Brush.
TEST(BrushDriver, LabelsLocksAndUndo) {
    // The last case passes ok=False because drive otherwise asserts that each step succeeded. The
    // driver must still exit with 0, since drive checks that in either case, and report the
    // refusal in the step's error. A refused stroke may leave neither a history entry nor paint.
    run_check(R"PY(
s, d = drive([stroke([[10, 10, 1], [40, 40, 1]], tool='pencil', size=9), {'call': 'undo'}])
assert s['undo'] == [] and s['redo'] == ['Pencil'] and not active(d).any(), s
labels = [('brush', 'Brush'), ('pencil', 'Pencil'), ('eraser', 'Eraser'), ('clone_stamp', 'Clone Stamp'),
          ('heal', 'Healing Brush'), ('spot_heal', 'Healing Brush'), ('history_brush', 'History Brush'),
          ('blur', 'Blur Tool'), ('sharpen', 'Sharpen Tool'), ('smudge', 'Smudge Tool'), ('dodge', 'Dodge Tool'),
          ('burn', 'Burn Tool'), ('sponge', 'Sponge Tool'), ('color_replacement', 'Color Replacement Tool'),
          ('background_eraser', 'Background Eraser'), ('mixer_brush', 'Mixer Brush'),
          ('pattern_stamp', 'Pattern Stamp'), ('art_history', 'Art History Brush')]
for tool, label in labels:
    s, _ = drive([stroke([[10, 10, 1]], tool=tool)])
    assert s['undo'] == [label], (tool, s['undo'])
s, _ = drive([stroke([[10, 10, 1]], kind=4)])
assert s['undo'] == ['Healing Brush'], s['undo']
s, d = drive([stroke([[10, 10, 1]], kind=18)], ok=False)
assert 'unknown brush tool kind 18' in s['steps'][0]['error'] and s['undo'] == [] and not active(d).any(), s['steps']
)PY");
}

// Many random features are on at once, so a jitter value that depended on time, on leftover state
// or on the order in which threads finish would change the bytes. The first two runs use the same
// settings and cover repeatability; the third, with one thread, covers the pool size.
TEST(BrushDriver, TheSameStrokeGivesTheSameBytesOnEveryPoolSize) {
    // The any() check keeps blank layers from passing as equal. With log_dabs on, comparing the
    // outputs also compares the logged dabs, so a dab that moved without changing a pixel is
    // caught too.
    run_check(R"PY(
steps = [stroke([[10, 10, 1], [200, 150, 0.6], [60, 240, 0.3], [250, 20, 1]], size=35, hardness=0.4, flow=0.6,
                opacity=0.9, foreground=[0.9, 0.3, 0.1], size_pressure=True,
                dynamics={'shape': True, 'size_jitter': 0.6, 'angle_jitter': 0.5, 'roundness': 0.6,
                          'scattering': True, 'scatter': 0.8, 'both_axes': True, 'count': 3, 'count_jitter': 0.5,
                          'color': True, 'hue_jitter': 0.3, 'noise': True, 'wet_edges': True, 'dual': True,
                          'dual_count': 3, 'dual_scatter': 0.2, 'transfer': True, 'opacity_jitter': 0.4},
                log_dabs=True)]
runs = [drive(steps, '300x300', t) for t in (None, None, 1)]
first = active(runs[0][1]).tobytes()
assert active(runs[0][1]).any()
for s, d in runs[1:]:
    assert active(d).tobytes() == first
    assert out(s) == out(runs[0][0])
)PY");
}

// Arrays are indexed row first, so a[32, 48] is x = 48, 16 px from the centre: outside the history
// brush's radius of 10 but inside the blue dab's 20. It therefore stays blue while the centre
// returns to red.
TEST(BrushDriver, HistoryBrushesPaintTheStateKeptBySetHistorySource) {
    // The dump holds only the final layer, so the kept state for the Art History case is rebuilt
    // by running the green stroke alone, which relies on strokes being repeatable. Index 2 in
    // out() is the third brush stroke, as other calls are filtered out.
    run_check(R"PY(
red = stroke([[32, 32, 1]], size=40, foreground=[1, 0, 0])
blue = stroke([[32, 32, 1]], size=40, foreground=[0, 0, 1])
s, d = drive([red, {'call': 'set_history_source'}, blue, stroke([[32, 32, 1]], tool='history_brush', size=20)])
a = active(d)
assert s['undo'][-1] == 'History Brush', s['undo']
assert np.array_equal(a[32, 32], [1, 0, 0, 1]) and np.array_equal(a[32, 48], [0, 0, 1, 1]), (a[32, 32], a[32, 48])
# The session keeps the layer as it was opened: an empty layer, so the brush erases back.
s, d = drive([blue, stroke([[32, 32, 1]], tool='history_brush', size=20)])
assert not active(d)[32, 32].any()
# Art History at R 1.5 averages the 3 x 3 box of the kept state (alpha-weighted).
s, d = drive([stroke([[10, 10, 1], [50, 50, 1]], size=6, foreground=[0, 1, 0]), {'call': 'set_history_source'},
              stroke([[30, 30, 1]], size=60, foreground=[0, 0, 0]), stroke([[30.5, 30.5, 1]], tool='art_history', size=3)])
assert out(s, 2)['label'] == 'Art History Brush'
s0, d0 = drive([stroke([[10, 10, 1], [50, 50, 1]], size=6, foreground=[0, 1, 0])])
h = active(d0)[29:32, 29:32].reshape(-1, 4).astype(np.float64)
assert h[:, 3].sum() > 0
want_rgb = (h[:, :3] * h[:, 3:]).sum(0) / h[:, 3].sum()
got = active(d)[30, 30]
# At full paint alpha the pixel becomes the mean.
assert np.allclose(got[:3], want_rgb, atol=1e-5) and abs(got[3] - h[:, 3].sum() / 9) < 1e-5, (got, want_rgb)
)PY");
}

// An offset of -32 from (48.5, 32.5) reads (16.5, 32.5), the middle of pixel (16, 32), well inside
// the disc painted on the lower layer. Mode 0 sees just the active layer; modes 1 and 2 must reach
// the one below. The expected colour is made float32 because 0.2 as a double would not equal the
// stored value.
TEST(BrushDriver, SampleModesChooseWhatTheCloneStampCopies) {
    run_check(R"PY(
base = [stroke([[16, 32, 1]], size=24, hardness=1, foreground=[0.2, 0.6, 0.9]), {'call': 'add_layer', 'name': 'top'}]
clone = lambda mode: stroke([[48.5, 32.5, 1]], tool='clone_stamp', size=10, source_offset=[-32, 0], sample_mode=mode)
_, d0 = drive(base + [clone(0)])
assert not active(d0).any()  # the new layer alone is empty
for mode in (1, 2):
    s, d = drive(base + [clone(mode)])
    assert out(s, 1)['label'] == 'Clone Stamp'
    assert np.array_equal(active(d)[32, 48], np.float32([0.2, 0.6, 0.9, 1])), (mode, active(d)[32, 48])
)PY");
}

// These tools read pixels as well as write them. A source offset such as (12, -7) is shorter than
// the 18 px brush, so the source overlaps the area being painted, and a result that depended on
// which thread wrote first would show here.
TEST(BrushDriver, TheRetouchingKindsGiveTheSameBytesOnEveryRunAndPoolSize) {
    // The history source is set between the two ground strokes, so the kept state differs from the
    // layer that the history brushes paint on. The tested stroke is the third, hence index 2.
    run_check(R"PY(
ground = [stroke([[5, 5, 1], [120, 90, 0.7], [20, 120, 0.4]], size=30, hardness=0.3, foreground=[0.9, 0.4, 0.1],
                 dynamics={'color': True, 'hue_jitter': 0.5, 'brightness_jitter': 0.4, 'scattering': True,
                           'scatter': 0.5, 'count': 2}),
          {'call': 'set_history_source'},
          stroke([[100, 10, 1], [10, 100, 1]], size=25, foreground=[0.1, 0.2, 0.8])]
path = [[30, 30, 1], [90, 60, 0.8], [60, 110, 0.5]]
kinds = [dict(tool='clone_stamp', source_offset=[12, -7]), dict(tool='heal', source_offset=[-15, 9]),
         dict(tool='spot_heal'), dict(tool='history_brush'), dict(tool='art_history'),
         dict(tool='pattern_stamp', pattern=''), dict(tool='brush', kind=4, pattern=''),
         dict(tool='smudge', flow=0.7), dict(tool='mixer_brush', mixer_wet=0.6, mixer_load=0.3, mixer_mix=0.4),
         dict(tool='clone_stamp', source_offset=[5, 5], sample_mode=2, blend_mode=2)]
for k in kinds:
    steps = ground + [stroke(path, size=18, hardness=0.5, opacity=0.8, **k)]
    runs = [drive(steps, '140x140', t) for t in (None, None, 1)]
    first = active(runs[0][1]).tobytes()
    assert active(runs[0][1]).any(), k
    for s, d in runs[1:]:
        assert active(d).tobytes() == first, k
        assert out(s, 2) == out(runs[0][0], 2), k
)PY");
}

}  // namespace
}  // namespace orvane
