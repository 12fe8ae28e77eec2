// The Texture, Distort and Video filters through the core driver (orvane-core) on a PNG
// made by PIL: each keeps the pixels outside a rectangular selection, changes those inside,
// and gives the same bytes on one thread and on all; De-Interlace's rows as dumped.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "gallery/gallery_driver_script.h"

namespace orvane {
namespace {

// Checks the filters from Python: the two texts here, a picture and its assertions, are joined
// into one script that runs them through the driver. The picture's channels are remainders of
// simple formulas, so neighbouring pixels differ and a filter has something to change. Alpha is 0
// where 3x + 5y divides by 17 and 128 to 255 elsewhere, which mixes clear pixels with partly and
// fully covered ones.
constexpr std::string_view kPicture = R"PY(
y, x = np.mgrid[0:90, 0:110]
pic = np.stack([(x * 5 + y * 3) % 256, (x * y + 40) % 256, (255 - x + y * 2) % 256,
                np.where((x * 3 + y * 5) % 17 == 0, 0, 128 + (x * 7 + y) % 128)], -1).astype(np.uint8)
)PY";

// Uses drive and np without defining them, so the text around it must supply both. The selection
// covers columns 10 to 69 over the full height, which is why only columns are compared outside it.
// In the de-interlace check a pixel counts only if it is covered in both rows: at x = 10 red is 50
// in row 0 and 53 in row 1, so row 0 must come out as 53 while its alpha stays.
constexpr std::string_view kChecks = R"PY(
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
    // In the loop over the filters, each assertion carries the operation's id as its message,
    // which tells which one failed.
    test::run_gallery_driver_script(test::gallery_driver_script(kPicture, kChecks), "orvane-texture-driver");
}

}  // namespace
}  // namespace orvane
