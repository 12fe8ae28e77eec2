// Gallery filters and the live preview through the core driver (orvane-core) on a PNG
// made by PIL: what the selection keeps, the bytes across pool sizes, and the preview's
// report of the effects it ran.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "gallery/gallery_driver_script.h"

namespace orvane {
namespace {

// Alpha is 0 wherever x * 3 + y * 5 divides by 17, as at (0, 0), and 128 to 255 elsewhere, so the
// filters meet both fully transparent and partly transparent pixels. mgrid gives rows first, which
// makes the picture 120 wide and 96 high.
constexpr std::string_view kPicture = R"PY(
y, x = np.mgrid[0:96, 0:120]
pic = np.stack([(x * 5 + y * 3) % 256, (x * y + 40) % 256, (255 - x + y * 2) % 256,
                np.where((x * 3 + y * 5) % 17 == 0, 0, 128 + (x * 7 + y) % 128)], -1).astype(np.uint8)
)PY";

// Entries 1 and 2 share the effect number 37 and differ in their values, so a preview has to tell
// them apart by position. This text goes ahead of each test's own script.
constexpr std::string_view kCommon = R"PY(
STACK = {'n': 3, 'e0': 41, '0.relief': 20, 'e1': 37, '1.grain': 7, 'e2': 37, '2.grain': 8, '2.intensity': 70}
)PY";

void run_check(const std::string& script) {
    test::run_gallery_driver_script(test::gallery_driver_script(kPicture, std::string(kCommon) + script),
                                    "orvane-gallery-driver");
}

// The selection covers columns 0 to 49, so columns from 50 on must match a run with no steps byte
// for byte. The check for some change inside the selection stops a filter that does nothing from
// passing. An unknown filter is reported in its step's entry, while drive() still requires exit
// code 0.
TEST(GalleryDriver, FiltersKeepUnselectedPixelsAndTheirBytesAcrossPoolSizes) {
    run_check(R"PY(
_, before = drive([])
steps = [{'call': 'rect', 'x': 0, 'y': 0, 'w': 50, 'h': 96},
         {'call': 'filter', 'op': 'filter.texture.texturizer', 'params': {'relief': 25}},
         {'call': 'filter', 'op': 'filter.texture.grain', 'params': {'grain': 8, 'intensity': 60}}]
state, one = drive(steps, threads=1)
assert all(s.get('ok') for s in state['steps']), state['steps']
_, many = drive(steps)
assert one.tobytes() == many.tobytes()
assert one[:, 50:].tobytes() == before[:, 50:].tobytes()
assert (one[:, :50] != before[:, :50]).any()
state, _ = drive([{'call': 'filter', 'op': 'filter.sketch.no_such_filter', 'params': {}}])
assert 'error' in state['steps'][0], state['steps']
)PY");
}

// Outputs are looked up by step index, and step 0 is preview_begin, so ran[1] is the first update.
// Repeating the same values runs nothing. Changing only entry 1's intensity also reruns entry 2,
// whose own values are unchanged, but not entry 0. A commit leaves one undo entry and the same
// bytes the preview showed; ending without a commit restores the layer and leaves no undo entry.
TEST(GalleryDriver, PreviewRunsOnlyChangedEffectsAndEqualsTheCommit) {
    run_check(R"PY(
changed = dict(STACK, **{'1.intensity': 30})
state, shown = drive([{'call': 'preview_begin'},
                      {'call': 'preview_update', 'params': STACK},
                      {'call': 'preview_update', 'params': STACK},
                      {'call': 'preview_update', 'params': changed}])
ran = {o['step']: o['effects'] for o in state['outputs']}
assert ran[1] == ['filter.texture.texturizer', 'filter.texture.grain', 'filter.texture.grain'], ran
assert ran[2] == [] and ran[3] == ['filter.texture.grain', 'filter.texture.grain'], ran
state, committed = drive([{'call': 'preview_begin'}, {'call': 'preview_update', 'params': changed},
                          {'call': 'preview_commit', 'params': changed}])
assert all(s.get('ok') for s in state['steps']), state['steps']
assert len(state['undo']) == 1, state['undo']
assert shown.tobytes() == committed.tobytes()
_, before = drive([])
state, ended = drive([{'call': 'preview_begin'}, {'call': 'preview_update', 'params': STACK}, {'call': 'preview_end'}])
assert ended.tobytes() == before.tobytes() and state['undo'] == []
state, _ = drive([{'call': 'preview_update', 'params': STACK}])
assert 'error' in state['steps'][0], state['steps']
)PY");
}

}  // namespace
}  // namespace orvane
