/*
 * Turns an image file into a displacement map: the opener decodes it, the first layer's red and
 * green are packed into one 16-bit cell per pixel, row by row, and the cells are registered under
 * a name taken from the path. Registration is the last step, after the checks that can fail.
 */
#include "io/displacement_map_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/utf8.h"
#include "io/flat/raster_open.h"
#include "ops/registry/displacement_maps.h"

namespace orvane {

namespace {

uint8_t map_byte(float v) {
    // Written as a negated test so that NaN also gives 0 instead of reaching the integer cast.
    if (!(v >= 0.f)) return 0;
    if (v > 1.f) return 255;
    return uint8_t(std::clamp(std::round(v * 255.f), 0.f, 255.f));
}

}  // namespace

std::string displacement_map_name(const std::filesystem::path& path) {
    const std::string file = path.filename().string();
    if (file.empty() || file == "." || file == "..") return "Map";
    const size_t dot = file.rfind('.');
    // "a.tar.png" gives "a.tar"; ".png" stays whole.
    const std::string stem = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
    if (stem.empty() || !is_valid_utf8(stem)) return "Map";
    return stem;
}

Result<size_t> load_displacement_map_file(const std::filesystem::path& path) {
    Result<Document> doc = open_raster_image(path);
    if (!doc.ok()) return doc.error();
    const std::vector<LayerAtDepth> layers = doc.value().collect_layers();
    const TileMap* tiles = layers.empty() ? nullptr : layers.front().layer->tiles();
    if (!tiles) return CoreError::message("the map has no pixels");
    const uint32_t w = doc.value().width, h = doc.value().height;
    if (w == 0 || h == 0) return CoreError::message("the map has no pixels");
    std::vector<uint16_t> cells(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // Stored tiles hold straight colour: red and green are already divided by alpha.
            const Rgba p = tiles->read_pixel(int32_t(x), int32_t(y));
            // A fully transparent pixel stores 0 in both channels, not the neutral 128.
            const float r = p.a > 0.f ? p.r : 0.f, g = p.a > 0.f ? p.g : 0.f;
            // Red is the low byte, green the high one: red 1 and green 0.5 give 0x80FF.
            cells[size_t(y) * w + x] = uint16_t(map_byte(r) | (uint16_t(map_byte(g)) << 8));
        }
    return register_displacement_map(displacement_map_name(path), w, h, std::move(cells));
}

}  // namespace orvane
