// Liquify, Perspective Crop, the layer-level command verdict and frames through the core
// driver (orvane-core) and its .npy dumps, checked with numpy: one undo step each, cancel
// giving the pixels back, identical bytes on every run and pool size.
#include <gtest/gtest.h>

#include <string>

#include "support/driver_script.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/python_peer.h"

namespace orvane {
namespace {


// PICTURE is a smooth 96 × 64 PNG made by ImageMagick; drive(steps) runs the driver on it
// with a dump and returns (state, folder); active(d) loads the active layer.
constexpr const char* kPreamble = R"PY(
import json, os, subprocess, sys
import numpy as np
DRIVER, TMP = sys.argv[1], sys.argv[2]
PICTURE = os.path.join(TMP, 'picture.png')
subprocess.run(['convert', '-size', '96x64', 'gradient:#ff2040-#20c0ff', '-depth', '8', 'PNG32:' + PICTURE],
               check=True)
RUNS = [0]
def drive(steps, threads=None, ok=True):
    RUNS[0] += 1
    d = os.path.join(TMP, 'run%d' % RUNS[0])
    os.makedirs(d)
    script = os.path.join(d, 'steps.json')
    with open(script, 'w') as f:
        json.dump(steps, f)
    args = [DRIVER, PICTURE, '--script', script, '--dump', d]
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
def output(state, call):
    return [o for o in state['outputs'] if o['call'] == call][0]
WARP = [[0, 40, 30, 2, 8, 20, 1], [2, 60, 30, 0, 0, 15, 1], [3, 30, 40, 0, 0, 12, 1], [4, 70, 20, 0, 0, 12, 1]]
)PY";

void run_check(const std::string& script) {
    // Both peers are required before the program starts: the preamble imports numpy and runs
    // convert with check=True, so a missing one would raise there, before any assert of the test.
    ORVANE_REQUIRE_PEER(test::numpy_present());
    ORVANE_REQUIRE_PEER(test::tool_present("convert", "imagemagick"));
    test::expect_driver_script_passes(std::string(kPreamble) + script, "orvane-warp-frame");
}

TEST(WarpFrameDriver, LiquifyAppliesAsOneStepAndCancelGivesThePixelsBack) {
    run_check(R"PY(
base, d0 = drive([])
applied, d1 = drive([{'call': 'liquify', 'steps': WARP, 'commit': 'apply'}])
assert applied['undo'] == ['Liquify'], applied['undo']
assert output(applied, 'liquify')['boxes'][0] == [20, 10, 41, 41], output(applied, 'liquify')
assert np.abs(active(d1) - active(d0)).max() > 0.05
cancelled, d2 = drive([{'call': 'liquify', 'steps': WARP, 'commit': 'cancel'}])
assert cancelled['undo'] == []
assert np.array_equal(active(d2), active(d0))
undone, d3 = drive([{'call': 'liquify', 'steps': WARP, 'commit': 'apply'}, {'call': 'undo'}])
assert np.array_equal(active(d3), active(d0))
# All frozen: the warp leaves every pixel as it was, yet still records its step.
frozen, d4 = drive([{'call': 'liquify', 'freeze': 1, 'steps': WARP, 'commit': 'apply'}])
assert frozen['undo'] == ['Liquify'], frozen['undo']
assert np.array_equal(active(d4), active(d0))
left, _ = drive([{'call': 'liquify', 'steps': [[5, 10, 10, 0, 0, 3, 1]], 'commit': 'open'}])
assert output(left, 'liquify')['frozen'] > 0
)PY");
}

// The output size is compared with the dumped array, whose shape is rows first, hence (h, w). The
// second quad has its four corners on the line y = x, so it encloses no area. It runs with
// ok=False because drive would otherwise assert on the failed step; the driver must still exit
// with 0, and the document keeps its 96 × 64 size and empty undo list.
TEST(WarpFrameDriver, PerspectiveCropFromTheDriver) {
    run_check(R"PY(
s, d = drive([{'call': 'perspective_crop', 'quad': [[8, 4], [90, 10], [84, 60], [4, 54]]}])
assert s['undo'] == ['Perspective Crop'], s['undo']
w, h = output(s, 'perspective_crop')['size']
assert active(d).shape[:2] == (h, w), (active(d).shape, w, h)
bad, _ = drive([{'call': 'perspective_crop', 'quad': [[0, 0], [10, 10], [20, 20], [30, 30]]}], ok=False)
assert 'the corners must form a quadrilateral' in bad['steps'][0]['error'], bad['steps']
assert bad['undo'] == [] and bad['size'] == [96, 64], bad
)PY");
}

TEST(WarpFrameDriver, TheSameToolsGiveTheSameBytesOnEveryPoolSize) {
    run_check(R"PY(
for steps in ([{'call': 'liquify', 'steps': WARP, 'commit': 'apply'}],
              [{'call': 'perspective_crop', 'quad': [[8, 4], [90, 10], [84, 60], [4, 54]]}],
              [{'call': 'create_frame', 'x': 10, 'y': 8, 'w': 40, 'h': 30, 'elliptical': True}]):
    runs = [active(drive(steps, threads=t)[1]) for t in (None, 1, None, 3)]
    for r in runs[1:]:
        assert np.array_equal(runs[0].view(np.uint32), r.view(np.uint32)), steps
)PY");
}

// Verdicts are matched by position, so the expected list must follow the order of ids. Frame names
// are collected with a filter because output() returns just the first entry of a call, which would
// hide 'Frame 2'.
TEST(WarpFrameDriver, VerdictsAndFramesFromTheDriver) {
    run_check(R"PY(
ids = ['layer.flatten', 'layer.merge_down', 'layer.smart.stack.median', 'image.adjust.levels', 'edit.stroke']
s, _ = drive([{'call': 'layer_command_enabled', 'ids': ids}])
assert output(s, 'layer_command_enabled')['verdicts'] == [0, 0, 0, 2, 1], s['outputs']
s, d = drive([{'call': 'create_frame', 'x': 10, 'y': 8, 'w': 4, 'h': 30},
              {'call': 'create_frame', 'x': 30, 'y': 8, 'w': 20, 'h': 20},
              {'call': 'place_into_frame', 'path': PICTURE}])
names = [o['name'] for o in s['outputs'] if o['call'] == 'create_frame']
assert names == ['Frame 1', 'Frame 2'], names
assert s['undo'] == ['Add Frame 1', 'Add Frame 2', 'Place into Frame'], s['undo']
)PY");
}

}  // namespace
}  // namespace orvane
