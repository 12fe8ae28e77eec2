// The artistic filters through the core driver (orvane-core) on a PNG made by PIL, with
// their defaults: one undo step each, alpha kept, clear pixels cleared, and the same bytes
// on one thread and on all.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "gallery/gallery_driver_script.h"

namespace orvane {
namespace {

constexpr std::string_view kPicture = R"PY(
y, x = np.mgrid[0:72, 0:90]
pic = np.stack([(x * 5 + y * 3) % 256, (x * y + 40) % 256, (255 - x + y * 2) % 256,
                np.where((x * 3 + y * 5) % 17 == 0, 0, 128 + (x * 7 + y) % 128)], -1).astype(np.uint8)
)PY";

constexpr std::string_view kChecks = R"PY(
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
    test::run_gallery_driver_script(test::gallery_driver_script(kPicture, kChecks), "orvane-artistic-driver");
}

}  // namespace
}  // namespace orvane
