// The Texture, Distort and Video filters through the core driver (orvane-core) on a PNG
// made by PIL: each keeps the pixels outside a rectangular selection, changes those inside,
// and gives the same bytes on one thread and on all; De-Interlace's rows as dumped.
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
y, x = np.mgrid[0:90, 0:110]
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
FILTERS = [
    ('filter.video.de_interlace', {'eliminate': 1, 'create': 1}),
    ('filter.distort.diffuse_glow', {'graininess': 6, 'glow': 4, 'clear': 12}),
    ('filter.distort.ocean_ripple', {'size': 9, 'magnitude': 9}),
    ('filter.distort.glass', {'distortion': 8, 'smoothness': 4, 'texture': 2}),
    ('filter.texture.craquelure', {'spacing': 12, 'depth': 6, 'brightness': 9}),
    ('filter.texture.mosaic_tiles', {'tile_size': 10, 'grout': 3, 'lighten': 9}),
    ('filter.texture.patchwork', {'square_size': 4, 'relief': 8}),
    ('filter.texture.stained_glass', {'cell_size': 6, 'border': 3, 'light': 3}),
] + [('filter.texture.grain', {'grain': g, 'intensity': 50, 'contrast': 60}) for g in (0, 1, 2, 3, 4, 5, 6, 9)]
for op, params in FILTERS:
    steps = [{'call': 'rect', 'x': 10, 'y': 0, 'w': 60, 'h': 90}, {'call': 'filter', 'op': op, 'params': params}]
    state, one = drive(steps, threads=1)
    assert all(s.get('ok') for s in state['steps']), (op, state['steps'])
    _, many = drive(steps)
    assert one.tobytes() == many.tobytes(), op
    assert one[:, :10].tobytes() == before[:, :10].tobytes(), op
    assert one[:, 70:].tobytes() == before[:, 70:].tobytes(), op
    assert (one[:, 10:70] != before[:, 10:70]).any(), op
# Duplication with "Odd Fields" eliminated: every even row takes the byte of the row below
# (the dump holds straight floats, so bytes are compared).
_, dup = drive([{'call': 'filter', 'op': 'filter.video.de_interlace', 'params': {'eliminate': 0, 'create': 0}}])
opaque = before[..., 3] > 0
for r in range(0, 88, 2):
    keep = opaque[r] & opaque[r + 1]
    assert (np.round(dup[r][keep, :3] * 255) == np.round(before[r + 1][keep, :3] * 255)).all(), r
    assert (dup[r][:, 3] == before[r][:, 3]).all(), r
odd = opaque[1::2]
assert (np.round(dup[1::2][odd] * 255) == np.round(before[1::2][odd] * 255)).all()
)PY";

TEST(TextureDriver, FiltersKeepUnselectedPixelsAndTheirBytesAcrossPoolSizes) {
    ORVANE_REQUIRE_PEER(numpy_and_pil());
    test::TempDir dir("orvane-texture-driver");
    ASSERT_TRUE(dir.ok());
    test::ToolOptions o;
    o.merge_err = true;
    const test::ToolRun r = test::run_tool({kPython, "-c", kScript, ORVANE_CORE_DRIVER, dir.path().string()}, o);
    EXPECT_EQ(r.exit_code, 0) << r.out;
}

}  // namespace
}  // namespace orvane
