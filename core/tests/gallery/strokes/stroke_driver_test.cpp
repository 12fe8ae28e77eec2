// The stroke filters through the core driver (orvane-core) on a PNG made by PIL: each
// id with its defaults inside a rectangle selection, on one thread and on all.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "gallery/gallery_driver_script.h"

namespace orvane {
namespace {

// Alpha is 0 for about 15% of the pixels and 128 for about 30% of the rest, so clear, half-covered
// and opaque pixels all occur. The seed is fixed, and the shape is rows first: 110 wide, 90 high.
constexpr std::string_view kPicture = R"PY(
rng = np.random.default_rng(5)
pic = rng.integers(0, 256, (90, 110, 4), dtype=np.uint8)
pic[..., 3] = np.where(rng.random((90, 110)) < 0.15, 0, np.where(rng.random((90, 110)) < 0.3, 128, 255))
)PY";

// The rectangle at x 10, y 5, sized 70 × 60, becomes the slice [5:65, 10:80], rows first. Bytes
// outside it must equal the run with no steps. Only the recolouring ids are held to unchanged
// alpha and zeroed clear pixels, since the moving ones copy pixels together with their alpha.
constexpr std::string_view kChecks = R"PY(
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
    test::run_gallery_driver_script(test::gallery_driver_script(kPicture, kChecks), "orvane-stroke-driver");
}

}  // namespace
}  // namespace orvane
