// The artistic filters through the core driver (orvane-core) on a PNG made by PIL, with
// their defaults: one undo step each, alpha kept, clear pixels cleared, and the same bytes
// on one thread and on all.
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
y, x = np.mgrid[0:72, 0:90]
pic = np.stack([(x * 5 + y * 3) % 256, (x * y + 40) % 256, (255 - x + y * 2) % 256,
                np.where((x * 3 + y * 5) % 17 == 0, 0, 128 + (x * 7 + y) % 128)], -1).astype(np.uint8)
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
    return json.loads(r.stdout), np.load(os.path.join(d, 'active.npy'))
_, before = drive([])
ids = ['paint_daubs', 'palette_knife', 'plastic_wrap', 'poster_edges', 'dry_brush', 'neon_glow', 'sponge',
       'rough_pastels', 'underpainting', 'smudge_stick', 'film_grain', 'cutout']
for name in ids:
    steps = [{'call': 'filter', 'op': 'filter.artistic.' + name, 'params': {}}]
    state, one = drive(steps, threads=1)
    assert all(s.get('ok') for s in state['steps']), (name, state['steps'])
    assert len(state['undo']) == 1, (name, state['undo'])
    _, many = drive(steps)
    assert one.tobytes() == many.tobytes(), name
    assert (one[..., 3] == before[..., 3]).all(), name
    clear = before[..., 3] == 0
    assert (one[clear] == 0).all(), name
    assert (one != before).any(), name
)PY";

TEST(ArtisticDriver, DefaultsGiveOneUndoStepKeepAlphaAndTheSameBytesOnAnyPool) {
    ORVANE_REQUIRE_PEER(numpy_and_pil());
    test::TempDir dir("orvane-artistic-driver");
    ASSERT_TRUE(dir.ok());
    test::ToolOptions o;
    o.merge_err = true;
    const test::ToolRun r = test::run_tool({kPython, "-c", kScript, ORVANE_CORE_DRIVER, dir.path().string()}, o);
    EXPECT_EQ(r.exit_code, 0) << r.out;
}

}  // namespace
}  // namespace orvane
