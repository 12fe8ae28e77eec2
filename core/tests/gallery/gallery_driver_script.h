#pragma once
// Gallery filters through the core driver (orvane-core) from a python3 script with numpy
// and PIL: the script makes its picture `pic` (H × W × 4 uint8), and is then given SRC (that
// picture as a PNG) and drive(steps, threads=None) → (state, the active layer's floats).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/driver_script.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/python_peer.h"

namespace orvane::test {

// `picture` sets `pic`; `body` checks what drive() gives.
inline std::string gallery_driver_script(std::string_view picture, std::string_view body) {
    std::string s = R"PY(
import json, os, subprocess, sys
import numpy as np
from PIL import Image
DRIVER, TMP = sys.argv[1], sys.argv[2]
)PY";
    s += picture;
    s += R"PY(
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
)PY";
    s += body;
    return s;
}

// Runs the script in a fresh temporary folder; a failed assertion shows python's output.
inline void run_gallery_driver_script(const std::string& script, const char* folder_name) {
    ORVANE_REQUIRE_PEER(numpy_and_pil());
    expect_driver_script_passes(script, folder_name);
}

}  // namespace orvane::test
