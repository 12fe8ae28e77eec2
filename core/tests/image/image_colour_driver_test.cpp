// The colour operations and finishing passes through the core driver (orvane-core),
// checked against numpy ports of their formulas on 8-bit images.
#include <gtest/gtest.h>

#include <string>

#include "support/driver_script.h"
#include "support/peer_required.h"
#include "support/run_tool.h"

namespace orvane {
namespace {

// An absolute path, so the probe in python_with does not depend on PATH.
constexpr const char* kPython = "/usr/bin/python3";

::testing::AssertionResult python_with(const std::string& modules) {
    // The probe is a bare import: exit code 0 means that the whole comma-separated list in modules
    // loaded. The text is pasted into Python source as it stands, so it must be valid after the
    // word import.
    test::ToolOptions o;
    // An import error is written to stderr; merging it puts the traceback into r.out, which the
    // failure message prints.
    o.merge_err = true;
    const test::ToolRun r = test::run_tool({kPython, "-c", "import " + modules}, o);
    if (r.exit_code == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "python3 with " << modules << " (python3-numpy, python3-pil) is needed: "
                                         << r.out;
}

// drive(steps, png) runs the driver on a PNG with a dump and returns the state and the
// dump folder; png(name, array) writes an 8-bit RGB(A) image.
constexpr const char* kPreamble = R"PY(
import json, os, subprocess, sys
import numpy as np
from PIL import Image
DRIVER, TMP = sys.argv[1], sys.argv[2]
RUNS = [0]
def png(name, a):
    p = os.path.join(TMP, name)
    Image.fromarray(a).save(p)
    return p
def drive(steps, source, threads=None):
    RUNS[0] += 1
    d = os.path.join(TMP, 'run%d' % RUNS[0])
    os.makedirs(d)
    script = os.path.join(d, 'steps.json')
    with open(script, 'w') as f:
        json.dump(steps, f)
    args = [DRIVER, source, '--script', script, '--dump', d]
    if threads:
        args += ['--threads', str(threads)]
    r = subprocess.run(args, capture_output=True, text=True)
    assert r.returncode == 0, (args, r.stderr)
    state = json.loads(r.stdout)
    for s in state['steps']:
        assert s.get('ok'), (steps, s)
    return state, d
def load(d, name):
    return np.load(os.path.join(d, name + '.npy'))
rng = np.random.default_rng(7)
photo = rng.integers(0, 256, (30, 40, 3), dtype=np.uint8)
PHOTO = png('photo.png', photo)
P = photo.astype(np.float32) / np.float32(255)
def luma(a):
    return np.float32(0.299) * a[..., 0] + np.float32(0.587) * a[..., 1] + np.float32(0.114) * a[..., 2]
)PY";

// The preamble and the script are joined into one Python program, so the script sees drive, load,
// png, PHOTO, P and luma as globals. Script lines must therefore start at column 0, and a name
// they reassign shadows the preamble's. The generator is seeded with 7, which gives every test the
// same photo.
void run_check(const std::string& script) {
    ORVANE_REQUIRE_PEER(python_with("numpy, PIL"));
    test::expect_driver_script_passes(std::string(kPreamble) + script, "orvane-image-colour");
}

TEST(ImageColourDriver, ApplyImageAndCalculationsMatchNumpy) {
    run_check(R"PY(
# Inverted red multiplied in at 60 % inside a rectangle.
state, d = drive([{'call': 'rect', 'x': 5, 'y': 4, 'w': 20, 'h': 10},
                  {'call': 'apply_image', 'channel': 1, 'invert': 1, 'blend': 3, 'opacity': 60}], PHOTO)
assert state['undo'][-1] == 'Apply Image', state['undo']
got = load(d, 'active')
c = (np.float32(1) - P[..., 0])[..., None]
want = P + np.float32(0.6) * (P * c - P)
inside = np.zeros(P.shape[:2], bool)
inside[4:14, 5:25] = True
assert np.abs(got[inside][:, :3] - want[inside]).max() < 1e-5
assert np.abs(got[~inside][:, :3] - P[~inside]).max() == 0
assert (got[..., 3] == 1).all()
# Calculations into the selection: Gray screened onto Gray.
state, d = drive([{'call': 'calculations', 'blend': 1, 'result': 1}], PHOTO)
y = luma(P)
want = np.clip(1 - (1 - y) * (1 - y), 0, 1)
assert np.abs(load(d, 'selection') - want).max() < 1e-5
assert state['undo'][-1] == 'Select'
)PY");
}

// Luminance 150 scales luma by 1.5, intensity 70 scales the colour differences by 0.7, and fade 25
// keeps a quarter of the original. A grey pixel of 0.4 goes to 0.6 and then to 0.6 + 0.25 * (0.4 -
// 0.6) = 0.55. The clip comes before the fade, so the order matters for bright pixels. In the flat
// image the channels may differ by 0.005, a little over one 8-bit level.
TEST(ImageColourDriver, MatchColorMatchesNumpy) {
    run_check(R"PY(
# Against itself (Merged of a one-layer image) with luminance 150 and intensity 70.
state, d = drive([{'call': 'match_color', 'source': 0, 'luminance': 150, 'intensity': 70, 'fade': 25}], PHOTO)
assert state['undo'] == ['Match Color'], state['undo']
f = np.float32
Y = luma(P)
Cb, Cr = P[..., 2] - Y, P[..., 0] - Y
Y2 = Y * f(1.5)
B = Cb * f(0.7) + Y2
R = Cr * f(0.7) + Y2
G = (Y2 - f(0.2126) * R - f(0.0722) * B) / f(0.7152)
new = np.clip(np.stack([R, G, B], -1), 0, 1)
want = new + f(0.25) * (P - new)
assert np.abs(load(d, 'active')[..., :3] - want).max() < 2e-5, np.abs(load(d, 'active')[..., :3] - want).max()
# Without a source and with neutralize: a flat cast comes out grey.
flat = np.zeros((20, 20, 3), np.uint8)
flat[...] = (200, 120, 60)
state, d = drive([{'call': 'match_color', 'neutralize': 1}], png('flat.png', flat))
out = load(d, 'active')
assert np.abs(out[..., 0] - out[..., 1]).max() < 0.005 and np.abs(out[..., 1] - out[..., 2]).max() < 0.005
)PY");
}

// The sky is rendered once with one thread and once with the driver's default, and the composites
// must be equal to the last bit, so no tolerance belongs there. For the colorized grey, 128 / 255
// * 1.1 is about 0.552, which the three tint factors turn into roughly 0.464, 0.508 and 0.431. The
// layer ids for Auto-Blend are read from a separate earlier run; this works only while the driver
// gives the same ids for the same steps.
TEST(ImageColourDriver, SkyNeuralAndAutoBlendAreOneStepAndPoolIndependent) {
    run_check(R"PY(
land = np.zeros((60, 80, 3), np.uint8)
land[:30] = (110, 160, 230)
land[30:] = (30, 80, 30)
LAND = png('land.png', land)
one, d1 = drive([{'call': 'sky_replacement', 'sky': 2, 'fade': 40, 'lighting': 60}], LAND, threads=1)
many, d2 = drive([{'call': 'sky_replacement', 'sky': 2, 'fade': 40, 'lighting': 60}], LAND)
assert one['undo'] == ['Sky Replacement'], one['undo']
assert [l['name'] for l in one['layers']][-1] == 'Sky'
assert (load(d1, 'composite') == load(d2, 'composite')).all()
# Colorize at 100 % on a grey image.
grey = np.full((8, 8, 3), 128, np.uint8)
state, d = drive([{'call': 'neural_filter', 'filter': 4, 'strength': 100}], png('grey.png', grey))
assert state['undo'] == ['Neural Filters']
L = np.float32(128) / np.float32(255)
assert np.abs(load(d, 'active')[0, 0, :3] - np.clip(np.float32([0.84, 0.92, 0.78]) * L * np.float32(1.1), 0, 1)).max() < 1e-5
# Skin Smoothing runs through the filter engine's Surface Blur.
state, d = drive([{'call': 'neural_filter', 'filter': 0, 'strength': 50}], PHOTO)
assert state['undo'] == ['Neural Filters']
# Auto-Blend of the photo and an empty layer above it, listed by id: one step.
added, _ = drive([{'call': 'add_layer', 'name': 'Empty'}], PHOTO)
ids = [l['id'] for l in added['layers']]
state, d = drive([{'call': 'add_layer', 'name': 'Empty'}, {'call': 'auto_blend', 'method': 1, 'layers': ids}], PHOTO)
assert state['undo'][-1] == 'Auto-Blend Layers', state['undo']
)PY");
}

// Picture a holds columns 0 to 399 and b columns 300 to 699, so they share 100 columns. The second
// must land at x = 300, and the result is 300 + 400 = 700 wide. The composite is compared in 8-bit
// units: 1.01 allows one level of difference plus float noise, which a placement off by a pixel
// would exceed on this texture.
TEST(ImageColourDriver, PanoramaPlacesAContinuation) {
    run_check(R"PY(
yy, xx = np.mgrid[0:200, 0:700].astype(np.float32)
tex = 0.5 + 0.2 * np.sin(xx / 13.0) * np.cos(yy / 17.0) + 0.2 * np.sin((xx + 2 * yy) / 29.0)
img = (np.clip(np.stack([tex, 1 - tex, tex * tex], -1), 0, 1) * 255).astype(np.uint8)
a = png('a.png', img[:, :400].copy())
b = png('b.png', img[:, 300:].copy())
state, d = drive([{'call': 'panorama', 'paths': [a, b]}], a)
res = state['outputs'][0]
assert res['placed'] == [[0, 0], [300, 0]], res
assert res['name'] == 'Untitled_Panorama1' and res['size'] == [700, 200], res
names = [l['name'] for l in state['layers'] if l['depth'] == 0]
assert len(names) == 2 and names[0].startswith('a') and names[1].startswith('b'), names
comp = load(d, 'composite')
assert np.abs(comp[:, :, :3] * 255 - img).max() < 1.01
)PY");
}

}  // namespace
}  // namespace orvane
