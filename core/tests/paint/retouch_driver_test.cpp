// The retouching tools through the core driver (orvane-core) and its .npy dumps, checked
// with numpy and OpenCV: holes cut from periodic textures come back closer to the uncut
// picture than OpenCV's Telea inpainting gets, the eraser, move, patch and red-eye calls
// as a script runs them, and identical dumps at every pool size.
#include <gtest/gtest.h>

#include <string>

#include "support/driver_script.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/python_peer.h"

namespace orvane {
namespace {


// picture(name, rgba) writes an 8-bit RGBA PNG; drive(steps, image=…) runs the driver
// with a dump and returns (state, folder); active(d) loads the active layer.
constexpr const char* kPreamble = R"PY(
import json, os, subprocess, sys
import numpy as np
import cv2
DRIVER, TMP = sys.argv[1], sys.argv[2]
RUNS = [0]
def picture(name, rgba):
    path = os.path.join(TMP, name)
    assert cv2.imwrite(path, cv2.cvtColor(rgba, cv2.COLOR_RGBA2BGRA))
    return path
def drive(steps, image=None, size='64x64', threads=None, ok=True, save=None):
    RUNS[0] += 1
    d = os.path.join(TMP, 'run%d' % RUNS[0])
    os.makedirs(d)
    script = os.path.join(d, 'steps.json')
    with open(script, 'w') as f:
        json.dump(steps, f)
    args = [DRIVER] + ([image] if image else ['--new', size]) + ['--script', script, '--dump', d]
    if threads:
        args += ['--threads', str(threads)]
    if save:
        args += ['--save', save]
    r = subprocess.run(args, capture_output=True, text=True)
    assert r.returncode == 0, (args, r.stderr)
    state = json.loads(r.stdout)
    if ok:
        for s in state['steps']:
            assert s.get('ok'), (steps, s)
    return state, d
def active(d):
    return np.load(os.path.join(d, 'active.npy'))
def rect(x, y, w, h):
    return {'call': 'rect', 'x': x, 'y': y, 'w': w, 'h': h}
def stripes(w, h, period=8):
    img = np.zeros((h, w, 4), np.uint8)
    light = (np.arange(w) % period) < period // 2
    img[:, light] = (230, 204, 77, 255)
    img[:, ~light] = (26, 51, 153, 255)
    return img
def checkers(w, h, cell=6):
    yy, xx = np.mgrid[0:h, 0:w]
    img = np.zeros((h, w, 4), np.uint8)
    img[...] = (20, 20, 20, 255)
    img[((xx // cell) + (yy // cell)) % 2 == 0] = (235, 235, 235, 255)
    return img
)PY";

// Runs a test's Python text behind the shared preamble, so the body can use picture, drive, active
// and the texture helpers directly. The preamble expects the driver's path and a scratch folder as
// its two arguments. Each drive call gets a numbered folder of its own, which lets one script
// compare the dumps of several runs. An assert that fails ends the script, so the cases after it
// in the same test don't run.
void run_check(const std::string& script) {
    // The preamble imports numpy and cv2 in its first lines, so this requirement has to come
    // before the script is started.
    ORVANE_REQUIRE_PEER(test::numpy_and_opencv());
    test::expect_driver_script_passes(std::string(kPreamble) + script, "orvane-retouch");
}

// The texture is known before the hole is cut, so the fill can be measured against the true pixels
// and not just judged for smoothness. Each case must stay under its own error bound and also beat
// Telea on the same hole. Holes on a border or in a corner have texture on fewer sides, which is
// the harder case for finding the phase.
TEST(RetouchDriver, HolesInPeriodicTexturesBeatTeleaInpainting) {
    // Errors are mean absolute differences on a 0 to 1 scale. The bound uses all four channels,
    // but the contest with Telea uses RGB, as that result has no alpha. One wrong 6 × 6 checker
    // cell in a 20 × 20 hole costs 36/400 × 0.843 × 3/4 ≈ 0.057: within the looser bound of 0.1,
    // while a second one would break it. Neither texture contains pure red, so any left over comes
    // from the hole. Pixels outside the hole must equal the input exactly.
    run_check(R"PY(
# Along the border the checkers' phase has fewer pixels to settle on: some of those holes
# fill with a cell off somewhere, still far closer than Telea's.
cases = [('stripes', stripes(200, 150), (80, 60, 24, 24), 0.01),
         ('checkers', checkers(200, 150), (90, 50, 30, 30), 0.01),
         ('stripes at the left border', stripes(200, 150), (0, 60, 20, 24), 0.01),
         ('stripes at the top border', stripes(200, 150), (60, 0, 20, 20), 0.01),
         ('checkers at the left border', checkers(160, 120), (0, 40, 24, 24), 0.01),
         ('checkers at the bottom border', checkers(160, 120), (60, 100, 20, 20), 0.1),
         ('checkers in the corner', checkers(160, 120), (140, 100, 20, 20), 0.1)]
for name, truth, (x, y, w, h), bound in cases:
    holed = truth.copy()
    holed[y:y + h, x:x + w] = (255, 0, 0, 255)
    path = picture(name.replace(' ', '_') + '.png', holed)
    s, d = drive([rect(x, y, w, h), {'call': 'content_aware_fill'}], image=path)
    assert s['undo'] == ['Select', 'Content-Aware Fill'], s['undo']
    ours = active(d)[y:y + h, x:x + w]
    want = truth[y:y + h, x:x + w].astype(np.float32) / 255
    ours_error = float(np.abs(ours - want).mean())
    mask = np.zeros(truth.shape[:2], np.uint8)
    mask[y:y + h, x:x + w] = 255
    telea = cv2.inpaint(cv2.cvtColor(holed, cv2.COLOR_RGBA2BGR), mask, 3, cv2.INPAINT_TELEA)
    telea = cv2.cvtColor(telea, cv2.COLOR_BGR2RGB)[y:y + h, x:x + w].astype(np.float32) / 255
    telea_error = float(np.abs(telea - want[..., :3]).mean())
    ours_rgb = float(np.abs(ours[..., :3] - want[..., :3]).mean())
    print(name, 'ours', ours_error, 'telea', telea_error)
    assert ours_error < bound, (name, ours_error)
    assert not ((ours[..., 0] == 1) & (ours[..., 1] == 0)).any(), name  # no red left
    assert ours_rgb < telea_error, (name, ours_rgb, telea_error)
    outside = np.ones(truth.shape[:2], bool)
    outside[y:y + h, x:x + w] = False
    assert np.array_equal(active(d)[outside], truth[outside].astype(np.float32) / 255), name
)PY");
}

// Checks the ways to say what is filled: a mask in the call, the current selection through the
// menu command, or a stroke of points. A mask passed in the call adds no Select step, so the undo
// list shows the fill alone, while the menu command without a selection is an error. The label
// given with a stroke becomes the name of its undo step.
TEST(RetouchDriver, MaskValuesStrokesAndTheMenuRow) {
    // A partial mask value blends the full result with the old pixels. Where red 1.0 would be
    // filled with a light stripe's 0.902, a mask of 0.5 gives 0.951. At 0.01 no pixel changes,
    // though the step is still recorded. The single healing point (70, 50) is the middle of the 20
    // × 20 hole, and the check looks at the 12 × 12 pixels around it, not at the hole's rim, which
    // the brush leaves alone.
    run_check(R"PY(
truth = stripes(160, 120)
holed = truth.copy()
holed[40:60, 60:80] = (255, 0, 0, 255)
path = picture('holed.png', holed)
_, full = drive([{'call': 'content_aware_fill', 'mask': {'x': 60, 'y': 40, 'w': 20, 'h': 20, 'value': 1}}], image=path)
_, half = drive([{'call': 'content_aware_fill', 'mask': {'x': 60, 'y': 40, 'w': 20, 'h': 20, 'value': 0.5}}], image=path)
old = holed[40:60, 60:80].astype(np.float32) / 255
assert np.allclose(active(half)[40:60, 60:80], old + (active(full)[40:60, 60:80] - old) * 0.5, atol=1e-6)
s, tiny = drive([{'call': 'content_aware_fill', 'mask': {'x': 60, 'y': 40, 'w': 20, 'h': 20, 'value': 0.01}}], image=path)
assert s['undo'] == ['Content-Aware Fill'] and np.array_equal(active(tiny), holed.astype(np.float32) / 255)
# The Edit menu's row runs the same fill as the call.
s, row = drive([rect(60, 40, 20, 20), {'call': 'command', 'id': 'edit.content_aware_fill'}], image=path)
assert s['undo'] == ['Select', 'Content-Aware Fill'] and np.array_equal(active(row), active(full)), s['undo']
s, _ = drive([{'call': 'command', 'id': 'edit.content_aware_fill'}], image=path, ok=False)
assert s['steps'][0]['error'] == 'invalid operation: Select the area to fill first', s['steps']
# A drag from (0, 0) to (10, 0) with radius 4 lays 11 discs.
s, _ = drive([{'call': 'content_aware_fill', 'points': [[0, 0], [10, 0]], 'size': 2, 'label': 'Remove Tool'}],
             image=path)
assert s['outputs'][0]['discs'] == 11 and s['undo'] == ['Remove Tool'], s
s, d = drive([{'call': 'content_aware_fill', 'points': [[70, 50]], 'size': 12, 'label': 'Spot Healing Brush'}],
             image=path)
assert s['undo'] == ['Spot Healing Brush'] and s['outputs'][0]['discs'] == 1
assert np.abs(active(d)[44:56, 64:76] - truth[44:56, 64:76].astype(np.float32) / 255).mean() < 0.01
)PY");
}

// Beyond the pixels, these calls change state that undo must bring back. Erasing turns Background
// into Layer 0, and undo restores the name; a content-aware move carries the selection along, and
// undo returns it to its old place. The patch leaves the selection where it was.
TEST(RetouchDriver, EraserMovePatchAndRedEye) {
    // Arrays are indexed row first. The blue square covers 20 to 39 both ways, so after a move by
    // 5 its right edge fills columns 40 to 44. Erasing at opacity 0 changes no pixel but still
    // records a step. For the red eye, green and blue start at 51/255 = 0.2, and with darken 0.5
    // all three channels end at 0.2 × 0.65 = 0.13. The failing call is centred on (30, 30) with
    // radius 5, entirely inside the blue square, so it finds no red.
    run_check(R"PY(
img = np.zeros((60, 80, 4), np.uint8)
img[...] = (230, 51, 51, 255)
img[20:40, 20:40] = (26, 51, 204, 255)
path = picture('square.png', img)
s, d = drive([{'call': 'magic_eraser', 'x': 25, 'y': 25, 'tolerance': 0.1, 'antialias': False}], image=path)
a = active(d)
assert (a[20:40, 20:40, 3] == 0).all() and (a[:20, :, 3] == 1).all(), a[20:40, 20:40, 3]
assert s['undo'] == ['Magic Eraser'] and s['layers'][0]['name'] == 'Layer 0', s
s, d = drive([{'call': 'magic_eraser', 'x': 25, 'y': 25, 'opacity': 0}], image=path)
assert s['undo'] == ['Magic Eraser'] and np.array_equal(active(d), img.astype(np.float32) / 255)
s, d = drive([{'call': 'magic_eraser', 'x': 25, 'y': 25}, {'call': 'undo'}], image=path)
assert s['layers'][0]['name'] == 'Background' and np.array_equal(active(d), img.astype(np.float32) / 255)

s, d = drive([rect(20, 20, 20, 20), {'call': 'content_aware_move', 'dx': 5, 'dy': 0}], image=path)
assert s['undo'] == ['Select', 'Content-Aware Move'] and s['selection'] == [25, 20, 20, 20], s
assert np.allclose(active(d)[25, 40:45], np.array([26, 51, 204, 255]) / 255), active(d)[25, 40:45]
s, d = drive([rect(20, 20, 20, 20), {'call': 'content_aware_move', 'dx': 5, 'dy': 0}, {'call': 'undo'}], image=path)
assert s['selection'] == [20, 20, 20, 20] and np.array_equal(active(d), img.astype(np.float32) / 255), s

s, d = drive([rect(22, 22, 6, 6), {'call': 'patch', 'dx': 30, 'dy': 0}], image=path)
assert s['undo'] == ['Select', 'Patch Tool'] and s['selection'] == [22, 22, 6, 6], s

eye = np.zeros((40, 40, 4), np.uint8)
eye[...] = (230, 51, 51, 255)
s, d = drive([{'call': 'red_eye', 'x': 20, 'y': 20, 'radius': 10, 'darken': 0.5}], image=picture('eye.png', eye))
assert np.allclose(active(d)[20, 20, :3], 0.2 * 0.65, atol=1e-6) and s['undo'] == ['Red Eye Tool'], active(d)[20, 20]
s, _ = drive([{'call': 'red_eye', 'x': 30, 'y': 30, 'radius': 5}], image=path, ok=False)
assert s['steps'][0]['error'] == 'invalid operation: no red eye found here', s['steps']
)PY");
}

// The tools run one after another on the same image, so a difference made early can carry into the
// final dump, and the comparison allows no tolerance. The noise has a fixed seed, which makes the
// input the same on each run.
TEST(RetouchDriver, EveryToolsDumpIsTheSameAtEveryPoolSize) {
    // None leaves out the thread option, so the driver picks its own pool size. The second run
    // with 1 thread separates results that vary from run to run from those that depend on the
    // pool. The move shifts the selection by (30, 10), so the patch that follows works from the
    // moved area. Each step must also report success, because drive checks that by default.
    run_check(R"PY(
rng = np.random.default_rng(7)
img = (rng.random((150, 300, 4)) * 255).astype(np.uint8)
img[..., 3] = 255
img[60:90, 100:140] = (240, 40, 40, 255)
path = picture('noise.png', img)
steps = [rect(100, 60, 40, 30), {'call': 'content_aware_fill'},
         {'call': 'content_aware_fill', 'points': [[10, 10], [80, 40]], 'size': 5},
         {'call': 'content_aware_move', 'dx': 30, 'dy': 10},
         {'call': 'patch', 'dx': -60, 'dy': 0},
         {'call': 'red_eye', 'x': 150, 'y': 80, 'radius': 12},
         {'call': 'magic_eraser', 'x': 200, 'y': 20, 'tolerance': 0.3, 'contiguous': False}]
runs = [drive(steps, image=path, threads=t) for t in (1, 4, None, 1)]
first = active(runs[0][1])
for s, d in runs[1:]:
    assert np.array_equal(active(d), first)
    assert s['undo'] == runs[0][0]['undo']
)PY");
}

}  // namespace
}  // namespace orvane
