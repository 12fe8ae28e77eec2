// The stroke filters through the core driver (orvane-core) on a PNG made by PIL: each
// id with its defaults inside a rectangle selection, on one thread and on all.
#include <gtest/gtest.h>

#include <string>

#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

::testing::AssertionResult numpy_and_pil() {
    const test::ToolRun r = test::run_tool({kPython, "-c", "import numpy, PIL"});
    if (r.started && r.exit_code == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "python3 with numpy and PIL (python3-numpy, python3-pil) is needed";
}

constexpr const char* kScript = R"PY(
import json, os, subprocess, sys
import numpy as np
from PIL import Image
DRIVER, TMP = sys.argv[1], sys.argv[2]
rng = np.random.default_rng(5)
pic = rng.integers(0, 256, (90, 110, 4), dtype=np.uint8)
pic[..., 3] = np.where(rng.random((90, 110)) < 0.15, 0, np.where(rng.random((90, 110)) < 0.3, 128, 255))
SRC = os.path.join(TMP, 'in.png')
Image.fromarray(pic, 'RGBA').save(SRC)
RUNS = [0]
def drive(steps, threads=None):
    RUNS[0] += 1
    d = os.path.join(TMP, 'run%d' % RUNS[0])
    os.makedirs(d)
    script = os.path.join(d, 'steps.json')
    with open(script, 'w') as f:
        json.dump(steps, f)
    args = [DRIVER, SRC, '--script', script, '--dump', d] + (['--threads', str(threads)] if threads else [])
    r = subprocess.run(args, capture_output=True, text=True)
    assert r.returncode == 0, (args, r.stderr)
    state = json.loads(r.stdout)
    return state, np.load(os.path.join(d, 'active.npy'))
_, before = drive([])
recolouring = ['filter.brush_strokes.accented_edges', 'filter.brush_strokes.angled_strokes',
               'filter.brush_strokes.crosshatch', 'filter.brush_strokes.dark_strokes',
               'filter.brush_strokes.ink_outlines', 'filter.stylize.glowing_edges']
moving = ['filter.brush_strokes.spatter', 'filter.brush_strokes.sprayed_strokes']
for op in recolouring + moving:
    steps = [{'call': 'rect', 'x': 10, 'y': 5, 'w': 70, 'h': 60}, {'call': 'filter', 'op': op, 'params': {}}]
    state, one = drive(steps, threads=1)
    assert all(s.get('ok') for s in state['steps']), (op, state['steps'])
    _, many = drive(steps)
    assert one.tobytes() == many.tobytes(), op
    inside = np.zeros(before.shape[:2], dtype=bool); inside[5:65, 10:80] = True
    assert one[~inside].tobytes() == before[~inside].tobytes(), op
    assert (one[inside] != before[inside]).any(), op
    if op in recolouring:
        assert (one[..., 3] == before[..., 3]).all(), op
        clear = inside & (before[..., 3] == 0)
        assert (one[clear] == 0).all(), op
)PY";

TEST(StrokeFiltersDriver, DefaultsInsideARectangleOnOneThreadAndOnAll) {
    ORVANE_REQUIRE_PEER(numpy_and_pil());
    test::TempDir dir("orvane-stroke-driver");
    ASSERT_TRUE(dir.ok());
    test::ToolOptions o;
    o.merge_err = true;
    const test::ToolRun r = test::run_tool({kPython, "-c", kScript, ORVANE_CORE_DRIVER, dir.path().string()}, o);
    EXPECT_EQ(r.exit_code, 0) << r.out;
}

}  // namespace
}  // namespace orvane
