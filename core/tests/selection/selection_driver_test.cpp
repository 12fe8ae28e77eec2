// The selection builders through the core driver (orvane-core), checked against the
// values the selection rules give by hand and against independent peers: scipy's
// Gaussian and box filters for feathering, OpenCV's flood fill for the wand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/driver_script.h"
#include "support/peer_required.h"
#include "support/run_tool.h"

namespace orvane {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

::testing::AssertionResult python_with(const std::string& modules) {
    test::ToolOptions o;
    // An import error is printed on stderr; merging it into the output lets the failure message
    // below show which module is missing.
    o.merge_err = true;
    // The list is pasted into one import statement, so it must be comma-separated module names, as
    // in "numpy, scipy.ndimage".
    const test::ToolRun r = test::run_tool({kPython, "-c", "import " + modules}, o);
    // Python exits with a nonzero code when an import raises, so the exit code alone decides.
    if (r.exit_code == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "python3 with " << modules
                                         << " (python3-numpy, python3-scipy, python3-opencv, python3-pil) is needed: "
                                         << r.out;
}

// Shared by every check: drive(steps, source) runs the driver with a dump and returns the
// state and the dump folder; sel(d) loads the selection (None for no selection).
constexpr const char* kPreamble = R"PY(
import json, os, subprocess, sys
import numpy as np
DRIVER, TMP = sys.argv[1], sys.argv[2]
RUNS = [0]
def drive(steps, source=('--new', '64x64'), threads=None, extra=(), check=True):
    RUNS[0] += 1
    d = os.path.join(TMP, 'run%d' % RUNS[0])
    os.makedirs(d)
    script = os.path.join(d, 'steps.json')
    with open(script, 'w') as f:
        json.dump(steps, f)
    args = [DRIVER, *source, '--script', script, '--dump', d, *extra]
    if threads:
        args += ['--threads', str(threads)]
    r = subprocess.run(args, capture_output=True, text=True)
    assert r.returncode == 0, (args, r.stderr)
    state = json.loads(r.stdout)
    for s in state['steps']:
        assert s.get('ok') or not check, (steps, s)
    return state, d
def sel(d):
    p = os.path.join(d, 'selection.npy')
    return np.load(p) if os.path.exists(p) else None
def outputs(state):
    return [o for o in state['outputs']]
)PY";

// Joins the preamble and the test's own script into one Python program, so each script can use np,
// drive, sel, outputs, DRIVER and TMP without defining them. A change to the preamble therefore
// reaches every test here.
void run_check(const std::string& modules, const std::string& script) {
    // Probing the modules first reports a missing one with its package names, instead of as a
    // traceback from the middle of a check.
    ORVANE_REQUIRE_PEER(python_with(modules));
    test::expect_driver_script_passes(std::string(kPreamble) + script, "orvane-selection");
}

// Small shapes on a 16 x 16 document whose coverage can be worked out by hand, so a change in the
// fill rule, the sampling or the mode arithmetic shows up as one wrong number.
TEST(SelectionDriver, ThePartValuesTable) {
    // Filling goes by nonzero winding: an inner ring running the same way as the outer one stays
    // selected, and just the reversed ring cuts a hole. Adding 0.5 to 0.5 gives 0.5 + 0.5 - 0.25 =
    // 0.75, and subtracting 0.25 from 0.8 gives 0.8 x 0.75 = 0.6, not 0.55. The 257-pixel
    // rectangle crosses a 256-pixel tile edge. Subtracting with no selection starts from the whole
    // document, while an intersection that leaves nothing clears the selection and is recorded as
    // "Deselect". The outputs list skips steps that return nothing, so its indexes are not step
    // indexes.
    run_check("numpy", R"PY(
def one(steps, size='16x16'):
    state, d = drive(steps, ('--new', size))
    return state, sel(d)
def rect_ring(x0, y0, x1, y1):
    return [[x0, y0], [x1, y0], [x1, y1], [x0, y1]]
_, m = one([{'call': 'ellipse', 'x': 0, 'y': 0, 'w': 2, 'h': 2}])
assert np.allclose(m[:2, :2], np.float32(np.sqrt(2) - 0.5), atol=1e-6) and m[2:].sum() == 0 and m[:, 2:].sum() == 0, m[:3, :3]
_, m = one([{'call': 'rect', 'x': 0, 'y': 0, 'w': 257, 'h': 1}], '300x4')
assert (m[0, :257] == 1).all() and m[0, 257:].sum() == 0 and m[1:].sum() == 0
_, m = one([{'call': 'polygon', 'points': rect_ring(0, 0, 1, 1)}])
assert m[0, 0] == 1 and m.sum() == 1
_, m = one([{'call': 'polygon', 'points': rect_ring(0.5, 0.5, 1.5, 1.5)}])
assert (m[:2, :2] == 0.25).all() and m.sum() == 1
# A figure-eight selects both lobes; a reversed inner ring cuts a hole.
_, m = one([{'call': 'polygon', 'points': [[0, 0], [8, 8], [16, 0], [16, 16], [8, 8], [0, 16]]}])
assert m[8, 1] == 1 and m[8, 14] == 1 and m[1, 8] == 0
_, m = one([{'call': 'rings', 'rings': [rect_ring(0, 0, 12, 12), rect_ring(4, 4, 8, 8)[::-1]]}])
assert m[6, 6] == 0 and m[1, 1] == 1 and m[6, 2] == 1
_, m = one([{'call': 'rings', 'rings': [rect_ring(0, 0, 12, 12), rect_ring(4, 4, 8, 8)]}])
assert m[6, 6] == 1
# A width-1 stroke along y = 5.5: row 5 full, rows 4 and 6 empty, the round ends at 0.5.
_, m = one([{'call': 'stroke', 'points': [[2, 5.5], [12, 5.5]], 'width': 1}])
assert (m[5, 2:12] == 1).all() and m[4].sum() == 0 and m[6].sum() == 0 and m[5, 1] == 0.5 and m[5, 12] == 0.5
# Modes on partial values: halves and quarters of one pixel from the 4-sample rows.
_, m = one([{'call': 'polygon', 'points': rect_ring(0, 0, 1, 0.5)},
            {'call': 'polygon', 'points': rect_ring(0, 0, 1, 0.5), 'mode': 'add'}])
assert m[0, 0] == np.float32(0.75), m[0, 0]
_, m = one([{'call': 'polygon', 'points': rect_ring(0, 0, 0.8, 1)},
            {'call': 'polygon', 'points': rect_ring(0, 0, 1, 0.25), 'mode': 'subtract'}])
assert abs(m[0, 0] - 0.6) < 1e-6, m[0, 0]
state, m = one([{'call': 'rect', 'x': 0, 'y': 0, 'w': 4, 'h': 4},
                {'call': 'rect', 'x': 8, 'y': 8, 'w': 4, 'h': 4, 'mode': 'intersect'}])
assert m is None and state['selection'] is None and state['undo'] == ['Select', 'Deselect'], state
state, m = one([{'call': 'rect', 'x': 0, 'y': 0, 'w': 4, 'h': 16, 'mode': 'subtract'}])
assert (m[:, :4] == 0).all() and (m[:, 4:] == 1).all() and state['selection'] == [4, 0, 12, 16]
# Outline tracing and simplification.
state, _ = one([{'call': 'rect', 'x': 3, 'y': 2, 'w': 1, 'h': 1}, {'call': 'trace'},
                {'call': 'simplify', 'points': [[x, 7] for x in range(13)], 'tolerance': 2},
                {'call': 'flatten', 'points': [[0, 0], [10, 5]], 'closed': True},
                {'call': 'outline', 'x': 0, 'y': 0, 'w': 16, 'h': 16}])
out = outputs(state)
assert out[3]['segments'] == [[3, 2, 4, 2], [3, 3, 4, 3], [3, 2, 3, 3], [4, 2, 4, 3]], out[3]
assert out[0]['outlines'] == [[[3, 2], [4, 2], [4, 3], [3, 3]]], out[0]
assert out[1]['points'] == [[0, 7], [12, 7]], out[1]
assert out[2]['points'] == [[0, 0], [10, 5], [0, 0]], out[2]
)PY");
}

// Compares the filled mask with the outline the driver reports for the same shape and box, so the
// two code paths cannot drift apart unnoticed.
TEST(SelectionDriver, ShapesFillTheirOutlineArea) {
    // The shoelace sum gives the exact polygon area, and np.roll supplies the closing edge from
    // the last point to the first. The sum of the mask equals that area only if edge pixels hold
    // their partial coverage, so a hard-edged fill would show up here. An area of 80000 allows a
    // difference of 80. The 400-pixel box at 40 leaves a 40-pixel margin in the 480-pixel
    // document, which keeps the edges from being clipped. The mask is summed in 64-bit floats so
    // that rounding does not use up the tolerance.
    run_check("numpy", R"PY(
def shoelace(p):
    p = np.asarray(p, dtype=np.float64)
    x, y = p[:, 0], p[:, 1]
    return abs(np.dot(x, np.roll(y, -1)) - np.dot(y, np.roll(x, -1))) / 2
box = {'x': 40, 'y': 40, 'w': 400, 'h': 400}
names = ['Heart', 'Star', 'Arrow', 'Checkmark', 'Talk Bubble', 'Lightning', 'Leaf', 'Crescent Moon', 'Cross']
cases = [([{'call': 'shape', 'name': n, **box}, {'call': 'shape_outline', 'name': n, **box}], n) for n in names]
cases.append(([{'call': 'star', 'sides': 7, 'star': True, 'inner': 0.5, **box},
               {'call': 'star_points', 'sides': 7, 'star': True, 'inner': 0.5, **box}], '7-point star'))
for steps, name in cases:
    state, d = drive(steps, ('--new', '480x480'))
    pts = outputs(state)[0]['points']
    area, got = shoelace(pts), float(sel(d).astype(np.float64).sum())
    assert abs(got - area) <= 0.001 * area, (name, got, area)
)PY");
}

// Covers both blur methods: the true Gaussian up to sigma 32 and the three repeated box passes
// above it. The values 32 and 40 sit on either side of that switch.
TEST(SelectionDriver, FeatherMatchesScipy) {
    // Each sigma replays the steps on a new document, so feathers do not pile up. For sigma 8 the
    // margin p is 4 x 8 + 1 = 33 and the work area runs from 223 to 801; pixels outside it must be
    // exactly 0. For sigma 40 the box radius q comes from sqrt(6401), about 80.006: (80.006 - 1) x
    // 0.5 + 0.5 is 40.003, rounded down to 40, so each pass averages 81 pixels. The peer has to
    // use the same cutoff of 3 sigma and the same zero border, or the 1e-5 limit fails for reasons
    // unrelated to the driver.
    run_check("numpy, scipy.ndimage", R"PY(
from scipy.ndimage import gaussian_filter, uniform_filter1d
# A selection with soft and hard parts inside tiles (1, 1) … (2, 2) of a 1024² document.
steps = [{'call': 'rect', 'x': 300, 'y': 310, 'w': 300, 'h': 200},
         {'call': 'ellipse', 'x': 420, 'y': 380, 'w': 250, 'h': 190, 'mode': 'subtract'},
         {'call': 'polygon', 'points': [[330.3, 560.2], [700.7, 600.1], [350.5, 740.9]], 'mode': 'add'}]
state, d = drive(steps, ('--new', '1024x1024'))
base = sel(d).astype(np.float64)
for sigma in (2.0, 8.0, 32.0, 40.0):
    state, d = drive(steps + [{'call': 'feather_mask', 'sigma': sigma}], ('--new', '1024x1024'))
    got = sel(d)
    # The work area: the stored tiles' squares (256 … 768) grown by ceil(4σ) + 1.
    p = int(np.ceil(4 * np.float32(sigma))) + 1
    a, b = 256 - p, 768 + p
    work = base[a:b, a:b]
    if sigma <= 32:
        want = gaussian_filter(work, sigma, mode='constant', radius=int(np.ceil(3 * sigma)))
    else:
        q = max(1, int(np.floor((np.sqrt(sigma * sigma * 12 / 3 + 1) - 1) * 0.5 + 0.5)))
        want = work
        for _ in range(3):
            want = uniform_filter1d(want, 2 * q + 1, axis=1, mode='constant')
            want = uniform_filter1d(want, 2 * q + 1, axis=0, mode='constant')
    err = np.abs(got[a:b, a:b] - want).max()
    assert err < 1e-5, (sigma, err)
    outside = got.copy()
    outside[a:b, a:b] = 0
    assert outside.max() == 0, sigma
)PY");
}

// Checks the wand in its contiguous, whole-image and anti-aliased forms. The first two must match
// exactly, because without anti-aliasing each pixel is either 0 or 1.
TEST(SelectionDriver, WandMatchesFloodFill) {
    // The fixed-range flag makes OpenCV compare each pixel with the seed instead of its neighbour,
    // and the 4 restricts spreading to shared edges; both must agree with the wand. Its mask has a
    // one-pixel border, which is sliced off. The wall spans the full width, so a contiguous fill
    // stays on its own side, while the second run, with contiguous off, picks up matching pixels
    // on both sides. That run is compared with the largest channel difference from the seed. For T
    // = 6 the tolerance sent is 6.5 / 255, so a difference of 6 is in and 7 is out.
    run_check("numpy, cv2, PIL", R"PY(
import cv2
from PIL import Image
rng = np.random.default_rng(7)
h, w = 160, 240
img = np.zeros((h, w, 3), np.uint8)
img[:] = (120, 60, 200)
img[20:140, 30:200] = (128, 64, 190)
img += rng.integers(0, 9, size=img.shape, dtype=np.uint8)
img[70:75, :] = (10, 250, 10)          # a wall splitting the region
img[100:110, 100:110] = (124, 62, 195)
src = os.path.join(TMP, 'wand.png')
Image.fromarray(img).save(src)
for T, seed in ((6, (40, 30)), (14, (5, 5)), (30, (150, 120))):
    # The tolerance sits between two 8-bit steps, so no channel difference equals it.
    steps = [{'call': 'wand', 'x': seed[0], 'y': seed[1], 'tolerance': (T + 0.5) / 255}]
    state, d = drive(steps, (src,))
    got = sel(d)
    mask = np.zeros((h + 2, w + 2), np.uint8)
    cv2.floodFill(img.copy(), mask, seed, (0, 0, 0), (T, T, T), (T, T, T),
                  4 | cv2.FLOODFILL_FIXED_RANGE | cv2.FLOODFILL_MASK_ONLY | (1 << 8))
    want = mask[1:-1, 1:-1].astype(np.float32)
    assert (got == want).all(), (T, int((got != want).sum()))
    state, d = drive([{**steps[0], 'contiguous': False}], (src,))
    cheb = np.abs(img.astype(int) - img[seed[1], seed[0]].astype(int)).max(axis=2)
    assert (sel(d) == (cheb <= T).astype(np.float32)).all(), T
# The anti-aliased ring at tolerance 0: a neighbour 1/255 away gets 0.5.
ring = np.full((8, 8, 3), 100, np.uint8)
ring[4, 5] = (101, 100, 100)
ring[0, 7] = (101, 100, 100)
src = os.path.join(TMP, 'ring.png')
Image.fromarray(ring).save(src)
state, d = drive([{'call': 'wand', 'x': 1, 'y': 1, 'tolerance': 0, 'antialias': True}], (src,))
m = sel(d)
assert abs(m[4, 5] - 0.5) < 1e-5 and abs(m[0, 7] - 0.5) < 1e-5 and m[3, 3] == 1, m
)PY");
}

// Runs the three automatic selections on generated pictures whose right answer is known, and
// checks the error text and untouched history when there is no answer.
TEST(SelectionDriver, SubjectSkyAndFocusArea) {
    // ImageMagick is needed just for the blurred half of the Focus Area picture, but it is checked
    // before any of the script runs.
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    // run_raw leaves failed steps for the caller to inspect, since several cases expect an error;
    // the driver puts "invalid operation: " in front of the message. The iou helper cuts both
    // masks at 0.5 and divides the overlap by the union, with a floor of 1 so that two empty masks
    // do not divide by zero. Subject and sky are scored this way, at 0.95 and 0.97. The focus
    // picture is sharp in columns 0 to 159 and blurred from 160 on, and at least 90 percent of the
    // selected weight must fall in the sharp half.
    run_check("numpy, PIL", R"PY(
from PIL import Image
def iou(a, b):
    a, b = a >= 0.5, b >= 0.5
    return (a & b).sum() / max((a | b).sum(), 1)
def save(arr, name):
    p = os.path.join(TMP, name)
    Image.fromarray(arr).save(p)
    return p
def run_raw(steps, src):
    d = os.path.join(TMP, 'raw%d' % len(os.listdir(TMP)))
    os.makedirs(d)
    script = os.path.join(d, 'steps.json')
    with open(script, 'w') as f:
        json.dump(steps, f)
    r = subprocess.run([DRIVER, src, '--script', script, '--dump', d], capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    return json.loads(r.stdout), d
# A dark-green ellipse on grey.
h, w = 400, 600
yy, xx = np.mgrid[0:h, 0:w]
inside = ((xx + 0.5 - 300) / 150) ** 2 + ((yy + 0.5 - 200) / 100) ** 2 <= 1
img = np.full((h, w, 3), 150, np.uint8)
img[inside] = (20, 90, 30)
state, d = run_raw([{'call': 'select_subject'}], save(img, 'subject.png'))
assert state['steps'][0].get('ok'), state['steps']
assert iou(sel(d), inside.astype(np.float32)) >= 0.95, iou(sel(d), inside)
assert state['undo'][-1] == 'Select'
state, d = run_raw([{'call': 'select_subject'}], save(np.full((h, w, 3), 150, np.uint8), 'uniform.png'))
assert state['steps'][0]['error'] == 'invalid operation: no subject found', state['steps']
assert state['undo'] == [] and state['selection'] is None
state, d = run_raw([{'call': 'select_subject'}], save(np.full((100, 7, 3), 150, np.uint8), 'narrow.png'))
assert state['steps'][0]['error'] == 'invalid operation: image too small', state['steps']
# Sky: a blue gradient above a brown ground with a hill.
h, w = 300, 400
sky = (yy[:h, :w] < 150 + 40 * np.sin(xx[:h, :w] / 60.0))
img = np.zeros((h, w, 3), np.uint8)
img[..., 0] = np.where(sky, 90 + yy[:h, :w] // 6, 110)
img[..., 1] = np.where(sky, 150 + yy[:h, :w] // 6, 80)
img[..., 2] = np.where(sky, 230, 40)
state, d = run_raw([{'call': 'select_sky'}], save(img, 'sky.png'))
assert state['steps'][0].get('ok'), state['steps']
assert iou(sel(d), sky.astype(np.float32)) >= 0.97, iou(sel(d), sky)
# Focus Area: noise whose right half is blurred by ImageMagick.
rng = np.random.default_rng(3)
noise = rng.integers(0, 256, size=(240, 320, 3), dtype=np.uint8)
sharp = save(noise, 'noise.png')
soft = os.path.join(TMP, 'soft.png')
subprocess.run(['convert', sharp, '-blur', '0x4', soft], check=True)
mixed = noise.copy()
mixed[:, 160:] = np.asarray(Image.open(soft).convert('RGB'))[:, 160:]
state, d = run_raw([{'call': 'focus_area', 'range': 50}], save(mixed, 'focus.png'))
assert state['steps'][0].get('ok'), state['steps']
m = sel(d).astype(np.float64)
assert m[:, :160].sum() >= 0.9 * m.sum(), (m[:, :160].sum(), m.sum())
)PY");
}

// Covers the driver's own behaviour that the other tests lean on: the reported state, saving and
// reopening, and how errors are returned.
TEST(SelectionDriver, LayersHistoryAndSaving) {
    // Switching the active layer adds no undo entry, so the undo that follows takes back "Select"
    // and the redo restores it, leaving the list at two names. A reopened file keeps its layers
    // but starts with an empty history. The size is given as width then height, while the dumped
    // array is height first, hence [32, 24] against (24, 32, 4). The first bad.json run must come
    // before the file is written, because it checks exit code 1 for an unreadable script. In the
    // second run the last step still succeeds after two failures.
    run_check("numpy", R"PY(
saved = os.path.join(TMP, 'saved.orvane')
steps = [{'call': 'add_layer', 'name': 'Top'}, {'call': 'rect', 'x': 2, 'y': 2, 'w': 5, 'h': 5},
         {'call': 'set_layer', 'name': 'Layer 1'}, {'call': 'undo'}, {'call': 'redo'}]
state, d = drive(steps, ('--new', '32x24'), extra=('--save', saved))
assert state['size'] == [32, 24] and [l['name'] for l in state['layers']] == ['Layer 1', 'Top'], state['layers']
assert state['active'] == state['layers'][0]['id'] and state['undo'] == ['New Layer', 'Select'], state
assert state['selection'] == [2, 2, 5, 5] and state['saved'] is True, state
assert np.load(os.path.join(d, 'composite.npy')).shape == (24, 32, 4)
state, d = drive([], (saved,))
assert [l['name'] for l in state['layers']] == ['Layer 1', 'Top'] and state['undo'] == [], state
# A failing step reports its error in English and the run goes on.
r = subprocess.run([DRIVER, '--new', '8x8', '--script', os.path.join(TMP, 'bad.json')], capture_output=True, text=True)
assert r.returncode == 1 and 'orvane-core' in r.stderr
with open(os.path.join(TMP, 'bad.json'), 'w') as f:
    json.dump([{'call': 'command', 'id': 'no.such.command'}, {'call': 'undo'}, {'call': 'rect', 'w': 2, 'h': 2}], f)
r = subprocess.run([DRIVER, '--new', '8x8', '--script', os.path.join(TMP, 'bad.json')], capture_output=True, text=True)
out = json.loads(r.stdout)
assert out['steps'][0]['error'] == 'invalid operation: not a core command: no.such.command', out['steps']
assert out['steps'][1]['error'] == 'invalid operation: nothing to undo' and out['steps'][2]['ok'], out['steps']
)PY");
}

// Follows a selection through refining, previewing, colour cleanup and transforming, checking the
// pixels and the names left in the undo list.
TEST(SelectionDriver, SelectAndMaskDecontaminateAndTransform) {
    // Smooth stretches the blurred value around 0.5 by four, so it reaches 0 at 0.375 and 1 at
    // 0.625; the limits 0.37 and 0.63 leave a little room. With radius 12 the hard edge at x = 50
    // must become the ramp: column 44 has its centre at 44.5, t is 0.225 and the mask should be
    // near 0.775. For the seam, removing half the blue from (128, 0, 128) and dividing by 0.5
    // gives nearly pure red. Transforms turn about the bar's centre (40, 35), so a quarter turn
    // spans columns 35 to 44 and rows 15 to 54.
    run_check("numpy, PIL", R"PY(
from PIL import Image
def save(arr, name):
    p = os.path.join(TMP, name)
    Image.fromarray(arr).save(p)
    return p
# Red up to x = 40, a 20-pixel ramp to blue, blue beyond.
x = np.arange(100) + 0.5
t = np.clip((x - 40) / 20, 0, 1)
ramp = np.zeros((40, 100, 3), np.uint8)
ramp[..., 0] = np.round((1 - t) * 255)
ramp[..., 2] = np.round(t * 255)
src = save(ramp, 'ramp.png')
half = {'call': 'rect', 'x': 0, 'y': 0, 'w': 50, 'h': 40}

# All zeros: the selection cut to the document; one "Select and Mask" step.
state, d = drive([{'call': 'rect', 'x': -30, 'y': 10, 'w': 60, 'h': 500}, {'call': 'select_and_mask'}], (src,))
assert state['undo'][-1] == 'Select and Mask' and len(state['undo']) == 2, state['undo']
assert state['selection'] == [0, 10, 30, 30], state['selection']
# Smooth 10: a Gaussian of sigma 5 stretched fourfold.
state, d = drive([{'call': 'ellipse', 'x': 10, 'y': 5, 'w': 70, 'h': 30}, {'call': 'select_and_mask', 'smooth': 10}], (src,))
m = sel(d)
from scipy.ndimage import gaussian_filter
_, before = drive([{'call': 'ellipse', 'x': 10, 'y': 5, 'w': 70, 'h': 30}], (src,))
b = gaussian_filter(sel(before).astype(np.float64), 5, mode='constant', truncate=3)
assert (m[b < 0.37] == 0).all() and (m[b > 0.63] == 1).all(), 'smooth stretch'
# Radius 12 across the ramp recovers its fraction.
state, d = drive([half, {'call': 'select_and_mask', 'radius': 12}], (src,))
m = sel(d)
assert np.abs(m[:, 36:64] - (1 - t[36:64])).max() <= 0.05, m[20, 36:64]
# Five previews, then Cancel: the selection as it was, bit for bit, and no step.
steps = [half] + [{'call': 'select_and_mask_preview', 'radius': r, 'smooth': 3} for r in (1, 4, 9, 12, 30)]
state, d = drive(steps + [{'call': 'select_and_mask_cancel'}], (src,))
_, ref = drive([half], (src,))
assert state['undo'] == ['Select'] and (sel(d) == sel(ref)).all()
state, d = drive([{'call': 'select_and_mask_preview', 'radius': 5}] * 5 + [{'call': 'select_and_mask_cancel'}], (src,), check=False)
assert [s.get('error') for s in state['steps']] == ['invalid operation: nothing selected'] * 5 + [None], state['steps']
assert state['selection'] is None and state['undo'] == []
# OK after previews records one step from the kept selection.
state, d = drive(steps + [{'call': 'select_and_mask', 'radius': 12}], (src,))
assert state['undo'] == ['Select', 'Select and Mask'], state['undo']
assert np.abs(sel(d)[:, 36:64] - (1 - t[36:64])).max() <= 0.05

# Decontaminate: a 0.5 blend of red over blue, selected at 0.5, returns red.
img = np.zeros((30, 60, 3), np.uint8)
img[:, :28] = (255, 0, 0)
img[:, 28] = (128, 0, 128)
img[:, 29:] = (0, 0, 255)
src2 = save(img, 'seam.png')
state, d = drive([{'call': 'polygon', 'points': [[0, 0], [28.5, 0], [28.5, 30], [0, 30]]},
                  {'call': 'decontaminate', 'amount': 100}], (src2,))
assert state['undo'][-1] == 'Decontaminate Colors', state['undo']
assert np.allclose(sel(d)[:, 28], 0.5), sel(d)[0, 26:30]
active = np.load(os.path.join(d, 'active.npy'))
assert np.abs(active[:, 28] - (1, 0, 0, 1)).max() <= 2 / 255, active[0, 28]
assert (active[:, 40] == (0, 0, 1, 1)).all()

# Transform Selection: identity, dx 10, sx 50, a quarter turn, off the document.
bar = {'call': 'rect', 'x': 20, 'y': 30, 'w': 40, 'h': 10}
def bounds_after(**kw):
    state, d = drive([bar, dict(call='transform_selection', **kw)], ('--new', '100x80'))
    return state['selection'], state['undo'], sel(d)
ref = sel(drive([bar], ('--new', '100x80'))[1])
sb, undo, m = bounds_after()
assert sb == [20, 30, 40, 10] and undo[-1] == 'Select' and np.abs(m - ref).max() < 1e-5
assert bounds_after(dx=10)[0] == [30, 30, 40, 10]
assert bounds_after(sx=50)[0] == [30, 30, 20, 10]
m = bounds_after(angle=90)[2]
ys, xs = np.nonzero(m > 1e-4)
assert (xs.min(), xs.max(), ys.min(), ys.max()) == (35, 44, 15, 54), (xs.min(), xs.max(), ys.min(), ys.max())
sb, undo, m = bounds_after(dx=500)
assert sb is None and undo[-1] == 'Deselect' and m is None
# The same through the dialog-command runner, parameters clamped to the description.
state, d = drive([bar, {'call': 'dialog', 'id': 'select.transform', 'params': {'dx': 10, 'sx': 100000}}], ('--new', '100x80'))
assert state['undo'][-1] == 'Select' and state['selection'] is not None
)PY");
}

// Results must not depend on how work is divided between threads. The steps touch feathering,
// shapes, the wand, the automatic selections and the refining tools.
TEST(SelectionDriver, DumpsAreTheSameOnOneThreadAndAll) {
    // The runs list holds pairs, first with one thread and then with no thread option, and the
    // final loop splits it by even and odd index; new cases must append both runs in that order.
    // The feather of 40 takes the box-blur route and the 2.5 takes the Gaussian one. Files are
    // compared as raw bytes, which also catches differences that float comparison hides, such as
    // 0.0 against -0.0. Each case must end with a selection, since selection.npy is opened without
    // checking that it exists. The random rows use a fixed seed, so the scene repeats from run to
    // run.
    run_check("numpy, PIL", R"PY(
steps = [{'call': 'ellipse', 'x': 20, 'y': 30, 'w': 500, 'h': 300, 'feather': 3},
         {'call': 'shape', 'name': 'Heart', 'x': 300, 'y': 100, 'w': 400, 'h': 350, 'mode': 'add'},
         {'call': 'feather_mask', 'sigma': 40},
         {'call': 'star', 'sides': 9, 'star': True, 'inner': 0.4, 'x': 50, 'y': 50, 'w': 300, 'h': 300, 'mode': 'intersect'},
         {'call': 'feather_selection', 'radius': 2.5},
         {'call': 'wand', 'x': 5, 'y': 5, 'tolerance': 0.1, 'antialias': True, 'mode': 'add'}]
runs = [drive(steps, ('--new', '800x600'), threads=t)[1] for t in (1, None)]
from PIL import Image
rng = np.random.default_rng(11)
img = np.full((300, 400, 3), (120, 170, 235), np.uint8)
img[150:] = rng.integers(0, 256, size=(150, 400, 3), dtype=np.uint8)
src = os.path.join(TMP, 'scene.png')
Image.fromarray(img).save(src)
for call in ({'call': 'select_subject'}, {'call': 'select_sky'}, {'call': 'focus_area', 'range': 40}):
    runs += [drive([call], (src,), threads=t)[1] for t in (1, None)]
refine = [{'call': 'ellipse', 'x': 40, 'y': 60, 'w': 300, 'h': 200},
          {'call': 'select_and_mask', 'radius': 20, 'smooth': 5, 'feather': 2, 'contrast': 30, 'shift': 10,
           'strokes': [[200, 150, 12], [210, 160, 12]]},
          {'call': 'decontaminate', 'amount': 80},
          {'call': 'transform_selection', 'sx': 80, 'sy': 120, 'angle': 30, 'dx': 7, 'dy': -4}]
runs += [drive(refine, (src,), threads=t)[1] for t in (1, None)]
for one, all_threads in zip(runs[0::2], runs[1::2]):
    for name in ('selection.npy', 'composite.npy', 'active.npy'):
        a, b = (open(os.path.join(r, name), 'rb').read() for r in (one, all_threads))
        assert a == b, (one, name)
)PY");
}

}  // namespace
}  // namespace orvane
