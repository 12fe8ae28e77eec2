#pragma once
// Shared by the raster file tests: small documents built from pixels, the peer programs
// they are checked with (and the general test helpers under support/).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/document.h"
#include "pixels/pixel.h"
#include "pixels/tile_map.h"
#include "support/file_bytes.h"
#include "support/peer_required.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace orvane::test {

namespace fs = std::filesystem;

// ImageMagick itself, never a wrapper earlier on PATH.
inline const std::string kConvert = "/usr/bin/convert";
inline const std::string kIdentify = "/usr/bin/identify";

// A document of one raster layer "Background" whose pixel (x, y) is `pixel(x, y)`.
inline Document make_document(uint32_t w, uint32_t h, const std::function<Rgba(uint32_t, uint32_t)>& pixel) {
    Document doc;
    doc.width = w;
    doc.height = h;
    Layer layer = doc.new_raster_layer("Background");
    std::vector<Rgba> px(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) px[size_t(y) * w + x] = pixel(x, y);
    *layer.tiles() = TileMap::from_pixel_rows(Rect{0, 0, int32_t(w), int32_t(h)}, px);
    (void)doc.insert_layer(LayerPlace{std::nullopt, 0}, std::move(layer));
    return doc;
}

inline uint32_t be32_at(const std::vector<uint8_t>& b, size_t p) {
    return uint32_t(b[p]) << 24 | uint32_t(b[p + 1]) << 16 | uint32_t(b[p + 2]) << 8 | b[p + 3];
}

}  // namespace orvane::test
